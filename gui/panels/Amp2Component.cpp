/*
 * Connects the second amplifier's seven knobs, its tube selection and its power pair to their
 * parameters. The constructor registers the controls, refreshControls copies parameter values into
 * them, and layoutControls positions them, with the knobs taken from the knobPlaces table each
 * time. Clicks come back through buttonClicked, which either writes the tube choice or resets the
 * knobs.
 */
#include "gui/panels/Amp2Component.h"

namespace
{
const float knobScale = 0.52f;
// The power switch and lamp are drawn at a slightly smaller scale than the other controls.
const float powerScale = 0.5f;
} // namespace

Amp2Component::Amp2Component (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                              const juce::String& componentName)
    : BaseAmpComponent (p, b, componentName), faceplate (archiveImage (2, "Amp2Skin.png"))
{
    const auto knobs = knobPlaces();
    for (const auto& k : knobs)
        makeLearnTarget (*k.knob, k.local);
    attachKnobs (knobs);
    for (auto* button : {&powerSwitch, &powerLamp, &l6Switch, &l6Lamp, &el34Switch, &el34Lamp, &kt88Switch, &kt88Lamp})
        addAndListen (button, -1);
    powerSwitch.setFollowsPress (true);
    powerLamp.setFollowsPress (true);
    bindValueLabels (knobs);
    addValueLabels (knobs);
    l6Switch.setTitle ("6L6 Button");
    kt88Switch.setTitle ("KT88 Button");
    el34Switch.setTitle ("EL34 Button");
    setBaseSize (1600, 900);
}

Amp2Component::~Amp2Component() = default;

std::vector<BaseAmpComponent::KnobPlace> Amp2Component::knobPlaces()
{
    // The x values decide the panel order, not the rows: they step by 94 from bass at 518 to
    // volume at 1082, which puts gain, the first row, sixth at 988. Each label lies 50 units below
    // its knob.
    return {
        {&gainKnob, &gainLabel, gain, 988, 603, 988, 653},
        {&bassKnob, &bassLabel, bass, 518, 603, 518, 653},
        {&middleKnob, &middleLabel, mids, 612, 603, 612, 653},
        {&trebleKnob, &trebleLabel, treble, 706, 603, 706, 653},
        {&focusKnob, &focusLabel, focus, 894, 603, 894, 653},
        {&presenceKnob, &presenceLabel, presence, 800, 603, 800, 653},
        {&volumeKnob, &volumeLabel, volume, 1082, 603, 1082, 653},
    };
}

void Amp2Component::paint (juce::Graphics& g)
{
    paintFaceplate (g, faceplate);
}

void Amp2Component::refreshControls()
{
    refreshKnobs (knobPlaces());
    setState (powerSwitch, isOn (status));
    setState (powerLamp, isOn (status));
    // Position in this list is the tube's index, so it must keep the order EL34, 6L6, KT88 that
    // the values 0, 0.5 and 1 in buttonClicked follow.
    showChoice ({{&el34Switch, &el34Lamp}, {&l6Switch, &l6Lamp}, {&kt88Switch, &kt88Lamp}},
                choiceIndex (valueOf (ptType), 3));
}

void Amp2Component::layoutControls()
{
    // Each tube lamp sits 60 units above its switch, at 543 against 603, while the power lamp
    // stands 45 units to the right of the power switch.
    placeKnobs (knobPlaces(), knobScale);
    placeButtons ({
        {&powerSwitch, powerScale, 213, 587},
        {&powerLamp, powerScale, 258, 587},
        {&l6Switch, knobScale, 1316, 603},
        {&l6Lamp, knobScale, 1316, 543},
        {&kt88Switch, knobScale, 1386, 603},
        {&kt88Lamp, knobScale, 1386, 543},
        {&el34Switch, knobScale, 1246, 603},
        {&el34Lamp, knobScale, 1246, 543},
    });
}

// Switch and lamp of a tube write the same value, so either can be clicked. A power click resets
// the knob parameters listed here and writes neither status nor ptType itself.
void Amp2Component::buttonClicked (juce::Button* button)
{
    if (button == &el34Switch || button == &el34Lamp)
        writeInGesture (ptType, 0.0f);
    else if (button == &l6Switch || button == &l6Lamp)
        writeInGesture (ptType, 0.5f);
    else if (button == &kt88Switch || button == &kt88Lamp)
        writeInGesture (ptType, 1.0f);
    else if (button == &powerSwitch || button == &powerLamp)
        resetToDefaults ({gain, bass, mids, treble, focus, presence, volume});
}
