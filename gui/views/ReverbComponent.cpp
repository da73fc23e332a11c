/*
 * Shows the reverb controls as image-based knobs, switches and lamps over a skin, and ties them to
 * the processor's parameters. The constructor gives each control its artwork and parameter index,
 * and the knobs and switches a MIDI learn target as well. After that, refreshControls carries
 * parameter values to the controls without notifying listeners, while layoutControls places them
 * through the resize helper. The indices in the local enum link these steps, so a control must use
 * the same one in each.
 */
#include "gui/views/ReverbComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorParameters.h"

namespace
{
// The processor's indices, under this panel's short names.
enum Parameter
{
    // The enum is unscoped so that its entries convert to the int indices that the attach and
    // learn calls take.
    status = ProcessorParameters::reverbStatus,
    wetLevel = ProcessorParameters::reverbWetLevel,
    preDelay = ProcessorParameters::reverbPreDelay,
    reverbTime = ProcessorParameters::reverbTime,
    hpf = ProcessorParameters::reverbHpf,
    lpf = ProcessorParameters::reverbLpf,
    modRate = ProcessorParameters::reverbModRate,
    modDepth = ProcessorParameters::reverbModDepth,
    position = ProcessorParameters::reverbPosition
};

juce::Image image (const char* name)
{
    return PluginResourceLoader::getImage ("Reverb", name);
}
} // namespace

// Each label is built with a pointer to its knob, and the knob is given the label again further
// down, so the two must be paired the same way in both places.
ReverbComponent::ReverbComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name),
      wetLevelKnob (image ("knobReverb.png"), 111, false, {}),
      timeKnob (image ("knobReverb.png"), 111, false, {}),
      preDelayKnob (image ("knobReverb.png"), 111, false, {}),
      hpfKnob (image ("knobReverb.png"), 111, false, {}),
      lpfKnob (image ("knobReverb.png"), 111, false, {}),
      modRateKnob (image ("knobReverb.png"), 111, false, {}),
      modDepthKnob (image ("knobReverb.png"), 111, false, {}),
      positionSwitch (image ("buttonReverbPrePost.png"), true, {}),
      footswitch (PluginResourceLoader::getCommonsImage ("buttonStompFootswitchUniversal.png"), false, {}),
      powerLamp (image ("indicatorReverbPower.png"), false, {}),
      positionLampUpper (image ("indicatorReverbLED.png"), false, {}),
      positionLampLower (image ("indicatorReverbLED.png"), false, {}),
      wetLevelLabel (&wetLevelKnob),
      timeLabel (&timeKnob),
      preDelayLabel (&preDelayKnob),
      hpfLabel (&hpfKnob),
      lpfLabel (&lpfKnob),
      modRateLabel (&modRateKnob),
      modDepthLabel (&modDepthKnob),
      processor (p)
{
    // Used twice: here for size and alignment, and below to add the labels as children. A new
    // knob's label has to be in this list to get either.
    KnobListeningValueLabel* labels[] = {&wetLevelLabel, &timeLabel, &preDelayLabel, &hpfLabel,
                                         &lpfLabel,      &modRateLabel, &modDepthLabel};
    for (auto* label : labels)
    {
        label->setSize (80, 24);
        label->setJustificationType (juce::Justification::centred);
    }

    // The nine controls the user can operate share these settings and differ only in the index.
    // The three lamps get no target, as they merely display.
    const auto learn = [this] (MidiConfigurableControl& control, int index)
    { control.setMidiLearnTarget (&processor, MidiLearnTarget{index, 0.0f, 1.0f, {}, false}); };
    learn (wetLevelKnob, wetLevel);
    learn (timeKnob, reverbTime);
    learn (preDelayKnob, preDelay);
    learn (hpfKnob, hpf);
    learn (lpfKnob, lpf);
    learn (modRateKnob, modRate);
    learn (modDepthKnob, modDepth);
    learn (positionSwitch, position);
    learn (footswitch, status);

    attachSliderToParameter (&wetLevelKnob, wetLevel, -1);
    attachSliderToParameter (&timeKnob, reverbTime, -1);
    attachSliderToParameter (&preDelayKnob, preDelay, -1);
    attachSliderToParameter (&hpfKnob, hpf, -1);
    attachSliderToParameter (&lpfKnob, lpf, -1);
    attachSliderToParameter (&modRateKnob, modRate, -1);
    attachSliderToParameter (&modDepthKnob, modDepth, -1);
    attachButtonToParameter (&positionSwitch, position, -1);
    attachButtonToParameter (&footswitch, status, -1);
    // The lamp is attached to the footswitch's parameter, and both position lamps to the position
    // switch's, so one parameter drives several controls.
    attachButtonToParameter (&powerLamp, status, -1);
    attachButtonToParameter (&positionLampUpper, position, -1);
    attachButtonToParameter (&positionLampLower, position, -1);

    // These ranges and units are for the value label, such as 0 to 200 ms for the pre-delay. The
    // knob's own range is separate and is read back in refreshControls.
    wetLevelKnob.setValueLabel (&wetLevelLabel, Vantor::ParameterTextToValueMapper (0.0f, 100.0f, 0, 0, "%"));
    preDelayKnob.setValueLabel (&preDelayLabel, Vantor::ParameterTextToValueMapper (0.0f, 200.0f, 0, 0, "ms"));
    timeKnob.setValueLabel (&timeLabel, Vantor::ParameterTextToValueMapper (0.0f, 10.0f, 0, 1, ""));
    hpfKnob.setValueLabel (&hpfLabel, Vantor::ParameterTextToValueMapper (20.0f, 1000.0f, 1, 0, "Hz"));
    lpfKnob.setValueLabel (&lpfLabel, Vantor::ParameterTextToValueMapper (1000.0f, 22050.0f, 1, 0, "Hz"));
    modRateKnob.setValueLabel (&modRateLabel, Vantor::ParameterTextToValueMapper (0.1f, 10.0f, 0, 1, "Hz"));
    modDepthKnob.setValueLabel (&modDepthLabel, Vantor::ParameterTextToValueMapper (0.0f, 100.0f, 0, 0, "%"));
    // Unlike addAndMakeVisible, addChildComponent does not make the label visible, so it stays
    // hidden until something shows it.
    for (auto* label : labels)
        addChildComponent (*label);

    // The lamps only show: a click leaves them as they are, so their writes change nothing.
    for (auto* lamp : {&powerLamp, &positionLampUpper, &positionLampLower})
        lamp->setClickingTogglesState (false);
    // Keeps the two clickable controls in front of their siblings, so that an overlapping lamp or
    // label cannot cover them and take their clicks.
    positionSwitch.setAlwaysOnTop (true);
    footswitch.setAlwaysOnTop (true);
    // The coordinates in layoutControls belong to this size: the footswitch's x of 183 is half of
    // 366. Changing one means changing the other.
    setBaseSize (366, 650);
}

