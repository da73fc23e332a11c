/*
 * Builds the overdrive pedal's panel and keeps it in step with eight processor parameters. The
 * constructor wires each parameter to its controls, and from then on edits go out through those
 * attachments, except for the lower Mode lamp, whose click is handled here. Values come back
 * through refreshControls, which sets the knobs, switches and lamps without notifying listeners.
 * The class stores no copy of a parameter, so the processor stays the one source of state.
 */
#include "gui/views/DistortionComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorParameters.h"

namespace
{
// The processor's indices, under this panel's short names.
enum Parameter
{
    odStatus = ProcessorParameters::odStatus,
    drive = ProcessorParameters::od1Drive,
    tone = ProcessorParameters::od1Tone,
    level = ProcessorParameters::od1Level,
    mode = ProcessorParameters::od1Mode,
    clipping = ProcessorParameters::od1Clipping,
    moreGain = ProcessorParameters::od1MoreGain,
    bass = ProcessorParameters::od1Bass
};

juce::Image image (const char* name)
{
    return PluginResourceLoader::getImage ("Distortion", name);
}
} // namespace

// Members are built in the header's declaration order, so the knobs exist before the labels that
// take their addresses. Keep the knobs declared above the labels.
DistortionComponent::DistortionComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name),
      driveKnob (image ("knobDistortion.png"), 111, false, {}),
      toneKnob (image ("knobDistortion.png"), 111, false, {}),
      levelKnob (image ("knobDistortion.png"), 111, false, {}),
      modeSwitch (image ("buttonDistortionSwitch.png"), false, {}),
      clippingSwitch (image ("buttonDistortionSwitch.png"), false, {}),
      moreGainSwitch (image ("buttonDistortionSwitch.png"), false, {}),
      bassSwitch (image ("buttonDistortionSwitch.png"), false, {}),
      modeLampUpper (image ("indicatorDistortionLED.png"), false, {}),
      modeLampLower (image ("indicatorDistortionLED.png"), false, {}),
      clippingLamp (image ("indicatorDistortionLED.png"), false, {}),
      moreGainLamp (image ("indicatorDistortionLED.png"), false, {}),
      bassLamp (image ("indicatorDistortionLED.png"), false, {}),
      footswitch (PluginResourceLoader::getCommonsImage ("buttonStompFootswitchUniversal.png"), false, {}),
      powerLamp (image ("indicatorDistortionPower.png"), false, {}),
      driveLabel (&driveKnob),
      toneLabel (&toneKnob),
      levelLabel (&levelKnob),
      processor (p)
{
    for (auto* label : {&driveLabel, &toneLabel, &levelLabel})
    {
        label->setSize (80, 24);
        label->setJustificationType (juce::Justification::centred);
    }

    // The index given here is the one the control is attached with below, so MIDI learn and the
    // mouse act on the same parameter. The lamps get no learn target.
    const auto learn = [this] (MidiConfigurableControl& control, int index)
    { control.setMidiLearnTarget (&processor, MidiLearnTarget{index, 0.0f, 1.0f, {}, false}); };
    learn (driveKnob, drive);
    learn (toneKnob, tone);
    learn (levelKnob, level);
    learn (modeSwitch, mode);
    learn (clippingSwitch, clipping);
    learn (moreGainSwitch, moreGain);
    learn (bassSwitch, bass);
    learn (footswitch, odStatus);

    attachSliderToParameter (&driveKnob, drive, -1);
    attachSliderToParameter (&toneKnob, tone, -1);
    attachSliderToParameter (&levelKnob, level, -1);
    attachButtonToParameter (&modeSwitch, mode, -1);
    attachButtonToParameter (&clippingSwitch, clipping, -1);
    attachButtonToParameter (&moreGainSwitch, moreGain, -1);
    attachButtonToParameter (&bassSwitch, bass, -1);
    // Two buttons share this parameter, modeSwitch and the upper lamp, and refreshControls sets
    // both from the one value.
    attachButtonToParameter (&modeLampUpper, mode, -1);
    attachButtonToParameter (&moreGainLamp, moreGain, -1);
    attachButtonToParameter (&bassLamp, bass, -1);
    attachButtonToParameter (&footswitch, odStatus, -1);
    attachButtonToParameter (&powerLamp, odStatus, -1);
    // Display only: it is disabled, has no attachment, and gets its state from refreshControls.
    addAndMakeVisible (clippingLamp, -1);
    clippingLamp.setEnabled (false);
    // Not attached, because it shows the inverse of mode; refreshControls sets its state and
    // onClick below handles its click.
    addAndMakeVisible (modeLampLower, -1);

    const Vantor::ParameterTextToValueMapper tenths (0.0f, 10.0f, 0, 1, "");
    driveKnob.setValueLabel (&driveLabel, tenths);
    toneKnob.setValueLabel (&toneLabel, tenths);
    levelKnob.setValueLabel (&levelLabel, tenths);
    // addChildComponent, unlike addAndMakeVisible, leaves the value labels hidden at first.
    addChildComponent (driveLabel);
    addChildComponent (toneLabel);
    addChildComponent (levelLabel);

    // Keeps the switch in front of its siblings whatever order they were added in, so overlapping
    // bounds cannot cover it.
    bassSwitch.setAlwaysOnTop (true);
    modeLampLower.onClick = [this] { modeLampClicked(); };
    setBaseSize (366, 650);
}

