/*
 * Runs one channel's overdrive, fuzz and amplifier in series and spreads a flat list of parameters
 * over them. The route tables give each parameter its name, its default and its record in the
 * target model. The constructor builds the models, fills the binders from these tables, defines
 * the parameters and then applies them. After that, parameterChanged either switches or selects
 * stages or sends a value through a binder, while renderMono follows three atomic pointers to the
 * stages being heard. The two sides share those pointers and the models' own mode switches.
 */
#include "simulation/amp/AmpSimulator.h"

#include "dsp-library/fronts/AmpegSVT.h"
#include "dsp-library/fronts/BognerUberschall.h"
#include "dsp-library/fronts/DiezelVH4.h"
#include "dsp-library/fronts/FenwrightPurpleNightmare.h"
#include "dsp-library/fronts/MesaTripleCrown.h"
#include "dsp-library/fronts/Peavey5150II.h"
#include "dsp-library/fronts/WayHugeSwollenPickleMKII.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKII.h"
#include "dsp-library/models/ampeg-svt/AmpegSVT.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmare.h"
#include "dsp-library/models/diezel/DiezelVH4.h"
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrown.h"
#include "dsp-library/models/peavey5150II/Peavey5150II.h"
#include "dsp-library/models/uberschall/Uberschall.h"
#include "framework/ParameterRange.h"
#include "simulation/amp/AmplifierVoicings.h"

#include <memory>

