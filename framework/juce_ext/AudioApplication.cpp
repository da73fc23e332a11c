/*
 * Ties a JUCE processor's host parameters to the current program of a set of banks, and saves and
 * restores that program with the session metadata. A host's parameter write arrives through the
 * relay and is stored in the program; a selected or restored program goes the other way, through
 * applyCurrentProgram. Threads meet at an atomic pointer to the live program: a CollectionChange
 * withdraws it and waits for writers before the banks change, then publishes the new one. A
 * program applied inside a block only marks its changed parameters, and the message pump tells the
 * host later.
 */
#include "framework/juce_ext/AudioApplication.h"

#include "core/JSON.h"
#include "core/common/CharPointer.h"
#include "core/common/NamedVariant.h"
#include "framework/SavedState.h"

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#ifndef VANTOR_PRODUCT_NAME
#define VANTOR_PRODUCT_NAME "Vantor"
#endif

namespace Vantor::juce_ext
{
// A bank or program carrying this name counts as unnamed: loadProgram gives it the user names
// below before it is filed.
const char* const AudioApplication::defaultName = "Default";
const char* const AudioApplication::userBankName = "User Presets 1";
const char* const AudioApplication::userProgramName = "User Preset 1";

namespace
{
Result ok()
{
    return Result (true, "OK");
}

// Returns a reference into the map, or the null Variant for an unknown key, so the result holds
// only while the entry stays in place.
const Variant& lookUp (HashMap<String, Variant>& map, const String& key)
{
    if (auto* entry = map.findEntry (key))
        return entry->value;
    return Variant::getNull();
}

// NaN counts as equal to NaN here. With == alone the repeat loop in applyCurrentProgram would
// never end for a NaN parameter value.
bool sameValue (float a, float b) noexcept
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

// Set while this thread tells the host values the application has already taken.
thread_local bool announcingToHost = false;
// Set while this thread processes a block: a program applied there leaves its announcement to the
// timer, since telling the host takes its wrapper's locks.
thread_local bool processingBlock = false;
} // namespace

AudioApplication::AudioApplication (const ApplicationDescriptor* descriptorToUse)
    : AudioApplication (descriptorToUse, BusesProperties()
                                             .withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
{
}

AudioApplication::AudioApplication (const ApplicationDescriptor* descriptorToUse, const BusesProperties& buses)
    : juce::AudioProcessor (buses), descriptor (descriptorToUse), banks (descriptorToUse), undoRedoHandler (*this)
{
    // Every field zero (not JUCE's defaults), so that the first tempo a host reports counts as a change.
    hostPosition.bpm = 0.0;
    hostPosition.timeSigNumerator = 0;
    hostPosition.timeSigDenominator = 0;
    hostPosition.timeInSamples = 0;
    hostPosition.timeInSeconds = 0.0;
    hostPosition.editOriginTime = 0.0;
    hostPosition.ppqPosition = 0.0;
    hostPosition.ppqPositionOfLastBarStart = 0.0;
    hostPosition.frameRate = juce::AudioPlayHead::FrameRateType::fps23976; // code 0
    hostPosition.isPlaying = false;
    hostPosition.isRecording = false;
    hostPosition.ppqLoopStart = 0.0;
    hostPosition.ppqLoopEnd = 0.0;
    hostPosition.isLooping = false;
}

AudioApplication::~AudioApplication()
{
    stopMessageThreadCalls();
    // From here on a late parameter write finds no program and stores nothing.
    liveProgram.store (nullptr);
    auxiliaryMetadata.clear();
    sessionMetadata.clear();
    undoRedoHandler.clearHistory();
}

const juce::String AudioApplication::getName() const
{
    return VANTOR_PRODUCT_NAME;
}

void AudioApplication::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    prepareSampleRate ((float)sampleRate);
    prepareBlockSize (maximumBlockSize);
    // Not before: a host constructs off the message thread, where the pump would run beside the
    // rest of the construction.
    messagePump.start (10);
}

void AudioApplication::pumpMessages()
{
    handlePendingMidiMessages();
    announcePendingHostValues();
}

void AudioApplication::stopMessageThreadCalls()
{
    messagePump.stop();
    postedCalls->close();
}

void AudioApplication::releaseResources()
{
    releaseProcessing();
}

void AudioApplication::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // Marks this thread for the length of the call, so that a program applied from inside the
    // block queues its announcements. The setter restores the old value on return.
    const juce::ScopedValueSetter<bool> processing (processingBlock, true);
    const int numSamples = buffer.getNumSamples();
    // Outputs without a matching input may arrive with leftover samples, so they are silenced
    // before processing. With one input and two outputs, channel 1 is cleared.
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);
    processAudio (buffer, midi);
}

