/*
 * Takes programs and banks written at older versions through the upgrade and checks the
 * parameters, metadata, flags and version they end with. Many tests write a program as JSON, which
 * is read over the default program, upgraded and compared. The version in the text decides which
 * steps run: the tests start at 0, 1200 or 1300 to isolate the conversions that stop at each
 * limit. The table from old impulse response file names to built-in cabinets is shared by the
 * tests and only read once built, so their order does not matter.
 */
#include "processor/ProgramUpgrade.h"

#include "core/JSON.h"
#include "framework/PluginProperties.h"
#include "processor/FactoryBanks.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorState.h"
#include "simulation/cabinet/EmbeddedCabinets.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::Variant;
using P = ProcessorParameters;

namespace
{
// The version limits exercised below are 1200, 1300 and 2000, so a program stamped 2000 is past
// each of them. Tests pass this as the target and expect it back as the stamp.
constexpr int currentVersion = 2000;

const ProgramUpgrade::CabinetNames& legacyNames()
{
    // A function-local static is filled on the first call and then reused. Tests get a const
    // reference, so none can change what another looks up.
    static const ProgramUpgrade::CabinetNames names = []
    {
        ProgramUpgrade::CabinetNames table (16, 0.75f);
        ProgramUpgrade::fillLegacyCabinetNames (table);
        return table;
    }();
    return names;
}

// A program read from text over the default program, as a restore reads it.
Program readProgram (const std::string& text)
{
    // Starting from the default program matters: a text names only the parameters it cares about,
    // and the rest hold defaults that several tests compare against.
    Program program = P::createDefaultProgram();
    // The expectation is not fatal, so a text that fails to read prints itself and the program is
    // still returned. Later failures in the same test may be only a consequence.
    EXPECT_TRUE (ProcessorState::readProgram (String (text.c_str()), program)) << text;
    return program;
}

Program upgraded (const std::string& text)
{
    // The upgrade works in place on this local copy and reports success separately. Tests that
    // need to edit the program first, or inspect its flags before the upgrade, call the two steps
    // themselves.
    Program program = readProgram (text);
    EXPECT_TRUE (ProgramUpgrade::upgradeProgram (program, legacyNames(), currentVersion).success);
    return program;
}

// The old file name of a catalogue cabinet ("Cab k"), as the old version shipped it.
std::string legacyFileOf (int cabinetNumber)
{
    // Cabinet numbers start at 1 and the array at 0. The number must lie within the catalogue, as
    // nothing here checks it.
    const auto& entry = Vantor::EmbeddedCabinets::builtIns[cabinetNumber - 1];
    int position = 0;
    // Counts the cabinets of the same category up to and including this one, so a category's first
    // gets position 1. Cabinet 12 is in the category that starts at 6, which gives 7 and a file
    // name starting with "07 ".
    for (int i = 0; i < cabinetNumber; ++i)
        if (Vantor::EmbeddedCabinets::builtIns[i].category == entry.category)
            ++position;
    return ProgramUpgrade::legacyFileName (position, String (entry.name)).toUTF8();
}

std::string text (const Variant& value)
{
    // The marker keeps a value of another type from passing as an empty string, which many tests
    // expect for a cleared path.
    return value.isString() ? std::string (value.getString().toUTF8()) : std::string ("<not text>");
}
} // namespace

TEST (ProgramUpgradeTest, LegacyTableHoldsTheHundredCatalogueCabinets)
{
    const auto& names = legacyNames();
    // The three categories with old files cover cabinets 6 to 55, 56 to 75 and 76 to 105: 50 + 20
    // + 30 = 100 entries. Cabinets 1 to 5 have none.
    EXPECT_EQ (names.size(), 100);
    const int firsts[] = {6, 56, 76};
    for (int number : firsts)
    {
        const std::string file = legacyFileOf (number);
        EXPECT_EQ (file.substr (0, 3), "01 ");
        // Must be fatal: the next line dereferences the entry. The file name is printed to show
        // which cabinet was missing.
        ASSERT_NE (names.findEntry (String (file.c_str())), nullptr) << file;
        EXPECT_EQ (names.findEntry (String (file.c_str()))->value, String ("Cab ") + number);
    }
    // The last cabinet of each category carries the category's size as its position, which pins
    // both ends of the three ranges.
    EXPECT_EQ (legacyFileOf (55).substr (0, 3), "50 ");
    EXPECT_EQ (legacyFileOf (75).substr (0, 3), "20 ");
    EXPECT_EQ (legacyFileOf (105).substr (0, 3), "30 ");
    // Exact keys: another case is another file.
    std::string lower = legacyFileOf (12);
    // The name ends in "IR.wav", so lowering always changes it and the lookup below really uses a
    // different key. The cast to unsigned char is needed because tolower is undefined for negative
    // char values.
    for (char& c : lower)
        c = (char)std::tolower ((unsigned char)c);
    EXPECT_EQ (names.findEntry (String (lower.c_str())), nullptr);
}

