/*
 * Connects a two-channel panel to its parameters, where the panel's channel numbers are one lower
 * than those in the parameter names. Knobs go through the knobPlaces table for registration,
 * refresh and layout, while the mode, channel and tube buttons are handled one by one.
 * refreshControls brings parameter values to the controls, and buttonClicked writes the user's
 * choices back. A new button therefore needs an entry in the constructor, in refreshControls, in
 * layoutControls and in buttonClicked.
 */
#include "gui/panels/Amp3Component.h"

namespace
{
const float controlScale = 0.39f;
const float channelSelectScale = 0.45f;
} // namespace

Amp3Component::Amp3Component (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                              const juce::String& componentName)
    : BaseAmpComponent (p, b, componentName), faceplate (archiveImage (3, "Amp3Skin.png"))
{
    const auto knobs = knobPlaces();
    for (const auto& k : knobs)
        makeLearnTarget (*k.knob, k.local);
    // The shift by one applies here too: the panel's channel 1 mode belongs to ch2Mode and its
    // channel 2 mode to ch3Mode. Swapping them would tie each switch to the other channel.
    makeLearnTarget (ch1ModeSwitch, ch2Mode);
    makeLearnTarget (ch2ModeSwitch, ch3Mode);
    makeLearnTarget (channelSwitch, channel);
    attachKnobs (knobs);
    for (auto* button : {&ch1ModeSwitch, &ch2ModeSwitch, &channelSwitch, &powerSwitch, &powerLamp, &ch1Lamp, &ch2Lamp,
                         &el34Switch, &el34Lamp, &l6Switch, &l6Lamp, &kt88Switch, &kt88Lamp})
        addAndListen (button, -1);
    powerSwitch.setFollowsPress (true);
    powerLamp.setFollowsPress (true);
    bindValueLabels (knobs);
    addValueLabels (knobs);
    ch1ModeSwitch.setTitle ("Channel 1 Mode Button");
    ch2ModeSwitch.setTitle ("Channel 2 Mode Button");
    channelSwitch.setTitle ("Channel Select Button");
    el34Switch.setTitle ("EL34 Button");
    l6Switch.setTitle ("6L6 Button");
    kt88Switch.setTitle ("KT 88 Button");
    setBaseSize (1600, 900);
}

Amp3Component::~Amp3Component() = default;

// The second channel's knobs repeat the first channel's layout 231 units to the right: gain goes
// from x 689 to 920, bass from 575 to 806. The output knob stands alone at the left and shows
// masterVolume. Moving one channel's knob calls for the same move in the other if the two are to
// stay alike.
std::vector<BaseAmpComponent::KnobPlace> Amp3Component::knobPlaces()
{
    // Each value label sits 40 units outside its own knob's row: the Mid knobs are in the lower row
    // and the Master knobs in the upper one.
    return {
        {&channel1Gain, &channel1GainLabel, ch2Gain, 689, 534, 689, 494},
        {&channel1Bass, &channel1BassLabel, ch2Bass, 575, 604, 575, 644},
        {&channel1Mid, &channel1MidLabel, ch2Mids, 632, 604, 632, 644},
        {&channel1Treble, &channel1TrebleLabel, ch2Treble, 689, 604, 689, 644},
        {&channel1Presence, &channel1PresenceLabel, ch2Presence, 575, 534, 575, 494},
        {&channel1Master, &channel1MasterLabel, ch2Volume, 632, 534, 632, 494},
        {&channel2Gain, &channel2GainLabel, ch3Gain, 920, 534, 920, 494},
        {&channel2Bass, &channel2BassLabel, ch3Bass, 806, 604, 806, 644},
        {&channel2Mid, &channel2MidLabel, ch3Mids, 863, 604, 863, 644},
        {&channel2Treble, &channel2TrebleLabel, ch3Treble, 920, 604, 920, 644},
        {&channel2Presence, &channel2PresenceLabel, ch3Presence, 806, 534, 806, 494},
        {&channel2Master, &channel2MasterLabel, ch3Volume, 863, 534, 863, 494},
        {&output, &outputLabel, masterVolume, 473, 604, 473, 644},
    };
}

