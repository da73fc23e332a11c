/*
 * Turns a cabinet archive into a filled grid during construction: the configuration is checked
 * first and sizes the grid, then matching WAVE entries are decoded and pointers to their samples
 * go into the slots. The slots only borrow, so the records must live as long as the set is in use.
 * A failed step ends the load, and the constructor keeps its message as the status. If a response
 * fails, the grid already exists partly filled, so the status has to be consulted as well as the
 * pointer.
 */
#include "simulation/cabinet/Lorvex4CabinetHandler.h"

#include "core/JSON.h"
#include "core/MemoryOutputStream.h"
#include "core/common/HeapBlock.h"
#include "core/common/NamedVariant.h"

#include <string>

namespace Vantor
{
namespace
{
// The grid is small; a configuration past this describes no real measurement set.
constexpr std::int64_t maxSlots = 1 << 16;

// Reads the characters at and at + 1 without a length check, so the caller must have checked the
// length. "07" gives 0 * 10 + 7 = 7; on failure value is left alone.
bool twoDigits (const String& name, int at, int& value)
{
    const char* text = name.toUTF8();
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return false;
    value = (a - '0') * 10 + (b - '0');
    return true;
}

bool extract (ZipFile& archive, const ZipFile::Entry& entry, HeapBlock<unsigned char>& block, Result& result)
{
    MemoryOutputStream out (&block);
    result = archive.extract (entry.index, out);
    return result.success;
}

// A missing or non-numeric entry reads as 0 and does not fail the load. Without "sr" the grid rate
// is therefore 0, which responseLengthAt answers with the unconverted length.
float member (const Array<NamedVariant>& section, const char* name)
{
    const Variant& v = NamedVariant::getValue (section, name);
    return v.isNumber() ? float (v.isInt() ? v.getInt() : v.getDouble()) : 0.0f;
}
} // namespace

Lorvex4CabinetHandler::Lorvex4CabinetHandler (ZipFile& archive)
{
    const Result failure = load (archive);
    if (! failure.success)
        status = failure;
}

Result Lorvex4CabinetHandler::load (ZipFile& archive)
{
    const ZipFile::Entry* config = archive.getEntry (String ("Config.json"));
    if (config == nullptr)
        return Result (false, "Error retrieving Cabinet config file, content may be corrupted");

    HeapBlock<unsigned char> bytes;
    Result extracted (true, "OK");
    // An extraction failure is reported, not swallowed: a caller must not take an empty set for a loaded one.
    if (! extract (archive, *config, bytes, extracted))
        return extracted;

    Variant root;
    const std::string raw (reinterpret_cast<const char*> (bytes.getData()), (std::size_t) bytes.getCount());
    const String text (raw.c_str());
    if (! JSON::parse (text, root).success || ! root.isObject())
        return Result (false, "Error parsing Cabinet config file");

    const Array<NamedVariant>& sections = root.getMembers();
    const Variant& irs = NamedVariant::getValue (sections, "IRs");
    const Variant& render = NamedVariant::getValue (sections, "Render");
    if (! irs.isObject() || ! NamedVariant::getValue (sections, "Load").isObject() || ! render.isObject())
        return Result (false, "Cabinet config file is missing mandatory data");

    // Kept in the order of the RadialIRSet constructor. The first four multiply to the slot count,
    // for example 5 x 2 x 10 x 3 = 300; ns is the length of each response and stays out of the
    // product.
    std::int32_t dims[5];
    const char* names[5] = {"nc", "na", "nd", "nr", "ns"};
    std::int64_t slotCount = 1;
    for (int i = 0; i < 5; ++i)
    {
        const Variant& v = NamedVariant::getValue (irs.getMembers(), names[i]);
        // Missing or senseless dimensions would size the grid from nothing.
        if (! v.isInt() || v.getInt() < 1 || v.getInt() > maxSlots)
            return Result (false, "Cabinet config file is missing mandatory data");
        dims[i] = v.getInt();
        if (i < 4)
            slotCount *= dims[i];
    }
    if (slotCount > maxSlots)
        return Result (false, "Cabinet config file is missing mandatory data");
    set = std::make_unique<RadialIRSet> (dims[0], dims[1], dims[2], dims[3], dims[4], member (irs.getMembers(), "sr"));
    const Array<NamedVariant>& r = render.getMembers();
    const Variant& sdd = NamedVariant::getValue (r, "sdd");
    const std::uint8_t sddValue = sdd.isBool() && sdd.getBool() ? 1 : 0;
    const float zmin = member (r, "zmin"), zmax = member (r, "zmax"), rgl = member (r, "rgl");
    const float zgl = member (r, "zgl"), wgl = member (r, "wgl");

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const ZipFile::Entry& entry = *archive.getEntry (i);
        const String& name = entry.name;
        // The fixed positions read below reach index 13, hence the minimum of 14. Entries that do
        // not fit the pattern or lie outside the grid are skipped, not reported as errors.
        if (! name.startsWith ("P") || ! name.endsWith (".wav") || name.length() < 14)
            continue;
        int z = 0, ring = 0, w = 0;
        if (! twoDigits (name, 3, z) || ! twoDigits (name, 8, ring) || ! twoDigits (name, 12, w))
            continue;
        if (z >= set->nd || ring >= set->nc || w >= set->nr)
            continue;
        // With two sectors, RadialIRPosition::locate puts sector 1 half a turn from positive x, so
        // the "L" side lies at negative x.
        const int sector = name.toUTF8()[7] == 'L' ? 1 : 0;
        if (sector >= set->na)
            continue;

        HeapBlock<unsigned char> wav;
        Result result (true, "OK");
        if (! extract (archive, entry, wav, result) || wav.getCount() > std::int64_t (0xFFFFFFFFu))
            return Result (false, "Error extracting IR, data may be corrupted");
        // Each record is its own heap object, so the channel pointers stay good when the vector
        // grows.
        records.push_back (std::make_unique<AudioFile>());
        AudioFile& record = *records.back();
        if (record.readMemory (wav.getData(), (std::uint32_t) wav.getCount(), 0, 0, false) != 0)
            return Result (false, "Error loading IR, data may be corrupted");
        const float* channel0 = record.getChannelData (0, false);
        // The engines read ns samples of every slot: a shorter or empty response cannot fill one.
        if (channel0 == nullptr || record.getNumFrames() < std::uint32_t (set->ns))
            return Result (false, "Error loading IR, data may be corrupted");
        // The position code still weighs two sectors at the centre, so ring 0 needs all its sector
        // slots filled, or part of the weight would meet a null slot.
        if (ring == 0)
            for (int a = 0; a < set->na; ++a)
                set->slots[set->slotIndex (0, a, z, w)] = channel0;
        else
            set->slots[set->slotIndex (ring, sector, z, w)] = channel0;
    }

    set->sdd = sddValue;
    set->zmin = zmin;
    set->zmax = zmax;
    set->rgl = rgl;
    set->zgl = zgl;
    set->wgl = wgl;
    return Result (true, "Not initialized");
}
} // namespace Vantor
