// The MIDI side of the application object: learn, bound parameters, special actions and taps.
#include "framework/juce_ext/AudioApplication.h"

#include "framework/MidiBindingActions.h"
#include "framework/TapTempoDetector.h"

namespace Vantor::juce_ext
{
namespace
{
std::optional<MidiLearnMessage> learnMessageOf (const juce::MidiMessage& message) noexcept
{
    if (message.isController())
        return MidiLearnMessage{MidiBinding::controlChange, static_cast<std::uint8_t> (message.getControllerNumber())};
    if (message.isProgramChange())
        return MidiLearnMessage{MidiBinding::programChange,
                                static_cast<std::uint8_t> (message.getProgramChangeNumber())};
    return std::nullopt;
}
} // namespace

void AudioApplication::setMidiLearnHandler (std::unique_ptr<MidiLearnHandler> handler)
{
    if (handler == nullptr || handler == midiLearnHandler)
        return;
    midiLearnHandler = std::move (handler);
    midiLearnHandler->addListener (this);
}

void AudioApplication::midiLearnRequested (MidiLearnRequest& request)
{
    startMidiLearn (request.scope, request.target, request.minimum, request.maximum, request.data, request.tap,
                    std::nullopt);
}

void AudioApplication::startMidiLearn (int scope, int target, float minimum, float maximum, const Variant& data,
                                       bool tap, std::optional<MidiLearnMessage> replaced)
{
    if ((scope != 0 && scope != 1) || midiLearnHandler == nullptr)
        return;
    MidiBinding binding;
    binding.scope = scope;
    binding.target = target;
    binding.minimum = minimum;
    binding.maximum = maximum;
    binding.data = data;
    binding.tap = tap;
    midiLearnHandler->startLearning (binding, replaced);
}

void AudioApplication::cancelMidiLearn()
{
    if (midiLearnHandler != nullptr)
        midiLearnHandler->cancelLearning();
}

bool AudioApplication::isMidiLearning() const noexcept
{
    return midiLearnHandler != nullptr && midiLearnHandler->isLearning();
}

void AudioApplication::applyMidiBindings (const juce::MidiBuffer& midi)
{
    if (midiLearnHandler == nullptr)
        return;
    for (const auto event : midi)
    {
        // Only CC and PC messages matter; a long message (SysEx) would allocate as a MidiMessage.
        const int status = event.numBytes > 0 && event.numBytes <= 3 ? (event.data[0] & 0xf0) : 0;
        if (status != 0xb0 && status != 0xc0)
            continue;
        const juce::MidiMessage message = event.getMessage();
        if (midiLearnHandler->isLearning())
            learnMidiMessage (message, true);
        else
            handleMidiMessage (message);
    }
}

juce::AudioProcessorParameter* AudioApplication::hostParameterAt (int index) const noexcept
{
    const auto& parameters = getParameters();
    return index >= 0 && index < parameters.size() ? parameters.getUnchecked (index) : nullptr;
}

float AudioApplication::currentProgramValue (int index) noexcept
{
    liveProgramReaders.fetch_add (1);
    const Program* program = liveProgram.load();
    const float value = program != nullptr ? program->getParameterValue (index) : 0.0f;
    liveProgramReaders.fetch_sub (1);
    return value;
}

bool AudioApplication::learnMidiMessage (const juce::MidiMessage& message, bool stopAfterLearning) noexcept
{
    const auto learnt = learnMessageOf (message);
    if (!learnt.has_value() || midiLearnHandler == nullptr)
        return false; // other messages leave learning armed
    return midiLearnHandler->learnFromMidiThread (*learnt, stopAfterLearning);
}

void AudioApplication::handleMidiMessage (const juce::MidiMessage& message)
{
    if (midiLearnHandler == nullptr)
        return;
    const bool controller = message.isController();
    if (!controller && !message.isProgramChange())
        return;

    MidiLearnHandler::TableReader reader (*midiLearnHandler);
    // A call made from inside another (an override acting on a binding) hands the outer one back.
    MidiLearnHandler::TableReader* const outerReader = activeTableReader;
    activeTableReader = &reader;
    const auto& table = reader.getTable();
    const auto bindings =
        controller ? table.getControllerBindings (static_cast<std::uint8_t> (message.getControllerNumber()))
                   : table.getProgramChangeBindings (static_cast<std::uint8_t> (message.getProgramChangeNumber()));
    for (const auto& b : bindings)
    {
        if (b.isSpecialAction())
            performSpecialActionAsync (b); // on every message of the number, whatever its value
        else if (b.tap)
            handleTapBinding (b);
        else if (auto* parameter = hostParameterAt (b.target))
        {
            const float value = controller ? MidiBindingActions::controllerValue (b, message.getControllerValue())
                                           : MidiBindingActions::programChangeValue (b, currentProgramValue (b.target));
            parameter->setValueNotifyingHost (value);
        }
    }
    activeTableReader = outerReader;
}

void AudioApplication::performSpecialActionAsync (const MidiBinding& binding)
{
    if (activeTableReader != nullptr && activeTableReader->getTable().indexOf (binding) >= 0)
    {
        activeTableReader->postSpecialAction (binding); // a full queue drops it: no allocation here
        return;
    }
    // A binding from elsewhere than the table being read: post copies.
    juce::MessageManager::callAsync (
        [this, gate = postedCalls, target = binding.target, data = binding.data]
        { gate->call ([&] { performSpecialAction (target, data); }); });
}

void AudioApplication::handleTapBinding (const MidiBinding& binding)
{
    const std::int64_t now = TapTempoDetector::currentTimeMillis();
    if (activeTableReader != nullptr && activeTableReader->getTable().indexOf (binding) >= 0)
    {
        activeTableReader->postTap (binding, now);
        return;
    }
    juce::MessageManager::callAsync (
        [this, gate = postedCalls, now, minimum = binding.minimum, maximum = binding.maximum, target = binding.target]
        { gate->call ([&] { applyTap (now, minimum, maximum, target); }); });
}

void AudioApplication::applyTap (std::int64_t timeMs, float minimum, float maximum, int target)
{
    // One series for every tap binding of every application of the process.
    static TapTempoDetector detector (3, 3000, 2.0, 960.0);
    if (!detector.addTap (timeMs))
        return;
    if (auto* parameter = hostParameterAt (target))
        parameter->setValueNotifyingHost (
            MidiBindingActions::tapValue (detector.getAverageInterval(), minimum, maximum));
}

void AudioApplication::handlePendingMidiMessages()
{
    struct Receiver : MidiLearnHandler::PendingActionReceiver
    {
        explicit Receiver (AudioApplication& a) : application (a) {}
        void specialActionPosted (const MidiBinding& b) override
        {
            const Variant data = b.data; // the action may replace the table b lives in
            application.performSpecialAction (b.target, data);
        }
        void tapPosted (const MidiBinding& b, std::int64_t timeMs) override
        {
            application.applyTap (timeMs, b.minimum, b.maximum, b.target);
        }
        AudioApplication& application;
    };

    if (midiLearnHandler == nullptr)
        return;
    Receiver receiver (*this);
    midiLearnHandler->handlePendingMessages (&receiver);
}

void AudioApplication::performSpecialAction (int target, const Variant& data)
{
    auto& collection = getProgramBankAggregator();
    if (target == MidiBinding::presetNext || target == MidiBinding::presetPrevious)
    {
        ProgramBank* bank = collection.getCurrentBank();
        if (bank == nullptr)
            return;
        const int g = MidiBindingActions::steppedProgramIndex (*bank, target == MidiBinding::presetNext);
        if (g < 0)
            return;
        if (Program* current = bank->getCurrentProgram())
            current->resetToDefaults (true);
        selectProgram (g, false);
    }
    else if (target == MidiBinding::presetUserSelected)
    {
        int bankIndex = -1, programIndex = -1;
        if (!MidiBindingActions::findChosenPreset (collection, data, bankIndex, programIndex))
            return;
        if (ProgramBank* bank = collection.getCurrentBank())
            if (Program* current = bank->getCurrentProgram())
                current->resetToDefaults (true);
        collection.setCurrentBankIndex (bankIndex);
        selectProgram (programIndex, true);
    }
}

void AudioApplication::presetBindingChanged (MidiBindingChangeBroadcaster* broadcaster, const MidiBinding&, int)
{
    if (broadcaster != midiLearnHandler.get())
        return;
    if (ProgramBank* bank = getProgramBankAggregator().getCurrentBank())
        if (Program* current = bank->getCurrentProgram())
            midiLearnHandler->storePresetBindings (*current);
}

void AudioApplication::globalBindingChanged (MidiBindingChangeBroadcaster*, const MidiBinding&, int) {}
} // namespace Vantor::juce_ext