TEST (ProgramUpgradeTest, LegacyFileNameWritesApostrophesAsUnderscores)
{
    // The position is padded to two digits, and both apostrophes are replaced, not just the first.
    EXPECT_EQ (ProgramUpgrade::legacyFileName (7, "Rock 'n' Roll"), String ("07 Rock _n_ Roll IR.wav"));
    EXPECT_EQ (ProgramUpgrade::legacyFileName (30, "Growl"), String ("30 Growl IR.wav"));
}

TEST (ProgramUpgradeTest, FileNameIsTheLastComponentOfEitherSeparator)
{
    // Paths may come from another platform, so backslashes must split here too, whatever system
    // the test runs on.
    EXPECT_EQ (ProgramUpgrade::fileNameOf ("C:\\IRs\\a b.wav"), String ("a b.wav"));
    EXPECT_EQ (ProgramUpgrade::fileNameOf ("${documents}/CRV/x/01 y IR.wav"), String ("01 y IR.wav"));
    EXPECT_EQ (ProgramUpgrade::fileNameOf ("plain.wav"), String ("plain.wav"));
    // A path that ends in a separator has an empty last component, not the directory's name.
    EXPECT_EQ (ProgramUpgrade::fileNameOf ("dir/"), String (""));
}

TEST (ProgramUpgradeTest, SelectorConversions)
{
    struct Case
    {
        // One old selector value is put through both conversions, though they divide the range
        // differently: the cabinet one into six positions, the model one into five.
        float value;
        int legacyCabinet;
        float sixModel;
    };
    // The cabinet index is the value times 6, rounded down and held at 5: 0.25 gives 1.5, so 1.
    // For the model, 0.5 times 5 is 2.5, so position 2, and the result is the middle of that
    // position among six: 2/6 + 1/12. The top old position, 4, lands on 4/6 + 1/12 = 0.75.
    const Case cases[] = {
        {0.0f, 0, 1.0f / 12.0f},   {0.1f, 0, 0.0833333f}, {0.25f, 1, 0.0833333f + 1.0f / 6.0f},
        {0.5f, 3, 2.0f / 6.0f + 1.0f / 12.0f}, {0.9f, 5, 0.75f}, {0.916667f, 5, 0.75f},
        {1.0f, 5, 0.75f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (ProgramUpgrade::legacyCabinetIndex (c.value), c.legacyCabinet) << c.value;
        EXPECT_NEAR (ProgramUpgrade::sixModelSelectorValue (c.value), c.sixModel, 1.0e-6f) << c.value;
    }
    // Converting NaN to an integer is undefined in C++, so it needs a defined answer of its own:
    // the first cabinet. Values outside 0 to 1 go to the nearest end.
    EXPECT_EQ (ProgramUpgrade::legacyCabinetIndex (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (ProgramUpgrade::legacyCabinetIndex (-3.0f), 0);
    EXPECT_EQ (ProgramUpgrade::legacyCabinetIndex (7.0f), 5);
}

TEST (ProgramUpgradeTest, VersionZeroRunsEveryStepAndEndsCurrent)
{
    // A text without a version attribute counts as version 0. Stamping the new version must not
    // mark the program as modified by the user.
    const Program program = upgraded (R"({"Name": "Old", "Parameters": []})");
    EXPECT_EQ (program.getVersion(), currentVersion);
    EXPECT_FALSE (program.isModified());
}

TEST (ProgramUpgradeTest, CurrentVersionIsLeftAlone)
{
    Program program = P::createDefaultProgram();
    program.setBank ("03 Album Guitar Tones", currentVersion);
    // Each value set here is one an older program would have had converted: a file choice with a
    // known file, a focus, an amplifier selector and a microphone position. If a step ignored the
    // version, the text would differ.
    program.setParameterValue (P::cabAModel, 1.0f);
    program.setParameterValue (P::amp1AFocus, 0.6f);
    program.setParameterValue (P::ampAModel, 0.9f);
    program.setParameterValue (P::cabAMicX, 0.9f);
    program.setMetadataValue ("IRPathA", Variant (String ("/x/") + legacyFileOf (12).c_str()));
    // Comparing the whole text also catches changes to parameters and metadata the test does not
    // name.
    const String before = ProcessorState::toText (program);
    ProgramUpgrade::upgradeProgram (program, legacyNames(), currentVersion);
    EXPECT_EQ (ProcessorState::toText (program), before);
}

TEST (ProgramUpgradeTest, KnownImpulseResponseFileBecomesTheBuiltInCabinet)
{
    const std::string file = legacyFileOf (12);
    ASSERT_EQ (file.substr (0, 3), "07 ");
    // 0.916667 is the middle of the sixth old position (5/6 + 1/12), the one that meant a file.
    // The folder is irrelevant: only the last component of the path is looked up.
    const Program program = upgraded (
        R"({"Name": "Album", "Parameters": [{"Cab A Model": 0.916667}], "Metadata": {"IRPathA": "${documents}/CRV/Sonmora/Ansel Fenwright/IRs/3 Album Guitar Tones IRs/)" +
        file + R"("}})");
    EXPECT_EQ (program.getParameterValue (P::cabAModel), 0.0f);
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA")), "Cab 12");
    // The path is cleared once the built-in cabinet replaces it, so the program no longer refers
    // to a file.
    EXPECT_EQ (text (program.getMetadataValue ("IRPathA")), "");
}

