#include "gui/views/MidiSettingsTableListBox.h"

#include "framework/MidiLearnHandler.h"
#include "framework/juce_ext/AudioApplication.h"

#include <mutex>

using namespace MidiSettingsTableCommons;

MidiSettingsTableListBox::MidiSettingsTableListBox (Vantor::juce_ext::AudioApplication& application,
                                                    bool globalScope, int width, int height)
    : BindingTableModel (application, globalScope, "MidiSettingsTableListBox")
{
    setUp ({{1, "Parameter", 200, 40, true, 0.3f},
            {2, "Message", 80, 40, true, 0.2f},
            {3, "Min", 160, 60, false, 0.2f},
            {4, "Max", 160, 60, false, 0.2f},
            {5, "Action", 54, 40, false, 0.1f}},
           width, height);
}

MidiSettingsTableListBox::~MidiSettingsTableListBox() = default;

Vantor::String MidiSettingsTableListBox::parameterName (int index) const
{
    if (auto* bank = processor.getProgramBankAggregator().getCurrentBank())
        if (auto* program = bank->getCurrentProgram())
            if (auto* parameter = program->getParameter (index))
                if (!parameter->name.isNull())
                    return parameter->name;
    return Vantor::String ("");
}

void MidiSettingsTableListBox::rebuildRows()
{
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    auto* handler = getHandler();
    if (handler == nullptr)
        return;
    rows.clear();

    const Vantor::MidiLearnHandler::BindingMap* maps[2] = {
        global ? &handler->getGlobalControllerBindings() : &handler->getPresetControllerBindings(),
        global ? &handler->getGlobalProgramChangeBindings() : &handler->getPresetProgramChangeBindings()};
    for (int type = 0; type < 2; ++type)
        for (const auto* entry : *maps[type])
            for (const auto& b : entry->value)
            {
                if (b.isSpecialAction())
                    continue;
                DataEntry row;
                row.target = b.target;
                row.name = parameterName (b.target);
                row.messageType = type;
                row.number = (std::uint8_t)b.number;
                row.minimum = b.minimum;
                row.maximum = b.maximum;
                row.tap = b.tap ? 1 : 0;
                rows.add (row);
            }
    sortRows();
}

juce::Component* MidiSettingsTableListBox::refreshComponentForCell (int rowNumber, int columnId, bool,
                                                                    juce::Component* existing)
{
    delete existing;
    if (rowNumber < 0 || rowNumber >= rows.size())
        return nullptr;

    const DataEntry& row = rows.getReference (rowNumber);
    switch (columnId)
    {
    case 1:
        return createTextCell (row.name.toJuceString() + (row.tap != 0 ? " [TAP]" : ""));
    case 2:
        return createActionButton (rowNumber, MidiBindingActionButton::bindDifferentMessage);
    case 3:
    case 4:
    {
        if (row.tap != 0 || Vantor::MidiBinding::isSpecialAction (row.target))
            return createTextCell ("-");
        const bool minimum = columnId == 3;
        auto* slider = new MidiValueSlider (rowNumber, row.target,
                                            minimum ? MidiValueSlider::minimumEnd : MidiValueSlider::maximumEnd);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 16);
        slider->setSize (160, 16);
        slider->setValue (minimum ? row.minimum : row.maximum, juce::dontSendNotification);
        slider->addListener (this);
        return slider;
    }
    case 5:
        return createActionButton (rowNumber, MidiBindingActionButton::removeBinding);
    default:
        return nullptr;
    }
}

void MidiSettingsTableListBox::buttonClicked (juce::Button* button)
{
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    auto* b = dynamic_cast<MidiBindingActionButton*> (button);
    auto* handler = getHandler();
    if (b == nullptr || handler == nullptr)
        return;

    const Vantor::MidiLearnMessage message{b->messageType, b->number};
    if (b->action == MidiBindingActionButton::bindDifferentMessage)
    {
        if (auto* binding = handler->findBinding (getScope(), b->messageType, b->target, b->number))
            processor.startMidiLearn (getScope(), binding->target, binding->minimum, binding->maximum, binding->data,
                                      binding->tap, message);
    }
    else if (b->action == MidiBindingActionButton::removeBinding)
    {
        global ? handler->removeGlobalBinding (b->target, message) : handler->removePresetBinding (b->target, message);
    }
    refresh();
}
