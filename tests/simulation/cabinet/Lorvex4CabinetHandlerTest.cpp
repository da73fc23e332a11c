/*
 * Builds small ZIP archives in memory and checks how a handler turns them into a grid of impulse
 * responses. A JSON member gives the dimensions, and the names of the WAVE members decide which
 * slot their samples fill. The load helper keeps its handlers alive, because the tests look into
 * the set after it has returned. Failures are told apart by message and by whether a set exists at
 * all, and the last test reads the archive built into the program.
 */
#include "simulation/cabinet/Lorvex4CabinetHandler.h"

#include "simulation/cabinet/EmbeddedCabinets.h"
#include "tests/simulation/cabinet/AudioFixtures.h"
#include "tests/support/ZipFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using Vantor::Lorvex4CabinetHandler;
using Vantor::ZipFile;
using namespace VantorTest;

namespace
{
// Describes the smallest useful grid: 2 x 2 x 1 x 1 gives four slots of four samples (ns). The two
// literals are joined into one JSON text.
const std::string config = R"({"IRs":{"nc":2,"na":2,"nd":1,"nr":1,"ns":4,"sr":44100},"Load":{},)"
                           R"("Render":{"sdd":true,"zmin":0,"zmax":0.04,"rgl":0,"zgl":0,"wgl":0}})";

// An impulse of the given value followed by zeros, so the first sample of a slot tells which
// member filled it. The default of 8 frames is more than the ns of 4 that the configuration asks
// for.
std::string wav (int value, int frames = 8)
{
    Wave w;
    for (int i = 0; i < frames; ++i)
        le (w.data, (std::uint16_t) (i == 0 ? value : 0), 2);
    const Bytes b = w.bytes();
    return std::string (b.begin(), b.end());
}

Vantor::Result load (const std::vector<Member>& members, const Vantor::RadialIRSet** set = nullptr)
{
    // The set handed out belongs to its handler. Keeping the handlers until the process ends keeps
    // those pointers valid for the tests; with a local handler they would dangle on return.
    static std::vector<std::unique_ptr<Lorvex4CabinetHandler>> keep;
    // Declared before the ZipFile that is given its address, so it is destroyed after it. Both are
    // gone when a test reads the set.
    const auto bytes = makeArchive (members);
    ZipFile zip (bytes.data(), (std::int64_t) bytes.size());
    keep.push_back (std::make_unique<Lorvex4CabinetHandler> (zip));
    if (set != nullptr)
        *set = keep.back()->getIRSet();
    return keep.back()->getStatus();
}
} // namespace

TEST (Lorvex4CabinetHandler, FillsTheGridAndSharesTheCentre)
{
    const Vantor::RadialIRSet* set = nullptr;
    const auto status = load ({{"Config.json", config, true, ""},
                               {"P_Z00_XC00_W00.wav", wav (1000), true, ""},
                               {"P_Z00_XR01_W00.wav", wav (2000), true, ""},
                               {"P_Z00_XL01_W00.wav", wav (3000), true, ""},
                               {"P_Z00_XL01_W00.aif", wav (9000), true, ""}, // not a .wav: ignored
                               {"readme.wav", wav (9000), true, ""},         // not a P file: ignored
                               {"P_Z05_XL01_W00.wav", wav (9000), true, ""}},                      // off the grid
                              &set);
    // Three files fill four slots, since the centre file has no side. Had one of the last three
    // members been used, its 9000 would show up as about 0.275 in a slot.
    EXPECT_TRUE (status.success);
    // The text keeps its initial value on success, so the success flag is what tells a good load,
    // not the message.
    EXPECT_EQ (status.message, Vantor::String ("Not initialized"));
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set->getNumSlots(), 4u);
    // Compares addresses, not samples: the two sides of the centre ring share one response in
    // memory.
    EXPECT_EQ (set->getSlot (0, 0, 0, 0), set->getSlot (0, 1, 0, 0));
    EXPECT_FLOAT_EQ (set->getSlot (0, 0, 0, 0)[0], 1000.0f / 32768.0f);
    EXPECT_FLOAT_EQ (set->getSlot (1, 0, 0, 0)[0], 2000.0f / 32768.0f);
    EXPECT_FLOAT_EQ (set->getSlot (1, 1, 0, 0)[0], 3000.0f / 32768.0f);
    // The JSON value true arrives in the set as the number 1.
    EXPECT_EQ (set->sdd, 1);
    EXPECT_FLOAT_EQ (set->zmax, 0.04f);
}

