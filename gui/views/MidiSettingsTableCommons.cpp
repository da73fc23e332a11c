/*
 * Holds what the binding tables share: texts and sort orders for rows, the widgets placed in
 * cells, and the base model that ties a table box to the MIDI learn handler. A derived model calls
 * setUp once from its constructor and supplies rebuildRows; after that, refresh is the single path
 * by which changed bindings, a new sort order or a reshown box reach the screen. Edits go the
 * other way, from a cell widget through the model to the handler. The widgets keep copies of row
 * values because rows are discarded at each rebuild.
 */
#include "gui/views/MidiSettingsTableCommons.h"

#include "framework/MidiLearnHandler.h"
#include "gui/RigloftLookAndFeel.h"

#include <mutex>

namespace MidiSettingsTableCommons
{
// The number is checked before the type, so a row without a message reads None whatever its type.
// Type 0 with number 7 gives CC # 7, type 3 gives the number with no word before it, and an
// unlisted type gives N.A. # 7.
Vantor::String getMessageText (std::int32_t messageType, std::uint8_t number)
{
    if (number >= 128)
        return Vantor::String ("None");
    const char* word = "N.A.";
    switch (messageType)
    {
    case 0:
        word = "CC";
        break;
    case 1:
        word = "PC";
        break;
    case 2:
        word = "EXP";
        break;
    case 3:
        word = "";
        break;
    default:
        break;
    }
    return Vantor::String (word) + " # " + Vantor::String ((int)number);
}

Vantor::String getMessageText (const DataEntry& entry)
{
    return getMessageText (entry.messageType, entry.number);
}

Vantor::String getFeatureName (std::int32_t target)
{
    return Vantor::MidiLearnHandler::specialActionName (target);
}

int MidiBindingsParameterNameComparator::compare (const DataEntry& a, const DataEntry& b) const
{
    return a.name.compare (b.name);
}

const MidiBindingsParameterNameComparator& MidiBindingsParameterNameComparator::getInstance()
{
    static const MidiBindingsParameterNameComparator instance;
    return instance;
}

// Compares the displayed texts and not the numbers, so CC # 10 and CC # 7 are ordered as strings,
// and rows reading None compare as equal.
int MidiBindingsMidiMessageComparator::compare (const DataEntry& a, const DataEntry& b) const
{
    return getMessageText (a).compare (getMessageText (b));
}

const MidiBindingsMidiMessageComparator& MidiBindingsMidiMessageComparator::getInstance()
{
    // A function-local static is built once, on first use, and lives until the program ends, so
    // the comparator pointer kept by each model stays valid.
    static const MidiBindingsMidiMessageComparator instance;
    return instance;
}

// The fields are copied from the entry, not referenced, since the rows array can be cleared and
// refilled while this button still exists.
MidiBindingActionButton::MidiBindingActionButton (int row, const DataEntry& entry, Action buttonAction)
    : rowIndex (row), target (entry.target), messageType (entry.messageType), number (entry.number),
      action (buttonAction), data (entry.data), tap (entry.tap)
{
}

MidiValueSlider::MidiValueSlider (int row, std::int32_t sliderTarget, End sliderEnd)
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight), rowIndex (row),
      target (sliderTarget), end (sliderEnd)
{
    // Values snap to steps of 0.01, so a typed 0.333 becomes 0.33.
    setRange (0.0, 1.0, 0.01);
}

juce::Colour getRowColour (int rowNumber)
{
    return RigloftLookAndFeel::getBackgroundColour().withAlpha (rowNumber % 2 != 0 ? 0.3f : 0.25f);
}

juce::Label* createTextCell (const juce::String& text)
{
    auto* label = new juce::Label ({}, text);
    // Lets clicks pass through the label to the table row beneath. The label is returned as a raw
    // pointer because the table takes ownership of its cell components.
    label->setInterceptsMouseClicks (false, false);
    return label;
}
} // namespace MidiSettingsTableCommons

#include "framework/juce_ext/AudioApplication.h"

namespace MidiSettingsTableCommons
{
// The model is still under construction when its box is built, so this constructor stores the
// reference and makes no call on it.
BindingTableModel::TableBox::TableBox (const juce::String& name, BindingTableModel& model)
    : juce::TableListBox (name, &model), owner (model)
{
}

void BindingTableModel::TableBox::resized()
{
    // The base class goes first, then the columns are spread over the new width through
    // getColumnAutoSizeWidth. Widths the user has dragged are replaced at the next resize.
    juce::TableListBox::resized();
    autoSizeAllColumns();
}

void BindingTableModel::TableBox::visibilityChanged()
{
    juce::TableListBox::visibilityChanged();
    // Refreshes on showing only, to pick up bindings changed while the box was hidden.
    if (isVisible())
        owner.refresh();
}

BindingTableModel::BindingTableModel (Vantor::juce_ext::AudioApplication& application, bool globalScope,
                                      const juce::String& boxName)
    : processor (application), box (boxName, *this),
      comparator (&MidiBindingsParameterNameComparator::getInstance()), global (globalScope)
{
    box.setHeaderHeight (24);
    const auto background = RigloftLookAndFeel::getBackgroundColour();
    auto& header = box.getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, background.withAlpha (0.2f));
    header.setColour (juce::TableHeaderComponent::textColourId, RigloftLookAndFeel::getTextColour());
    header.setColour (juce::TableHeaderComponent::highlightColourId, RigloftLookAndFeel::getAccentColour());
    box.setColour (juce::ListBox::backgroundColourId, background);
}