TEST (ProgramUpgradeTest, UnknownImpulseResponseFileIsKept)
{
    const Program program = upgraded (
        R"({"Name": "Own", "Parameters": [{"Cab A Model": 0.916667}], "Metadata": {"IRPathA": "/home/me/My Cab.wav"}})");
    // The selector now has two states, so the old 0.916667 becomes exactly 1, a file, while the
    // path stays as the user set it.
    EXPECT_EQ (program.getParameterValue (P::cabAModel), 1.0f);
    EXPECT_EQ (text (program.getMetadataValue ("IRPathA")), "/home/me/My Cab.wav");
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA")), "Cab 1");
}

TEST (ProgramUpgradeTest, OldBuiltInSelectorNamesTheCabinet)
{
    // Positions count from 0 and cabinet names from 1: 0.25 times 6 is 1.5, position 1, "Cab 2";
    // 0.7 times 6 is 4.2, position 4, "Cab 5".
    const Program program =
        upgraded (R"({"Name": "Two", "Parameters": [{"Cab A Model": 0.25}, {"Cab B Model": 0.7}]})");
    EXPECT_EQ (program.getParameterValue (P::cabAModel), 0.0f);
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA")), "Cab 2");
    EXPECT_EQ (program.getParameterValue (P::cabBModel), 0.0f);
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetB")), "Cab 5");
}

TEST (ProgramUpgradeTest, ProgramWithoutSecondChannelsGetsTheTemplateCabinets)
{
    // The text has a leftover path for a second channel but no selector for it. The path must go,
    // and the channel gets the default program's cabinet.
    const Program program = upgraded (
        R"({"Name": "First", "Parameters": [{"Cab A Model": 0.1}], "Metadata": {"IRPathB2": "/left/over.wav"}})");
    EXPECT_EQ (program.getParameterValue (P::cabA2Model), 0.0f);
    EXPECT_EQ (program.getParameterValue (P::cabB2Model), 0.0f);
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA2")), "Cab 1");
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetB2")), "Cab 2");
    EXPECT_EQ (text (program.getMetadataValue ("IRPathB2")), "");
}

TEST (ProgramUpgradeTest, SecondChannelFilesConvertLikeTheFirst)
{
    // Version 1300 skips the older steps, so only the second channels' conversion is seen. The
    // doubled backslashes are JSON escapes, as the raw string passes them on unchanged.
    const Program program = upgraded (R"({"Name": "Two", "Attributes": {"Version": 1300}, "Parameters": [{"Cab A2 Model": 1.0}, {"Cab B2 Model": 0.95}], "Metadata": {"IRPathA2": "D:\\IRs\\)" +
                                      legacyFileOf (56) + R"("}})");
    EXPECT_EQ (program.getParameterValue (P::cabA2Model), 0.0f);
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA2")), "Cab 56");
    EXPECT_EQ (text (program.getMetadataValue ("IRPathA2")), "");
    // A file choice whose path went with the old layout stays a file choice without a file.
    EXPECT_EQ (program.getParameterValue (P::cabB2Model), 1.0f);
    EXPECT_EQ (text (program.getMetadataValue ("IRPathB2")), "");
}