TEST (Lorvex4CabinetHandler, ReportsEachFailure)
{
    struct Case
    {
        const char* what;
        std::vector<Member> members;
        const char* message;
        // False where the configuration itself fails, true where a WAVE member fails after the
        // grid was set up. A set that is not null is therefore no sign of a successful load.
        bool hasSet;
    } cases[] = {
        {"no configuration", {{"P_Z00_XC00_W00.wav", wav (1), true, ""}},
         "Error retrieving Cabinet config file, content may be corrupted", false},
        {"root is an array", {{"Config.json", "[1,2]", true, ""}}, "Error parsing Cabinet config file", false},
        {"not JSON", {{"Config.json", "{oops", true, ""}}, "Error parsing Cabinet config file", false},
        {"no Load section",
         {{"Config.json", R"({"IRs":{"nc":1,"na":1,"nd":1,"nr":1,"ns":4,"sr":44100},"Render":{}})", true, ""}},
         "Cabinet config file is missing mandatory data", false},
        {"senseless dimensions",
         {{"Config.json", R"({"IRs":{"nc":-3,"na":1,"nd":1,"nr":1,"ns":4},"Load":{},"Render":{}})", true, ""}},
         "Cabinet config file is missing mandatory data", false},
        {"damaged WAVE", {{"Config.json", config, true, ""}, {"P_Z00_XC00_W00.wav", "RIFF1234WAVEfmt ", true, ""}},
         "Error loading IR, data may be corrupted", true},
        {"response shorter than ns", {{"Config.json", config, true, ""}, {"P_Z00_XC00_W00.wav", wav (1, 2), true, ""}},
         "Error loading IR, data may be corrupted", true},
    };
    for (const auto& c : cases)
    {
        // Starts as null for each case, so a set left from the case before cannot be mistaken for
        // this one's.
        const Vantor::RadialIRSet* set = nullptr;
        const auto status = load (c.members, &set);
        EXPECT_FALSE (status.success) << c.what;
        EXPECT_EQ (status.message, Vantor::String (c.message)) << c.what;
        EXPECT_EQ (set != nullptr, c.hasSet) << c.what;
    }
}

TEST (Lorvex4CabinetHandler, AnEntryThatCannotBeExtractedFails)
{
    auto bytes = makeArchive ({{"Config.json", config, true, ""}, {"P_Z00_XC00_W00.wav", wav (1), true, ""}});
    // Damage the WAVE member's compressed data (its local header sits after Config.json's data).
    const std::string name = "P_Z00_XC00_W00.wav";
    // A member's name stands in its local header and again in the directory at the end of the
    // archive. The search from the front finds the local header, which the data follows.
    auto at = std::search (bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE (at, bytes.end());
    // The name has 18 characters, so bytes 22 to 27 from its start change. XOR with a nonzero
    // value is sure to alter a byte, and the directory stays whole, so the member is still found
    // and the failure comes from extracting it.
    for (int i = 0; i < 6; ++i)
        at[(long) name.size() + 4 + i] ^= 0x5A;
    ZipFile zip (bytes.data(), (std::int64_t) bytes.size());
    // Made directly, since the load helper builds its own archive and could not take the damaged
    // bytes.
    Lorvex4CabinetHandler handler (zip);
    EXPECT_FALSE (handler.getStatus().success);
    EXPECT_EQ (handler.getStatus().message, Vantor::String ("Error extracting IR, data may be corrupted"));
}

TEST (Lorvex4CabinetHandler, TheEmbeddedArchiveFillsAll126Slots)
{
    ZipFile zip (Vantor::EmbeddedCabinets::micGridArchive, (std::int64_t) Vantor::EmbeddedCabinets::micGridArchiveSize);
    Lorvex4CabinetHandler handler (zip);
    ASSERT_TRUE (handler.getStatus().success) << handler.getStatus().message.toUTF8();
    const auto* set = handler.getIRSet();
    ASSERT_NE (set, nullptr);
    EXPECT_EQ (set->getNumSlots(), 126u);
    EXPECT_EQ (set->ns, 2048);
    EXPECT_EQ (set->sr, 44100.0f);
    // Holds addresses, so shared storage counts once, while equal samples stored twice would count
    // twice.
    std::set<const float*> distinct;
    for (const float* slot : set->slots)
    {
        ASSERT_NE (slot, nullptr);
        distinct.insert (slot);
    }
    // 126 slots are 7 rings x 2 sides x 3 x 3. The centre ring has 18 of them but 9 responses, as
    // its two sides share, which leaves 126 - 9 = 117.
    EXPECT_EQ (distinct.size(), 117u);
}
