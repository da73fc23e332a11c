/*
 * Runs two cabinets side by side, with one processor per side for each of their two kinds of
 * source, and mixes them through a left and a right splitter/merger. Parameters arrive in
 * parameterChanged, which turns an index into a cabinet and an offset and passes the value to the
 * sources or the mergers. Metadata go through validateMetadata and metadataChanged, which load
 * response files into the external sources or catalogue corrections into the internal ones. Both
 * source arrays place cabinet c, side s at 2 * c + s, and the mergers use the cabinet number as
 * their slot. Rate, block size and reset reach the sources directly, then the mergers.
 */
#include "simulation/cabinet/CabSimulator.h"

#include <cstdio>

const char* const cabSimulatorIRPathKey = "IRPath";
const char* const cabSimulatorInternalCabinetKey = "InternalCabinet";
const char* const cabSimulatorAmpLockKey = "AmpLock";
const char* const cabSimulatorIRPath2Key = "IRPath2";
const char* const cabSimulatorInternalCabinet2Key = "InternalCabinet2";
const char* const cabSimulatorCabsLinkDistanceKey = "CabsLinkDistance";
const char* const cabSimulatorCabsLinkHPFKey = "CabsLinkHPF";
const char* const cabSimulatorCabsLinkLPFKey = "CabsLinkLPF";

namespace
{
using Vantor::Kavro;
using Vantor::Lorvex4;
using Vantor::ParameterRange;
using Vantor::Result;
using Vantor::String;
using Vantor::Variant;
using External = Kavro<float, 1, 1>;

// The loaders' slot-0 path key: "IRPath" and the slot number.
String loaderPathKey()
{
    // The result is "IRPath0", a key of the loaders, distinct from this class's own "IRPath" and
    // "IRPath2".
    char text[32];
    std::snprintf (text, sizeof text, "IRPath%i", 0);
    return String (text);
}

// A value of another type becomes an empty String, so callers can look a name up without testing
// the type first.
String textOf (const Variant& value)
{
    return value.isString() ? value.getString() : String ("");
}

// The first use of the handler builds the whole catalogue. The result is null when the embedded
// grid could not be read, so a caller that dereferences it has to check.
const Vantor::RadialIRSet* grid()
{
    return CabinetHandler::getInstance().getIRHandler();
}
} // namespace

// The mergers hold plain pointers into the two source arrays. They are declared after those
// arrays, so they are built later and destroyed earlier than what they point to.
CabSimulator::CabSimulator (float rate)
    : Vantor::ProgrammableSpecializedAudioProcessor<float> ("CabSimulator", numParameters, 2, 2, rate),
      internal{Lorvex4 (grid(), rate), Lorvex4 (grid(), rate), Lorvex4 (grid(), rate), Lorvex4 (grid(), rate)},
      external{External ("Convolver1L", rate), External ("Convolver1R", rate), External ("Convolver2L", rate),
               External ("Convolver2R", rate)},
      leftMerger (2, 2, rate), rightMerger (2, 2, rate)
{
    // The one Level setting of a cabinet is passed to both kinds of source, and each has its own
    // range for it: -36 to 0 here, -18 to 18 for the external ones.
    for (auto& l : internal)
        l.setParameterRange (Lorvex4::Level, ParameterRange (-36.0f, 0.0f));
    for (auto& k : external)
        k.setParameterRange (External::InputLevel, ParameterRange (-18.0f, 18.0f));

    defineMetadata (cabSimulatorIRPathKey, Variant (String ("")));
    defineMetadata (cabSimulatorInternalCabinetKey, Variant (String ("Cab 1")));
    defineMetadata (cabSimulatorAmpLockKey, Variant (false));
    defineMetadata (cabSimulatorIRPath2Key, Variant (String ("")));
    defineMetadata (cabSimulatorInternalCabinet2Key, Variant (String ("Cab 1")));
    defineMetadata (cabSimulatorCabsLinkDistanceKey, Variant (false));
    defineMetadata (cabSimulatorCabsLinkHPFKey, Variant (false));
    defineMetadata (cabSimulatorCabsLinkLPFKey, Variant (false));

    const ParameterRange unit (0.0f, 1.0f), hpf (20.0f, 400.0f), lpf (4000.0f, 22050.0f);
    // Both cabinets list their ten parameters in the same order, so base plus an offset finds the
    // enum entry: for the second cabinet 11 + 5 = 16, which is Cab2HPF. parameterChanged undoes
    // this with the same offsets, so the enum, these lines and its switch must change together.
    for (int c = 0; c < 2; ++c)
    {
        const String p = c == 0 ? String ("Cab ") : String ("Cab2 ");
        const int base = c == 0 ? CabModel : Cab2Model;
        if (c == 0)
            defineParameter (CabStatus, "Cab Status", 1.0f, unit);
        defineParameter (base, p + "Model", 0.0f, unit);
        // The four microphone defaults equal CabinetHandler's reference position, the one its
        // correction responses are derived for. Moving them means a fresh instance no longer
        // starts where grid and correction match.
        defineParameter (base + 1, p + "Mic X", 0.3f, unit);
        defineParameter (base + 2, p + "Mic Y", 0.5f, unit);
        defineParameter (base + 3, p + "Mic Z", 0.0f, unit);
        defineParameter (base + 4, p + "Mic W", 0.0f, unit);
        defineParameter (base + 5, p + "HPF", 0.0f, hpf);
        defineParameter (base + 6, p + "LPF", 1.0f, lpf);
        defineParameter (base + 7, p + "Resonance", 0.0f, unit);
        defineParameter (base + 8, p + "Phase", 0.0f, unit);
        defineParameter (base + 9, p + "Level", 0.5f, unit);
    }
    defineParameter (Balance, "Balance", 0.0f, unit);

    // Slot 0 is the first cabinet and slot 1 the second; the left merger takes the even array
    // entries, the right one the odd. Both start on internal sources, in line with the Model
    // default of 0.
    leftMerger.setProcessor (0, &internal[0]);
    leftMerger.setProcessor (1, &internal[2]);
    rightMerger.setProcessor (0, &internal[1]);
    rightMerger.setProcessor (1, &internal[3]);
    // This comes last because parameterChanged reaches into the sources and mergers, which need
    // their ranges and slots by then.
    applyAllParameters();
}

