/*
 * Checks the default program that ProcessorParameters builds, above all that names, defaults and
 * hints sit at fixed indices. One test walks all 287 parameters for what they have in common, a
 * table samples single rows, and the later tests pin the regularities: renamed parameters, the two
 * amplifier chains, the version hints and the metadata order. They read one shared const program,
 * so no test depends on another having run. A parameter inserted in the middle moves those behind
 * it and fails several tests at once.
 */
#include "processor/ProcessorParameters.h"

#include "framework/ParameterDescription.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Vantor::Program;
using Vantor::String;
using Vantor::Variant;

namespace
{
const Program& defaultProgram()
{
    static const Program program = ProcessorParameters::createDefaultProgram();
    return program;
}

// One expected parameter. Defaults are compared without a tolerance, so the program must hold the
// same float as the literal in the row.
struct Row
{
    int index;
    const char* name;
    float defaultValue;
    const char* displayName;
};
} // namespace

TEST (ProcessorParametersTest, DefaultProgramHas287ParametersWithUniqueNames)
{
    const Program& program = defaultProgram();
    EXPECT_EQ (program.getName(), String ("Default"));
    EXPECT_EQ (program.getModel(), String (""));
    ASSERT_EQ (program.getNumParameters(), 287);

    std::set<std::string> names;
    for (int i = 0; i < program.getNumParameters(); ++i)
    {
        const auto* p = program.getParameter (i);
        names.insert (p->name.toUTF8());
        // The lookup by name has to lead back to the same position. If two parameters shared a
        // name, the lookup could give only one of their indices and the other would fail here.
        EXPECT_EQ (program.indexOfParameter (p->name), i) << p->name.toUTF8();
        EXPECT_EQ (p->value, p->defaultValue) << i;
        EXPECT_EQ (p->description.range, Vantor::ParameterRange (0.0f, 1.0f, 0)) << i;
        EXPECT_EQ (p->description.decimals, 2) << i;
        EXPECT_EQ (p->description.valueType, 1) << i;
        EXPECT_TRUE (p->description.label.isEmpty()) << i;
        EXPECT_EQ (p->description.valueNames.size(), 0) << i;
        EXPECT_FALSE (p->description.metaParameter) << i;
    }
    // A set drops duplicates, so 287 entries mean 287 different names. Names that differ only in
    // case would count as two.
    EXPECT_EQ (names.size(), 287u);
}

