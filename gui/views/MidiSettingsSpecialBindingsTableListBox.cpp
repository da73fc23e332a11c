/*
 * Lists the bindings that trigger features rather than parameters, and lets the user learn or
 * remove their messages. rebuildRows copies matching bindings from the handler into rows,
 * refreshComponentForCell turns a row into labels and buttons, and buttonClicked sends the click
 * back to the handler or starts learning, then refreshes. The buttons carry copies of their row's
 * data, so a click does not look the row up again. Reading the bindings and changing them both
 * happen under the processor's state lock.
 */
#include "gui/views/MidiSettingsSpecialBindingsTableListBox.h"

#include "core/common/NamedVariant.h"
#include "framework/MidiLearnHandler.h"
#include "framework/juce_ext/AudioApplication.h"

#include <algorithm>
#include <mutex>
#include <vector>

using namespace MidiSettingsTableCommons;
using Vantor::MidiBinding;

MidiSettingsSpecialBindingsTableListBox::MidiSettingsSpecialBindingsTableListBox (
    Vantor::juce_ext::AudioApplication& application, bool globalScope, int width, int height)
    : BindingTableModel (application, globalScope, "MidiSettingsSpecialBindingsTableListBox")
{
    // Called here and not in the base constructor because setUp calls the virtual rebuildRows,
    // which reaches this class's override only once the base part is built. The ids tie the
    // columns to the switch in refreshComponentForCell and to sortOrderChanged, which knows 1 and
    // 2, the sortable ones. The last figures are width shares and add up to 1.
    setUp ({{1, "Feature", 200, 40, true, 0.3f},
            {2, "Message", 80, 40, true, 0.2f},
            {3, "Content", 320, 120, false, 0.4f},
            {4, "Action", 54, 40, false, 0.1f}},
           width, height);
}

MidiSettingsSpecialBindingsTableListBox::~MidiSettingsSpecialBindingsTableListBox() = default;

void MidiSettingsSpecialBindingsTableListBox::rebuildRows()
{
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    auto* handler = getHandler();
    // Leaves before the clear, so without a handler the previous rows stay.
    if (handler == nullptr)
        return;
    rows.clear();
    // Targets that already have a binding, used below to decide which features still need an empty
    // row.
    std::vector<std::int32_t> seen;

    // The order matters: the index becomes the row's messageType, where getMessageText reads 0 as
    // CC and 1 as PC.
    const Vantor::MidiLearnHandler::BindingMap* maps[2] = {
        global ? &handler->getGlobalControllerBindings() : &handler->getPresetControllerBindings(),
        global ? &handler->getGlobalProgramChangeBindings() : &handler->getPresetProgramChangeBindings()};
    for (int type = 0; type < 2; ++type)
        for (const auto* entry : *maps[type])
            for (const auto& b : entry->value)
            {
                // Ordinary parameter bindings share these maps and are passed over. A feature
                // bound to two messages gets two rows.
                if (!b.isSpecialAction())
                    continue;
                DataEntry row;
                row.target = b.target;
                row.name = getFeatureName (b.target);
                row.messageType = type;
                row.number = (std::uint8_t)b.number;
                row.minimum = b.minimum;
                row.maximum = b.maximum;
                row.data = b.data;
                row.tap = b.tap ? 1 : 0;
                rows.add (row);
                seen.push_back (b.target);
            }

    if (global)
    {
        // A chosen preset is data that learning from here cannot supply: that feature has no empty row.
        for (const std::int32_t feature : {(std::int32_t)MidiBinding::presetNext, (std::int32_t)MidiBinding::presetPrevious,
                                           (std::int32_t)MidiBinding::tunerShowHide, (std::int32_t)MidiBinding::tapTempo})
        {
            if (std::find (seen.begin(), seen.end(), feature) != seen.end())
                continue;
            DataEntry row;
            row.target = feature;
            row.name = getFeatureName (feature);
            row.messageType = MidiBinding::noMessage;
            // Any number from 128 up means no message: the button then reads None, and a click on
            // it starts learning with nothing to replace.
            row.number = 255;
            rows.add (row);
        }
    }
    // Rows were gathered by message type with the empty ones last, so the chosen sort order has to
    // be applied again after each rebuild.
    sortRows();
}

juce::String MidiSettingsSpecialBindingsTableListBox::getContentText (const Vantor::Variant& data)
{
    if (!data.isObject())
        return " -";
    const auto& bank = Vantor::NamedVariant::getValue (data.getMembers(), Vantor::String ("Bank"));
    const auto& preset = Vantor::NamedVariant::getValue (data.getMembers(), Vantor::String ("Preset"));
    // Both names are needed; if either is not a string, the whole cell falls back to the dash.
    if (!bank.isString() || !preset.isString())
        return " -";
    return bank.getString().toJuceString() + " : " + preset.getString().toJuceString();
}

juce::Component* MidiSettingsSpecialBindingsTableListBox::refreshComponentForCell (int rowNumber, int columnId, bool,
                                                                                   juce::Component* existing)
{
    // The table hands over the old cell and expects it to be reused or deleted. It is always
    // replaced, because buttons hold the row index and message copied when they were made.
    delete existing;
    // The table may ask for rows past the end of the list, and getReference must not be given such
    // an index.
    if (rowNumber < 0 || rowNumber >= rows.size())
        return nullptr;

    const DataEntry& row = rows.getReference (rowNumber);
    switch (columnId)
    {
    case 1:
        return createTextCell (row.name.toJuceString());
    case 2:
        return createActionButton (rowNumber, MidiBindingActionButton::bindDifferentMessage);
    case 3:
        return createTextCell (getContentText (row.data));
    case 4:
        return createActionButton (rowNumber, MidiBindingActionButton::removeBinding);
    default:
        return nullptr;
    }
}

void MidiSettingsSpecialBindingsTableListBox::buttonClicked (juce::Button* button)
{
    // Recursive locking again: refresh at the end leads to rebuildRows, which takes the same lock.
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    auto* b = dynamic_cast<MidiBindingActionButton*> (button);
    auto* handler = getHandler();
    if (b == nullptr || handler == nullptr)
        return;

    const Vantor::MidiLearnMessage message{b->messageType, b->number};
    if (b->action == MidiBindingActionButton::bindDifferentMessage)
    {
        // A row without a message replaces nothing.
        std::optional<Vantor::MidiLearnMessage> replaced;
        if (b->number < 128)
            replaced = message;
        // Learning starts with the full 0 to 1 range, while the row's data and tap setting are
        // passed on so that a new message keeps them.
        processor.startMidiLearn (getScope(), b->target, 0.0f, 1.0f, b->data, b->tap != 0, replaced);
    }
    else if (b->action == MidiBindingActionButton::removeBinding)
    {
        // The message is passed along with the target, as one feature can have several bindings
        // and only the clicked one should go.
        global ? handler->removeGlobalBinding (b->target, message) : handler->removePresetBinding (b->target, message);
    }
    // Has to be the last step: rebuilding the cells deletes the clicked button, so b must not be
    // used afterwards.
    refresh();
}
