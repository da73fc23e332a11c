#pragma once

#include "core/File.h"
#include "core/common/HashMap.h"
#include "core/common/Result.h"
#include "core/common/Set.h"
#include "core/common/String.h"
#include "core/common/Variant.h"
#include "framework/MidiBinding.h"
#include "framework/MidiBindingChangeBroadcaster.h"
#include "framework/MidiBindingTable.h"
#include "framework/Program.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Vantor
{
/**
    Holds the preset and global MIDI bindings (CC and PC tables keyed by the MIDI number), learns new
    bindings, lists, removes and re-ranges them, and reads and writes their JSON form and the global
    bindings file.

    Threads: the four tables are read and changed by one thread at a time, which the application
    serialises with its state lock: the message thread (learning, the MIDI settings, the global
    file) and a host's thread that restores or changes the program (the preset bindings). After each
    change that thread tells the listeners and publishes an immutable MidiBindingTable; the MIDI
    thread reads it through a TableReader and hands learnt messages, special actions and taps back
    through a fixed-size queue that handlePendingMessages() drains. The retired tables are retired
    and freed under a lock of their own, whichever thread publishes or drains; the MIDI thread
    never takes it.
    Real time: the TableReader, learnFromMidiThread() and the post functions allocate nothing, take no
    lock and never touch files; everything else runs off the audio thread and may allocate.
*/
class MidiLearnHandler : public MidiBindingChangeBroadcaster
{
public:
    using BindingSet = Set<MidiBinding>;
    using BindingMap = HashMap<std::uint8_t, BindingSet>;

    MidiLearnHandler (const Program& program, const File& globalBindingsFile, const String& presetBindingsKey);
    ~MidiLearnHandler() override;

    //==============================================================================
    // The message thread, and a host's thread whose restore or program change loads and stores the
    // preset bindings: the tables are read and changed under the application's state lock (the
    // class comment). Learning itself is the message thread's.

    // Arms a learn of binding; replaced names a listed binding (the binding's target on that message)
    // that the learnt one takes the place of.
    void startLearning (const MidiBinding& binding, std::optional<MidiLearnMessage> replaced = std::nullopt);
    void cancelLearning() noexcept;
    bool isLearning() const noexcept;
    // Learns the message into the armed binding; null when not learning.
    const MidiBinding* learn (const MidiLearnMessage& message, bool stopAfterLearning);
    const MidiBinding& getLearnBinding() const noexcept { return learnBinding; }

    const MidiBinding* findBinding (int scope, int messageType, int target, int number) const;
    // The preset set of the number when it is not empty, otherwise the global one (which callers
    // check exists first with hasControllerBindings / hasProgramChangeBindings).
    const BindingSet& getControllerBindings (std::uint8_t number) const;
    const BindingSet& getProgramChangeBindings (std::uint8_t number) const;
    bool hasControllerBindings (std::uint8_t number) const;
    bool hasProgramChangeBindings (std::uint8_t number) const;

    const BindingMap& getPresetControllerBindings() const noexcept { return presetControllerBindings; }
    const BindingMap& getPresetProgramChangeBindings() const noexcept { return presetProgramChangeBindings; }
    const BindingMap& getGlobalControllerBindings() const noexcept { return globalControllerBindings; }
    const BindingMap& getGlobalProgramChangeBindings() const noexcept { return globalProgramChangeBindings; }

    // The removed binding, or an empty one when nothing matched.
    MidiBinding removeGlobalBinding (int target, const MidiLearnMessage& message);
    MidiBinding removePresetBinding (int target, const MidiLearnMessage& message);
    void setGlobalBindingMinimum (int target, float value);
    void setGlobalBindingMaximum (int target, float value);
    void setPresetBindingMinimum (int target, float value);
    void setPresetBindingMaximum (int target, float value);

    void notifyBindingChanged (const MidiBinding& binding, int kind);
    void clearPresetBindings();
    // False (and the program unchanged) when the program has no entry under the preset key.
    bool storePresetBindings (Program& program);
    Result loadPresetBindings (const Variant& value);

    // Bindings value: {"CC": [...], "PC": [...]} with targets named, never indexed.
    void writeBindings (Variant& object, bool preset) const;
    Result readBindings (const Variant& value, bool preset);
    Result saveGlobalBindings();
    Result exportGlobalBindings (const File& file);
    Result loadGlobalBindings (const File& file);

    const File& getGlobalBindingsFile() const noexcept { return globalBindingsFile; }
    const String& getPresetBindingsKey() const noexcept { return presetBindingsKey; }

    static int specialActionFromName (const String& name);
    // Empty text for a target that is no special action.
    static String specialActionName (int target);

    //==============================================================================
    // MIDI thread (one at a time).

    // Reads the published table in place for as long as it lives; the table it gives stays valid
    // while the reader exists even when the message thread publishes a new one meanwhile.
    class TableReader
    {
    public:
        explicit TableReader (MidiLearnHandler& handler) noexcept;
        ~TableReader();
        TableReader (const TableReader&) = delete;
        TableReader& operator= (const TableReader&) = delete;

        const MidiBindingTable& getTable() const noexcept { return *table; }
        // Hand a binding of this table to the message thread; false when the queue is full.
        bool postSpecialAction (const MidiBinding& binding) noexcept;
        bool postTap (const MidiBinding& binding, std::int64_t timeMs) noexcept;

    private:
        MidiLearnHandler& handler;
        std::atomic<MidiBindingTable*>* slot = nullptr;
        MidiBindingTable* table = nullptr;
    };

    // When learning is armed: queues the message for learn() on the message thread and, with
    // stopAfterLearning, disarms at once so that later messages apply their bindings again. False when
    // not learning (or the queue is full) and the message was not taken.
    bool learnFromMidiThread (const MidiLearnMessage& message, bool stopAfterLearning) noexcept;

    // Receives what the MIDI thread posted, on the message thread. The binding lives until the
    // callback returns; keep a copy of what is needed later.
    class PendingActionReceiver
    {
    public:
        virtual ~PendingActionReceiver() = default;
        virtual void specialActionPosted (const MidiBinding& binding) = 0;
        virtual void tapPosted (const MidiBinding& binding, std::int64_t timeMs) = 0;
    };

    // Message thread: applies queued learns, passes queued actions on in their order, and frees the
    // tables that nothing refers to any more.
    void handlePendingMessages (PendingActionReceiver* receiver);
    bool hasPendingMessages() const noexcept;

    static constexpr int queueCapacity = 256;
    static constexpr int maximumReaders = 4;

private:
    struct PendingMessage
    {
        enum Kind : std::int32_t
        {
            learnMessage,
            specialAction,
            tapMessage
        };

        Kind kind = learnMessage;
        MidiLearnMessage message;
        bool stopAfterLearning = false;
        std::uint32_t learnSerial = 0;
        MidiBindingTable* table = nullptr;
        int bindingIndex = -1;
        std::int64_t timeMs = 0;
    };

    BindingMap& mapFor (int scope, int messageType);
    void applyLearn (const MidiLearnMessage& message);
    MidiBinding removeBinding (bool global, int target, const MidiLearnMessage& message);
    void setBindingRange (bool global, bool minimum, int target, float value);
    Result writeGlobalBindings (const File& file, const String& failureSuffix);
    String targetName (int target) const;
    int targetFromName (const String& name) const;
    static Result readArray (const Variant& array, int scope, int messageType, const Program& program,
                             BindingMap& into);

    void publishTables();
    void freeUnusedTables();
    // With retireLock held.
    void freeRetiredTables();
    bool push (const PendingMessage& message) noexcept;
    bool postBinding (MidiBindingTable* table, const MidiBinding& binding, PendingMessage::Kind kind,
                      std::int64_t timeMs) noexcept;

    Program program;
    File globalBindingsFile;
    String presetBindingsKey;
    // Bit 0: armed; bit 1: cancelled since the last start; the rest counts startLearning calls, so a
    // message queued for an earlier learn is not applied to a later one.
    static constexpr std::uint32_t learnArmed = 1u;
    static constexpr std::uint32_t learnCancelled = 2u;
    static constexpr int learnSerialShift = 2;
    std::atomic<std::uint32_t> learnState{0};
    MidiBinding learnBinding;
    MidiBinding replacedBinding;
    BindingMap presetControllerBindings;
    BindingMap presetProgramChangeBindings;
    BindingMap globalControllerBindings;
    BindingMap globalProgramChangeBindings;

    std::atomic<MidiBindingTable*> publishedTable{nullptr};
    std::atomic<MidiBindingTable*> readerSlots[maximumReaders];
    std::mutex retireLock;
    std::vector<MidiBindingTable*> retiredTables;

    PendingMessage queue[queueCapacity];
    std::atomic<std::uint32_t> queueWrite{0};
    std::atomic<std::uint32_t> queueRead{0};
};
} // namespace Vantor