ReverbComponent::~ReverbComponent() = default;

// Pulls the current parameter values into the controls. Nothing here sends a notification, or
// showing a value would look like the user changing it.
void ReverbComponent::refreshControls()
{
    // All pairs must deduce to one type for this list to compile, so every knob in it has to be of
    // the same class.
    for (auto [knob, index] :
         {std::pair{&wetLevelKnob, (int)wetLevel}, std::pair{&timeKnob, (int)reverbTime}, std::pair{&preDelayKnob, (int)preDelay},
          std::pair{&hpfKnob, (int)hpf}, std::pair{&lpfKnob, (int)lpf}, std::pair{&modRateKnob, (int)modRate},
          std::pair{&modDepthKnob, (int)modDepth}})
    {
        // Scales the parameter value to the knob's range: 0 lands on the minimum and 1 on the
        // maximum. On a knob running from 0 to 10, 0.25 gives 0 + 10 * 0.25 = 2.5.
        const double low = knob->getMinimum(), high = knob->getMaximum();
        knob->setValue (low + (high - low) * ViewParameters::clampedValue (processor, index),
                        juce::dontSendNotification);
    }
    const bool on = ViewParameters::isOn (processor, status);
    const bool post = ViewParameters::isOn (processor, position);
    footswitch.setToggleState (on, juce::dontSendNotification);
    powerLamp.setToggleState (on, juce::dontSendNotification);
    positionSwitch.setToggleState (post, juce::dontSendNotification);
    // The upper lamp takes the inverse of the parameter, so exactly one of the two is lit: the
    // upper when position is off, the lower when it is on.
    positionLampUpper.setToggleState (!post, juce::dontSendNotification);
    positionLampLower.setToggleState (post, juce::dontSendNotification);
}

// Without a resize helper nothing is moved, and the controls keep whatever bounds they had.
void ReverbComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    const auto place = [helper] (juce::Component& c, int x, int y)
    {
        // A JUCE component transform applies to the position as well as the size: at 0.6, bounds
        // starting at x = 100 appear at 60. The labels are placed without this scale.
        c.setTransform (juce::AffineTransform::scale (0.6f));
        helper->placeComponent (&c, x, y);
    };
    // The columns are at x = 97, 184 and 271, 87 apart, and the knob rows are 119 apart.
    place (wetLevelKnob, 97, 169);
    place (preDelayKnob, 271, 169);
    place (timeKnob, 184, 288);
    place (hpfKnob, 271, 288);
    place (lpfKnob, 97, 288);
    place (modRateKnob, 271, 407);
    place (modDepthKnob, 97, 407);
    place (positionSwitch, 184, 173);
    place (footswitch, 183, 488);
    place (powerLamp, 183, 447);
    place (positionLampUpper, 184, 128);
    place (positionLampLower, 184, 218);
    // Each label is centred 47 above its knob's y, for example 122 against 169, so moving a knob
    // means moving its label by the same amount.
    helper->setScaledCentre (&wetLevelLabel, 97, 122);
    helper->setScaledCentre (&preDelayLabel, 271, 122);
    helper->setScaledCentre (&timeLabel, 184, 241);
    helper->setScaledCentre (&hpfLabel, 271, 241);
    helper->setScaledCentre (&lpfLabel, 97, 241);
    helper->setScaledCentre (&modRateLabel, 271, 360);
    helper->setScaledCentre (&modDepthLabel, 97, 360);
}

void ReverbComponent::paint (juce::Graphics& g)
{
    // The skin is stretched to fill the component whatever its proportions. The controls are child
    // components, which JUCE paints after this, on top of it.
    g.drawImage (PluginResourceLoader::getImage ("Reverb", "ReverbSkin.png"), getLocalBounds().toFloat());
}
