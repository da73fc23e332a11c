/*
 * Checks a ModelFront, which holds a model working in double and presents it to callers as a
 * processor of double or float samples. Two small models serve as subjects: one logs the
 * parameters, rates, resets and block lengths that reach it, and the other also inspects the
 * storage it was built in. The tests drive the front by the caller's protocol, storing a value and
 * then notifying, and read the effect from the model behind getModel(). The last test stands apart
 * and pins chosen rows of the real models' parameter tables.
 */
#include "dsp-library/fronts/ModelFront.h"

#include "dsp-library/fronts/AmpegSVT.h"
#include "dsp-library/fronts/BognerUberschall.h"
#include "dsp-library/fronts/DiezelVH4.h"
#include "dsp-library/fronts/FenwrightPurpleNightmare.h"
#include "dsp-library/fronts/FocusriteIsa110.h"
#include "dsp-library/fronts/MesaTripleCrown.h"
#include "dsp-library/fronts/Peavey5150II.h"
#include "dsp-library/fronts/WayHugeSwollenPickleMKII.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using VantorLib::ModelParameterTable;

// The named entries avoid 0.5, the value the front's own blank records are expected to hold, so a
// test can tell the model's records from the front's. The unnamed entry still takes up index 2,
// which keeps Tone at 3.
constexpr ModelParameterTable::Entry testEntries[] = {
    {"Status", 1.0f}, {"Gain", 0.25f}, {nullptr, 0.5f}, {"Tone", 0.75f}};
// The 4 repeats the length of testEntries by hand, so the two must change together.
constexpr ModelParameterTable testTable{testEntries, 4};

// A model that keeps the contract every real model keeps, and records what reaches it.
struct TestModel : VantorLib::AudioProcessorLite<double>
{
    explicit TestModel (float sampleRate) : AudioProcessorLite (sampleRate, testTable.count)
    {
        // Naming comes first because the loop below reads the default values that this puts into
        // the records.
        testTable.nameRecords (parameters.get());
        // After this loop gain is 0.25 and the log holds four calls, for indices 0 to 3, before a
        // test has done anything. The member initialisers have run by the time the body starts, so
        // they do not wipe these entries.
        for (std::int32_t i = 0; i < numParameters; ++i)
            setParameter (i, parameters[i].value);
    }

    // Notes the argument and leaves sampleRate alone, so a test can see whether the front wrote
    // that field.
    void setSampleRate (float rate) override { notifiedRate = rate; }
    void setParameter (std::int32_t index, float value) override
    {
        // After 16 calls both the logging and the counting stop. A test that compares applied
        // before and after a call must stay below that, and construction has already used four.
        if (applied < (int)appliedLog.size())
            appliedLog[(std::size_t)applied++] = {index, value};
        if (index == 0)
            applyStatus (value);
        else if (index == 1)
            gain = value;
    }
    void reset() override { ++resets; }
    // The default gain of 0.25 times 4 is unity, so an input of 0.25 comes out as about 0.5833.
    // The added 1/3 tells a rendered block from a bypassed one, and it has no exact binary form,
    // so rounding to float at the wrong point can show up in the exact comparisons.
    void renderMono (const double* in, double* out, std::int32_t n) override
    {
        if (blocks < (int)blockLengths.size())
            blockLengths[(std::size_t)blocks++] = n;
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = in[i] * gain * 4.0 + 1.0 / 3.0;
    }

    struct Applied
    {
        std::int32_t index;
        float value;
    };
    std::array<Applied, 16> appliedLog{};
    int applied = 0;
    float notifiedRate = 0;
    int resets = 0;
    double gain = 0;
    std::array<std::int32_t, 8> blockLengths{};
    int blocks = 0;
};