DistortionComponent::~DistortionComponent() = default;

// Exactly 1 becomes 0 and any other value becomes 1. The lamps are not set here; they follow at
// the next refreshControls.
void DistortionComponent::modeLampClicked()
{
    const float current = ViewParameters::value (processor, mode);
    ViewParameters::write (processor, mode, current == 1.0f ? 0.0f : 1.0f);
}

// Everything is set with dontSendNotification, so a refresh is not taken for a user edit and
// written back to the parameters.
void DistortionComponent::refreshControls()
{
    const auto setKnob = [this] (juce::Slider& knob, int index)
    {
        // Maps the 0..1 parameter onto whatever range the knob has: on a 0 to 10 knob, 0.25 gives
        // 2.5.
        const double low = knob.getMinimum(), high = knob.getMaximum();
        knob.setValue (low + (high - low) * ViewParameters::clampedValue (processor, index), juce::dontSendNotification);
    };
    setKnob (driveKnob, drive);
    setKnob (toneKnob, tone);
    setKnob (levelKnob, level);

    const auto show = [] (juce::Button& button, bool on) { button.setToggleState (on, juce::dontSendNotification); };
    show (modeSwitch, ViewParameters::isOn (processor, mode));
    show (clippingSwitch, ViewParameters::isOn (processor, clipping));
    show (moreGainSwitch, ViewParameters::isOn (processor, moreGain));
    show (bassSwitch, ViewParameters::isOn (processor, bass));
    show (modeLampUpper, ViewParameters::isOn (processor, mode));
    // The two Mode lamps get opposite states from one parameter, so one of them is lit at a time.
    show (modeLampLower, !ViewParameters::isOn (processor, mode));
    show (clippingLamp, ViewParameters::isOn (processor, clipping));
    show (moreGainLamp, ViewParameters::isOn (processor, moreGain));
    show (bassLamp, ViewParameters::isOn (processor, bass));
    show (footswitch, ViewParameters::isOn (processor, odStatus));
    show (powerLamp, ViewParameters::isOn (processor, odStatus));
}

void DistortionComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    // Without a resize helper there is nothing to place against, so the controls keep their
    // present bounds.
    if (helper == nullptr)
        return;
    const auto place = [helper] (juce::Component& c, int x, int y)
    {
        c.setTransform (juce::AffineTransform::scale (0.6f));
        helper->placeComponent (&c, x, y);
    };
    place (driveKnob, 271, 169);
    place (toneKnob, 184, 169);
    place (levelKnob, 97, 169);
    place (modeSwitch, 97, 390);
    place (clippingSwitch, 184, 390);
    place (moreGainSwitch, 271, 390);
    place (bassSwitch, 184, 297);
    place (modeLampUpper, 97, 336);
    place (modeLampLower, 97, 444);
    place (clippingLamp, 184, 336);
    place (moreGainLamp, 271, 336);
    place (bassLamp, 184, 255);
    place (footswitch, 183, 488);
    place (powerLamp, 183, 447);
    // The read-outs are centred 50 design pixels above their knobs (169 - 119) and skip the 0.6
    // scaling that place applies.
    helper->setScaledCentre (&driveLabel, 271, 119);
    helper->setScaledCentre (&toneLabel, 184, 119);
    helper->setScaledCentre (&levelLabel, 97, 119);
}

// The skin is stretched to the component's bounds, so it follows the panel at any size.
void DistortionComponent::paint (juce::Graphics& g)
{
    g.drawImage (PluginResourceLoader::getImage ("Distortion", "DistortionSkin.png"), getLocalBounds().toFloat());
}