void AudioApplication::getStateInformation (juce::MemoryBlock& destination)
{
    willSaveState (destination);
    const String text = SavedState::toText (currentProgramOrNull(), sessionMetadata);
    destination.append (text.toUTF8(), (size_t)text.getNumBytes (false));
    const char terminator = 0;
    destination.append (&terminator, 1);
}

void AudioApplication::setStateInformation (const void* data, int sizeInBytes)
{
    if (!stateRestoreEnabled)
        return;

    String text;
    // Bytes that are not state text do not end the restore: the banks are replaced by a single
    // default bank, and a user copy of its template, written out as JSON, goes through the same
    // reading path below.
    if (SavedState::isStateText (data, sizeInBytes))
    {
        text = SavedState::textOf (data, sizeInBytes);
    }
    else
    {
        CollectionChange change (*this);
        // Copied before the clear, which destroys the bank the template belongs to.
        Program templateProgram = banks.getCurrentBank() != nullptr
                                      ? banks.getCurrentBank()->getTemplateProgram()
                                      : ProgramBank (defaultName, descriptor).getTemplateProgram();
        banks.clear();
        // Selecting is needed here because clear leaves the current index as it was.
        banks.addBank (ProgramBank (defaultName, templateProgram, descriptor), true);
        const int version = descriptor != nullptr ? descriptor->getVersionNumber() : 0;
        Variant document (Variant::Type::Object);
        Program::createUserCopy (defaultName, templateProgram, defaultName, version).toJSON (document);
        text = JSON::toString (document);
    }

    struct Receiver : SavedState::Receiver
    {
        explicit Receiver (AudioApplication& a) : application (a) {}
        void sessionEntry (const String& name, const Variant& value) override
        {
            // The result is not passed on, so an entry refused by validateSessionMetadata is left
            // out and the rest follow.
            application.setSessionMetadata (name, value);
        }
        Result verifyProgram (const Program& p) override { return application.verifyProgram (p); }
        AudioApplication& application;
    } receiver (*this);

    if (auto* bank = banks.getCurrentBank())
    {
        // Read into a copy, so a text that fails to parse or verify changes neither the bank nor
        // its template. Session entries may already have been taken by then.
        Program restored (bank->getTemplateProgram());
        if (SavedState::read (text, &restored, getMissingEntryListener(), receiver))
        {
            loadProgram (restored);
            applyCurrentProgram();
        }
    }
    else
    {
        // Without a bank the session entries are still delivered, and the program part is given
        // up.
        SavedState::read (text, nullptr, nullptr, receiver);
    }
}

void AudioApplication::parameterValueChanged (int parameterIndex, float newValue)
{
    storeValueInCurrentProgram (parameterIndex, newValue);
    parameterChanged (parameterIndex, newValue);
}

void AudioApplication::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    auto* parameter = getParameters()[parameterIndex];
    if (parameter == nullptr)
        return;
    if (gestureIsStarting)
        undoRedoHandler.gestureStarted (parameterIndex, parameter->getValue());
    else
        undoRedoHandler.gestureEnded (parameterIndex, parameter->getValue());
}

