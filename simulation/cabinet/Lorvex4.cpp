/*
 * Runs a cabinet with a movable position as two identical voices, the cores, behind a crossfader.
 * The engine holds the parameters and passes each change to the crossfader, where X, Y, Z and W
 * are registered as crossfaded. A voice sends its input through the radial processor, then through
 * three peak filters in place, and for two outputs splits the result by the panning. Peak settings
 * are stored as atomics with a changed flag, and the voice recomputes its filters from them before
 * it renders a block.
 */
#include "simulation/cabinet/Lorvex4.h"

#include "simulation/cabinet/CabinetCorrection.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
// The 22 parameters both the engine and its voices define.
void defineCabinetParameters (ProgrammableComponent& c,
                              void (*define) (ProgrammableComponent&, int, const char*, float, const ParameterRange&))
{
    ParameterRange delayRange (0.0f, 20.0f, 1);
    delayRange.shape = 9.0f;
    // Engine and voices share this one list, so an index has the same name, default and range in
    // both, and a 0 to 1 setting can be handed from one to the other unconverted.
    define (c, Lorvex4::Status, "Status", 1.0f, ParameterRange (0.0f, 1.0f));
    define (c, Lorvex4::X, "X", 0.5f, ParameterRange (-1.0f, 1.0f));
    define (c, Lorvex4::Y, "Y", 0.5f, ParameterRange (-1.0f, 1.0f));
    define (c, Lorvex4::Z, "Z", 0.0f, ParameterRange (0.0f, 1.0f));
    define (c, Lorvex4::W, "W", 0.0f, ParameterRange (0.0f, 1.0f));
    define (c, Lorvex4::Resonance, "Resonance", 0.0f, ParameterRange (0.0f, 1.0f));
    define (c, Lorvex4::HPF, "HPF", 0.0f, ParameterRange (10.0f, 400.0f));
    define (c, Lorvex4::Peak1Freq, "Peak 1 Freq", 0.5f, ParameterRange (40.0f, 4000.0f));
    define (c, Lorvex4::Peak1Gain, "Peak 1 Gain", 0.5f, ParameterRange (-18.0f, 18.0f));
    define (c, Lorvex4::Peak1Q, "Peak 1 Q", 0.045f, ParameterRange (0.1f, 20.0f));
    define (c, Lorvex4::Peak2Freq, "Peak 2 Freq", 0.5f, ParameterRange (1000.0f, 10000.0f));
    define (c, Lorvex4::Peak2Gain, "Peak 2 Gain", 0.5f, ParameterRange (-18.0f, 18.0f));
    define (c, Lorvex4::Peak2Q, "Peak 2 Q", 0.045f, ParameterRange (0.1f, 20.0f));
    define (c, Lorvex4::Peak3Freq, "Peak 3 Freq", 0.5f, ParameterRange (4000.0f, 22000.0f));
    define (c, Lorvex4::Peak3Gain, "Peak 3 Gain", 0.5f, ParameterRange (-18.0f, 18.0f));
    define (c, Lorvex4::Peak3Q, "Peak 3 Q", 0.045f, ParameterRange (0.1f, 20.0f));
    define (c, Lorvex4::LPF, "LPF", 1.0f, ParameterRange (6000.0f, 22050.0f));
    define (c, Lorvex4::Delay, "Delay", 0.0f, delayRange);
    define (c, Lorvex4::Phase, "Phase", 0.0f, ParameterRange (0.0f, 1.0f));
    define (c, Lorvex4::Level, "Level", 0.5f, ParameterRange (-18.0f, 18.0f));
    define (c, Lorvex4::Panning, "Panning", 0.5f, ParameterRange (0.0f, 1.0f));
    define (c, Lorvex4::LateReflections, "Late Reflections", 0.0f, ParameterRange (0.0f, 1.0f));
}

// A friend of nobody: defineParameter is public on the component.
void defineOne (ProgrammableComponent& c, int index, const char* name, float value, const ParameterRange& range)
{
    c.defineParameter (index, name, value, range);
}

// Amplitude rather than power, hence the division by 20: 0 dB gives 1, 18 dB about 7.94 and -18 dB
// about 0.126.
float decibels (float dB) noexcept
{
    return std::pow (10.0f, 0.05f * dB);
}
} // namespace

