/*
 * Turns the pedal's knobs and switches into settings of an owned ODModeler and leaves the sound to
 * that engine. The constructor gives the engine its fixed voicing; afterwards parameterChanged
 * translates each control, passing a knob's value straight on or choosing between two plain values
 * for a switch. Rate, block size, reset and audio calls are forwarded, so the engine keeps step
 * with this processor.
 */
#include "simulation/amp/GorvathODModel.h"

namespace Vantor
{
namespace
{
constexpr int driveTaperKind = 3, toneTaperKind = 3, levelTaperKind = 1;
constexpr double standardSeriesResistance = 51.0e3, moreGainSeriesResistance = 330.0e3;
} // namespace

GorvathODModel::GorvathODModel (const String& name, float sampleRate)
    : ProgrammableSpecializedAudioProcessor (name, numParameters, 1, 1, sampleRate),
      engine (std::make_unique<ODModeler> ("OD Modeler", sampleRate))
{
    const ParameterRange unit (0.0f, 1.0f);
    defineParameter (Drive, "Drive", 0.0f, unit);
    defineParameter (Tone, "Tone", 0.5f, unit);
    defineParameter (Level, "Level", 0.5f, unit);
    defineParameter (Mode, "Mode", 0.0f, unit);
    defineParameter (MoreGain, "More Gain", 0.0f, unit);
    defineParameter (Clipping, "Clipping", 0.0f, unit);
    defineParameter (Fat, "Fat", 0.0f, unit);

    engine->setDriveTaper (driveTaperKind);
    engine->setToneTaper (toneTaperKind);
    engine->setLevelTaper (levelTaperKind);
    engine->setParameterPlainValue (ODModeler::HpfFrequency, 700.0);
    engine->setParameterPlainValue (ODModeler::LpfFactor, 1.85);
    engine->setParameterPlainValue (ODModeler::DryLevel, 1.0);
    engine->setParameterPlainValue (ODModeler::Saturation, 0.25);
    engine->setParameterPlainValue (ODModeler::Knee, 0.85);
    engine->setParameterPlainValue (ODModeler::OutputGain, 0.0);
    engine->setParameterPlainValue (ODModeler::OutputSaturation, 0.2);
    engine->setParameterPlainValue (ODModeler::OutputKnee, 0.85);
}

void GorvathODModel::parameterChanged (int index, float value)
{
    const bool on = value >= 0.5f;
    switch (index)
    {
    case OnOff:
        setMode (on ? ProcessingMode::Active : ProcessingMode::Bypass, true);
        break;
    case Drive:
        engine->setParameter (ODModeler::Drive, value);
        break;
    case Tone:
        engine->setParameter (ODModeler::Tone, value);
        break;
    case Level:
        engine->setParameter (ODModeler::Level, value);
        break;
    case Mode:
        // Affects the negative half only, since the positive half of the output clipper is fixed:
        // it bends at 0.8 * 0.85 = 0.68 instead of 0.2 * 0.85 = 0.17.
        engine->setParameterPlainValue (ODModeler::OutputSaturation, on ? 0.8 : 0.2);
        break;
    case MoreGain:
        // The setter stores the value without announcing a change, so without applyAllParameters
        // the old gain could last until another parameter moved. At a tapered drive of 0 the gain
        // goes from 51 / 4.7 = 10.9 to 330 / 4.7 = 70.2.
        engine->setSeriesResistance (on ? moreGainSeriesResistance : standardSeriesResistance);
        engine->applyAllParameters();
        break;
    case Clipping:
        // Switched on, the input clipper bends at 0.45 * 0.85 = 0.38 instead of 0.22 * 0.85 =
        // 0.19, and the low-pass corner rises 6.0 / 1.85 = 3.2 times.
        engine->setParameterPlainValue (ODModeler::LpfFactor, on ? 6.0 : 1.85);
        engine->setParameterPlainValue (ODModeler::Knee, 0.85);
        engine->setParameterPlainValue (ODModeler::Saturation, on ? 0.45 : 0.22);
        break;
    case Fat:
        engine->setParameterPlainValue (ODModeler::HpfFrequency, on ? 175.0 : 700.0);
        break;
    default:
        break;
    }
}

void GorvathODModel::sampleRateChanged (float, float newRate)
{
    engine->setSampleRate (newRate);
}

void GorvathODModel::blockSizeChanged (int, int newSize)
{
    engine->setMaximumBlockSize (newSize);
}

void GorvathODModel::resetState()
{
    engine->reset();
}

void GorvathODModel::renderMono (const double* in, double* out, int n)
{
    engine->processMono (in, out, n);
}
} // namespace Vantor
