/*
 * Connects the rhythm, lead and master knobs and the selecting lamps to the fourth amplifier's
 * parameters. This panel has no separate tube or channel switches, so the lamps both show the
 * choice and take the clicks. refreshControls picks the lit lamp from the parameter values, and
 * buttonClicked writes the value of the clicked one. The knobs are registered, refreshed and
 * placed from the single table in knobPlaces.
 */
#include "gui/panels/Amp4Component.h"

namespace
{
const float controlScale = 0.43f;
} // namespace

Amp4Component::Amp4Component (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                              const juce::String& componentName)
    : BaseAmpComponent (p, b, componentName), faceplate (archiveImage (4, "Amp4Skin.png"))
{
    const auto knobs = knobPlaces();
    for (const auto& k : knobs)
        makeLearnTarget (*k.knob, k.local);
    attachKnobs (knobs);
    for (auto* button : {&powerSwitch, &rhythmLamp, &leadLamp, &el34Lamp, &l6Lamp, &kt88Lamp, &kt77Lamp})
        addAndListen (button, -1);
    powerSwitch.setFollowsPress (true);
    bindValueLabels (knobs);
    addValueLabels (knobs);
    el34Lamp.setTitle ("EL34 Button");
    l6Lamp.setTitle ("6L6 Button");
    kt88Lamp.setTitle ("KT88 Button");
    kt77Lamp.setTitle ("KT77 Button");
    setBaseSize (1600, 900);
}

Amp4Component::~Amp4Component() = default;

std::vector<BaseAmpComponent::KnobPlace> Amp4Component::knobPlaces()
{
    // Knobs climb from bass to gain in even steps: rhythm by 48 across and 29 up, from 391, 648 to
    // 583, 532, and lead by 46 across and 29 up. The master knobs step by 90 and 58. Rhythm labels
    // lie 40 units above their knobs, lead and master labels 40 below.
    return {
        {&rhythmGain, &rhythmGainLabel, ch2Gain, 583, 532, 583, 492},
        {&rhythmBass, &rhythmBassLabel, ch2Bass, 391, 648, 391, 608},
        {&rhythmMiddle, &rhythmMiddleLabel, ch2Mids, 439, 619, 439, 579},
        {&rhythmTreble, &rhythmTrebleLabel, ch2Treble, 487, 590, 487, 550},
        {&rhythmVolume, &rhythmVolumeLabel, ch2Volume, 535, 561, 535, 521},
        {&leadGain, &leadGainLabel, ch3Gain, 901, 532, 901, 572},
        {&leadBass, &leadBassLabel, ch3Bass, 717, 648, 717, 688},
        {&leadMiddle, &leadMiddleLabel, ch3Mids, 763, 619, 763, 659},
        {&leadTreble, &leadTrebleLabel, ch3Treble, 809, 590, 809, 630},
        {&leadVolume, &leadVolumeLabel, ch3Volume, 855, 561, 855, 601},
        {&masterDeep, &masterDeepLabel, deep, 982, 648, 982, 688},
        {&masterPresence, &masterPresenceLabel, presence, 1072, 590, 1072, 630},
        {&masterVolumeKnob, &masterVolumeLabel, masterVolume, 1162, 532, 1162, 572},
    };
}

void Amp4Component::paint (juce::Graphics& g)
{
    paintFaceplate (g, faceplate);
}

void Amp4Component::refreshControls()
{
    refreshKnobs (knobPlaces());
    setState (powerSwitch, isOn (status));
    // Each entry here is a single lamp. Index 0 is rhythm and 1 is lead, matching the 0 and 1 that
    // buttonClicked writes to channel.
    showChoice ({{&rhythmLamp}, {&leadLamp}}, isOn (channel) ? 1 : 0);
    // Four tubes need four evenly sized ranges. By the rule noted beside the constants, 0.33 gives
    // trunc (1.32) = 1 for 6L6 and 0.66 gives trunc (2.64) = 2 for KT88. The lamps must stay in
    // this order.
    showChoice ({{&el34Lamp}, {&l6Lamp}, {&kt88Lamp}, {&kt77Lamp}}, choiceIndex (valueOf (ptType), 4));
}

void Amp4Component::layoutControls()
{
    placeKnobs (knobPlaces(), controlScale);
    // The four tube lamps share one row and stand 58 units apart.
    placeButtons ({
        {&rhythmLamp, controlScale, 640, 507},
        {&leadLamp, controlScale, 955, 507},
        {&el34Lamp, controlScale, 1222, 603},
        {&l6Lamp, controlScale, 1280, 603},
        {&kt88Lamp, controlScale, 1338, 603},
        {&kt77Lamp, controlScale, 1396, 603},
        {&powerSwitch, controlScale, 1302, 532},
    });
}

// Writes the chosen value and sets no lamp itself; refreshControls does that from the parameter.
// The power switch resets the thirteen knob parameters, with channel and ptType left out of the
// list.
void Amp4Component::buttonClicked (juce::Button* button)
{
    if (button == &rhythmLamp)
        writeInGesture (channel, 0.0f);
    else if (button == &leadLamp)
        writeInGesture (channel, 1.0f);
    else if (button == &el34Lamp)
        writeInGesture (ptType, el34Value);
    else if (button == &l6Lamp)
        writeInGesture (ptType, l6Value);
    else if (button == &kt88Lamp)
        writeInGesture (ptType, kt88Value);
    else if (button == &kt77Lamp)
        writeInGesture (ptType, kt77Value);
    else if (button == &powerSwitch)
        resetToDefaults ({ch2Gain, ch2Bass, ch2Mids, ch2Treble, ch2Volume, ch3Gain, ch3Bass, ch3Mids, ch3Treble,
                          ch3Volume, deep, presence, masterVolume});
}