Lorvex4::Core::Core (const RadialIR4DCabinetProcessor::IRHandler* set, float rate)
    : ProgrammableSpecializedAudioProcessor<float> ("Lorvex4 Core", numParameters, 1, 2, rate), radial (set, rate),
      peakRate (rate)
{
    for (int i = 0; i < 3; ++i)
    {
        // Usable values for every peak before any parameter arrives: 1000 Hz, gain 1, which
        // neither boosts nor cuts, and a Q of 0.707.
        peaks[i] = VicanekFilter<double>::fresh (rate);
        peaks[i].type = VicanekFilter<double>::Peaking;
        peakFrequency[i] = 1000.0f;
        peakGain[i] = 1.0f;
        peakQ[i] = 0.70710677f;
    }
    radial.setState (ProcessingMode::Active);
    defineCabinetParameters (*this, defineOne);
    // Has to be called from this constructor: while the base class is being constructed, a virtual
    // call would not reach this class's parameterChanged. The parameters must be defined first,
    // since that method looks up their ranges.
    applyAllParameters();
    redesignPeaksIfChanged();
}

void Lorvex4::Core::parameterChanged (int index, float value)
{
    const float plain = getParameterRange (index).convertFrom0to1WithTaper (value);
    IRCabinetProcessor<float, 1>& stage = radial.getStage();
    switch (index)
    {
    case Status:
        // A voice that is switched off is bypassed, not muted.
        setState (value >= 0.5f ? ProcessingMode::Active : ProcessingMode::Bypass);
        break;
    case X:
        // Position is set as a pair, so a change of one coordinate hands back the other as the
        // radial processor holds it.
        radial.setPosition (plain, radial.getY());
        break;
    case Y:
        radial.setPosition (radial.getX(), plain);
        break;
    case Z:
        radial.setZ (value);
        break;
    case W:
        radial.setW (value);
        break;
    case Resonance:
        stage.resonanceMix = value;
        break;
    case HPF:
        stage.setHighPassFrequency (plain);
        break;
    case Peak1Freq:
    case Peak2Freq:
    case Peak3Freq:
        // Needs the nine peak parameters to be consecutive in the enum, three to a peak: an offset
        // of 4 from Peak1Freq divides to 1, the second filter. A parameter inserted among them
        // would send settings to the wrong filter.
        peakFrequency[(index - Peak1Freq) / 3] = plain;
        // Raised after the value is stored. In the other order a block could clear the flag,
        // design from the old value and leave the new one waiting for another change.
        peaksChanged = true;
        break;
    case Peak1Gain:
    case Peak2Gain:
    case Peak3Gain:
        peakGain[(index - Peak1Freq) / 3] = decibels (plain);
        peaksChanged = true;
        break;
    case Peak1Q:
    case Peak2Q:
    case Peak3Q:
        peakQ[(index - Peak1Freq) / 3] = plain;
        peaksChanged = true;
        break;
    case LPF:
        stage.setLowPassFrequency (plain);
        break;
    case Delay:
        stage.setDelay (plain);
        break;
    case Phase:
        radial.setPhaseInverted (value >= 0.5f);
        break;
    case Level:
        stage.inputGain = decibels (plain);
        break;
    case Panning:
        // Read only where one input feeds two outputs; the mono form ignores it.
        pan = value;
        break;
    default:
        break; // "Late Reflections": both of its forms leave the signal as it is
    }
}

void Lorvex4::Core::redesignPeaksIfChanged() noexcept
{
    // The flag is cleared before the settings are read, so a change that arrives during the
    // redesign raises it again and is picked up by the next call. Without a change this costs one
    // atomic exchange.
    if (!peaksChanged.exchange (false, std::memory_order_acq_rel))
        return;
    const float rate = peakRate.load (std::memory_order_relaxed);
    for (int i = 0; i < 3; ++i)
    {
        VicanekFilter<double>& f = peaks[i];
        f.sampleRate = rate;
        f.frequency = peakFrequency[i].load (std::memory_order_relaxed);
        f.gain = peakGain[i].load (std::memory_order_relaxed);
        f.Q = peakQ[i].load (std::memory_order_relaxed);
        f.calculateCoefficients();
    }
}

void Lorvex4::Core::prepareForSampleRate (float rate)
{
    radial.setSampleRate (rate);
    // The rate is stored before the flag is raised, as with the peak settings. Coefficients depend
    // on the rate, so all three filters are redesigned at once instead of at the next block.
    peakRate = rate;
    peaksChanged = true;
    redesignPeaksIfChanged();
}

void Lorvex4::Core::prepareForBlockSize (int n)
{
    radial.setMaximumBlockSize (n);
}

