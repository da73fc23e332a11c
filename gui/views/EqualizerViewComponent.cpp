/*
 * Connects twelve knobs to consecutive processor parameters and shows a text read-out for some of
 * them during a drag. Knobs are handled by index: the Knob enum, the knobs array and parameterOf
 * share one order, which the loops and slider callbacks rely on. A drag opens a change gesture,
 * writes values inside it and closes it on release. Changes from elsewhere arrive through
 * refreshControls, which moves the knobs silently. The low-pass knob runs backwards, and the same
 * inversion is applied on reading and on writing.
 */
#include "gui/views/EqualizerViewComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"

namespace
{
constexpr int eqStatus = 222;

juce::Image image (const char* name)
{
    return PluginResourceLoader::getImage ("EQ", name);
}
} // namespace

// Bends a linear 0..1 travel so that most of it covers the low frequencies: 0 gives 0, 0.5 gives
// 0.5 / 5 = 0.1, and 1 gives 1. The divisor reaches zero at x = 1.125, so x must be kept within
// 0..1, as readoutText does.
float EqualizerViewComponent::frequencyTaper (float x)
{
    return x / (9.0f - 8.0f * x);
}

juce::String EqualizerViewComponent::gainText (float x)
{
    return juce::String (-16.0f + 32.0f * x, 1) + " dB";
}

// Runs from 40 to 1200 Hz; half travel gives 40 + 1160 x 0.1 = 156.0 Hz.
juce::String EqualizerViewComponent::lowMidFrequencyText (float x)
{
    return juce::String (40.0f + 1160.0f * frequencyTaper (x), 1) + " Hz";
}

// Worked out in Hz, then divided by 1000 for display: 0 gives 0.6, 0.5 gives 2340 Hz shown as 2.3,
// and 1 gives 18.0.
juce::String EqualizerViewComponent::highMidFrequencyText (float x)
{
    return juce::String ((600.0f + 17400.0f * frequencyTaper (x)) / 1000.0f, 1) + " KHz";
}

// The knobs array must list its pointers in the order of the Knob enum. parameterOf adds the index
// to 223, so two swapped entries would make each knob edit the other's parameter.
EqualizerViewComponent::EqualizerViewComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name),
      hpSwitchKnob (image ("knobEQHPFFreq.png"), 6, false, {}),
      lpSwitchKnob (image ("knobEQLPFFreq.png"), 6, false, {}),
      hsFrequencyKnob (image ("knobEQHSFFreq.png"), 6, true, {}),
      hsGainKnob (image ("knobEQHSFGain.png"), 111, false, {}),
      lsFrequencyKnob (image ("knobEQLSFFreq.png"), 6, false, {}),
      lsGainKnob (image ("knobEQLSFGain.png"), 111, false, {}),
      lmfFrequencyKnob (image ("knobEQLMFFreq.png"), 111, false, {}),
      lmfGainKnob (image ("knobEQLMFGain.png"), 111, false, {}),
      lmfQKnob (image ("knobEQLMFQ.png"), 111, false, {}),
      hmfFrequencyKnob (image ("knobEQHMFFreq.png"), 111, false, {}),
      hmfGainKnob (image ("knobEQHMFGain.png"), 111, false, {}),
      hmfQKnob (image ("knobEQHMFQ.png"), 111, false, {}),
      powerButton (image ("buttonEQPower.png"), false, {}),
      powerIndicator (image ("indicatorEQPower.png"), false, {}),
      lsGainReadout (&lsGainKnob),
      lmfGainReadout (&lmfGainKnob),
      hmfGainReadout (&hmfGainKnob),
      hsGainReadout (&hsGainKnob),
      lmfFrequencyReadout (&lmfFrequencyKnob),
      hmfFrequencyReadout (&hmfFrequencyKnob),
      processor (p),
      knobs{&hpSwitchKnob,     &lpSwitchKnob, &hsFrequencyKnob, &hsGainKnob,       &lsFrequencyKnob, &lsGainKnob,
            &lmfFrequencyKnob, &lmfGainKnob,  &lmfQKnob,        &hmfFrequencyKnob, &hmfGainKnob,     &hmfQKnob}
{
    setName (name);
    for (auto* knob : knobs)
    {
        // An interval of 0 makes the travel continuous. The 0 to 10 range is assumed by
        // setKnobFromParameter and readoutText, which multiply and divide by 10.
        knob->setRange (0.0, 10.0, 0.0);
        addAndListen (knob, -1);
    }
    attachButtonToParameter (&powerButton, eqStatus, -1);
    addAndMakeVisible (powerIndicator);
    // The indicator passes its click to the power button, so only the button's attachment writes
    // the status parameter.
    powerIndicator.onClick = [this] { powerButton.triggerClick(); };

    // The limits match the ends of gainText, as those of the two frequency mappers match their
    // text functions; change them together.
    const Vantor::ParameterTextToValueMapper gain (-16.0f, 16.0f, 0, 1, "dB");
    lsGainKnob.setValueLabel (&lsGainReadout, gain);
    lmfGainKnob.setValueLabel (&lmfGainReadout, gain);
    hmfGainKnob.setValueLabel (&hmfGainReadout, gain);
    hsGainKnob.setValueLabel (&hsGainReadout, gain);
    lmfFrequencyKnob.setValueLabel (&lmfFrequencyReadout, Vantor::ParameterTextToValueMapper (40.0f, 1200.0f, 1, 1, "Hz"));
    hmfFrequencyKnob.setValueLabel (&hmfFrequencyReadout, Vantor::ParameterTextToValueMapper (0.6f, 18.0f, 1, 1, "KHz"));
    // One text law for the drag and the label's own updates: the model's.
    for (auto* readout : {&lsGainReadout, &lmfGainReadout, &hmfGainReadout, &hsGainReadout})
        readout->setValueToText ([] (float x) { return gainText (x); });
    lmfFrequencyReadout.setValueToText ([] (float x) { return lowMidFrequencyText (x); });
    hmfFrequencyReadout.setValueToText ([] (float x) { return highMidFrequencyText (x); });
    for (auto* readout : {&lsGainReadout, &lmfGainReadout, &hmfGainReadout, &hsGainReadout, &lmfFrequencyReadout,
                          &hmfFrequencyReadout})
    {
        readout->setSize (90, 22);
        readout->setJustificationType (juce::Justification::centred);
        // Hidden until sliderDragStarted shows it.
        addChildComponent (*readout);
    }

    // Double-click values in knob units, in Knob order. The gains return to 5, which is 0 dB; the
    // low-pass knob returns to 0, which its inversion turns into a parameter value of 1.
    const double resets[numKnobs] = {0, 0, 10, 5, 0, 5, 0, 5, 5, 10, 5, 5};
    for (int k = 0; k < numKnobs; ++k)
    {
        knobs[k]->setDoubleClickReturnValue (true, resets[k]);
        knobs[k]->setMidiLearnTarget (&processor, MidiLearnTarget{parameterOf (k), 0.0f, 1.0f, {}, false});
    }
    setBaseSize (1600, 900);
}