CabSimulator::~CabSimulator() = default;

// Puts one kind of source into the cabinet's slot on both sides, so left and right do not differ
// in kind. Cabinet 1 with an external source plays external[2] on the left and external[3] on the
// right.
void CabSimulator::chooseSource (int cabinet, bool externalSource)
{
    // The cast gives both arms of the conditional a common base pointer type; the two source
    // classes would not convert to each other.
    Vantor::AudioProcessor* left =
        externalSource ? static_cast<Vantor::AudioProcessor*> (&external[2 * cabinet]) : &internal[2 * cabinet];
    Vantor::AudioProcessor* right =
        externalSource ? static_cast<Vantor::AudioProcessor*> (&external[2 * cabinet + 1]) : &internal[2 * cabinet + 1];
    leftMerger.setProcessor (cabinet, left);
    rightMerger.setProcessor (cabinet, right);
}

// The index is one of Lorvex4's own parameter numbers, not an entry of this class's enum. The
// value is set whether or not the internal source is playing, so a later switch finds it up to
// date.
void CabSimulator::setInternal (int cabinet, int index, float value)
{
    internal[2 * cabinet].setParameter (index, value);
    internal[2 * cabinet + 1].setParameter (index, value);
}

void CabSimulator::setExternal (int cabinet, int index, float value)
{
    external[2 * cabinet].setParameter (index, value);
    external[2 * cabinet + 1].setParameter (index, value);
}

void CabSimulator::parameterChanged (int index, float v)
{
    if (index == CabStatus)
        return setState (v >= 0.5f ? Vantor::ProcessingMode::Active : Vantor::ProcessingMode::Bypass);
    // Balance has to be handled before the cabinet arithmetic below, since its index also lies
    // above Cab2Model.
    if (index == Balance)
    {
        for (auto* merger : {&leftMerger, &rightMerger})
        {
            // The two gains are linear and add up to 1: a balance of 0.25 gives 0.75 to the first
            // cabinet and 0.25 to the second, and the default of 0 leaves the first alone.
            merger->setGain (0, 1.0f - v);
            merger->updateRouting();
            merger->setGain (1, v);
            merger->updateRouting();
        }
        return;
    }
    const int cabinet = index >= Cab2Model ? 1 : 0;
    // Cab2HPF, for example, is 16 - 11 = 5 with cabinet 1. Offsets 1 to 4, the microphone
    // position, go to the internal source alone; 5 to 9 go to both kinds.
    switch (index - (cabinet == 0 ? CabModel : Cab2Model))
    {
    case 0:
        chooseSource (cabinet, v >= 0.5f);
        break;
    case 1:
        setInternal (cabinet, Lorvex4::X, v);
        break;
    case 2:
        setInternal (cabinet, Lorvex4::Y, v);
        break;
    case 3:
        setInternal (cabinet, Lorvex4::Z, v);
        break;
    case 4:
        setInternal (cabinet, Lorvex4::W, v);
        break;
    case 5:
        setInternal (cabinet, Lorvex4::HPF, v);
        setExternal (cabinet, External::HpfFrequency, v);
        break;
    case 6:
        setInternal (cabinet, Lorvex4::LPF, v);
        setExternal (cabinet, External::LpfFrequency, v);
        break;
    case 7:
        setInternal (cabinet, Lorvex4::Resonance, v);
        setExternal (cabinet, External::Resonance, v);
        break;
    case 8:
        setInternal (cabinet, Lorvex4::Phase, v);
        setExternal (cabinet, External::Phase, v);
        break;
    case 9:
        setInternal (cabinet, Lorvex4::Level, v);
        setExternal (cabinet, External::InputLevel, v);
        break;
    default:
        break;
    }
}

