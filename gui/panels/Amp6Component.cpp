/*
 * Ties the controls of one amplifier panel to the parameters of its model in both directions. The
 * constructor makes the controls MIDI-learnable, attaches knobs and switches to their parameters
 * and adds the lamps, which have no attachment. One table from knobPlaces() carries the knobs
 * through learning, attaching, labelling, refreshing and layout, so a new knob needs a row there
 * and no further code. User input reaches the parameters through the attachments or
 * buttonClicked(), and refreshControls() reads the whole panel back from them; no control keeps a
 * state of its own that counts.
 */
#include "gui/panels/Amp6Component.h"

namespace
{
const float controlScale = 0.41f;
// Applies to the small lamps only; the power lamp is placed with controlScale like the switches.
const float lampScale = 0.36f;
// Pixels of mouse travel that cover the whole range of the shape switch. With three positions a
// short drag is enough to go from one end to the other.
const int switchDragSensitivity = 80;
} // namespace

Amp6Component::Amp6Component (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                              const juce::String& componentName)
    : BaseAmpComponent (p, b, componentName), faceplate (archiveImage (6, "Amp6Skin.png"))
{
    // Built once and reused by the steps below, so learning, attachments and labels all see the
    // same rows.
    const auto knobs = knobPlaces();
    for (const auto& k : knobs)
        makeLearnTarget (*k.knob, k.local);
    makeLearnTarget (channelSwitch, channel);
    makeLearnTarget (odSwitch, boostStatus);
    makeLearnTarget (brightSwitch, cleanMode);
    makeLearnTarget (vintageModernSwitch, leadMode);
    makeLearnTarget (midShiftSwitch, leadMidShift);
    makeLearnTarget (shapeSwitch, feedback);

    attachKnobs (knobs);
    attachButtonToParameter (&channelSwitch, applicationIndexOf (channel), -1);
    attachButtonToParameter (&odSwitch, applicationIndexOf (boostStatus), -1);
    attachButtonToParameter (&brightSwitch, applicationIndexOf (cleanMode), -1);
    attachButtonToParameter (&vintageModernSwitch, applicationIndexOf (leadMode), -1);
    attachButtonToParameter (&midShiftSwitch, applicationIndexOf (leadMidShift), -1);
    // The shape switch is a film-strip knob with three frames, so it attaches as a slider. It has
    // no value label and therefore no row in knobPlaces(), which is why learning, attaching,
    // refreshing and placing it are each written out separately.
    attachSliderToParameter (&shapeSwitch, applicationIndexOf (feedback), -1);

    bindValueLabels (knobs);
    shapeSwitch.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
    shapeSwitch.setMouseDragSensitivity (switchDragSensitivity);

    // The power switch and the lamps are only listened to, not attached; what a click on them does
    // is decided in buttonClicked().
    addAndListen (&powerSwitch, -1);
    powerSwitch.setFollowsPress (true);
    powerLamp.setFollowsPress (true);
    for (auto* lamp : {&odLamp, &ch1Lamp, &ch2Lamp, &midShiftLamp, &vintageLamp, &modernLamp, &brightLamp, &powerLamp})
        addAndListen (lamp, -1);

    addValueLabels (knobs);
    setBaseSize (1600, 900);
}

Amp6Component::~Amp6Component() = default;

// Each row holds knob, label, local index, knob centre and label centre. The pointers refer to
// members of this panel, so a table must not outlive it. CH1 labels sit 40 units above their knobs
// (530 to 490) and CH2 labels 40 below (618 to 658), which keeps them out of the gap between the
// two rows.
std::vector<BaseAmpComponent::KnobPlace> Amp6Component::knobPlaces()
{
    return {
        {&odDrive, &odDriveLabel, boostGain, 273, 574, 273, 634},
        {&odTone, &odToneLabel, boostTone, 355, 574, 355, 634},
        {&odLevel, &odLevelLabel, boostVolume, 437, 574, 437, 634},
        {&ch1Gain, &ch1GainLabel, cleanGain, 647, 530, 647, 490},
        {&ch1Bass, &ch1BassLabel, cleanBass, 729, 530, 729, 490},
        {&ch1Mids, &ch1MidsLabel, cleanMid, 811, 530, 811, 490},
        {&ch1Treble, &ch1TrebleLabel, cleanTreble, 893, 530, 893, 490},
        {&ch1Volume, &ch1VolumeLabel, cleanVolume, 975, 530, 975, 490},
        {&ch2Gain, &ch2GainLabel, leadGain, 647, 618, 647, 658},
        {&ch2Bass, &ch2BassLabel, leadBass, 729, 618, 729, 658},
        {&ch2Mids, &ch2MidsLabel, leadMid, 811, 618, 811, 658},
        {&ch2Treble, &ch2TrebleLabel, leadTreble, 893, 618, 893, 658},
        {&ch2Volume, &ch2VolumeLabel, leadVolume, 975, 618, 975, 658},
        {&masterKnob, &masterLabel, master, 1126, 574, 1126, 634},
        {&presenceKnob, &presenceLabel, presence, 1208, 574, 1208, 634},
        {&depthKnob, &depthLabel, depth, 1290, 574, 1290, 634},
    };
}