void AudioApplication::HostParameterRelay::parameterValueChanged (int parameterIndex, float newValue)
{
    // announceToHost notifies the parameter's listeners, this relay among them. The value is
    // already in the program then, and storing it again could overwrite a newer one. The flag is
    // per thread, so writes from other threads still pass.
    if (!announcingToHost)
        application.parameterValueChanged (parameterIndex, newValue);
}

void AudioApplication::HostParameterRelay::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    application.parameterGestureChanged (parameterIndex, gestureIsStarting);
}

void AudioApplication::storeValueInCurrentProgram (int index, float value) noexcept
{
    // The count goes up before the pointer is read. CollectionChange works the other way round,
    // clearing the pointer and then reading the count, so either this thread sees null or the
    // change waits for it. Reading the pointer first would let the program be destroyed while it
    // is being written.
    liveProgramReaders.fetch_add (1);
    if (auto* program = liveProgram.load())
    {
        program->setParameterValue (index, value);
        // A program application may have put an older value into the host parameter between the
        // host's write and this store; the value stored last wins in both.
        if (auto* parameter = hostParameterAt (index))
            if (sameValue (program->getParameterValue (index), value))
                parameter->setValue (value);
    }
    // A path that skipped this would leave CollectionChange waiting forever, so keep early returns
    // out of the lines above.
    liveProgramReaders.fetch_sub (1);
}

bool AudioApplication::announcesProgramValues() const noexcept
{
    return wrapperType != wrapperType_AAX;
}

// One bit per parameter, 64 to a word: index 130 is bit 2 of word 2. The atomic OR takes no lock,
// which suits a thread processing a block. Indices beyond the last word are ignored.
void AudioApplication::markUnannounced (int index) noexcept
{
    if (index >= 0 && index / 64 < numUnannouncedWords)
        unannounced[(std::size_t)(index / 64)].fetch_or (std::uint64_t{1} << (index % 64));
}

void AudioApplication::announcePendingHostValues()
{
    std::vector<int> indices;
    // The exchange takes and clears a word in one step, so a mark set meanwhile stays for the next
    // pass. Clearing the lowest set bit each round walks the marks: bits 1 and 3 of word 1 give
    // indices 65 and 67.
    for (int w = 0; w < numUnannouncedWords; ++w)
        for (std::uint64_t bits = unannounced[(std::size_t)w].exchange (0); bits != 0; bits &= bits - 1)
            indices.push_back (w * 64 + __builtin_ctzll (bits));
    announceToHost (indices);
}