// Gives the path to the left and right loader in turn. One side's failure does not stop the other,
// and a later success does not clear loadResult.
void CabSimulator::loadPath (int cabinet, const Variant& value)
{
    const String key = loaderPathKey();
    for (int s = 0; s < 2; ++s)
    {
        // A refused file leaves the loader with what it played; the failure is kept, not dropped.
        const Result result = external[2 * cabinet + s].setMetadata (key, value);
        if (!result.success)
            loadResult = result;
    }
}

// Acts on the path and cabinet keys; the lock and link flags have no effect on the sound here.
void CabSimulator::metadataChanged (const String& key, const Variant& value)
{
    if (key == cabSimulatorIRPathKey || key == cabSimulatorIRPath2Key)
        return loadPath (key == cabSimulatorIRPathKey ? 0 : 1, value);
    if (key == cabSimulatorInternalCabinetKey || key == cabSimulatorInternalCabinet2Key)
    {
        const int cabinet = key == cabSimulatorInternalCabinetKey ? 0 : 1;
        const CabinetHandler& handler = CabinetHandler::getInstance();
        const float* response = handler.getCabinetIR (textOf (value));
        // With an unknown name or no grid, both sides keep the response they have.
        if (response == nullptr || handler.getIRHandler() == nullptr)
            return;
        // Correction responses have the grid's length, not that of the built-in cabinet they were
        // derived from.
        const int length = handler.getIRHandler()->ns;
        internal[2 * cabinet].setCabinetIR (response, length);
        internal[2 * cabinet + 1].setCabinetIR (response, length);
    }
}

// A path is tried on the left loader of its cabinet only, as both sides receive the same one. A
// cabinet is looked up by catalogue key such as "Cab 1", not by display name.
Result CabSimulator::validateMetadata (const String& key, const Variant& value)
{
    if (key == cabSimulatorIRPathKey)
        return validateMetadataOf (external[0], loaderPathKey(), value);
    if (key == cabSimulatorIRPath2Key)
        return validateMetadataOf (external[2], loaderPathKey(), value);
    if (key == cabSimulatorInternalCabinetKey || key == cabSimulatorInternalCabinet2Key)
    {
        const String name = textOf (value);
        if (CabinetHandler::getInstance().getBuiltInIRs().findEntry (name) != nullptr)
            return Result (true, "OK");
        return Result (false, String ("Cabinet named '") + name + String ("' does not exist"));
    }
    if (key == cabSimulatorCabsLinkDistanceKey || key == cabSimulatorCabsLinkHPFKey ||
        key == cabSimulatorCabsLinkLPFKey)
    {
        if (value.isBool())
            return Result (true, "OK");
        return Result (false, key + String (" metadata value must be a boolean value"));
    }
    return Result (true, "OK");
}

void CabSimulator::prepareForSampleRate (float rate)
{
    // The stored paths are set again on a rate change. A failure is noted in loadResult and the
    // remaining preparation still runs.
    for (const char* key : {cabSimulatorIRPathKey, cabSimulatorIRPath2Key})
    {
        const Variant path = getMetadataValue (key);
        const Result result = setMetadata (key, path);
        if (!result.success)
            loadResult = result;
    }
    // Every source follows the rate, also the one a slot does not play: bringing it in (a source
    // switch, possibly on the audio thread) then prepares nothing and allocates nothing.
    forEachSource ([rate] (Vantor::AudioProcessor& source) { source.setSampleRate (rate); });
    leftMerger.setSampleRate (rate);
    rightMerger.setSampleRate (rate);
}

void CabSimulator::prepareForBlockSize (int n)
{
    forEachSource ([n] (Vantor::AudioProcessor& source) { source.setMaximumBlockSize (n); });
    leftMerger.setMaximumBlockSize (n);
    rightMerger.setMaximumBlockSize (n);
}

void CabSimulator::resetState()
{
    // The sources out of play too: one brought in later must not replay an old tail.
    forEachSource ([] (Vantor::AudioProcessor& source) { source.reset(); });
    leftMerger.reset();
    rightMerger.reset();
}

// The two arrays hold different types, so callers pass a function taking the common AudioProcessor
// base. Being defined here, the template can be used in this source file only.
template <typename Fn> void CabSimulator::forEachSource (Fn&& fn)
{
    for (auto& source : internal)
        fn (source);
    for (auto& source : external)
        fn (source);
}

// The right side's sources do not run in mono, so their state stands still meanwhile.
void CabSimulator::renderMono (const float* in, float* out, int n)
{
    leftMerger.processMono (in, out, n);
}

// The sides stay independent: each input meets both cabinets in its own merger. out1 is written
// before in2 is read, so those two must not share memory.
void CabSimulator::renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    leftMerger.processMono (in1, out1, n);
    rightMerger.processMono (in2, out2, n);
}