EqualizerViewComponent::~EqualizerViewComponent() = default;

// A parameter of 0.3 puts the knob at 3, or at 7 when inverted. Sending no notification keeps this
// from coming back through sliderValueChanged as an edit.
void EqualizerViewComponent::setKnobFromParameter (juce::Slider& knob, int parameterIndex, bool invert)
{
    const float p = ViewParameters::clampedValue (processor, parameterIndex);
    knob.setValue (10.0 * (invert ? 1.0 - p : p), juce::dontSendNotification);
}

void EqualizerViewComponent::refreshControls()
{
    // The low-pass test must match the one in sliderValueChanged, or the knob would jump to the
    // mirrored position at the next refresh.
    for (int k = 0; k < numKnobs; ++k)
        setKnobFromParameter (*knobs[k], parameterOf (k), k == lpSwitch);
    const bool on = ViewParameters::isOn (processor, eqStatus);
    powerButton.setToggleState (on, juce::dontSendNotification);
    powerIndicator.setToggleState (on, juce::dontSendNotification);
}

void EqualizerViewComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    for (int k = 0; k < numKnobs; ++k)
    {
        // The four gain knobs are scaled slightly smaller than the other eight.
        const bool gain = k == hsGain || k == lsGain || k == lmfGain || k == hmfGain;
        knobs[k]->setTransform (juce::AffineTransform::scale (gain ? 0.56f : 0.57f));
    }
    powerButton.setTransform (juce::AffineTransform::scale (0.57f));
    powerIndicator.setTransform (juce::AffineTransform::scale (0.57f));
    helper->placeComponent (&lpSwitchKnob, 513, 397);
    helper->placeComponent (&hpSwitchKnob, 513, 507);
    helper->placeComponent (&lsFrequencyKnob, 622, 397);
    helper->placeComponent (&lmfQKnob, 741, 397);
    helper->placeComponent (&lmfFrequencyKnob, 817, 397);
    helper->placeComponent (&hmfFrequencyKnob, 893, 397);
    helper->placeComponent (&hmfQKnob, 969, 397);
    helper->placeComponent (&hsFrequencyKnob, 1087, 397);
    helper->placeComponent (&lsGainKnob, 641, 504);
    helper->placeComponent (&lmfGainKnob, 776, 504);
    helper->placeComponent (&hmfGainKnob, 929, 504);
    helper->placeComponent (&hsGainKnob, 1068, 504);
    helper->placeComponent (&powerIndicator, 372, 450);
    helper->placeComponent (&powerButton, 325, 450);
    // Gain read-outs sit 50 design pixels below their knobs, and the frequency read-outs 40 above
    // theirs.
    helper->setScaledCentre (&lsGainReadout, 641, 554);
    helper->setScaledCentre (&lmfGainReadout, 776, 554);
    helper->setScaledCentre (&hmfGainReadout, 929, 554);
    helper->setScaledCentre (&hsGainReadout, 1068, 554);
    helper->setScaledCentre (&lmfFrequencyReadout, 817, 357);
    helper->setScaledCentre (&hmfFrequencyReadout, 893, 357);
}