// Display names are expected letter for letter: index 215 must show "Unusued" while 213 shows
// "Unused", so correcting the spelling in the program fails here.
TEST (ProcessorParametersTest, RowsAsListed)
{
    // A sample from every block, with the misspelt texts the host has always shown.
    const Row rows[] = {
        {0, "Input Level", 0.5f, "Unused"},
        {1, "Tuner Status", 0.5f, "Tuner Status"},
        {2, "Noise Gate Status", 1.0f, "Unused"},
        {3, "Noise Gate Threshold", 0.0f, "Noise Gate Threshold"},
        {8, "Delay BPM Sync", 1.0f, "Delay BPM Sync"},
        {15, "Delay Position", 1.0f, "Delay Position"},
        {22, "Reverb Mod Rate", 0.5f, "Reverb Mod Rate"},
        {28, "Amp A Model", 0.0f, "Amp A Model"},
        {30, "Amp B Model", 0.3f, "Amp B Model"},
        {37, "OD1 Bass", 0.0f, "OD1 Bass"},
        {38, "Amp 1A Status", 1.0f, "Amp 1A Status"},
        {43, "Amp 1A Focus", 0.5f, "Amp 1A Focus"},
        {47, "Amp 1A PT Type", 0.5f, "Amp 1A PT Type"},
        {56, "Amp 2A PT Type", 0.0f, "Amp 2A PT Type"},
        {59, "Amp 3A Ch2 Mode", 0.0f, "Amp 3A Ch2 Mode"},
        {74, "Amp 3A PT Type", 0.5f, "Amp 3A PT Type"},
        {87, "Amp 4A Deep", 0.5f, "Amp 4A Deep"},
        {90, "Amp 4A PT Type", 1.0f, "Amp 4A PT Type"},
        {94, "Amp 5A Ultra Low", 0.0f, "Amp 5A Ultra Low"},
        {103, "Amp 6A Channel", 1.0f, "Amp 6A Channel"},
        {114, "Amp 6A Lead Mode", 1.0f, "Amp 6A Lead Mode"},
        {124, "Amp 6A Feedback", 0.0f, "Amp 6A Feedback"},
        {125, "Amp 1B Status", 1.0f, "Amp 1B Status"},
        {177, "Amp 4B PT Type", 0.5f, "Amp 4B PT Type"},
        {211, "Amp 6B Feedback", 0.0f, "Amp 6B Feedback"},
        {212, "Cab A Status", 1.0f, "Cab A Status"},
        {213, "Cab A Model", 0.0f, "Unused"},
        {215, "Cab B Model", 0.2f, "Unusued"},
        {216, "Mixer Mode", 0.0f, "Mixer Mode"},
        {221, "Mixer Level", 0.5f, "Mixer Level"},
        {225, "Eq HS Freq", 0.5f, "Eq HS Freq"},
        {234, "Eq HMF Q", 0.0f, "Eq HMF Q"},
        {235, "Routing", 0.0f, "Routing"},
        {236, "Output Level", 0.5f, "Output Level"},
        {237, "Cab A Mic X", 0.3f, "Cab A1 Mic X"},
        {243, "Cab A Resonance", 0.0f, "Cab A1 Resonance"},
        {244, "Cab B Mic X", 0.3f, "Cab B1 Mic X"},
        {250, "Cab B Resonance", 0.0f, "Cab B1 Resonance"},
        {251, "Cab A Phase", 0.0f, "Cab A1 Phase"},
        {253, "Cab B Phase", 0.0f, "Cab B1 Phase"},
        {254, "Cab B Level", 0.5f, "Cab B1 Level"},
        {255, "Cab A2 Model", 0.0f, "Unused"},
        {256, "Cab A2 Mic X", 0.3f, "Cab A2 Mic X"},
        {264, "Cab A2 Level", 0.5f, "Cab A2 Level"},
        {265, "Cab B2 Model", 0.2f, "Unused"},
        {274, "Cab B2 Level", 0.5f, "Cab B2 Level"},
        {275, "Cabs A Balance", 0.0f, "Cabs A Balance"},
        {276, "Cabs B Balance", 0.0f, "Cabs B Balance"},
        {277, "Fuzz Status", 0.0f, "Fuzz Status"},
        {279, "Fuzz Impedence", 0.2f, "Fuzz Impedence"},
        {286, "Fuzz Loudness", 0.5f, "Fuzz Loudness"},
    };
    const Program& program = defaultProgram();
    for (const Row& row : rows)
    {
        const auto* p = program.getParameter (row.index);
        EXPECT_EQ (p->name, String (row.name)) << row.index;
        EXPECT_EQ (p->defaultValue, row.defaultValue) << row.index;
        EXPECT_EQ (p->description.displayName, String (row.displayName)) << row.index;
    }
}

// Complements the sampled rows: a parameter without a row that began to show another name would
// still raise the count. Six single indices and the eighteen from 237 to 254 make 24.
TEST (ProcessorParametersTest, OnlyTheListedIndicesShowAnotherName)
{
    const Program& program = defaultProgram();
    int renamed = 0;
    for (int i = 0; i < 287; ++i)
    {
        const auto* p = program.getParameter (i);
        if (!(p->description.displayName == p->name))
            ++renamed;
    }
    // 0, 2, 213, 215, 255, 265 and the eighteen first-slot cabinet parameters.
    EXPECT_EQ (renamed, 24);
}