void Amp3Component::paint (juce::Graphics& g)
{
    paintFaceplate (g, faceplate);
}

void Amp3Component::refreshControls()
{
    refreshKnobs (knobPlaces());
    setState (powerSwitch, isOn (status));
    // Read once, so that the channel switch and both lamps are set from the same reading.
    const bool secondChannel = isOn (channel);
    setState (channelSwitch, secondChannel);
    setState (ch1Lamp, secondChannel);
    setState (ch2Lamp, secondChannel);
    setState (ch1ModeSwitch, isOn (ch2Mode));
    setState (ch2ModeSwitch, isOn (ch3Mode));
    // Tubes are listed by index, in the order of the values 0, 0.5 and 1 that buttonClicked writes
    // for them.
    showChoice ({{&el34Switch, &el34Lamp}, {&l6Switch, &l6Lamp}, {&kt88Switch, &kt88Lamp}},
                choiceIndex (valueOf (ptType), 3));
}

void Amp3Component::layoutControls()
{
    placeKnobs (knobPlaces(), controlScale);
    // The mode switches, channel lamps and channel switch lie at y 569, halfway between the knob
    // rows at 534 and 604. Mode switches and lamps are 228 units apart from channel to channel,
    // not 231 as the knobs are. Each tube lamp is 57 units to the right of its switch.
    placeButtons ({
        {&ch1ModeSwitch, controlScale, 541, 569},
        {&ch2ModeSwitch, controlScale, 769, 569},
        {&channelSwitch, channelSelectScale, 1009, 569},
        {&powerSwitch, controlScale, 405, 604},
        {&powerLamp, controlScale, 405, 534},
        {&ch1Lamp, controlScale, 729, 569},
        {&ch2Lamp, controlScale, 957, 569},
        {&el34Switch, controlScale, 1120, 534},
        {&el34Lamp, controlScale, 1177, 534},
        {&l6Switch, controlScale, 1120, 569},
        {&l6Lamp, controlScale, 1177, 569},
        {&kt88Switch, controlScale, 1120, 604},
        {&kt88Lamp, controlScale, 1177, 604},
    });
}

void Amp3Component::buttonClicked (juce::Button* button)
{
    // Gives the clicked button's own state as a parameter value. Only the mode and channel
    // switches use it; the lamps write a fixed value, so clicking the lamp of the channel already
    // chosen writes the same value again.
    const auto toggled = [button] { return button->getToggleState() ? 1.0f : 0.0f; };
    // The reset covers the thirteen knob parameters. The channel, both modes and the tube type are
    // not in the list.
    if (button == &powerSwitch || button == &powerLamp)
        resetToDefaults ({ch2Gain, ch2Bass, ch2Mids, ch2Treble, ch2Presence, ch2Volume, ch3Gain, ch3Bass, ch3Mids,
                          ch3Treble, ch3Presence, ch3Volume, masterVolume});
    else if (button == &ch1ModeSwitch)
        writeInGesture (ch2Mode, toggled());
    else if (button == &ch2ModeSwitch)
        writeInGesture (ch3Mode, toggled());
    else if (button == &channelSwitch)
        writeInGesture (channel, toggled());
    else if (button == &ch1Lamp)
        writeInGesture (channel, 0.0f);
    else if (button == &ch2Lamp)
        writeInGesture (channel, 1.0f);
    else if (button == &el34Switch || button == &el34Lamp)
        writeInGesture (ptType, 0.0f);
    else if (button == &l6Switch || button == &l6Lamp)
        writeInGesture (ptType, 0.5f);
    else if (button == &kt88Switch || button == &kt88Lamp)
        writeInGesture (ptType, 1.0f);
}