namespace
{
using Vantor::ProcessingMode;

// One row of a route table. A row's place in its table sets its simulator index, so inserting or
// reordering rows renumbers parameters, while modelIndex can change without affecting that
// numbering.
struct Route
{
    const char* name;
    float defaultValue;
    int modelIndex; // -1: the block's status, model index 0
};

// Indices 6..12, to the overdrive's own indices.
constexpr Route overdriveRoutes[] = {
    {"OD Drive", 0.0f, 1},    {"OD Tone", 0.5f, 2},      {"OD Level", 0.5f, 3}, {"OD Mode", 0.5f, 4},
    {"OD Clipping", 0.5f, 6}, {"OD More Gain", 0.5f, 5}, {"OD Bass", 0.0f, 7},
};

// Indices 13..20, to the fuzz's records (its Status, record 0, is never driven from here).
constexpr Route fuzzRoutes[] = {
    {"Fuzz Impedence", 0.5f, 1}, {"Fuzz Sustain", 0.5f, 2}, {"Fuzz Clip", 0.5f, 3},  {"Fuzz Crunch", 0.5f, 4},
    {"Fuzz Voice", 0.5f, 5},     {"Fuzz Filter", 0.5f, 6},  {"Fuzz Scoop", 0.5f, 7}, {"Fuzz Loudness", 0.5f, 8},
};

// Rows follow the simulator's order, not the model's: Treble is row 4 (index 25) and goes to
// record 5, Focus is row 5 (index 26) and goes to record 4. Row 0 must stay the status, because
// parameterChanged treats the first index of a block as its switch.
constexpr Route amp1[] = {
    {"Amp 1 Status", 1.0f, 0}, {"Amp 1 Gain", 0.5f, 1},     {"Amp 1 Bass", 0.5f, 2},      {"Amp 1 Mids", 0.5f, 3},
    {"Amp 1 Treble", 0.5f, 5}, {"Amp 1 Focus", 0.5f, 4},    {"Amp 1 Resonance", 0.5f, 8}, {"Amp 1 Presence", 0.5f, 7},
    {"Amp 1 Volume", 0.5f, 6}, {"Amp 1 PT Type", 0.5f, 12},
};
// Records 1 and 15 have no row here; the constructor gives them fixed values. A row added for
// either would override that value.
constexpr Route amp2[] = {
    {"Amp 2 Status", 1.0f, 0},    {"Amp 2 Gain", 0.5f, 8},    {"Amp 2 Bass", 0.5f, 9},
    {"Amp 2 Mids", 0.5f, 10},     {"Amp 2 Treble", 0.5f, 11}, {"Amp 2 Focus", 0.5f, 14},
    {"Amp 2 Presence", 0.5f, 12}, {"Amp 2 Volume", 0.5f, 13}, {"Amp 2 PT Type", 0.5f, 18},
};
// Record 19 has no row, as the constructor sets it.
constexpr Route amp3[] = {
    {"Amp 3 Status", 1.0f, 0},      {"Amp 3 Channel", 0.0f, 1},        {"Amp 3 Ch2 Mode", 0.0f, 3},
    {"Amp 3 Ch2 Gain", 0.5f, 2},    {"Amp 3 Ch2 Bass", 0.5f, 4},       {"Amp 3 Ch2 Mids", 0.5f, 5},
    {"Amp 3 Ch2 Treble", 0.5f, 6},  {"Amp 3 Ch2 Presence", 0.5f, 7},   {"Amp 3 Ch2 Volume", 0.5f, 9},
    {"Amp 3 Ch3 Mode", 0.0f, 11},   {"Amp 3 Ch3 Gain", 0.5f, 10},      {"Amp 3 Ch3 Bass", 0.5f, 12},
    {"Amp 3 Ch3 Mids", 0.5f, 13},   {"Amp 3 Ch3 Treble", 0.5f, 14},    {"Amp 3 Ch3 Presence", 0.5f, 15},
    {"Amp 3 Ch3 Volume", 0.5f, 17}, {"Amp 3 Master Volume", 0.5f, 18}, {"Amp 3 PT Type", 0.5f, 22},
};
// The last controls run against the model's order: Deep is record 15, Presence 14 and Master
// Volume 13.
constexpr Route amp4[] = {
    {"Amp 4 Status", 1.0f, 0},     {"Amp 4 Channel", 0.0f, 1},     {"Amp 4 Ch2 Gain", 0.5f, 2},
    {"Amp 4 Ch2 Bass", 0.5f, 4},   {"Amp 4 Ch2 Mids", 0.5f, 5},    {"Amp 4 Ch2 Treble", 0.5f, 6},
    {"Amp 4 Ch2 Volume", 0.5f, 7}, {"Amp 4 Ch3 Gain", 0.5f, 8},    {"Amp 4 Ch3 Bass", 0.5f, 9},
    {"Amp 4 Ch3 Mids", 0.5f, 10},  {"Amp 4 Ch3 Treble", 0.5f, 11}, {"Amp 4 Ch3 Volume", 0.5f, 12},
    {"Amp 4 Deep", 0.5f, 15},      {"Amp 4 Presence", 0.5f, 14},   {"Amp 4 Master Volume", 0.5f, 13},
    {"Amp 4 PT Type", 0.5f, 19},
};
// The rows skip record 1, so no simulator parameter writes it.
constexpr Route amp5[] = {
    {"Amp 5 Status", 1.0f, 0},    {"Amp 5 Mode", 0.0f, 2},       {"Amp 5 Gain", 0.5f, 3},
    {"Amp 5 Ultra Low", 0.0f, 4}, {"Amp 5 Ultra High", 0.0f, 5}, {"Amp 5 Bass", 0.5f, 6},
    {"Amp 5 Mids", 0.5f, 7},      {"Amp 5 Midrange", 0.5f, 8},   {"Amp 5 Treble", 0.5f, 9},
    {"Amp 5 Volume", 0.5f, 10},   {"Amp 5 PT Type", 0.5f, 16},
};
// The status default of 0.5 still means on, since statusMode counts 0.5 as active.
constexpr Route amp6[] = {
    {"Amp 6 Status", 0.5f, 0},          {"Amp 6 Channel", 0.5f, 1},       {"Amp 6 Boost Status", 0.5f, 2},
    {"Amp 6 Boost Gain", 0.5f, 3},      {"Amp 6 Boost Tone", 0.5f, 4},    {"Amp 6 Boost Volume", 0.5f, 5},
    {"Amp 6 Clean Mode", 0.5f, 6},      {"Amp 6 Clean Gain", 0.5f, 7},    {"Amp 6 Clean Bass", 0.5f, 8},
    {"Amp 6 Clean Mid", 0.5f, 9},       {"Amp 6 Clean Treble", 0.5f, 10}, {"Amp 6 Clean Volume", 0.5f, 11},
    {"Amp 6 Lead Mode", 0.5f, 12},      {"Amp 6 Lead Gain", 0.5f, 13},    {"Amp 6 Lead Bass", 0.5f, 14},
    {"Amp 6 Lead Mid", 0.5f, 15},       {"Amp 6 Lead Treble", 0.5f, 16},  {"Amp 6 Lead Volume", 0.5f, 17},
    {"Amp 6 Lead Mid Shift", 0.5f, 18}, {"Amp 6 Master", 0.5f, 20},       {"Amp 6 Presence", 0.5f, 22},
    {"Amp 6 Depth", 0.5f, 23},          {"Amp 6 Feedback", 0.5f, 24},
};

// A view of one route table. It owns nothing, and the tables it points to are constants that live
// as long as the program.
struct Block
{
    const Route* routes;
    int count;
};

// Takes the row count from the array type, so it cannot drift from the table when rows are added.
template<int N>
constexpr Block blockOf (const Route (&routes)[N])
{
    return {routes, N};
}

// The order here must match blockStart, amplifierBindings and the order in which the constructor
// adds the models, because one k indexes all four.
constexpr Block amplifierBlocks[AmpSimulator::numAmplifierModels] = {blockOf (amp1), blockOf (amp2), blockOf (amp3),
                                                                     blockOf (amp4), blockOf (amp5), blockOf (amp6)};

// The block sizes add up to the table of first indices.
constexpr bool blocksMatchStarts()
{
    // Compares each table's length with the gap between two starts, for example 31 - 21 = 10 rows
    // for the first block. The extra last entry of blockStart closes the sixth block: 108 - 85 =
    // 23.
    for (int k = 0; k < AmpSimulator::numAmplifierModels; ++k)
        if (AmpSimulator::blockStart[k + 1] - AmpSimulator::blockStart[k] != amplifierBlocks[k].count)
            return false;
    return true;
}
// A row added to an amplifier table without moving the later starts stops the build here, instead
// of sending values to the wrong model.
static_assert (blocksMatchStarts());
// 6 + 7 rows = 13 for the overdrive, and below it 13 + 8 rows = 21 for the fuzz.
static_assert (AmpSimulator::firstOverdriveParameter + std::size (overdriveRoutes) == AmpSimulator::firstFuzzParameter);
static_assert (AmpSimulator::firstFuzzParameter + std::size (fuzzRoutes) == AmpSimulator::firstAmplifierParameter);

// Builds one amplifier around the given front. The position counts from 1, as the voicing table's
// lookup does, while the model array counts from 0.
template<typename Front>
std::unique_ptr<AmplifierModel> makeAmplifier (int position, float rate)
{
    // The equalisers are designed at 44100 Hz until the first sample-rate change.
    auto cascades = AmplifierVoicings::makeCascades (AmplifierVoicings::voicing (position));
    // The output gain of 1.0 lets AmplifierModel::renderMono skip its final multiplication.
    return std::make_unique<AmplifierModel> (std::make_unique<Front> (rate), std::move (cascades.pre),
                                             std::move (cascades.post), 1.0, rate);
}

// Writes a facade directly, without a binder. The record is stored before setParameter runs, so
// anything there that reads the record finds the new value.
void setRecord (AudioProcessorLite<double>& facade, int index, float value)
{
    // An index outside the facade's records is dropped silently.
    if (index < 0 || index >= facade.numParameters)
        return;
    facade.parameters[index].value = value;
    facade.setParameter (index, value);
}

// Normalised in single precision over a linear range, without clamping.
float normalised (float value, float minimum, float maximum)
{
    return Vantor::ParameterRange (minimum, maximum).convertTo0to1 (value, false);
}

// The range on which the constructor's bias values are placed: -40.35 becomes (-40.35 + 60) / 30 =
// 0.655.
constexpr float biasMinimum = -60.0f, biasMaximum = -30.0f;

// Turns a 0..1 value into a two-way switch at 0.5, with 0.5 itself on. NaN fails the comparison
// and gives Bypass.
int statusMode (float value) noexcept
{
    return value >= 0.5f ? ProcessingMode::Active : ProcessingMode::Bypass;
}

// trunc (v), minus one from 1 on, kept within the array.
int stompPosition (float value, int count) noexcept
{
    // Both 0.x and 1.x give position 0, and 2.0 gives position 1.
    int k = value >= 1.0f ? static_cast<int> (value) - 1 : 0;
    // With a single stage, 3.0 gives k = 2, which is held to 0. The count must be at least 1, or
    // the result would be -1.
    return k < count ? k : count - 1;
}
} // namespace