void AudioApplication::announceToHost (const std::vector<int>& indices)
{
    const auto& parameters = getParameters();
    const juce::ScopedValueSetter<bool> announcing (announcingToHost, true);
    // The value is read at sending time, so a late announcement carries the latest value and not
    // the one held when the parameter was marked.
    for (const int index : indices)
        if (auto* parameter = index < parameters.size() ? parameters.getUnchecked (index) : nullptr)
            parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

Program* AudioApplication::currentProgramOrNull()
{
    auto* bank = banks.getCurrentBank();
    return bank != nullptr ? bank->getCurrentProgram() : nullptr;
}

void AudioApplication::publishCurrentProgram()
{
    // While a change is open the pointer stays null; the outermost CollectionChange publishes when
    // it ends.
    if (collectionChangeDepth == 0)
        liveProgram.store (currentProgramOrNull());
}

AudioApplication::CollectionChange::CollectionChange (AudioApplication& app) : application (app)
{
    // Changes may nest; only the outermost one withdraws the pointer and waits.
    if (application.collectionChangeDepth++ > 0)
        return;
    application.liveProgram.store (nullptr);
    // New writers now find null, so the loop only has to outlast those that already hold the old
    // pointer.
    while (application.liveProgramReaders.load() > 0)
        std::this_thread::yield();
}

AudioApplication::CollectionChange::~CollectionChange()
{
    // The depth drops first, because publishCurrentProgram does nothing while it is above zero.
    if (--application.collectionChangeDepth == 0)
        application.publishCurrentProgram();
}

// ---- selection and application of programs -------------------------------------------------

void AudioApplication::selectProgram (const String& name, bool force)
{
    auto* bank = banks.getCurrentBank();
    if (bank == nullptr)
        return;
    const int index = bank->indexOfProgram (name);
    if (index >= 0)
        selectProgram (index, force);
}

void AudioApplication::selectProgram (int index, bool force)
{
    auto* bank = banks.getCurrentBank();
    if (bank == nullptr)
        return;
    // With force the current program is applied again, which pushes its stored values to the
    // parameters and hooks once more.
    if (!force && index == bank->getCurrentProgramIndex())
        return;
    {
        // The inner scope ends before the program is applied. Until then nothing is published, and
        // host writes made during the push would not be stored.
        CollectionChange change (*this);
        bank->setCurrentProgramIndex (index);
    }
    applyCurrentProgram();
    currentProgramChanged();
}

void AudioApplication::selectProgramBank (const String& name, bool applyProgram)
{
    const int index = banks.indexOfBank (name);
    if (index >= 0)
        selectProgramBank (index, applyProgram);
}

void AudioApplication::selectProgramBank (int index, bool applyProgram)
{
    if (index == banks.getCurrentBankIndex())
        return;
    {
        CollectionChange change (*this);
        banks.setCurrentBankIndex (index);
    }
    if (applyProgram)
        applyCurrentProgram();
    else
        undoRedoHandler.clearHistory(); // the history belongs to the program that was current
    currentProgramChanged();
}

// Like selectProgramBank with applyProgram set, but without the call to currentProgramChanged.
void AudioApplication::setCurrentProgramBankIndex (int index)
{
    if (index == banks.getCurrentBankIndex())
        return;
    {
        CollectionChange change (*this);
        banks.setCurrentBankIndex (index);
    }
    applyCurrentProgram();
}

void AudioApplication::applyCurrentProgram()
{
    // Published before the push, so that a host write arriving during the loop lands in the
    // program being applied.
    publishCurrentProgram();
    auto* program = currentProgramOrNull();
    if (program == nullptr)
        return;

    // Every wrapper but AAX's is told the changed values (below); AAX keeps the silent update. This
    // thread tells them itself, unless it processes a block: then the message pump does.
    const bool announce = announcesProgramValues();
    const auto& parameters = getParameters();
    std::vector<int> changed;
    for (int i = 0; i < program->getNumParameters(); ++i)
    {
        auto* parameter = i < parameters.size() ? parameters.getUnchecked (i) : nullptr;
        const float before = parameter != nullptr ? parameter->getValue() : 0.0f;
        float value = 0.0f;
        // A host thread may store a newer value while this one is pushed: push again until the
        // program holds what was pushed, so that the value written last wins.
        do
        {
            value = program->getParameterValue (i);
            if (parameter != nullptr)
                parameter->setValue (value);
            parameterChanged (i, value);
        } while (!sameValue (program->getParameterValue (i), value));
        if (announce && parameter != nullptr && !sameValue (parameter->getValue(), before))
        {
            if (processingBlock)
                markUnannounced (i);
            else
                changed.push_back (i);
        }
    }
    // The host is told once all values are in place, so a listener that reads other parameters
    // finds the new program's values.
    announceToHost (changed);

    program->forEachMetadata (
        [this] (ParametricComponent::Metadata& entry)
        {
            if (validateMetadata (entry.name, entry.value).success)
                metadataChanged (entry.name, entry.value);
        });

    if (midiLearnHandler != nullptr && program->hasMetadata (midiLearnHandler->getPresetBindingsKey()))
    {
        const Variant& bindings = program->getMetadataValue (midiLearnHandler->getPresetBindingsKey());
        if (bindings.isNull())
            midiLearnHandler->clearPresetBindings();
        else
            midiLearnHandler->loadPresetBindings (bindings); // an invalid value keeps the bindings
    }
    undoRedoHandler.clearHistory();
}

// Files the program in the banks and makes it current without applying it; the caller has to run
// applyCurrentProgram afterwards. The names and flags of the argument itself may be changed on the
// way.
void AudioApplication::loadProgram (Program& program)
{
    if (program.getBankName() == String (defaultName))
        program.setBankName (userBankName);
    if (program.getName() == String (defaultName))
        program.setName (userProgramName);

    CollectionChange change (*this);
    const int bankIndex = banks.indexOfBank (program.getBankName());
    if (bankIndex >= 0)
    {
        banks.setCurrentBankIndex (bankIndex);
        auto* bank = banks.getBank (bankIndex);
        const int programIndex = bank->indexOfProgram (program.getName());
        if (programIndex >= 0)
        {
            bank->setCurrentProgramIndex (programIndex);
            // A program of the same name takes over the values and keeps its slot, so restoring
            // the same state twice adds no second one.
            bank->getProgram (programIndex)->assignValuesFrom (program);
            return;
        }
        program.setTemporary (true);
        program.setReadOnly (false);
        bank->addProgram (program, true);
        return;
    }

    auto* bank = banks.getCurrentBank();
    if (bank == nullptr)
        return;
    program.setTemporary (true);
    program.setReadOnly (false);
    // No bank has the program's bank name, so it goes to the current bank, where its own name may
    // be taken. If Lead and Lead 2 exist there, Lead becomes Lead 2 and then Lead 2 2.
    while (bank->containsProgram (program.getName()))
        program.setName (program.getName().concat (" 2"));
    bank->addProgram (program, true);
}

// ---- metadata ------------------------------------------------------------------------------

Variant AudioApplication::getProgramMetadata (const String& key)
{
    // The value is returned as a copy, so the result stays valid after the lock is released.
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    auto* program = currentProgramOrNull();
    return program != nullptr ? program->getMetadataValue (key) : Variant::getNull();
}

Result AudioApplication::setProgramMetadata (const String& key, const Variant& value)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    Result result = validateMetadata (key, value);
    if (result.success)
    {
        if (auto* program = currentProgramOrNull())
            program->setMetadataValue (key, value);
        metadataChanged (key, value);
    }
    return result;
}