void Amp6Component::paint (juce::Graphics& g)
{
    paintFaceplate (g, faceplate);
}

void Amp6Component::refreshControls()
{
    refreshKnobs (knobPlaces());
    setKnobFromParameter (shapeSwitch, applicationIndexOf (feedback), false);
    setState (powerSwitch, isOn (status));
    setState (powerLamp, isOn (status));
    setState (channelSwitch, isOn (channel));
    // The two channel lamps are exact opposites of one parameter, so one of them is always lit. A
    // value of 0.5 already counts as on and lights CH2; 0.49 lights CH1. The vintage and modern
    // lamps split leadMode the same way.
    setState (ch1Lamp, !isOn (channel));
    setState (ch2Lamp, isOn (channel));
    setState (odSwitch, isOn (boostStatus));
    setState (odLamp, isOn (boostStatus));
    setState (brightSwitch, isOn (cleanMode));
    setState (brightLamp, isOn (cleanMode));
    setState (vintageModernSwitch, isOn (leadMode));
    setState (vintageLamp, !isOn (leadMode));
    setState (modernLamp, isOn (leadMode));
    setState (midShiftSwitch, isOn (leadMidShift));
    setState (midShiftLamp, isOn (leadMidShift));
}

void Amp6Component::layoutControls()
{
    placeKnobs (knobPlaces(), controlScale);
    placeButtons ({
        {&powerSwitch, controlScale, 1350, 574},
        {&channelSwitch, controlScale, 590, 574},
        {&odSwitch, controlScale, 314, 530},
        {&brightSwitch, controlScale, 1032, 530},
        {&vintageModernSwitch, controlScale, 1032, 618},
        {&midShiftSwitch, controlScale, 851, 570},
        {&shapeSwitch, controlScale, 1208, 530},
        {&odLamp, lampScale, 355, 530},
        {&ch1Lamp, lampScale, 590, 530},
        {&ch2Lamp, lampScale, 590, 618},
        {&midShiftLamp, lampScale, 851, 612},
        {&vintageLamp, lampScale, 1063, 592},
        {&modernLamp, lampScale, 1063, 644},
        {&brightLamp, lampScale, 1063, 530},
        {&powerLamp, controlScale, 1410, 574},
    });
}

void Amp6Component::buttonClicked (juce::Button* button)
{
    const float toggled = button->getToggleState() ? 1.0f : 0.0f;
    // Either power control restores the knobs and the shape switch to their host defaults. The
    // on/off parameters, such as channel and boostStatus, are not in the list and keep their
    // values.
    if (button == &powerSwitch || button == &powerLamp)
        resetToDefaults ({boostGain, boostTone, boostVolume, cleanGain, cleanBass, cleanMid, cleanTreble, cleanVolume,
                          leadGain, leadBass, leadMid, leadTreble, leadVolume, master, presence, depth, feedback});
    else if (button == &odLamp)
        writeInGesture (boostStatus, toggled);
    else if (button == &ch1Lamp)
        writeInGesture (channel, 0.0f);
    else if (button == &ch2Lamp)
        writeInGesture (channel, 1.0f);
    else if (button == &midShiftLamp)
        writeInGesture (leadMidShift, toggled);
    else if (button == &vintageLamp)
        writeInGesture (leadMode, 0.0f);
    else if (button == &modernLamp)
        writeInGesture (leadMode, 1.0f);
    else if (button == &brightLamp)
        writeInGesture (cleanMode, toggled);
}