AmpSimulator::AmpSimulator (float sampleRate)
    : ProgrammableSpecializedAudioProcessor ("AmpSimulator", numParameters, 1, 1, sampleRate)
{
    // The order of these six calls fixes each model's index, and the number passed must be that
    // index plus one so that the model gets its own voicing. release() gives up the unique_ptr's
    // ownership, which the array takes over.
    amplifierModels.addLast (makeAmplifier<Vantor::Peavey5150II> (1, sampleRate).release());
    amplifierModels.addLast (makeAmplifier<Vantor::BognerUberschall> (2, sampleRate).release());
    amplifierModels.addLast (makeAmplifier<Vantor::MesaTripleCrown> (3, sampleRate).release());
    amplifierModels.addLast (makeAmplifier<Vantor::DiezelVH4> (4, sampleRate).release());
    amplifierModels.addLast (makeAmplifier<Vantor::AmpegSVT> (5, sampleRate).release());
    amplifierModels.addLast (makeAmplifier<Vantor::FenwrightPurpleNightmare> (6, sampleRate).release());
    overdrives.addLast (new Vantor::GorvathODModel ("Overdrive", sampleRate));
    fuzzes.addLast (new Vantor::WayHugeSwollenPickleMKII (sampleRate));

    // Row i of a table belongs to index first + i; the defineParameter loops below use the same
    // sum, so names and targets stay in step.
    for (int i = 0; i < static_cast<int> (std::size (overdriveRoutes)); ++i)
        overdriveBinding.bind (firstOverdriveParameter + i, overdriveRoutes[i].modelIndex);
    for (int i = 0; i < static_cast<int> (std::size (fuzzRoutes)); ++i)
        fuzzBinding.bind (firstFuzzParameter + i, fuzzRoutes[i].modelIndex);
    // Each model has its own binder keyed by the simulator's index: for k = 1 and i = 1, index 32
    // is bound to record 8, the second model's gain.
    for (int k = 0; k < numAmplifierModels; ++k)
        for (int i = 0; i < amplifierBlocks[k].count; ++i)
            amplifierBindings[k].bind (blockStart[k] + i, amplifierBlocks[k].routes[i].modelIndex);

    // The pointers start on the first stages, so they are not null once construction ends.
    currentAmplifierModel.store (amplifierModels.getReference (0), std::memory_order_release);
    currentOverdrive.store (overdrives.getReference (0), std::memory_order_release);
    currentFuzz.store (fuzzes.getReference (0), std::memory_order_release);

    // Settings no simulator parameter reaches: the bias points and the second model's lead channel.
    setRecord (getAmplifierModel (0).getModel(), 9, normalised (-40.35f, biasMinimum, biasMaximum));
    // Written once here and left alone afterwards, since amp2 has no row for record 1.
    setRecord (getAmplifierModel (1).getModel(), 1, 1.0f);
    setRecord (getAmplifierModel (1).getModel(), 15, normalised (-42.3f, biasMinimum, biasMaximum));
    setRecord (getAmplifierModel (2).getModel(), 19, normalised (-52.02f, biasMinimum, biasMaximum));

    // All the parameters share the range 0..1; selectors and switches are decoded from it in
    // parameterChanged.
    const Vantor::ParameterRange unit (0.0f, 1.0f);
    defineParameter (ODStatus, "OD Status", 0.0f, unit);
    defineParameter (ODModel, "OD Model", 0.0f, unit);
    defineParameter (FuzzStatus, "Fuzz Status", 0.0f, unit);
    defineParameter (FuzzModel, "Fuzz Model", 0.0f, unit);
    defineParameter (AmpStatus, "Amp Status", 1.0f, unit);
    defineParameter (AmpModel, "Amp Model", 0.0f, unit);
    for (int i = 0; i < static_cast<int> (std::size (overdriveRoutes)); ++i)
        defineParameter (firstOverdriveParameter + i, overdriveRoutes[i].name, overdriveRoutes[i].defaultValue, unit);
    for (int i = 0; i < static_cast<int> (std::size (fuzzRoutes)); ++i)
        defineParameter (firstFuzzParameter + i, fuzzRoutes[i].name, fuzzRoutes[i].defaultValue, unit);
    for (int k = 0; k < numAmplifierModels; ++k)
        for (int i = 0; i < amplifierBlocks[k].count; ++i)
            defineParameter (blockStart[k] + i, amplifierBlocks[k].routes[i].name,
                             amplifierBlocks[k].routes[i].defaultValue, unit);

    // Comes last because parameterChanged needs the model arrays, the binders and the defined
    // defaults. By this point virtual calls reach this class's overrides, which they could not
    // from the base constructor.
    applyAllParameters();
}