Result AudioApplication::setProgramMetadataWithUndo (const String& key, const Variant& value)
{
    // The value replaced and the replacement belong to one program.
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    // Both calls take the lock again, which works because it is recursive. The old value has to be
    // fetched before the setter replaces it, or undo would have nothing to go back to.
    const Variant previous = getProgramMetadata (key);
    Result result = setProgramMetadata (key, value);
    if (result.success)
        undoRedoHandler.addAction (UndoRedoHandler::Action (Variant ("Metadata"), Variant (key), previous, value));
    return result;
}

Variant AudioApplication::getSessionMetadata (const String& key)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    return lookUp (sessionMetadata, key);
}

// Takes no lock and hands out a reference, so the caller must keep the session from changing while
// it uses the value.
const Variant& AudioApplication::storedSessionMetadata (const String& key)
{
    return lookUp (sessionMetadata, key);
}

Result AudioApplication::setSessionMetadata (const String& key, const Variant& value)
{
    // A host's restore reads the session (a product's routing lock) on its own thread.
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    Result result = validateSessionMetadata (key, value);
    if (result.success)
    {
        sessionMetadata.set (key, value);
        sessionMetadataChanged (key, value);
    }
    return result;
}

Variant AudioApplication::getAuxiliaryMetadata (const String& key)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    return lookUp (auxiliaryMetadata, key);
}

Result AudioApplication::setAuxiliaryMetadata (const String& key, const Variant& value)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    Result result = validateAuxiliaryMetadata (key, value);
    if (result.success)
    {
        auxiliaryMetadata.set (key, value);
        auxiliaryMetadataChanged (key, value);
    }
    return result;
}

