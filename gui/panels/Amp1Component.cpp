/*
 * Connects the first amplifier's knobs and buttons to its parameters. One table, knobPlaces, ties
 * each knob to its label, parameter and position, and the constructor, refreshControls and
 * layoutControls all walk it, so they cannot disagree. Parameter values reach the controls through
 * refreshControls, while button clicks travel the other way through buttonClicked.
 */
#include "gui/panels/Amp1Component.h"

namespace
{
const float controlScale = 0.54f;
} // namespace

Amp1Component::Amp1Component (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                              const juce::String& componentName)
    : BaseAmpComponent (p, b, componentName), faceplate (archiveImage (1, "Amp1Skin.png"))
{
    const auto knobs = knobPlaces();
    for (const auto& k : knobs)
        makeLearnTarget (*k.knob, k.local);
    attachKnobs (knobs);
    for (auto* button : {&el34Switch, &l6Switch, &kt88Switch, &el34Lamp, &l6Lamp, &kt88Lamp, &powerSwitch, &powerLamp})
        addAndListen (button, -1);
    powerSwitch.setFollowsPress (true);
    powerLamp.setFollowsPress (true);
    bindValueLabels (knobs);
    addValueLabels (knobs);
    kt88Switch.setTitle ("KT88 Button");
    l6Switch.setTitle ("6L6 Button");
    el34Switch.setTitle ("EL34 Button");
    setBaseSize (1600, 900);
}

Amp1Component::~Amp1Component() = default;

std::vector<BaseAmpComponent::KnobPlace> Amp1Component::knobPlaces()
{
    // A row holds knob, label, parameter, then x and y of the knob and of the label within the
    // 1600 by 900 base. Rows are not in panel order: the last one, post, sits at x 787, between
    // high at 706 and resonance at 868.
    return {
        {&pre, &preLabel, gain, 463, 595, 463, 660},
        {&low, &lowLabel, bass, 544, 595, 544, 660},
        {&mid, &midLabel, mids, 625, 595, 625, 660},
        {&high, &highLabel, treble, 706, 595, 706, 660},
        {&focusKnob, &focusLabel, focus, 1030, 595, 1030, 660},
        {&resonanceKnob, &resonanceLabel, resonance, 868, 595, 868, 660},
        {&presenceKnob, &presenceLabel, presence, 949, 595, 949, 660},
        {&post, &postLabel, volume, 787, 595, 787, 660},
    };
}

void Amp1Component::paint (juce::Graphics& g)
{
    // JUCE paints child components after their parent, so the skin ends up under the controls.
    paintFaceplate (g, faceplate);
}

void Amp1Component::refreshControls()
{
    refreshKnobs (knobPlaces());
    setState (powerSwitch, isOn (status));
    setState (powerLamp, isOn (status));
    // The order of the pairs must follow the rising values that buttonClicked writes to ptType: 0
    // for EL34, 0.5 for 6L6, 1 for KT88.
    showChoice ({{&el34Switch, &el34Lamp}, {&l6Switch, &l6Lamp}, {&kt88Switch, &kt88Lamp}},
                choiceIndex (valueOf (ptType), 3));
}

void Amp1Component::layoutControls()
{
    placeKnobs (knobPlaces(), controlScale);
    placeButtons ({
        {&kt88Switch, controlScale, 1219, 620},
        {&l6Switch, controlScale, 1165, 620},
        {&el34Switch, controlScale, 1111, 620},
        {&kt88Lamp, controlScale, 1219, 568},
        {&l6Lamp, controlScale, 1165, 568},
        {&el34Lamp, controlScale, 1111, 568},
        {&powerSwitch, controlScale, 1300, 595},
        {&powerLamp, controlScale, 1299, 550},
    });
}

// A lamp acts like the switch below it. The power pair does not write status: it resets the eight
// knob parameters, and ptType is not in that list.
void Amp1Component::buttonClicked (juce::Button* button)
{
    if (button == &el34Switch || button == &el34Lamp)
        writeInGesture (ptType, 0.0f);
    else if (button == &l6Switch || button == &l6Lamp)
        writeInGesture (ptType, 0.5f);
    else if (button == &kt88Switch || button == &kt88Lamp)
        writeInGesture (ptType, 1.0f);
    else if (button == &powerSwitch || button == &powerLamp)
        resetToDefaults ({gain, bass, mids, treble, focus, resonance, presence, volume});
}
