#pragma once

#include "framework/ParameterTextToValueMapper.h"
#include "framework/juce_ext/AudioApplication.h"
#include "gui/meters/KnobListeningValueLabel.h"
#include "processor/ProcessorParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the two footers share: the meter law, the knobs' read-out mappings, the caption style and the
// module and model arithmetic. Message thread only.
namespace FooterSupport
{
// Parameter indices the footers read and write.
enum Parameter
{
    gateThreshold = ProcessorParameters::noiseGateThreshold,
    stompsStatus = ProcessorParameters::stompsStatus,
    ampAStatus = ProcessorParameters::ampAStatus,
    ampAModel = ProcessorParameters::ampAModel,
    ampBStatus = ProcessorParameters::ampBStatus,
    ampBModel = ProcessorParameters::ampBModel,
    cabAStatus = ProcessorParameters::cabAStatus,
    cabAModel = ProcessorParameters::cabAModel,
    cabBStatus = ProcessorParameters::cabBStatus,
    cabBModel = ProcessorParameters::cabBModel,
    mixerMode = ProcessorParameters::mixerMode,
    chainALevel = ProcessorParameters::mixerChainALevel,
    chainBLevel = ProcessorParameters::mixerChainBLevel,
    chainASolo = ProcessorParameters::mixerChainASolo,
    chainBSolo = ProcessorParameters::mixerChainBSolo,
    mixerBlend = ProcessorParameters::mixerLevel,
    eqStatus = ProcessorParameters::eqStatus,
    outputLevel = ProcessorParameters::outputLevel,
    cabA2Model = ProcessorParameters::cabA2Model,
    cabB2Model = ProcessorParameters::cabB2Model
};

// A detector level shown on a meter: clamped to 0..1, then 9x / (8x + 1). Input detectors are
// divided by 3 first (they follow the signal after the input gain).
float meterLevel (float detectorLevel, bool input);

Vantor::ParameterTextToValueMapper inputMapper();
Vantor::ParameterTextToValueMapper outputMapper();
// "OFF" at 0 (up to 1e-9), then -92 to 0 dB.
Vantor::ParameterTextToValueMapper gateMapper();
Vantor::ParameterTextToValueMapper chainLevelMapper();
// The processor's gain of a chain level value (2 v) in dB, and the read-out that shows it: the level
// knobs say what the mixer does to the chain ("-inf dB" at 0, "0.0 dB" at 0.5, "6.0 dB" at 1).
double chainGainDecibels (float value);
void showChainGain (KnobListeningValueLabel& label);
// 101 labels "i% A / (100 - i)% B".
Vantor::ParameterTextToValueMapper blendMapper();

void styleCaption (juce::Label& caption, bool accessible);

// 0..5 from a model parameter value: trunc(6 v), 5 at 6 or more.
int modelIndex (float value);
// "Cab " followed by the decimal.
Vantor::String cabinetName (int number);

float parameterValue (Vantor::juce_ext::AudioApplication& processor, int index);
// 0 when at least 0.5, else 1, by a host-notified write without a gesture.
void toggleParameter (Vantor::juce_ext::AudioApplication& processor, int index);
// A program metadata entry that is a true boolean.
bool metadataIsTrue (Vantor::juce_ext::AudioApplication& processor, const char* key);
// The current program's value of a parameter (0 without a program).
float programValue (Vantor::juce_ext::AudioApplication& processor, int index);
// The session "InputLevel" as a knob value: ints and doubles, anything else 0.
double inputLevel (Vantor::juce_ext::AudioApplication& processor);
} // namespace FooterSupport