// Chain A runs from amp1A up to but not including ampBlocksAEnd, and adding 87 gives the same
// control in chain B: 38, "Amp 1A Status", pairs with 125, "Amp 1B Status".
TEST (ProcessorParametersTest, ChainBIsChainAPlus87WithTheSameDefaultsButOne)
{
    const Program& program = defaultProgram();
    for (int a = ProcessorParameters::amp1A; a < ProcessorParameters::ampBlocksAEnd; ++a)
    {
        std::string nameA = program.getParameter (a)->name.toUTF8();
        const std::string nameB = program.getParameter (a + 87)->name.toUTF8();
        // The letter at position 5 is replaced below, so the name must first prove to have the
        // form "Amp 1A ..."; the digit at position 4 stays.
        ASSERT_EQ (nameA.substr (0, 4), "Amp ");
        ASSERT_EQ (nameA[5], 'A') << nameA;
        nameA[5] = 'B';
        EXPECT_EQ (nameB, nameA);
        // Index 90, "Amp 4A PT Type", is the exception: it defaults to 1.0 while its partner at 90
        // + 87 = 177 defaults to 0.5.
        const float expected = a == 90 ? 0.5f : program.getParameter (a)->defaultValue;
        EXPECT_EQ (program.getParameter (a + 87)->defaultValue, expected) << nameB;
    }
    EXPECT_EQ (program.getParameter (90)->defaultValue, 1.0f);
}

TEST (ProcessorParametersTest, VersionHintTwoFrom251)
{
    const Program& program = defaultProgram();
    // Index 250 is the last with hint 1, and 251, "Cab A Phase", the first with hint 2.
    for (int i = 0; i < 287; ++i)
        EXPECT_EQ (program.getParameter (i)->description.versionHint, i >= 251 ? 2 : 1) << i;
}

TEST (ProcessorParametersTest, MetadataInOrderWithDefaults)
{
    const Program& program = defaultProgram();
    const char* keys[] = {"InternalCabinetA", "IRPathA", "AmpCabinetALocked", "InternalCabinetB", "IRPathB",
                          "AmpCabinetBLocked", "InternalCabinetA2", "IRPathA2", "InternalCabinetB2", "IRPathB2",
                          "CabsALinkDistance", "CabsALinkHPF", "CabsALinkLPF", "CabsBLinkDistance", "CabsBLinkHPF",
                          "CabsBLinkLPF", "Routing", "Preset BPM", "MIDI Bindings"};
    // With exactly 19 entries and each of the 19 different keys found below, the map has no room
    // for another key.
    ASSERT_EQ (program.getMetadataMap().size(), 19);
    for (int i = 0; i < 19; ++i)
    {
        EXPECT_STREQ (ProcessorParameters::getMetadataKey (i), keys[i]);
        EXPECT_TRUE (program.hasMetadata (keys[i])) << keys[i];
    }
    EXPECT_EQ (program.getMetadataValue ("InternalCabinetA"), Variant ("Cab 1"));
    EXPECT_EQ (program.getMetadataValue ("InternalCabinetB2"), Variant ("Cab 1"));
    EXPECT_EQ (program.getMetadataValue ("IRPathB"), Variant (""));
    EXPECT_EQ (program.getMetadataValue ("AmpCabinetALocked"), Variant (true));
    EXPECT_EQ (program.getMetadataValue ("CabsBLinkLPF"), Variant (false));
    EXPECT_EQ (program.getMetadataValue ("Routing"), Variant ("Mono"));
    // The type is checked apart from the number, so a tempo stored as the integer 120 would fail.
    EXPECT_EQ (program.getMetadataValue ("Preset BPM").getType(), Variant::Type::Double);
    EXPECT_EQ (program.getMetadataValue ("Preset BPM").getDouble(), 120.0);
    // The loop above has shown that this key exists, so a null value here does not mean a missing
    // entry.
    EXPECT_TRUE (program.getMetadataValue ("MIDI Bindings").isNull());
}
