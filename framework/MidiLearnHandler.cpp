#include "framework/MidiLearnHandler.h"

#include "core/AtomicFileOutputStream.h"
#include "core/FileInputStream.h"
#include "core/JSON.h"
#include "core/common/NamedVariant.h"

#include <algorithm>
#include <limits>

namespace Vantor
{
namespace
{
constexpr const char* specialActionNames[] = {"Preset - Next", "Preset - Previous", "Preset - User selected",
                                              "Tuner - Show/Hide", "Tap Tempo"};

// A bindings file is a few kilobytes; anything far larger is not one and is not read into memory.
constexpr std::int64_t maximumFileBytes = 16 * 1024 * 1024;

const MidiBindingTable emptyTable;
const MidiLearnHandler::BindingSet emptySet;

Result ok()
{
    return Result (true, String ("OK"));
}

Result failure (const String& message)
{
    return Result (false, message);
}

bool inMidiRange (int number) noexcept
{
    return number >= 0 && number <= 127;
}

const MidiLearnHandler::BindingSet* nonEmptySet (const MidiLearnHandler::BindingMap& map, int number)
{
    auto* entry = map.findEntry (static_cast<std::uint8_t> (number));
    return entry != nullptr && !entry->value.isEmpty() ? &entry->value : nullptr;
}

// Removes the binding of a target from a set (a set holds at most one per target).
void removeTarget (MidiLearnHandler::BindingSet& set, int target)
{
    for (int i = set.size(); --i >= 0;)
        if (set.getReference (i).target == target)
            set.removeAt (i);
}

// A double beyond float's range is held at the largest float: the cast alone would be undefined, in
// practice an infinity that the JSON writer turns into null, so the binding would not load again.
float numberAsFloat (const Variant& v)
{
    if (v.isInt())
        return static_cast<float> (v.getInt());
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float> (std::clamp (v.getDouble(), -largest, largest));
}
} // namespace

MidiLearnHandler::MidiLearnHandler (const Program& program, const File& globalBindingsFile,
                                    const String& presetBindingsKey)
    : program (program), globalBindingsFile (globalBindingsFile), presetBindingsKey (presetBindingsKey)
{
    for (auto& slot : readerSlots)
        slot.store (nullptr);
    loadGlobalBindings (globalBindingsFile); // a missing or invalid file leaves no global bindings
    publishTables();
}

MidiLearnHandler::~MidiLearnHandler()
{
    // The MIDI thread has stopped by now: every table can go.
    delete publishedTable.exchange (nullptr);
    for (auto* table : retiredTables)
        delete table;
}

//==============================================================================
void MidiLearnHandler::startLearning (const MidiBinding& binding, std::optional<MidiLearnMessage> replaced)
{
    learnBinding = binding;
    if (learnBinding.target == MidiBinding::tapTempo)
        learnBinding.tap = true;

    replacedBinding = MidiBinding();
    if (replaced.has_value())
    {
        replacedBinding.target = binding.target;
        replacedBinding.messageType = replaced->messageType;
        replacedBinding.number = replaced->number;
    }

    const std::uint32_t serial = (learnState.load() >> learnSerialShift) + 1;
    learnState.store ((serial << learnSerialShift) | learnArmed);
}

void MidiLearnHandler::cancelLearning() noexcept
{
    // One step, so that a MIDI thread re-arming after a full queue sees the change and keeps off.
    std::uint32_t state = learnState.load();
    while (!learnState.compare_exchange_weak (state, (state & ~learnArmed) | learnCancelled))
    {
    }
}

bool MidiLearnHandler::isLearning() const noexcept
{
    return (learnState.load() & learnArmed) != 0;
}

const MidiBinding* MidiLearnHandler::learn (const MidiLearnMessage& message, bool stopAfterLearning)
{
    if (!isLearning())
        return nullptr;
    applyLearn (message);
    if (stopAfterLearning)
        cancelLearning();
    return &learnBinding;
}

void MidiLearnHandler::applyLearn (const MidiLearnMessage& message)
{
    MidiBinding& l = learnBinding;
    const MidiBinding& r = replacedBinding;
    l.messageType = message.messageType;
    l.number = message.number;
    const bool special = l.isSpecialAction();
    const bool global = l.scope == MidiBinding::globalScope;

    // A number that triggers a special action carries no other global binding of its message type.
    if (special)
        mapFor (MidiBinding::globalScope, l.messageType).remove (message.number);

    if (global && !special)
        if (auto* entry = mapFor (MidiBinding::globalScope, l.messageType).findEntry (message.number))
            for (int i = entry->value.size(); --i >= 0;)
                if (entry->value.getReference (i).isSpecialAction())
                    entry->value.removeAt (i);

    BindingMap& cc = mapFor (l.scope, MidiBinding::controlChange);
    BindingMap& pc = mapFor (l.scope, MidiBinding::programChange);

    if (l.target == MidiBinding::presetUserSelected && r.number == -1)
    {
        // One chosen preset is bound to one number.
        for (auto* map : {&cc, &pc})
            for (auto* entry : *map)
                for (int i = entry->value.size(); --i >= 0;)
                {
                    const MidiBinding& b = entry->value.getReference (i);
                    if (b.target == MidiBinding::presetUserSelected && b.data == l.data)
                        entry->value.removeAt (i);
                }
    }
    else if ((special && l.target != MidiBinding::presetUserSelected) || r.number != -1)
    {
        for (auto* map : {&cc, &pc})
        {
            const int mapType = map == &cc ? MidiBinding::controlChange : MidiBinding::programChange;
            for (auto* entry : *map)
            {
                if (special && l.target != MidiBinding::presetUserSelected)
                    removeTarget (entry->value, l.target); // one number per special action and scope

                if (r.number != -1 && (!special || l.target == MidiBinding::presetUserSelected) &&
                    r.messageType == mapType)
                    for (int i = entry->value.size(); --i >= 0;)
                    {
                        const MidiBinding& b = entry->value.getReference (i);
                        if (b.target == r.target && b.number == r.number)
                            entry->value.removeAt (i);
                    }
            }
        }
    }

    BindingMap& into = mapFor (l.scope, l.messageType);
    if (into.findEntry (message.number) == nullptr)
        into.set (message.number, BindingSet());
    into.findEntry (message.number)->value.add (l); // refused when the target is there already

    if (global)
        saveGlobalBindings(); // a failure keeps the change in memory
    publishTables();
    notifyBindingChanged (l, MidiBinding::learnt);
}

MidiLearnHandler::BindingMap& MidiLearnHandler::mapFor (int scope, int messageType)
{
    const bool controller = messageType == MidiBinding::controlChange;
    if (scope == MidiBinding::globalScope)
        return controller ? globalControllerBindings : globalProgramChangeBindings;
    return controller ? presetControllerBindings : presetProgramChangeBindings;
}

//==============================================================================
const MidiBinding* MidiLearnHandler::findBinding (int scope, int messageType, int target, int number) const
{
    if ((scope != 0 && scope != 1) || (messageType != 0 && messageType != 1) || !inMidiRange (number))
        return nullptr;
    const BindingMap& map = const_cast<MidiLearnHandler*> (this)->mapFor (scope, messageType);
    if (auto* entry = map.findEntry (static_cast<std::uint8_t> (number)))
        for (const auto& b : entry->value)
            if (b.target == target)
                return &b;
    return nullptr;
}

const MidiLearnHandler::BindingSet& MidiLearnHandler::getControllerBindings (std::uint8_t number) const
{
    if (auto* set = nonEmptySet (presetControllerBindings, number))
        return *set;
    auto* entry = globalControllerBindings.findEntry (number);
    return entry != nullptr ? entry->value : emptySet;
}

const MidiLearnHandler::BindingSet& MidiLearnHandler::getProgramChangeBindings (std::uint8_t number) const
{
    if (auto* set = nonEmptySet (presetProgramChangeBindings, number))
        return *set;
    auto* entry = globalProgramChangeBindings.findEntry (number);
    return entry != nullptr ? entry->value : emptySet;
}

bool MidiLearnHandler::hasControllerBindings (std::uint8_t number) const
{
    return nonEmptySet (presetControllerBindings, number) != nullptr ||
           nonEmptySet (globalControllerBindings, number) != nullptr;
}

bool MidiLearnHandler::hasProgramChangeBindings (std::uint8_t number) const
{
    return nonEmptySet (presetProgramChangeBindings, number) != nullptr ||
           nonEmptySet (globalProgramChangeBindings, number) != nullptr;
}

//==============================================================================
MidiBinding MidiLearnHandler::removeGlobalBinding (int target, const MidiLearnMessage& message)
{
    return removeBinding (true, target, message);
}

MidiBinding MidiLearnHandler::removePresetBinding (int target, const MidiLearnMessage& message)
{
    return removeBinding (false, target, message);
}

MidiBinding MidiLearnHandler::removeBinding (bool global, int target, const MidiLearnMessage& message)
{
    BindingMap& map = mapFor (global ? 1 : 0, message.messageType);
    for (auto* entry : map)
    {
        for (int i = entry->value.size(); --i >= 0;)
        {
            const MidiBinding& b = entry->value.getReference (i);
            if (b.target == target && b.number == message.number)
            {
                const MidiBinding removed = entry->value.removeAt (i);
                publishTables();
                notifyBindingChanged (removed, MidiBinding::removed);
                if (global)
                    saveGlobalBindings();
                return removed;
            }
        }
    }
    return MidiBinding();
}

void MidiLearnHandler::setGlobalBindingMinimum (int target, float value)
{
    setBindingRange (true, true, target, value);
}

void MidiLearnHandler::setGlobalBindingMaximum (int target, float value)
{
    setBindingRange (true, false, target, value);
}

void MidiLearnHandler::setPresetBindingMinimum (int target, float value)
{
    setBindingRange (false, true, target, value);
}

void MidiLearnHandler::setPresetBindingMaximum (int target, float value)
{
    setBindingRange (false, false, target, value);
}

void MidiLearnHandler::setBindingRange (bool global, bool minimum, int target, float value)
{
    const int scope = global ? 1 : 0;
    for (auto* map : {&mapFor (scope, MidiBinding::controlChange), &mapFor (scope, MidiBinding::programChange)})
    {
        for (auto* entry : *map)
        {
            for (auto& b : entry->value)
            {
                if (b.target != target)
                    continue;
                (minimum ? b.minimum : b.maximum) = value;
                const MidiBinding changed = b;
                publishTables();
                notifyBindingChanged (changed, minimum ? MidiBinding::minimumChanged : MidiBinding::maximumChanged);
                if (global)
                    saveGlobalBindings();
                return;
            }
        }
    }
}

void MidiLearnHandler::notifyBindingChanged (const MidiBinding& binding, int kind)
{
    if (binding.scope != 0 && binding.scope != 1)
        return;
    for (int i = 0; i < listeners.size(); ++i)
    {
        auto* listener = listeners.getReference (i);
        if (binding.scope == MidiBinding::globalScope)
            listener->globalBindingChanged (this, binding, kind);
        else
            listener->presetBindingChanged (this, binding, kind);
    }
}

void MidiLearnHandler::clearPresetBindings()
{
    presetControllerBindings.clear();
    presetProgramChangeBindings.clear();
    publishTables();
}

bool MidiLearnHandler::storePresetBindings (Program& target)
{
    if (!target.hasMetadata (presetBindingsKey))
        return false;
    Variant object (Variant::Type::Object);
    writeBindings (object, true);
    target.setMetadataValue (presetBindingsKey, object);
    return true;
}

Result MidiLearnHandler::loadPresetBindings (const Variant& value)
{
    return readBindings (value, true);
}

//==============================================================================
int MidiLearnHandler::specialActionFromName (const String& name)
{
    for (int i = 0; i < 5; ++i)
        if (name == String (specialActionNames[i]))
            return MidiBinding::presetNext + i;
    return -1;
}

String MidiLearnHandler::specialActionName (int target)
{
    if (!MidiBinding::isSpecialAction (target))
        return String ("");
    return String (specialActionNames[target - MidiBinding::presetNext]);
}

String MidiLearnHandler::targetName (int target) const
{
    if (MidiBinding::isSpecialAction (target))
        return specialActionName (target);
    if (auto* parameter = program.getParameter (target))
        return parameter->name;
    return String();
}

int MidiLearnHandler::targetFromName (const String& name) const
{
    const int index = program.indexOfParameter (name);
    return index >= 0 ? index : specialActionFromName (name);
}

void MidiLearnHandler::writeBindings (Variant& object, bool preset) const
{
    if (!object.isObject())
        object = Variant (Variant::Type::Object);

    const int scope = preset ? 0 : 1;
    auto* self = const_cast<MidiLearnHandler*> (this);
    const char* names[] = {"CC", "PC"};
    for (int type = 0; type < 2; ++type)
    {
        const BindingMap& map = self->mapFor (scope, type);
        if (map.size() == 0)
            continue;

        Variant array (Variant::Type::Array);
        for (const auto* entry : map)
        {
            for (const auto& b : entry->value)
            {
                const String name = targetName (b.target);
                if (name.isNull())
                    continue; // neither a special action nor a parameter of this program
                Array<NamedVariant> members;
                members.add (NamedVariant (String (static_cast<int> (entry->key)), Variant (name)));
                members.add (NamedVariant (String ("Min"), Variant (static_cast<double> (b.minimum))));
                members.add (NamedVariant (String ("Max"), Variant (static_cast<double> (b.maximum))));
                members.add (NamedVariant (String ("Data"), b.data));
                members.add (NamedVariant (String ("Tap"), Variant (b.tap)));
                array.getArray().add (Variant (members));
            }
        }
        NamedVariant::set (object.getMembers(), String (names[type]), array);
    }
}

Result MidiLearnHandler::readArray (const Variant& array, int scope, int messageType, const Program& program,
                                    BindingMap& into)
{
    if (array.isNull())
        return ok();
    if (!array.isArray())
        return failure (String (messageType == 0 ? "CC array not valid." : "PC array not valid."));

    for (const auto& element : array.getArray())
    {
        if (!element.isObject() || element.getMembers().isEmpty())
            continue;
        const auto& members = element.getMembers();
        const NamedVariant& first = members.getReference (0);

        // The number: a number text whose integer reading is 0..127 ("007" and "7.9" give 7).
        if (first.name.isNull() || first.name.isEmpty() || !String::isNumber (first.name.toUTF8()))
            continue;
        const auto number = static_cast<unsigned> (first.name.getIntValue());
        if (number > 127)
            continue;

        if (!first.value.isString())
            continue;
        const String name = first.value.getString();
        int target = program.indexOfParameter (name);
        if (target < 0)
            target = specialActionFromName (name);
        if (target < 0)
            continue;

        const Variant& min = NamedVariant::getValue (members, String ("Min"));
        const Variant& max = NamedVariant::getValue (members, String ("Max"));
        if (!min.isNumber() || !max.isNumber())
            continue;

        MidiBinding b;
        b.scope = scope;
        b.target = target;
        b.messageType = messageType;
        b.number = static_cast<int> (number);
        b.minimum = numberAsFloat (min);
        b.maximum = numberAsFloat (max);
        const Variant& tap = NamedVariant::getValue (members, String ("Tap"));
        b.tap = tap.isBool() && tap.getBool();
        b.data = NamedVariant::getValue (members, String ("Data"));
        if (!b.tap) // tap bindings hold milliseconds
        {
            b.minimum = std::clamp (b.minimum, 0.0f, 1.0f);
            b.maximum = std::clamp (b.maximum, 0.0f, 1.0f);
        }

        const auto key = static_cast<std::uint8_t> (number);
        if (into.findEntry (key) == nullptr)
            into.set (key, BindingSet());
        into.findEntry (key)->value.add (b);
    }
    return ok();
}

Result MidiLearnHandler::readBindings (const Variant& value, bool preset)
{
    if (!value.isObject())
        return failure (String ("JSON root is not an Object."));
    const auto& members = value.getMembers();
    const Variant& cc = NamedVariant::getValue (members, String ("CC"));
    const Variant& pc = NamedVariant::getValue (members, String ("PC"));
    if (cc.isNull() && pc.isNull())
        return failure (String ("JSON does not contain any CC or PC binding"));

    const int scope = preset ? 0 : 1;
    BindingMap newControllers;
    BindingMap newProgramChanges;
    const Result ccRead = readArray (cc, scope, MidiBinding::controlChange, program, newControllers);
    if (!ccRead.success)
        return ccRead;
    const Result pcRead = readArray (pc, scope, MidiBinding::programChange, program, newProgramChanges);
    if (!pcRead.success)
        return pcRead;

    BindingMap& controllers = mapFor (scope, MidiBinding::controlChange);
    BindingMap& programChanges = mapFor (scope, MidiBinding::programChange);
    controllers.clear();
    controllers.putAll (newControllers);
    programChanges.clear();
    programChanges.putAll (newProgramChanges);
    publishTables();
    return ok();
}

Result MidiLearnHandler::writeGlobalBindings (const File& file, const String& failureSuffix)
{
    Variant object (Variant::Type::Object);
    writeBindings (object, false);
    const String text = JSON::toString (object);

    // Replaced as one step: a failed save leaves the previous file whole.
    AtomicFileOutputStream out (file);
    const bool written = out.write (text.toUTF8(), text.getNumBytes (false));
    const Result committed = out.commit();
    if (!written || !committed.success)
        return failure (String ("Error writing file: ") + file.getPath() + failureSuffix);
    return ok();
}

Result MidiLearnHandler::saveGlobalBindings()
{
    return writeGlobalBindings (globalBindingsFile, String (""));
}

Result MidiLearnHandler::exportGlobalBindings (const File& file)
{
    return writeGlobalBindings (
        file, String ("\nCheck your user permission for the selected folder and the available drive space."));
}

Result MidiLearnHandler::loadGlobalBindings (const File& file)
{
    if (!file.existsAsFile())
        return failure (String ("File does not exist: ") + file.getPath());

    const Result invalid = failure (String ("The selected file doesn't contain valid MIDI bindings data"));
    FileInputStream in (file);
    if (!in.getStatus().success || in.getTotalLength() > maximumFileBytes)
        return invalid;

    Variant value;
    if (!JSON::parse (in.readEntireStreamAsString(), value).success)
        return invalid;
    if (!readBindings (value, false).success)
        return invalid;
    return ok();
}

//==============================================================================
void MidiLearnHandler::publishTables()
{
    auto* table = new MidiBindingTable();
    for (int type = 0; type < 2; ++type)
    {
        const BindingMap& preset = mapFor (0, type);
        const BindingMap& global = mapFor (1, type);
        for (int n = 0; n < MidiBindingTable::numNumbers; ++n)
        {
            table->starts[type][n] = table->bindings.size();
            if (!inMidiRange (n))
                continue;
            const BindingSet* set = nonEmptySet (preset, n);
            if (set == nullptr)
                set = nonEmptySet (global, n);
            if (set != nullptr)
                for (const auto& b : *set)
                    table->bindings.add (b);
        }
        table->starts[type][MidiBindingTable::numNumbers] = table->bindings.size();
    }

    const std::lock_guard<std::mutex> guard (retireLock);
    if (auto* old = publishedTable.exchange (table))
        retiredTables.push_back (old);
    freeRetiredTables();
}

void MidiLearnHandler::freeUnusedTables()
{
    const std::lock_guard<std::mutex> guard (retireLock);
    freeRetiredTables();
}

void MidiLearnHandler::freeRetiredTables()
{
    // A table is freed once no reader holds it (checked first: a reader that claims it later sees
    // that it is no longer published and lets go) and no posted message still refers to it.
    auto stillUsed = [this] (MidiBindingTable* table)
    {
        for (auto& slot : readerSlots)
            if (slot.load() == table)
                return true;
        return table->pendingUses.load() != 0;
    };

    auto keep = std::remove_if (retiredTables.begin(), retiredTables.end(),
                                [&] (MidiBindingTable* table)
                                {
                                    if (stillUsed (table))
                                        return false;
                                    delete table;
                                    return true;
                                });
    retiredTables.erase (keep, retiredTables.end());
}

//==============================================================================
MidiLearnHandler::TableReader::TableReader (MidiLearnHandler& handler) noexcept : handler (handler)
{
    MidiBindingTable* candidate = handler.publishedTable.load();
    for (auto& s : handler.readerSlots)
    {
        MidiBindingTable* expected = nullptr;
        if (s.compare_exchange_strong (expected, candidate))
        {
            slot = &s;
            break;
        }
    }

    if (slot == nullptr || candidate == nullptr)
    {
        table = const_cast<MidiBindingTable*> (&emptyTable);
        return;
    }

    // Held only once the claim is seen with the table still published.
    for (MidiBindingTable* now = handler.publishedTable.load(); now != candidate; now = handler.publishedTable.load())
    {
        candidate = now;
        slot->store (candidate);
    }
    table = candidate;
}

MidiLearnHandler::TableReader::~TableReader()
{
    if (slot != nullptr)
        slot->store (nullptr);
}

bool MidiLearnHandler::TableReader::postSpecialAction (const MidiBinding& binding) noexcept
{
    return handler.postBinding (table, binding, PendingMessage::specialAction, 0);
}

bool MidiLearnHandler::TableReader::postTap (const MidiBinding& binding, std::int64_t timeMs) noexcept
{
    return handler.postBinding (table, binding, PendingMessage::tapMessage, timeMs);
}

bool MidiLearnHandler::postBinding (MidiBindingTable* table, const MidiBinding& binding, PendingMessage::Kind kind,
                                    std::int64_t timeMs) noexcept
{
    const int index = table->indexOf (binding);
    if (index < 0 || table == &emptyTable)
        return false;

    PendingMessage m;
    m.kind = kind;
    m.table = table;
    m.bindingIndex = index;
    m.timeMs = timeMs;
    table->pendingUses.fetch_add (1);
    if (push (m))
        return true;
    table->pendingUses.fetch_sub (1);
    return false;
}

bool MidiLearnHandler::learnFromMidiThread (const MidiLearnMessage& message, bool stopAfterLearning) noexcept
{
    std::uint32_t state = learnState.load();
    for (;;)
    {
        if ((state & learnArmed) == 0)
            return false;
        if (!stopAfterLearning || learnState.compare_exchange_weak (state, state & ~learnArmed))
            break;
    }

    PendingMessage m;
    m.kind = PendingMessage::learnMessage;
    m.message = message;
    m.stopAfterLearning = stopAfterLearning;
    m.learnSerial = state >> learnSerialShift;
    if (push (m))
        return true;

    if (stopAfterLearning) // not taken: stay armed unless a new learn started or a cancel came meanwhile
    {
        std::uint32_t disarmed = state & ~learnArmed;
        learnState.compare_exchange_strong (disarmed, state);
    }
    return false;
}

bool MidiLearnHandler::push (const PendingMessage& message) noexcept
{
    const std::uint32_t write = queueWrite.load (std::memory_order_relaxed);
    const std::uint32_t read = queueRead.load (std::memory_order_acquire);
    if (write - read >= static_cast<std::uint32_t> (queueCapacity))
        return false;
    queue[write % queueCapacity] = message;
    queueWrite.store (write + 1, std::memory_order_release);
    return true;
}

bool MidiLearnHandler::hasPendingMessages() const noexcept
{
    return queueRead.load (std::memory_order_relaxed) != queueWrite.load (std::memory_order_acquire);
}

void MidiLearnHandler::handlePendingMessages (PendingActionReceiver* receiver)
{
    for (;;)
    {
        const std::uint32_t read = queueRead.load (std::memory_order_relaxed);
        if (read == queueWrite.load (std::memory_order_acquire))
            break;
        const PendingMessage m = queue[read % queueCapacity];
        queueRead.store (read + 1, std::memory_order_release);

        if (m.kind == PendingMessage::learnMessage)
        {
            if (m.learnSerial == (learnState.load() >> learnSerialShift))
                applyLearn (m.message);
            continue;
        }

        if (receiver != nullptr)
        {
            const MidiBinding& binding = m.table->getBinding (m.bindingIndex);
            if (m.kind == PendingMessage::specialAction)
                receiver->specialActionPosted (binding);
            else
                receiver->tapPosted (binding, m.timeMs);
        }
        m.table->pendingUses.fetch_sub (1);
    }
    freeUnusedTables();
}
} // namespace Vantor