AmpSimulator::~AmpSimulator() = default;

// Finds the index by searching for the heard pointer, so no separate index has to be kept in step
// with it.
int AmpSimulator::getCurrentAmplifierModelIndex() const noexcept
{
    return amplifierModels.indexOf (getCurrentAmplifierModel());
}

// Combines two switches, the stomp section's (outerMode) and the fuzz's own (status), and points
// the process functions at rendering or bypass. Callers replace one of the two and pass the other
// back unchanged.
void AmpSimulator::setFuzzModes (Fuzz& fuzz, int outerMode, int status) noexcept
{
    fuzz.modeOverride = outerMode;
    fuzz.mode = status;
    // The section wins unless it is active: Bypass outside with Active inside gives Bypass, and
    // Active outside leaves the choice to the status. Any other effective mode leaves the function
    // pointers as they were.
    const int effective = outerMode == ProcessingMode::Active ? status : outerMode;
    if (effective == ProcessingMode::Active)
    {
        fuzz.processMonoFunction.store (&Fuzz::renderMonoTrampoline, std::memory_order_relaxed);
        fuzz.processMonoToStereoFunction.store (&Fuzz::renderMonoToStereoTrampoline, std::memory_order_relaxed);
        fuzz.processStereoFunction.store (&Fuzz::renderStereoTrampoline, std::memory_order_relaxed);
    }
    else if (effective == ProcessingMode::Bypass)
    {
        fuzz.processMonoFunction.store (&Fuzz::bypassMonoTrampoline, std::memory_order_relaxed);
        fuzz.processMonoToStereoFunction.store (&Fuzz::bypassMonoToStereoTrampoline, std::memory_order_relaxed);
        fuzz.processStereoFunction.store (&Fuzz::bypassStereoTrampoline, std::memory_order_relaxed);
    }
}