BindingTableModel::~BindingTableModel()
{
    // The cells listen to this model: they go first.
    box.setModel (nullptr);
}

// Meant to run once per model, since each call adds its columns and shares again. The size is set
// last because it triggers resized, which needs the columns and their shares in place.
void BindingTableModel::setUp (std::initializer_list<Column> columns, int width, int height)
{
    constexpr int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable |
                          juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;
    for (const auto& c : columns)
    {
        // The -1 sets no maximum width.
        box.getHeader().addColumn (c.header, c.id, c.width, c.minimumWidth, -1,
                                   c.sortable ? flags | juce::TableHeaderComponent::sortable : flags);
        shares.add ({c.id, c.autoShare});
    }
    rebuildRows();
    box.updateContent();
    box.setSize (width, height);
}

// The order is fixed: updateContent asks the model for its row count and cells, so the rows must
// be rebuilt before it. The cells are recreated in the process, so pointers to old cell widgets
// are dead afterwards.
void BindingTableModel::refresh()
{
    rebuildRows();
    box.updateContent();
    box.repaint();
}

Vantor::MidiLearnHandler* BindingTableModel::getHandler() const
{
    return processor.getMidiLearnHandler();
}

void BindingTableModel::sortRows()
{
    if (rows.size() > 1)
        rows.sort (*comparator, ascending);
}

int BindingTableModel::getColumnAutoSizeWidth (int columnId)
{
    for (const auto& s : shares)
        if (s.id == columnId)
            return (int)((float)(box.getWidth() - 8) * s.share);
    return 0;
}

void BindingTableModel::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool)
{
    g.fillAll (getRowColour (rowNumber));
}

void BindingTableModel::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    // Any other column id keeps the current comparator and changes only the direction. The new
    // order takes effect through refresh, where the rebuilt rows are sorted.
    if (newSortColumnId == 1)
        comparator = &MidiBindingsParameterNameComparator::getInstance();
    else if (newSortColumnId == 2)
        comparator = &MidiBindingsMidiMessageComparator::getInstance();
    ascending = isForwards;
    refresh();
}

// The caller must have checked rowNumber against the rows. The button reports to this model, so a
// click arrives in the derived class's buttonClicked.
juce::Component* BindingTableModel::createActionButton (int rowNumber, MidiBindingActionButton::Action action)
{
    const DataEntry& row = rows.getReference (rowNumber);
    auto* button = new MidiBindingActionButton (rowNumber, row, action);
    if (action == MidiBindingActionButton::bindDifferentMessage)
    {
        button->setButtonText (getMessageText (row).toJuceString());
        button->setTooltip ("Click to bind a different MIDI message");
    }
    else
    {
        button->setButtonText ("Remove");
        // With no message there is nothing to remove, so the button stays in place but is dimmed
        // and disabled.
        if (!row.hasMessage())
        {
            button->setEnabled (false);
            button->setAlpha (0.5f);
        }
    }
    button->addListener (this);
    return button;
}

// The slider says which binding and which end of its range to write, and the model's scope picks
// the global or preset setter. No refresh follows, so the slider in use is not replaced; the copy
// in rows keeps the old range until the next rebuild.
void BindingTableModel::writeRange (const MidiValueSlider& slider)
{
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    auto* handler = getHandler();
    if (handler == nullptr)
        return;
    const auto value = (float)slider.getValue();
    const bool minimum = slider.end == MidiValueSlider::minimumEnd;
    if (global)
        minimum ? handler->setGlobalBindingMinimum (slider.target, value)
                : handler->setGlobalBindingMaximum (slider.target, value);
    else
        minimum ? handler->setPresetBindingMinimum (slider.target, value)
                : handler->setPresetBindingMaximum (slider.target, value);
}

void BindingTableModel::sliderValueChanged (juce::Slider* slider)
{
    // A drag writes when it ends; a value typed into the box (or stepped by key) has no drag end, so
    // it is written at once rather than left shown but unbound.
    if (auto* s = dynamic_cast<MidiValueSlider*> (slider); s != nullptr && !s->isMouseButtonDown())
        writeRange (*s);
}

void BindingTableModel::sliderDragEnded (juce::Slider* slider)
{
    // Writes the final position once per drag, as the changes reported while the mouse was down
    // were skipped in sliderValueChanged.
    if (auto* s = dynamic_cast<MidiValueSlider*> (slider))
        writeRange (*s);
}
} // namespace MidiSettingsTableCommons