// A model that must live on a 32-byte boundary in zeroed storage.
struct AlignedModel : TestModel, VantorLib::HeapAlignedAVX
{
    explicit AlignedModel (float sampleRate) : TestModel (sampleRate)
    {
        unsigned char bytes[sizeof (state)];
        std::memcpy (bytes, state, sizeof (state)); // never initialised: reads the storage as found
        storageWasZero = std::all_of (std::begin (bytes), std::end (bytes), [] (unsigned char b) { return b == 0; });
    }
    // Must stay without an initialiser. With one, the constructor would write the zeros itself and
    // storageWasZero would say nothing about the allocation.
    double state[16];
    bool storageWasZero = false;
};

using DoubleFront = Vantor::ModelFront<double, TestModel, testTable>;
using FloatFront = Vantor::ModelFront<float, TestModel, testTable>;
using AlignedFront = Vantor::ModelFront<double, AlignedModel, testTable>;

TestModel& modelOf (const auto& front)
{
    // The cast is unchecked, so the front must be built on TestModel or a type derived from it.
    return static_cast<TestModel&> (front.getModel());
}

// The front's caller keeps the calling protocol: store first, then notify.
template<typename Front>
void setParameterAsCaller (Front& front, std::int32_t index, float value)
{
    // The range check has to precede the store, which would otherwise write outside the record
    // array.
    if (index < 0 || index >= front.numParameters)
        return;
    front.parameters[index].value = value;
    front.setParameter (index, value);
}

