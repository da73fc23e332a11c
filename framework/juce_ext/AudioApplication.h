#pragma once

#include "core/common/HashMap.h"
#include "core/common/Result.h"
#include "core/common/String.h"
#include "core/common/Variant.h"
#include "framework/AbstractUndoRedoHandler.h"
#include "framework/ApplicationDescriptor.h"
#include "framework/Event.h"
#include "framework/MidiBindingChangeListener.h"
#include "framework/MidiLearnHandler.h"
#include "framework/MidiLearnListener.h"
#include "framework/Program.h"
#include "framework/ProgramBankAggregator.h"
#include "framework/juce_ext/GuardedTimer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Vantor::juce_ext
{
// Base of every audio product: the bank collection with its current program, the undo history,
// session values, the host position, one host parameter per program parameter, block processing
// with a denormal guard and a default state format. Most virtual operations are hooks.
// Real time: processBlock allocates nothing and takes no lock; parameterValueChanged may run on any
// thread (it reaches the current program through an atomic pointer that structural changes of the
// collection withdraw first, so it never touches a bank that is being moved or freed).
// Applying a program tells the host every host parameter value it changed (not under AAX, which
// keeps the silent update): the thread that applies it does at once; a program applied during
// block processing leaves them in a lock-free set of indices that the message pump announces. The
// pump never announces what a host thread applied: the wrapper expects those from that thread.
class AudioApplication : public juce::AudioProcessor,
                         public juce::AudioProcessorParameter::Listener,
                         public MidiLearnListener,
                         public MidiBindingChangeListener
{
public:
    // The application's history: parameter gestures and metadata changes. Its operations may be
    // called from the message thread and a host thread at once; a mutex guards the history and the
    // pending gestures (never taken on the audio thread: gestures do not start there).
    class UndoRedoHandler : public AbstractUndoRedoHandler
    {
    public:
        explicit UndoRedoHandler (AudioApplication& application);
        ~UndoRedoHandler() override;

        void addAction (const Action& action) override;
        bool canUndo() override;
        bool canRedo() override;
        bool undo() override;
        bool redo() override;
        void clearHistory() override;
        void undoAction (const Action& action) override;
        void redoAction (const Action& action) override;

        void gestureStarted (int parameterIndex, float currentValue);
        void gestureEnded (int parameterIndex, float currentValue);
        int getNumPendingGestures();

    private:
        void apply (const Action& action, const Variant& value);

        AudioApplication& application;
        HashMap<int, Action> pendingGestures{16, 0.75f};
        std::recursive_mutex lock;
    };

    explicit AudioApplication (const ApplicationDescriptor* descriptor);
    // The same with the product's own buses.
    AudioApplication (const ApplicationDescriptor* descriptor, const BusesProperties& buses);
    ~AudioApplication() override;

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // juce::AudioProcessorParameter::Listener
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    virtual const ApplicationDescriptor* getDescriptor() const = 0;
    virtual void selectProgram (const String& name, bool force);
    virtual void selectProgram (int index, bool force);
    virtual void selectProgramBank (const String& name, bool applyProgram);
    virtual void selectProgramBank (int index, bool applyProgram);
    // Copies, read under the state lock: a restore on a host thread may replace the program or the
    // session value right after (and frees what it replaces).
    virtual Variant getProgramMetadata (const String& key);
    virtual Result setProgramMetadataWithUndo (const String& key, const Variant& value);
    virtual Variant getSessionMetadata (const String& key);
    virtual Result setSessionMetadata (const String& key, const Variant& value);
    virtual Variant getAuxiliaryMetadata (const String& key);
    virtual Result setAuxiliaryMetadata (const String& key, const Variant& value);
    virtual ProgramBankAggregator& getProgramBankAggregator();
    virtual Result verifyProgram (const Program& program);
    virtual Result verifyProgramBank (const ProgramBank& bank);
    virtual Program::MissingEntryListener* getMissingEntryListener();
    virtual void resetState();
    virtual void createHostParameters (const Program& program);
    virtual void loadProgramBanks (const File& folder, const String& extension, const String& defaultBankName,
                                   const Program& templateProgram);
    virtual void loadProgramFolders (const File& folder, const String& extension, const String& defaultBankName,
                                     const Program& templateProgram);
    virtual bool exportProgramBanksAsFolders (const File& bankFolder, const String& bankExtension,
                                              const File& destinationFolder, const String& programExtension,
                                              const Program& templateProgram);
    virtual void storeSessionMetadata (const String& key, const Variant& value);
    virtual void storeAuxiliaryMetadata (const String& key, const Variant& value);
    virtual Result setProgramMetadata (const String& key, const Variant& value);
    virtual void verifyProgramBanks();
    virtual void applyCurrentProgram();
    virtual void loadProgram (Program& program);
    // Asks the play head (when there is one) for the current position.
    virtual const juce::AudioPlayHead::CurrentPositionInfo& updateHostPosition();
    virtual void parameterChanged (int index, float value) {}
    virtual Result validateMetadata (const String& key, const Variant& value);
    virtual Result validateSessionMetadata (const String& key, const Variant& value);
    virtual Result validateAuxiliaryMetadata (const String& key, const Variant& value);
    virtual void metadataChanged (const String& key, const Variant& value) {}
    virtual void sessionMetadataChanged (const String& key, const Variant& value) {}
    virtual void auxiliaryMetadataChanged (const String& key, const Variant& value) {}
    virtual void willSaveState (juce::MemoryBlock& destination) {}
    virtual void currentProgramChanged() {}
    virtual void resetProcessing() {}
    virtual void prepareSampleRate (float sampleRate) {}
    virtual void prepareBlockSize (int maximumBlockSize) {}
    virtual void releaseProcessing() {}
    virtual void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual Result validateProgram (const Program& program);
    virtual Result validateProgramBank (const ProgramBank& bank);
    // Always a failure: the base knows no event.
    virtual Result handleEvent (Event& event);

    // Makes bank index current and applies its current program when the index differs.
    virtual void setCurrentProgramBankIndex (int index);
    UndoRedoHandler& getUndoRedoHandler() noexcept { return undoRedoHandler; }
    juce::AudioPlayHead::CurrentPositionInfo& getHostPosition() noexcept { return hostPosition; }
    const HashMap<String, Variant>& getSessionMetadataMap() const noexcept { return sessionMetadata; }

    // Held by every change of the bank collection, the current program or the session that can come
    // from a thread other than the message thread (a host's restore, program or bank change), and by
    // the editor while it reads them and around its actions (its timer's refresh skips a busy tick
    // rather than wait). Never on the audio thread. The one order of the locks, outermost first:
    //   a host's own (its callback lock around an LV2 restore, the VST3 host's message manager lock),
    //   a call gate's (held around a guarded timer's tick and a call posted to the message thread),
    //   JUCE's active-editor lock (held while an editor is constructed), the state lock, the
    //   product's suspension lock, the plug-in's callback lock (suspendProcessing; held by the
    //   wrapper around blocks), a parameter's listener lock (setValueNotifyingHost, announcements),
    //   then the undo history's lock and the MIDI tables' retire lock, which take no other.
    // So nothing that runs under the state lock asks JUCE for the active editor (a product learns of
    // its open editor from a flag the editor sets), and what runs under a parameter's listener lock
    // (the host parameters' listeners, routing) waits for none of the locks before it: it reads the
    // program through the guarded view (readLiveProgram), and work that needs processing suspended
    // is done there only inside a suspension its thread already holds, else left to a timer.
    std::recursive_mutex& getStateLock() noexcept { return stateLock; }
    void setStateRestoreEnabled (bool enabled) noexcept { stateRestoreEnabled = enabled; }
    bool isStateRestoreEnabled() const noexcept { return stateRestoreEnabled; }

    //==============================================================================
    // MIDI bindings. The handler's tables are read and changed under the state lock: by the message
    // thread (learning, the MIDI settings) and by a host thread whose restore or program change loads
    // the preset bindings. The MIDI thread (block processing) reads published copies and posts learns,
    // special actions and taps, which a timer applies on the message thread (handlePendingMidiMessages).

    // Takes ownership; a different handler replaces (and deletes) the current one. Message thread.
    virtual void setMidiLearnHandler (std::unique_ptr<MidiLearnHandler> handler);
    MidiLearnHandler* getMidiLearnHandler() const noexcept { return midiLearnHandler.get(); }
    // MidiLearnListener: scope 0 or 1 arms a learn of the request's binding.
    void midiLearnRequested (MidiLearnRequest& request) override;
    // Arms a learn that replaces a listed binding (the MIDI settings pop-up's re-learn).
    void startMidiLearn (int scope, int target, float minimum, float maximum, const Variant& data, bool tap,
                         std::optional<MidiLearnMessage> replaced);
    void cancelMidiLearn();
    bool isMidiLearning() const noexcept;
    // MIDI thread, from the product's block processing: each message goes to the armed learn, or
    // else applies its bindings.
    void applyMidiBindings (const juce::MidiBuffer& midi);
    // MIDI thread: a CC or PC message goes to the armed learn; false when it was not taken.
    bool learnMidiMessage (const juce::MidiMessage& message, bool stopAfterLearning) noexcept;
    // MIDI thread: applies the bindings of one CC or PC message. Allocates nothing and takes no lock
    // of its own (host parameters are set through juce's setValueNotifyingHost).
    virtual void handleMidiMessage (const juce::MidiMessage& message);
    // MIDI thread: hands the action of a binding to the message thread without allocating (a binding
    // that is not from the table being read is posted as a copy through the message manager).
    virtual void performSpecialActionAsync (const MidiBinding& binding);
    // Message thread: the preset steps and the chosen preset. Tuner and tap tempo are the product's:
    // it overrides this (calling this version first), so that its reaction runs on the message thread.
    virtual void performSpecialAction (int target, const Variant& data);
    // MIDI thread: reads the clock and hands the tap to the message thread.
    virtual void handleTapBinding (const MidiBinding& binding);
    // Message thread: one tap of the process-wide detector; a new interval sets the target.
    virtual void applyTap (std::int64_t timeMs, float minimum, float maximum, int target);
    // Message thread: applies what the MIDI thread posted. A timer calls it every few milliseconds.
    void handlePendingMidiMessages();

    // MidiBindingChangeListener
    void presetBindingChanged (MidiBindingChangeBroadcaster* broadcaster, const MidiBinding& binding,
                               int kind) override;
    void globalBindingChanged (MidiBindingChangeBroadcaster* broadcaster, const MidiBinding& binding,
                               int kind) override;

    // Withdraws the current program from the listener threads for the scope's lifetime and waits
    // until none of them still uses it; on exit the collection's current program is published again.
    // Hold one around every change that can add, remove, replace or move banks or programs.
    class CollectionChange
    {
    public:
        explicit CollectionChange (AudioApplication& application);
        ~CollectionChange();
        CollectionChange (const CollectionChange&) = delete;
        CollectionChange& operator= (const CollectionChange&) = delete;

    private:
        AudioApplication& application;
    };

    // Publishes the collection's current program to the listener threads (message thread).
    void publishCurrentProgram();
    // Tells the host the values that program applications changed and it has not been told yet (no
    // gesture, no undo step, no parameterChanged). Not on the audio thread: a timer calls it every
    // few milliseconds for the programs applied during block processing.
    void announcePendingHostValues();

    static const char* const defaultName;
    static const char* const userBankName;
    static const char* const userProgramName;

protected:
    // The message pump's work, every 10 ms on the message thread from the first preparation on (what
    // it drains comes from blocks): applies what the MIDI thread posted and announces the values of
    // programs applied during block processing. A product whose host threads change its state
    // overrides it to run the work exclusively with them.
    virtual void pumpMessages();
    // Stops the pump and the calls posted to the message thread, waiting for one that has begun on
    // another thread. A product whose pump, posted calls or hooks reach its own members calls this
    // first in its destructor (the most derived class's: the destructors below it change what a
    // virtual call reaches); the base's destructor calls it too. A product with timers of its own
    // stops them here as well.
    virtual void stopMessageThreadCalls();

    // Runs fn with the current program as the listener threads see it: null while a change of the
    // collection runs, which waits for fn to return (so fn must not wait for such a change). Any
    // thread; allocates nothing and never waits.
    template<typename Function>
    void readLiveProgram (Function&& fn) noexcept
    {
        liveProgramReaders.fetch_add (1);
        fn (static_cast<const Program*> (liveProgram.load()));
        liveProgramReaders.fetch_sub (1);
    }

    // A session value as stored, for code that holds the state lock (or runs where the session cannot
    // change); the shared null value for a missing key.
    const Variant& storedSessionMetadata (const String& key);

    const ApplicationDescriptor* descriptor;
    juce::AudioPlayHead::CurrentPositionInfo hostPosition;
    // What holds it and the order of all the locks: getStateLock.
    std::recursive_mutex stateLock;

private:
    // Registered on every host parameter: passes changes on to the application, except the
    // announcements of values the application has already taken.
    class HostParameterRelay : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit HostParameterRelay (AudioApplication& a) : application (a) {}
        void parameterValueChanged (int parameterIndex, float newValue) override;
        void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    private:
        AudioApplication& application;
    };

    bool announcesProgramValues() const noexcept;
    void markUnannounced (int index) noexcept;
    // Tells the host the current values of the host parameters at these indices (not their own
    // relay, which already took them).
    void announceToHost (const std::vector<int>& indices);

    Program* currentProgramOrNull();
    juce::AudioProcessorParameter* hostParameterAt (int index) const noexcept;
    // The value of a parameter in the current program (the MIDI thread's view); 0 without one.
    float currentProgramValue (int index) noexcept;
    void storeValueInCurrentProgram (int index, float value) noexcept;

    ProgramBankAggregator banks;
    UndoRedoHandler undoRedoHandler;
    HashMap<String, Variant> sessionMetadata{16, 0.75f};
    HashMap<String, Variant> auxiliaryMetadata{16, 0.75f};
    bool stateRestoreEnabled = true;

    std::atomic<Program*> liveProgram{nullptr};
    std::atomic<int> liveProgramReaders{0};
    int collectionChangeDepth = 0;

    HostParameterRelay hostParameterRelay{*this};
    // One bit per host parameter whose new value the host has not been told yet.
    std::unique_ptr<std::atomic<std::uint64_t>[]> unannounced;
    int numUnannouncedWords = 0;

    std::unique_ptr<MidiLearnHandler> midiLearnHandler;
    GuardedTimer messagePump{[this] { pumpMessages(); }};
    // The table handleMidiMessage is reading, so that the actions it posts refer to it (MIDI thread).
    MidiLearnHandler::TableReader* activeTableReader = nullptr;
    // Calls posted through the message manager run through this gate, which the destruction closes.
    std::shared_ptr<CallGate> postedCalls = std::make_shared<CallGate>();
};
} // namespace Vantor::juce_ext