TEST (ProgramUpgradeTest, AlbumGuitarBankSharesCabinetAFileWithCabinetB)
{
    const std::string document = R"({"Name": "01 Song", "Attributes": {"Bank": "03 Album Guitar Tones"}, "Parameters": [{"Cab A Model": 1.0}, {"Cab B Model": 1.0}], "Metadata": {"IRPathA": "/x/)" +
                                 legacyFileOf (8) + R"(", "IRPathB": ""}})";
    // Cabinet B chooses a file but has an empty path. In this bank it takes A's file, so both end
    // on the same built-in cabinet.
    const Program album = upgraded (document);
    EXPECT_EQ (text (album.getMetadataValue ("InternalCabinetB")), "Cab 8");
    EXPECT_EQ (album.getParameterValue (P::cabBModel), 0.0f);

    std::string elsewhere = document;
    // Replaces "03 Al" with "04 Al", changing only the bank's number. The same program then keeps
    // B as a file choice without a file, which shows that sharing depends on the bank.
    elsewhere.replace (elsewhere.find ("03 Album"), 5, "04 Al");
    const Program other = upgraded (elsewhere);
    EXPECT_EQ (other.getParameterValue (P::cabBModel), 1.0f);
    EXPECT_EQ (text (other.getMetadataValue ("IRPathB")), "");
}

TEST (ProgramUpgradeTest, CabinetControlsReturnToTheirDefaults)
{
    // The first channels' microphone and filters (below 1200), the second channels and the shared
    // phase, level and balance (below 2000).
    const int reset[] = {P::cabAMicX, P::cabAMicY, P::cabAMicZ, P::cabAMicW, P::cabAHpf, P::cabALpf, P::cabAResonance,
                         P::cabBMicX, P::cabBMicY, P::cabBMicZ, P::cabBMicW, P::cabBHpf, P::cabBLpf, P::cabBResonance,
                         P::cabAPhase, P::cabALevel, P::cabBPhase, P::cabBLevel, P::cabA2MicX, P::cabA2MicY,
                         P::cabA2MicZ, P::cabA2MicW, P::cabA2Hpf, P::cabA2Lpf, P::cabA2Resonance, P::cabA2Phase,
                         P::cabA2Level, P::cabB2MicX, P::cabB2MicY, P::cabB2MicZ, P::cabB2MicW, P::cabB2Hpf,
                         P::cabB2Lpf, P::cabB2Resonance, P::cabB2Phase, P::cabB2Level, P::cabsABalance,
                         P::cabsBBalance};
    const auto textWith = [&] (int version)
    {
        // "Cab A Status" comes first without a comma, so each later entry can start with one. It
        // is not in the reset list and must keep its 0.7, which shows the steps do not reset
        // everything.
        std::string t = "{\"Name\": \"Mics\", \"Attributes\": {\"Version\": " + std::to_string (version) +
                        "}, \"Parameters\": [{\"Cab A Status\": 0.7}";
        for (int index : reset)
            t += std::string (", {\"") + P::getEntry (index).name + "\": 0.7}";
        return t + "]}";
    };
    const Program old = upgraded (textWith (0));
    for (int index : reset)
        EXPECT_EQ (old.getParameterValue (index), P::getDefault (index)) << P::getEntry (index).name;
    EXPECT_EQ (old.getParameterValue (P::cabAStatus), 0.7f);

    // From 1200 on the first channels' controls are kept.
    const Program newer = upgraded (textWith (1200));
    // At 1200 the microphone and filter values of the first channels survive, but the step below
    // 2000 still resets the second channels and the levels.
    EXPECT_EQ (newer.getParameterValue (P::cabAMicX), 0.7f);
    EXPECT_EQ (newer.getParameterValue (P::cabBResonance), 0.7f);
    EXPECT_EQ (newer.getParameterValue (P::cabA2MicX), P::getDefault (P::cabA2MicX));
    EXPECT_EQ (newer.getParameterValue (P::cabALevel), 0.5f);
}