void AmpSimulator::setChildrenActive (bool active)
{
    const int mode = active ? ProcessingMode::Active : ProcessingMode::Bypass;
    for (int i = 0; i < overdrives.size(); ++i)
        overdrives.getReference (i)->setMode (mode, true);
    for (int i = 0; i < fuzzes.size(); ++i)
    {
        // Only the outer mode changes. The fuzz keeps its own status, so turning the section off
        // and on again brings back the state it had.
        Fuzz& fuzz = *fuzzes.getReference (i);
        if (fuzz.modeOverride != mode)
            setFuzzModes (fuzz, mode, fuzz.mode);
    }
}

void AmpSimulator::prepareForSampleRate (float rate)
{
    for (int i = 0; i < amplifierModels.size(); ++i)
        amplifierModels.getReference (i)->setSampleRate (rate);
    for (int i = 0; i < overdrives.size(); ++i)
        overdrives.getReference (i)->setSampleRate (rate);
    for (int i = 0; i < fuzzes.size(); ++i)
    {
        // The rate is stored in the facade before setSampleRate runs, the order AmplifierModel
        // also uses.
        Fuzz& fuzz = *fuzzes.getReference (i);
        fuzz.sampleRate = rate;
        fuzz.setSampleRate (rate);
    }
}

// Resets the stages that are not selected too, so one chosen later does not start with an old
// signal tail.
void AmpSimulator::resetState()
{
    for (int i = 0; i < amplifierModels.size(); ++i)
        amplifierModels.getReference (i)->reset();
    for (int i = 0; i < overdrives.size(); ++i)
        overdrives.getReference (i)->reset();
    for (int i = 0; i < fuzzes.size(); ++i)
        fuzzes.getReference (i)->reset();
}

