/*
 * Connects a panel that mixes knobs, three-position sliders, a toggle and two picture-based inputs
 * to the fifth amplifier's parameters. Knobs follow the knobPlaces table, while the three tone
 * switches are attached to their parameters directly and so have no branch in buttonClicked. The
 * inputs are invisible click areas over full-panel pictures, and showInput keeps pictures and
 * click areas in step, both after a click and on refresh.
 */
#include "gui/panels/Amp5Component.h"

namespace
{
const float controlScale = 0.55f;
// A horizontal drag of this many of the switch's own units sweeps a three-position switch.
const int switchDragSensitivity = 80;
} // namespace

Amp5Component::Amp5Component (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                              const juce::String& componentName)
    : BaseAmpComponent (p, b, componentName), faceplate (archiveImage (5, "AmpSkin5.png"))
{
    const auto knobs = knobPlaces();
    for (auto* threeWay : {&ultraLowSwitch, &midrangeSwitch})
    {
        // The switches are sliders turned by sideways drags. With a sensitivity of 80, the two
        // steps between three positions take about 40 units each.
        threeWay->setSliderStyle (juce::Slider::RotaryHorizontalDrag);
        threeWay->setMouseDragSensitivity (switchDragSensitivity);
    }
    for (const auto& k : knobs)
        makeLearnTarget (*k.knob, k.local);
    makeLearnTarget (ultraLowSwitch, ultraLow);
    makeLearnTarget (ultraHighSwitch, ultraHigh);
    makeLearnTarget (midrangeSwitch, midrange);

    brightPicture.setImage (archiveImage (5, "IndicatorAmp5Bright.png"));
    normalPicture.setImage (archiveImage (5, "IndicatorAmp5Normal.png"));
    // A JUCE component with alpha 0 is not drawn but still receives clicks, so the pictures can
    // show the input state while these buttons take the mouse.
    normalInput.setAlpha (0.0f);
    brightInput.setAlpha (0.0f);
    // First, so that the pictures lie below every control.
    addChildComponent (brightPicture, -1);
    // addChildComponent does not make a component visible, so neither picture shows until
    // showInput has run.
    addChildComponent (normalPicture, -1);

    attachKnobs (knobs);
    // Attaching takes an application-wide index, so the model's local number is converted first.
    attachSliderToParameter (&ultraLowSwitch, applicationIndexOf (ultraLow), -1);
    attachButtonToParameter (&ultraHighSwitch, applicationIndexOf (ultraHigh), -1);
    attachSliderToParameter (&midrangeSwitch, applicationIndexOf (midrange), -1);
    // The casts give the braced list one element type, which its deduction needs when the buttons
    // are of different classes.
    for (juce::Button* button : {(juce::Button*)&normalInput, (juce::Button*)&brightInput, (juce::Button*)&powerLamp,
                                 (juce::Button*)&powerSwitch})
        addAndListen (button, -1);
    powerSwitch.setFollowsPress (true);
    powerLamp.setFollowsPress (true);

    bindValueLabels (knobs);
    addValueLabels (knobs);
    brightInput.setTitle ("Bright Input");
    normalInput.setTitle ("Normal Input");
    setBaseSize (1600, 900);
}

Amp5Component::~Amp5Component() = default;

std::vector<BaseAmpComponent::KnobPlace> Amp5Component::knobPlaces()
{
    // Names cross over here: volumeKnob shows gain, and masterVolumeKnob shows volume.
    // midrangeKnob shows mids, while the separate midrange parameter belongs to midrangeSwitch.
    return {
        {&volumeKnob, &volumeLabel, gain, 604, 347, 604, 407},
        {&bassKnob, &bassLabel, bass, 898, 347, 898, 407},
        {&midrangeKnob, &midrangeLabel, mids, 800, 347, 800, 407},
        {&trebleKnob, &trebleLabel, treble, 702, 347, 702, 407},
        {&masterVolumeKnob, &masterVolumeLabel, volume, 996, 347, 996, 407},
    };
}

void Amp5Component::paint (juce::Graphics& g)
{
    paintFaceplate (g, faceplate);
}

// Shows one picture and enables only the input that is not selected. A disabled JUCE button sends
// no clicks, so the current input cannot be chosen again.
void Amp5Component::showInput (bool bright)
{
    brightPicture.setVisible (bright);
    normalPicture.setVisible (!bright);
    normalInput.setEnabled (bright);
    brightInput.setEnabled (!bright);
}

void Amp5Component::refreshControls()
{
    refreshKnobs (knobPlaces());
    setKnobFromParameter (ultraLowSwitch, applicationIndexOf (ultraLow), false);
    setKnobFromParameter (midrangeSwitch, applicationIndexOf (midrange), false);
    setState (ultraHighSwitch, isOn (ultraHigh));
    showInput (isOn (mode));
}

void Amp5Component::layoutControls()
{
    auto* resizer = getResizeHelper();
    // Without a resize helper nothing can be placed, so the layout is left as it is.
    if (resizer == nullptr)
        return;
    for (auto* picture : {&brightPicture, &normalPicture})
    {
        // placeComponent is given just a position, so the size is set before it. The pictures are
        // as large as the base, and 800, 450 is its middle.
        picture->setSize (1600, 900);
        resizer->placeComponent (picture, 800, 450);
    }
    placeKnobs (knobPlaces(), controlScale);
    // Each tone switch stands above the knob for the same band: ultraHigh over treble, midrange
    // over mids, ultraLow over bass.
    placeButtons ({
        {&ultraLowSwitch, controlScale, 897, 243},
        {&ultraHighSwitch, controlScale, 703, 243},
        {&midrangeSwitch, controlScale, 800, 243},
        {&powerLamp, controlScale, 1134, 353},
        {&powerSwitch, controlScale, 1094, 338},
    });
    // The click areas are 40 units high and 47 apart, which leaves a gap of 7 between them.
    for (auto [button, x, y] : {std::tuple{&brightInput, 451, 330}, std::tuple{&normalInput, 451, 377}})
    {
        button->setSize (40, 40);
        resizer->placeComponent (button, x, y);
    }
}

void Amp5Component::buttonClicked (juce::Button* button)
{
    if (button == &normalInput)
    {
        writeInGesture (mode, 0.0f);
        // Switches the picture at once instead of waiting for the next refreshControls, which
        // derives the same state from mode.
        showInput (false);
    }
    else if (button == &brightInput)
    {
        writeInGesture (mode, 1.0f);
        showInput (true);
    }
    else if (button == &powerSwitch || button == &powerLamp)
        resetToDefaults ({gain, bass, mids, treble, volume});
}