// Writes the entry with no validation, hook or lock, unlike setSessionMetadata.
void AudioApplication::storeSessionMetadata (const String& key, const Variant& value)
{
    sessionMetadata.set (key, value);
}

void AudioApplication::storeAuxiliaryMetadata (const String& key, const Variant& value)
{
    auxiliaryMetadata.set (key, value);
}

// ---- plain hooks and accessors -------------------------------------------------------------

ProgramBankAggregator& AudioApplication::getProgramBankAggregator()
{
    return banks;
}

Result AudioApplication::verifyProgram (const Program& program)
{
    return validateProgram (program);
}

Result AudioApplication::verifyProgramBank (const ProgramBank& bank)
{
    return validateProgramBank (bank);
}

void AudioApplication::verifyProgramBanks()
{
    for (int i = 0; i < banks.getNumBanks(); ++i)
        verifyProgramBank (*banks.getBank (i));
}

Program::MissingEntryListener* AudioApplication::getMissingEntryListener()
{
    return nullptr;
}

void AudioApplication::resetState()
{
    resetProcessing();
}

// Accepts everything by default. An override that refuses an entry keeps setProgramMetadata from
// storing it and applyCurrentProgram from applying it.
Result AudioApplication::validateMetadata (const String&, const Variant&)
{
    return ok();
}

Result AudioApplication::validateSessionMetadata (const String&, const Variant&)
{
    return ok();
}

Result AudioApplication::validateAuxiliaryMetadata (const String&, const Variant&)
{
    return ok();
}

Result AudioApplication::validateProgram (const Program&)
{
    return ok();
}

Result AudioApplication::validateProgramBank (const ProgramBank&)
{
    return ok();
}

Result AudioApplication::handleEvent (Event& event)
{
    return Result (false, String ("Unsupported event").concat (String (event.getName())));
}

const juce::AudioPlayHead::CurrentPositionInfo& AudioApplication::updateHostPosition()
{
    // JUCE 7.0.5 deprecates getCurrentPosition: read getPosition into the record's fields.
    auto* head = getPlayHead();
    // With no play head or no position the last known record is returned unchanged, at first the
    // zeros set by the constructor.
    if (head == nullptr)
        return hostPosition;
    const auto position = head->getPosition();
    if (!position.hasValue())
        return hostPosition;
    juce::AudioPlayHead::CurrentPositionInfo info;
    // Fields the host does not report get JUCE's defaults, such as 120 BPM and 4/4, and not values
    // left from the previous call.
    info.resetToDefault();
    if (const auto bpm = position->getBpm())
        info.bpm = *bpm;
    if (const auto signature = position->getTimeSignature())
    {
        info.timeSigNumerator = signature->numerator;
        info.timeSigDenominator = signature->denominator;
    }
    if (const auto samples = position->getTimeInSamples())
        info.timeInSamples = *samples;
    if (const auto seconds = position->getTimeInSeconds())
        info.timeInSeconds = *seconds;
    if (const auto origin = position->getEditOriginTime())
        info.editOriginTime = *origin;
    if (const auto ppq = position->getPpqPosition())
        info.ppqPosition = *ppq;
    if (const auto bar = position->getPpqPositionOfLastBarStart())
        info.ppqPositionOfLastBarStart = *bar;
    if (const auto rate = position->getFrameRate())
        info.frameRate = *rate;
    info.isPlaying = position->getIsPlaying();
    info.isRecording = position->getIsRecording();
    info.isLooping = position->getIsLooping();
    if (const auto loop = position->getLoopPoints())
    {
        info.ppqLoopStart = loop->ppqStart;
        info.ppqLoopEnd = loop->ppqEnd;
    }
    hostPosition = info;
    return hostPosition;
}
} // namespace Vantor::juce_ext