void AmpSimulator::parameterChanged (int index, float value)
{
    switch (index)
    {
    case ODStatus:
        for (int i = 0; i < overdrives.size(); ++i)
            overdrives.getReference (i)->setState (statusMode (value));
        return;
    case ODModel:
        // The release store pairs with the acquire load in renderMono.
        currentOverdrive.store (overdrives.getReference (stompPosition (value, overdrives.size())),
                                std::memory_order_release);
        return;
    case FuzzStatus:
        for (int i = 0; i < fuzzes.size(); ++i)
        {
            Fuzz& fuzz = *fuzzes.getReference (i);
            // Skips the update when the status is unchanged; otherwise the section's outer mode is
            // passed back as it stands.
            if (fuzz.mode != statusMode (value))
                setFuzzModes (fuzz, fuzz.modeOverride, statusMode (value));
        }
        return;
    case FuzzModel:
        currentFuzz.store (fuzzes.getReference (stompPosition (value, fuzzes.size())), std::memory_order_release);
        return;
    case AmpStatus:
        // Reaches all six models, not just the heard one, so a later switch of model keeps the
        // common status. It uses setState, while a block's own status below uses setMode.
        for (int i = 0; i < amplifierModels.size(); ++i)
            amplifierModels.getReference (i)->setState (statusMode (value));
        return;
    case AmpModel:
    {
        // trunc (6 v) in single precision, v = 1 folded onto the last; NaN and negatives pick the first.
        const float scaled = 6.0f * value;
        // 0.5 gives 3, the fourth model; 0.99 gives 5.94 and so 5. The upper test comes first
        // because 1.0 would otherwise give 6, one past the last model.
        const int k = scaled >= 6.0f ? numAmplifierModels - 1 : (scaled >= 0.0f ? static_cast<int> (scaled) : 0);
        currentAmplifierModel.store (amplifierModels.getReference (k), std::memory_order_release);
        return;
    }
    default:
        break;
    }

    if (index >= firstOverdriveParameter && index < firstFuzzParameter)
    {
        // Goes to the overdrive at position 0, not through the current pointer.
        getOverdrive().setParameter (overdriveBinding.getModuleIndex (index), value);
        return;
    }
    if (index >= firstFuzzParameter && index < firstAmplifierParameter)
    {
        const int mapped = fuzzBinding.getModuleIndex (index);
        if (mapped >= 0 && mapped < getFuzz().numParameters)
            setRecord (getFuzz(), mapped, value);
        return;
    }
    for (int k = 0; k < numAmplifierModels; ++k)
    {
        // The ranges are half open: 31 fails for k = 0 and matches k = 1, as that block's status.
        if (index < blockStart[k] || index >= blockStart[k + 1])
            continue;
        AmplifierModel& model = getAmplifierModel (k);
        model.setParameter (amplifierBindings[k].getModuleIndex (index), value);
        // The status is both a record of the model and its mode switch, so it is applied twice.
        if (index == blockStart[k])
            model.setMode (statusMode (value), true);
        return;
    }
}

// Only the overdrive reads in; the later stages work on out in place. Even a bypassed overdrive
// therefore has to carry the signal into out. Each pointer is loaded once per call, so a stage
// cannot change within a block.
void AmpSimulator::renderMono (const double* in, double* out, int n)
{
    currentOverdrive.load (std::memory_order_acquire)->processMono (in, out, n);
    currentFuzz.load (std::memory_order_acquire)->processMono (out, out, n);
    currentAmplifierModel.load (std::memory_order_acquire)->processMono (out, out, n);
}