TEST (ModelFront, ConstructionBuildsTheModelWithItsDefaultsAndLeavesTheFrontsRecordsUnnamed)
{
    DoubleFront front (44100.0f);
    const TestModel& model = modelOf (front);
    ASSERT_EQ (front.numParameters, 4);
    for (std::int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (front.parameters[i].id, -1);
        EXPECT_EQ (front.parameters[i].name, nullptr);
        EXPECT_EQ (front.parameters[i].value, 0.5f);
    }
    EXPECT_EQ (model.sampleRate, 44100.0f);
    EXPECT_EQ (model.parameters[1].id, 1);
    EXPECT_STREQ (model.parameters[1].name, "Gain");
    EXPECT_EQ (model.parameters[1].defaultValue, 0.25f);
    EXPECT_EQ (model.parameters[2].id, -1) << "a null name leaves the record unnamed";
    EXPECT_EQ (model.parameters[2].name, nullptr);
    ASSERT_EQ (model.applied, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (model.appliedLog[(std::size_t)i].index, i) << "records applied in increasing order";
}

TEST (ModelFront, ForwardsRateParametersAndResetToTheModel)
{
    DoubleFront front (44100.0f);
    TestModel& model = modelOf (front);
    // The rate follows the same order as a parameter, field first and call second. TestModel does
    // not store the rate itself, so the model.sampleRate checked below was written by the front.
    front.sampleRate = 96000.0f;
    front.setSampleRate (96000.0f);
    EXPECT_EQ (model.sampleRate, 96000.0f);
    EXPECT_EQ (model.notifiedRate, 96000.0f);

    struct Case
    {
        std::int32_t index;
        bool reaches;
    };
    // With four entries, index 4 is the first one past the end. These calls go straight to the
    // front and skip the range check in setParameterAsCaller, so it is the front's own check that
    // is tested.
    const Case cases[] = {{1, true}, {3, true}, {-1, false}, {4, false}, {1000, false}};
    for (const auto& c : cases)
    {
        const int before = model.applied;
        EXPECT_NO_ALLOCATION (front.setParameter (c.index, 0.125f));
        EXPECT_EQ (model.applied - before, c.reaches ? 1 : 0) << c.index;
        if (c.reaches)
        {
            EXPECT_EQ (model.parameters[c.index].value, 0.125f);
        }
    }
    front.reset();
    EXPECT_EQ (model.resets, 1);
    EXPECT_EQ (front.maximumBlockSize, 0) << "the front never tells the model a block size";
}

template<typename T, typename Front>
void expectStatusSwitchesTheModel (Front& front)
{
    // Driven as the processor and the amplifier simulator hold it: through the application-side view.
    AudioProcessorLite<T>& app = front;
    std::vector<T> block{T (0.1), T (-0.7), T (0.3), T (1e-3), T (0.9)}, original = block;
    // With a gain of 0.5 the active model computes 2x + 1/3. Its one fixed point, -1/3, is not in
    // the block, so a sample that was rendered by mistake would differ from its input.
    setParameterAsCaller (app, 1, 0.5f);
    for (float status : {0.2f, 0.0f})
    {
        setParameterAsCaller (app, 0, status);
        EXPECT_EQ (modelOf (front).mode, 11);
        EXPECT_EQ (app.mode, 10) << "the front itself stays active";
        EXPECT_NO_ALLOCATION (app.processMono (block.data(), block.data(), (std::int32_t)block.size()));
        EXPECT_EQ (block, original) << "a bypassed model returns its input exactly";
    }
    // A status of 0.5 already counts as on, while 0.2 above did not. Scaling by 0.5 and 4 is exact
    // in binary, so the results can be compared without a tolerance.
    setParameterAsCaller (app, 0, 0.5f);
    app.processMono (block.data(), block.data(), (std::int32_t)block.size());
    for (std::size_t i = 0; i < block.size(); ++i)
        EXPECT_EQ (block[i], T (original[i] * 2.0 + 1.0 / 3.0));
}

TEST (ModelFront, StatusSetThroughAFrontSwitchesTheModelForBothSampleTypes)
{
    DoubleFront d (44100.0f);
    expectStatusSwitchesTheModel<double> (d);
    FloatFront f (44100.0f);
    expectStatusSwitchesTheModel<float> (f);
}

TEST (ModelFront, FloatScratchStartsAt512AndOnlyGrows)
{
    FloatFront front (44100.0f);
    const auto* scratch = front.getScratch();
    EXPECT_EQ (scratch->getCapacity(), 512);
    EXPECT_EQ (scratch->getSize(), 512);

    std::vector<float> block (512, 0.25f);
    front.processMono (block.data(), block.data(), 512);
    EXPECT_EQ (modelOf (front).blockLengths[0], 512);
    // The last slot holds about 0.5833. Being neither zero nor the input value, it will reveal
    // contents that were lost or cleared when the buffer grows.
    const double lastResult = scratch->getBuffer (1)[511];

    struct Case
    {
        std::int32_t announced, capacity, size;
    };
    // Size follows each announced block, while capacity moves once, at 1024. The last row shows
    // 700 after 1024 reducing the size and keeping the capacity.
    const Case cases[] = {{256, 512, 256}, {1024, 1024, 1024}, {700, 1024, 700}};
    for (const auto& c : cases)
    {
        front.maximumBlockSize = c.announced;
        front.setMaximumBlockSize (c.announced);
        EXPECT_EQ (scratch->getCapacity(), c.capacity) << c.announced;
        EXPECT_EQ (scratch->getSize(), c.size) << c.announced;
    }
    EXPECT_EQ (scratch->getBuffer (1)[511], lastResult) << "growing keeps the contents";
    EXPECT_EQ (scratch->getBuffer (1)[1023], 0.0) << "and zero-fills the added part";
}

TEST (ModelFront, FloatFrontNeverRunsPastItsScratch)
{
    FloatFront front (44100.0f);
    // No block size is announced, so the scratch keeps its first 512 and the call must be cut into
    // 512 + 512 + 276. The fill value 9 lies above the largest possible result, about 1.333, so an
    // unwritten sample stands out.
    std::vector<float> in (1300), out (1300, 9.0f);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = (float)i / 1300.0f;
    EXPECT_NO_ALLOCATION (front.processMono (in.data(), out.data(), 1300));

    const TestModel& model = modelOf (front);
    ASSERT_EQ (model.blocks, 3);
    EXPECT_EQ (model.blockLengths[0], 512);
    EXPECT_EQ (model.blockLengths[1], 512);
    EXPECT_EQ (model.blockLengths[2], 276);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ (out[i], (float)((double)in[i] * 1.0 + 1.0 / 3.0)) << i;
}

TEST (ModelFront, EmptyFloatBlockStillReachesTheModelAndLeavesTheOutput)
{
    FloatFront front (44100.0f);
    float out[2] = {7, 7};
    const float in[2] = {1, 1};
    front.processMono (in, out, 0);
    // Zero samples still mean one call to the model. A loop that tested for remaining samples
    // before its first pass would drop it.
    EXPECT_EQ (modelOf (front).blocks, 1);
    EXPECT_EQ (modelOf (front).blockLengths[0], 0);
    EXPECT_EQ (out[0] + out[1], 14.0f);
}

TEST (ModelFront, AlignedModelLivesOn32BytesInZeroedStorage)
{
    // Each front is freed at the end of its pass, so a later one may be given the same memory with
    // old bytes in it. One pass alone could find zeroed, aligned storage by luck.
    for (int i = 0; i < 8; ++i)
    {
        auto front = std::make_unique<AlignedFront> (44100.0f);
        const auto& model = static_cast<AlignedModel&> (front->getModel());
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (&model) % 32, 0u);
        EXPECT_TRUE (model.storageWasZero);
    }
}