void EqualizerViewComponent::paint (juce::Graphics& g)
{
    g.drawImage (PluginResourceLoader::getImage ("EQ", "EQSkin.png"), getLocalBounds().toFloat());
    // Drawn after the skin, so the shadow lies over it; the child controls are painted on top of
    // both.
    g.drawImage (PluginResourceLoader::getCommonsImage ("BackgroundShadow.png"), getLocalBounds().toFloat());
}

// Finds the knob by address and returns -1 for a slider that is not in the array, on which the
// three slider callbacks do nothing.
int EqualizerViewComponent::knobIndexOf (juce::Slider* slider) const
{
    for (int k = 0; k < numKnobs; ++k)
        if (knobs[k] == slider)
            return k;
    return -1;
}

// Null for the six knobs without a read-out, so callers test the result before using it.
KnobListeningValueLabel* EqualizerViewComponent::readoutOf (int knob)
{
    switch (knob)
    {
        case lsGain: return &lsGainReadout;
        case lmfGain: return &lmfGainReadout;
        case hmfGain: return &hmfGainReadout;
        case hsGain: return &hsGainReadout;
        case lmfFrequency: return &lmfFrequencyReadout;
        case hmfFrequency: return &hmfFrequencyReadout;
        default: return nullptr;
    }
}

// The clamp keeps the taper within its valid input. Any knob that is not a mid frequency gets gain
// text, so the result only makes sense for knobs that readoutOf knows.
juce::String EqualizerViewComponent::readoutText (int knob) const
{
    const float x = juce::jlimit (0.0f, 1.0f, (float)(knobs[knob]->getValue() / 10.0));
    if (knob == lmfFrequency)
        return lowMidFrequencyText (x);
    if (knob == hmfFrequency)
        return highMidFrequencyText (x);
    return gainText (x);
}

void EqualizerViewComponent::sliderDragStarted (juce::Slider* slider)
{
    const int k = knobIndexOf (slider);
    if (k < 0)
        return;
    // Opens the gesture that sliderDragEnded closes, so the host can treat the whole drag as one
    // edit.
    if (auto* p = ViewParameters::parameter (processor, parameterOf (k)))
        p->beginChangeGesture();
    if (auto* readout = readoutOf (k))
    {
        // The text is set before the label is shown, so it does not appear with the value of an
        // earlier drag.
        readout->setText (readoutText (k), juce::dontSendNotification);
        readout->setVisible (true);
    }
}

void EqualizerViewComponent::sliderValueChanged (juce::Slider* slider)
{
    const int k = knobIndexOf (slider);
    if (k < 0)
        return;
    const double low = slider->getMinimum(), high = slider->getMaximum();
    // Normalises by the slider's own range, then inverts for the low-pass knob: at 3 it writes 1 -
    // 0.3 = 0.7, which refreshControls turns back into 3. The write opens no gesture because the
    // drag callbacks already hold one.
    const float c = juce::jlimit (0.0f, 1.0f, (float)((slider->getValue() - low) / (high - low)));
    ViewParameters::writeWithoutGesture (processor, parameterOf (k), k == lpSwitch ? 1.0f - c : c);
    if (auto* readout = readoutOf (k))
        readout->setText (readoutText (k), juce::dontSendNotification);
}

void EqualizerViewComponent::sliderDragEnded (juce::Slider* slider)
{
    const int k = knobIndexOf (slider);
    if (k < 0)
        return;
    // Must use the same parameter as the begin call, since gestures are paired per parameter.
    if (auto* p = ViewParameters::parameter (processor, parameterOf (k)))
        p->endChangeGesture();
    if (auto* readout = readoutOf (k))
        readout->setVisible (false);
}