TEST (ProgramUpgradeTest, AlbumGuitarBankSharesTheSecondChannelFileToo)
{
    // B2 has a path of its own here, and A2's file still replaces it. Cabinet 9 is the fourth of
    // its category, so both channels end on "Cab 9".
    const Program program = upgraded (R"({"Name": "02 Song", "Attributes": {"Bank": "03 Album Guitar Tones", "Version": 1300}, "Parameters": [{"Cab A2 Model": 1.0}, {"Cab B2 Model": 1.0}], "Metadata": {"IRPathA2": "/x/)" +
                                      legacyFileOf (9) + R"(", "IRPathB2": "/stale/path.wav"}})");
    EXPECT_EQ (program.getParameterValue (P::cabA2Model), 0.0f);
    EXPECT_EQ (program.getParameterValue (P::cabB2Model), 0.0f);
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA2")), "Cab 9");
    EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetB2")), "Cab 9");
    EXPECT_EQ (text (program.getMetadataValue ("IRPathA2")), "");
    EXPECT_EQ (text (program.getMetadataValue ("IRPathB2")), "");
}

TEST (ProgramUpgradeTest, AmplifierSelectorsMoveToSixPositionsOnlyBelow1300)
{
    // 0.1 is the first of five old positions and moves to 1/12; 1.0 is the fifth and moves to
    // 0.75.
    const Program old = upgraded (R"({"Name": "A", "Attributes": {"Version": 1200}, "Parameters": [{"Amp A Model": 0.1}, {"Amp B Model": 1.0}, {"Cab A Model": 1.0}]})");
    EXPECT_NEAR (old.getParameterValue (P::ampAModel), 0.0833333f, 1.0e-6f);
    EXPECT_NEAR (old.getParameterValue (P::ampBModel), 0.75f, 1.0e-6f);
    // From 1200 on the cabinet model is internal / file already.
    EXPECT_EQ (old.getParameterValue (P::cabAModel), 1.0f);

    const Program newer = upgraded (R"({"Name": "B", "Attributes": {"Version": 1300}, "Parameters": [{"Amp A Model": 0.1}, {"Amp 1A Focus": 0.6}, {"Amp 2B Focus": 0.3}, {"Amp 3A Ch2 Gain": 0.6}]})");
    // At 1300 the selector already has six positions, and converting it again would shift the
    // model.
    EXPECT_EQ (newer.getParameterValue (P::ampAModel), 0.1f);
    // Focus values are divided by three below 2000: 0.6 becomes 0.2 and 0.3 becomes 0.1. "Amp 1B
    // Focus" is absent from the text and must still end at a third of 0.5. The gain checked after
    // it stays at 0.6.
    EXPECT_FLOAT_EQ (newer.getParameterValue (P::amp1AFocus), 0.2f);
    EXPECT_FLOAT_EQ (newer.getParameterValue (P::amp2BFocus), 0.1f);
    EXPECT_FLOAT_EQ (newer.getParameterValue (P::amp1BFocus), 0.5f / 3.0f);
    EXPECT_EQ (newer.getParameterValue (P::amp3A + 3), 0.6f);
    EXPECT_EQ (newer.getVersion(), currentVersion);
}

TEST (ProgramUpgradeTest, StepsKeepTheFlags)
{
    // Read-only must not stop the upgrade from writing, and must still be set afterwards.
    Program factory = readProgram (R"({"Name": "F", "Attributes": {"Read Only": true}, "Parameters": [{"Cab A Model": 0.25}]})");
    ASSERT_TRUE (factory.isReadOnly());
    ProgramUpgrade::upgradeProgram (factory, legacyNames(), currentVersion);
    EXPECT_TRUE (factory.isReadOnly());
    EXPECT_FALSE (factory.isModified());
    // The new values are the stored ones: reverting keeps them.
    EXPECT_EQ (factory.getParameter (P::cabAModel)->defaultValue, 0.0f);
    EXPECT_EQ (factory.getMetadata ("InternalCabinetA")->defaultValue, Variant ("Cab 2"));

    Program edited = readProgram (R"({"Name": "E", "Parameters": [{"Cab A Model": 0.25}]})");
    // This edit makes the program modified before the upgrade. The steps then change its current
    // values but leave the stored ones, so the cabinet selector's stored value remains 0.25.
    edited.setParameterValue (P::outputLevel, 0.9f);
    ProgramUpgrade::upgradeProgram (edited, legacyNames(), currentVersion);
    EXPECT_TRUE (edited.isModified());
    EXPECT_EQ (edited.getParameter (P::cabAModel)->defaultValue, 0.25f);
    EXPECT_EQ (edited.getVersion(), currentVersion);
}