void Lorvex4::Core::resetState()
{
    radial.reset();
    // Only the past inputs and outputs are zeroed; the coefficients stay, so no redesign is
    // needed.
    for (auto& f : peaks)
        f.x1 = f.x2 = f.y1 = f.y2 = 0.0;
}

void Lorvex4::Core::renderMono (const float* in, float* out, int n)
{
    redesignPeaksIfChanged();
    radial.processMono (in, out, n);
    // The peaks run in series, each reading and overwriting out, so their gains multiply where
    // their bands overlap. Transparency is asked in each block because a redesign may have changed
    // it.
    for (auto& f : peaks)
        if (f.isTransparent())
            f.followTransparent (out, n);
        else
            f.processFloatBlock (out, out, n);
}

void Lorvex4::Core::renderMonoToDual (const float* in, float* out1, float* out2, int n)
{
    renderMono (in, out1, n);
    const float p = pan.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        // out1 still holds the mono sample here, so out2 must be written first. With p = 0.25 a
        // sample of 0.8 gives out2 = 0.2 and out1 = 0.6; scaling out1 first would give out2 =
        // 0.15. The two outputs add up to the mono signal.
        out2[i] = out1[i] * p;
        out1[i] *= 1.0f - p;
    }
}

void Lorvex4::Core::renderMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    renderMonoToDual (in, out1, out2, n);
}

Lorvex4::Lorvex4 (const RadialIR4DCabinetProcessor::IRHandler* irSet, float rate)
    : ProgrammableSpecializedAudioProcessor<float> ("Lorvex4", numParameters, 1, 2, rate), set (irSet)
{
    cores[0] = new Core (irSet, rate);
    cores[1] = new Core (irSet, rate);
    crossfader = std::make_unique<SpecializedAudioProcessorCrossfader> (cores[0], cores[1], fadeMilliseconds, 0);
    defineCabinetParameters (*this, defineOne);
    for (int index : {X, Y, Z, W})
        crossfader->addCrossfadedParameter (index);
    // Comes after the crossfader is built, because parameterChanged uses it without a null check.
    applyAllParameters();
}

void Lorvex4::setCabinetIR (const float* samples, int length)
{
    const int ns = set != nullptr ? set->ns : 64;
    // Both voices get the same correction, or the sound would change with the voice that plays.
    // The length is cut to the set's ns, or to 64 without a set.
    for (Core* core : cores)
        core->getRadialProcessor().setCorrectionResponse (samples, std::min (length, ns));
}

void Lorvex4::computeCabinetIR (float* out, const float* samples, int count, float x, float y, float z, float w)
{
    // Without a set, out is left untouched, so the caller cannot count on it being filled.
    if (set == nullptr)
        return;
    // x and y arrive as 0 to 1 settings and are converted with the voices' range, while z and w
    // are passed on as they are, just as Core::parameterChanged does.
    const float plainX = cores[0]->getParameterRange (X).convertFrom0to1WithTaper (x);
    const float plainY = cores[0]->getParameterRange (Y).convertFrom0to1WithTaper (y);
    deriveCabinetCorrection (*set, samples, count, plainX, plainY, z, w, out);
}

void Lorvex4::parameterChanged (int index, float value)
{
    crossfader->setParameter (index, value);
}

void Lorvex4::parameterRangeChanged (int index, const ParameterRange& range)
{
    crossfader->setParameterRange (index, range);
    // The voices hold plain values: the stored setting takes the new range at once.
    crossfader->setParameter (index, getParameterValue (index));
    if (index != X && index != Y && index != Z && index != W)
        return;
    // During a fade the voices may hold different positions, so each applies its own stored
    // setting again under the new range instead of taking the engine's.
    for (Core* core : cores)
        core->setParameter (index, core->getParameterValue (index));
}

void Lorvex4::prepareForSampleRate (float rate)
{
    crossfader->setSampleRate (rate);
}

void Lorvex4::prepareForBlockSize (int n)
{
    crossfader->setMaximumBlockSize (n);
}

void Lorvex4::resetState()
{
    crossfader->reset();
}

void Lorvex4::renderMono (const float* in, float* out, int n)
{
    crossfader->processMono (in, out, n);
}

void Lorvex4::renderMonoToDual (const float* in, float* out1, float* out2, int n)
{
    // Panning has been applied inside the voices by Core::renderMonoToDual, so nothing is scaled
    // here.
    crossfader->processMonoToDual (in, out1, out2, n);
}
} // namespace Vantor