TEST (ModelFront, ParameterTablesOfTheModels)
{
    struct Case
    {
        const ModelParameterTable& table;
        std::int32_t count;
        std::int32_t index;
        // Null marks a row that must have no name; its default is compared all the same.
        const char* name;
        float defaultValue;
    };
    const Case cases[] = {
        {ModelParameterTable::focusriteIsa110Simplified, 13, 2, "Lo Pass", 1.0f},
        {ModelParameterTable::focusriteIsa110Simplified, 13, 12, "HMF Q", 0.5f},
        {ModelParameterTable::ampegSVT, 17, 4, "Ch1 Ultra Low", 0.0f},
        {ModelParameterTable::ampegSVT, 17, 16, "Pentodes Type", 0.5f},
        {ModelParameterTable::uberschall, 19, 14, "Lead Shape", 0.0f},
        {ModelParameterTable::diezelVH4, 20, 3, "Ch2 Bright", 0.0f},
        {ModelParameterTable::diezelVH4, 20, 19, "Pentodes Type", 0.5f},
        {ModelParameterTable::mesaTripleCrown, 23, 11, "Red Bright", 1.0f},
        {ModelParameterTable::mesaTripleCrown, 23, 18, nullptr, 0.5f},
        {ModelParameterTable::mesaTripleCrown, 23, 22, "Pentodes Type", 0.5f},
        {ModelParameterTable::peavey5150II, 13, 8, "Lead Resonance", 0.5f},
        {ModelParameterTable::fenwrightPurpleNightmare, 26, 1, "Channel", 1.0f},
        {ModelParameterTable::fenwrightPurpleNightmare, 26, 12, "Lead Mode", 1.0f},
        {ModelParameterTable::fenwrightPurpleNightmare, 26, 18, nullptr, 0.5f},
        {ModelParameterTable::fenwrightPurpleNightmare, 26, 25, "Circuit Mode", 0.0f},
        {ModelParameterTable::wayHugeSwollenPickleMKII, 9, 1, "Impedance", 0.2f},
        {ModelParameterTable::wayHugeSwollenPickleMKII, 9, 8, "Loudness", 0.5f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.table.count, c.count);
        EXPECT_STREQ (c.table.entries[0].name, "Status");
        EXPECT_EQ (c.table.entries[0].defaultValue, 1.0f);
        const auto& e = c.table.entries[c.index];
        EXPECT_EQ (e.name == nullptr, c.name == nullptr) << c.count << "/" << c.index;
        if (c.name != nullptr)
        {
            EXPECT_STREQ (e.name, c.name);
        }
        EXPECT_EQ (e.defaultValue, c.defaultValue) << (c.name ? c.name : "unnamed");
    }
}
} // namespace