TEST (ProgramUpgradeTest, BankIsStampedAndKeepsReadOnly)
{
    Program first = readProgram (R"({"Name": "01 One", "Parameters": [{"Cab A Model": 0.4}]})");
    ProgramBank bank ("06 Corvane", first, nullptr);
    bank.addProgram (readProgram (R"({"Name": "02 Two", "Parameters": [{"Amp B Model": 0.9}]})"), false);
    // Set before the upgrade, so the bank is upgraded while read-only, as the factory banks are.
    bank.setReadOnly (true);
    ASSERT_EQ (bank.getVersion(), 0);

    ProgramUpgrade::upgradeBank (bank, legacyNames(), currentVersion);
    EXPECT_TRUE (bank.isReadOnly());
    EXPECT_EQ (bank.getVersion(), currentVersion);
    for (int i = 0; i < bank.getNumPrograms(); ++i)
    {
        // Each program carries a version and bank name of its own, so stamping the bank alone
        // would not be enough.
        EXPECT_EQ (bank.getProgram (i)->getVersion(), currentVersion);
        EXPECT_EQ (bank.getProgram (i)->getBankName(), String ("06 Corvane"));
    }
    // 0.4 times 6 is 2.4, position 2, "Cab 3". The second program checks that the steps reach
    // beyond the first.
    EXPECT_EQ (text (bank.getProgram (0)->getMetadataValue ("InternalCabinetA")), "Cab 3");
    EXPECT_NEAR (bank.getProgram (1)->getParameterValue (P::ampBModel), 0.75f, 1.0e-6f);
}

TEST (ProgramUpgradeTest, FactoryBanksEndCurrentWithTheirAlbumFilesAsBuiltInCabinets)
{
    // The album banks' programs name, in order, the files of their category's cabinets.
    const int firstCabinet[FactoryBanks::numBanks] = {0, 0, 6, 56, 76, 0};
    for (int b = 0; b < FactoryBanks::numBanks; ++b)
    {
        const FactoryBanks::Bank& source = *FactoryBanks::getBank (b);
        SCOPED_TRACE (source.name);
        ProgramBank bank ("Default", P::createDefaultProgram(), &PluginProperties::getInstance());
        Variant document;
        // Fatal checks, since an unread bank would make the expectations below meaningless. The
        // traces name the bank and program in any failure inside the loops.
        ASSERT_TRUE (Vantor::JSON::parse (FactoryBanks::getText (source), document).success);
        ASSERT_TRUE (bank.fromJSON (document, nullptr).success);
        ProgramUpgrade::upgradeBank (bank, legacyNames(), currentVersion);
        EXPECT_TRUE (bank.isReadOnly());
        EXPECT_EQ (bank.getVersion(), currentVersion);
        for (int p = 0; p < bank.getNumPrograms(); ++p)
        {
            const Program& program = *bank.getProgram (p);
            SCOPED_TRACE (program.getName().toUTF8());
            EXPECT_EQ (program.getVersion(), currentVersion);
            EXPECT_TRUE (program.isReadOnly());
            EXPECT_FALSE (program.isModified());
            EXPECT_EQ (program.getParameterValue (P::cabAModel), 0.0f);
            EXPECT_EQ (program.getParameterValue (P::cabA2Model), 0.0f);
            EXPECT_EQ (text (program.getMetadataValue ("IRPathA")), "");
            EXPECT_EQ (text (program.getMetadataValue ("IRPathB2")), "");
            if (firstCabinet[b] != 0)
            {
                EXPECT_EQ (text (program.getMetadataValue ("InternalCabinetA")), "Cab " + std::to_string (firstCabinet[b] + p));
            }
            const float ampModel = program.getParameterValue (P::ampAModel);
            // The highest converted selector is 0.75, and the sixth of six positions starts at
            // 5/6.
            EXPECT_LT (ampModel, 5.0f / 6.0f); // no old program reaches the sixth model
        }
    }
}
