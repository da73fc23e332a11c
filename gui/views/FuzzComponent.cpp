/*
 * Builds and runs the fuzz pedal's panel. The constructor creates the controls from film-strip
 * images, ties them to program parameters and gives the knobs and trimmers read-out labels.
 * Afterwards refreshControls copies parameter values into the controls without sending
 * notifications, layoutControls places everything through the resize helper, and paint draws the
 * skin behind them. The parameter names in the local enum are the common key: the same index
 * serves MIDI learn, attachment and refresh, so a new control has to be added in each of those
 * places and in the layout.
 */
#include "gui/views/FuzzComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorParameters.h"

namespace
{
// The processor's indices, under this panel's short names.
enum Parameter
{
    status = ProcessorParameters::fuzzStatus,
    impedance = ProcessorParameters::fuzzImpedence,
    sustain = ProcessorParameters::fuzzSustain,
    clip = ProcessorParameters::fuzzClip,
    crunch = ProcessorParameters::fuzzCrunch,
    voice = ProcessorParameters::fuzzVoice,
    filter = ProcessorParameters::fuzzFilter,
    scoop = ProcessorParameters::fuzzScoop,
    loudness = ProcessorParameters::fuzzLoudness
};

// Shortens the constructor's initialiser list by fixing the resource group to "Fuzz".
juce::Image image (const char* name)
{
    return PluginResourceLoader::getImage ("Fuzz", name);
}

// One row of the table in layoutControls. The pointer refers to a member of the panel and owns
// nothing.
struct Placement
{
    juce::Component* control;
    int x, y;
    float scale;
};
} // namespace

// The text is built on the first call and kept in a static, so the returned reference stays valid
// for later callers. The line breaks are fixed here by joining the pieces with newlines.
const juce::String& FuzzComponent::getImpedanceTooltip()
{
    static const juce::String text = juce::StringArray{"Use this slider to change the effect of the input impedance.",
                                                       "Fuzzes are usually designed with very low input impedance,",
                                                       "causing plenty of signal loss and treble roll-off when",
                                                       "connectedto a guitar pickup, which is key for most",
                                                       "fuzzes signature sound.",
                                                       "This control is meant to simulate this effect.",
                                                       "We recommend you keep it between 10% and 20% for best",
                                                       "results.",
                                                       "Increasing it too much will cause a buzzy type of tone",
                                                       "typical of fuzz pedals placed after buffered sources."}
                                         .joinIntoString ("\n");
    return text;
}

// Members are initialised in the order the class declares them, not in the order of this list. The
// knobs and trimmers are declared before the labels that take their addresses, and the processor
// reference comes last, so no other member's initialiser may use it; the body can.
FuzzComponent::FuzzComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name),
      loudnessKnob (image ("knobFuzzBigKnob.png"), 111, false, {}),
      sustainKnob (image ("knobFuzzBigKnob.png"), 111, false, {}),
      filterKnob (image ("knobFuzzFilter.png"), 111, false, {}),
      scoopKnob (image ("knobFuzzSmallKnob.png"), 111, false, {}),
      crunchKnob (image ("knobFuzzSmallKnob.png"), 111, false, {}),
      clipTrimmer (image ("trimmerFuzz.png"), 111, false, {}),
      voiceTrimmer (image ("trimmerFuzz.png"), 111, false, {}),
      footswitch (image ("indicatorFuzzFootswitch.png"), false, {}),
      lamp (image ("indicatorFuzzLED.png"), false, {}),
      loudnessLabel (&loudnessKnob),
      sustainLabel (&sustainKnob),
      filterLabel (&filterKnob),
      scoopLabel (&scoopKnob),
      crunchLabel (&crunchKnob),
      clipLabel (&clipTrimmer),
      voiceLabel (&voiceTrimmer),
      impedanceSlider (juce::Slider::LinearVertical, {}),
      processor (p)
{
    // Gathered once because the labels are visited twice: here for size and alignment, and further
    // down to be added to the panel.
    KnobListeningValueLabel* labels[] = {&loudnessLabel, &sustainLabel, &filterLabel, &scoopLabel,
                                         &crunchLabel,   &clipLabel,    &voiceLabel};
    for (auto* label : labels)
    {
        label->setSize (80, 24);
        label->setJustificationType (juce::Justification::centred);
    }

    // Gives a control its MIDI learn target with the limits 0 and 1. The five knobs and the
    // footswitch receive one here; the trimmers, the lamp and the impedance slider do not. The
    // lambda captures this but is only called inside the constructor.
    const auto learn = [this] (MidiConfigurableControl& control, int index)
    { control.setMidiLearnTarget (&processor, MidiLearnTarget{index, 0.0f, 1.0f, {}, false}); };
    learn (loudnessKnob, loudness);
    learn (sustainKnob, sustain);
    learn (filterKnob, filter);
    learn (scoopKnob, scoop);
    learn (crunchKnob, crunch);
    learn (footswitch, status);

    // The slider's range before attaching, so the attachment maps 0..100 % onto 0..1.
    impedanceSlider.setSliderStyle (juce::Slider::LinearVertical);
    // The text box above the slider stays editable, since the false argument is the read-only
    // flag. Its width of 70 equals the slider's own width set below.
    impedanceSlider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 70, 22);
    // Whole steps only, so the slider has 101 positions.
    impedanceSlider.setRange (0.0, 100.0, 1.0);
    impedanceSlider.setTextValueSuffix ("%");
    impedanceSlider.setSize (70, 290);

    attachSliderToParameter (&loudnessKnob, loudness, -1);
    attachSliderToParameter (&sustainKnob, sustain, -1);
    attachSliderToParameter (&filterKnob, filter, -1);
    attachSliderToParameter (&scoopKnob, scoop, -1);
    attachSliderToParameter (&crunchKnob, crunch, -1);
    attachSliderToParameter (&clipTrimmer, clip, -1);
    attachSliderToParameter (&voiceTrimmer, voice, -1);
    // The footswitch and the lamp share the status parameter, so both show the same on or off
    // state.
    attachButtonToParameter (&footswitch, status, -1);
    attachButtonToParameter (&lamp, status, -1);
    attachSliderToParameter (&impedanceSlider, impedance, -1);

    // One scale from 0 to 10 with no unit serves all seven knobs and trimmers. The impedance
    // slider is left out because it shows a percentage in its own text box.
    const Vantor::ParameterTextToValueMapper tenths (0.0f, 10.0f, 0, 1, "");
    loudnessKnob.setValueLabel (&loudnessLabel, tenths);
    sustainKnob.setValueLabel (&sustainLabel, tenths);
    filterKnob.setValueLabel (&filterLabel, tenths);
    scoopKnob.setValueLabel (&scoopLabel, tenths);
    crunchKnob.setValueLabel (&crunchLabel, tenths);
    clipTrimmer.setValueLabel (&clipLabel, tenths);
    voiceTrimmer.setValueLabel (&voiceLabel, tenths);
    // Added without being made visible, unlike the captions below, so the read-outs start hidden.
    for (auto* label : labels)
        addChildComponent (*label);

    clipCaption.setText ("Clip", juce::dontSendNotification);
    voiceCaption.setText ("Voice", juce::dontSendNotification);
    impedanceCaption.setText ("Z", juce::dontSendNotification);
    // Left-aligned because layoutControls puts these two to the right of their trimmers, at x 495
    // against 430.
    for (auto* caption : {&clipCaption, &voiceCaption})
    {
        caption->setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (14.0f));
        caption->setJustificationType (juce::Justification::centredLeft);
    }
    impedanceCaption.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (14.0f));
    impedanceCaption.setJustificationType (juce::Justification::centred);
    for (auto* caption : {&clipCaption, &voiceCaption, &impedanceCaption})
    {
        caption->setSize (100, 36);
        addAndMakeVisible (*caption);
    }

    infoIcon.setImage (PluginResourceLoader::getCommonsImage ("IconInfo.png"));
    infoIcon.setTooltip (getImpedanceTooltip());
    infoIcon.setSize (28, 28);
    addAndMakeVisible (infoIcon);

    // Keeps the footswitch in front of sibling components that are not always on top themselves,
    // whatever order they are added in.
    footswitch.setAlwaysOnTop (true);
    // The square in which the coordinates of layoutControls are written.
    setBaseSize (500, 500);
}

// Members are destroyed in reverse order of declaration, so the labels go before the knobs they
// were given pointers to.
FuzzComponent::~FuzzComponent() = default;

// Brings the controls in line with the processor's current values. Nothing is notified, so a
// refresh does not come back as an edit of the parameters.
void FuzzComponent::refreshControls()
{
    for (auto [slider, index] :
         {std::pair<juce::Slider*, int>{&loudnessKnob, loudness}, std::pair<juce::Slider*, int>{&sustainKnob, sustain},
          std::pair<juce::Slider*, int>{&filterKnob, filter}, std::pair<juce::Slider*, int>{&scoopKnob, scoop},
          std::pair<juce::Slider*, int>{&crunchKnob, crunch}, std::pair<juce::Slider*, int>{&clipTrimmer, clip},
          std::pair<juce::Slider*, int>{&voiceTrimmer, voice},
          std::pair<juce::Slider*, int>{&impedanceSlider, impedance}})
    {
        // Parameter values run from 0 to 1 while a slider has its own range, so the value is
        // scaled onto that range. For the impedance slider 0.15 becomes 0 + 100 * 0.15 = 15; 0.154
        // becomes 15.4, which its step of 1 snaps to 15.
        const double low = slider->getMinimum(), high = slider->getMaximum();
        slider->setValue (low + (high - low) * ViewParameters::clampedValue (processor, index),
                          juce::dontSendNotification);
    }
    const bool on = ViewParameters::isOn (processor, status);
    footswitch.setToggleState (on, juce::dontSendNotification);
    lamp.setToggleState (on, juce::dontSendNotification);
}

void FuzzComponent::layoutControls()
{
    // Without a resize helper nothing is placed and the controls keep their present bounds.
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    // Each row holds a control, its x and y on the panel and its scale. The scale sets the size on
    // the panel: the loudness and scoop strips are drawn at 0.52 and 0.19.
    const Placement placements[] = {
        {&loudnessKnob, 172, 109, 0.52f}, {&sustainKnob, 328, 109, 0.52f}, {&filterKnob, 250, 192, 0.4f},
        {&scoopKnob, 172, 205, 0.19f},    {&crunchKnob, 328, 205, 0.19f},  {&clipTrimmer, 430, 412, 0.35f},
        {&voiceTrimmer, 430, 447, 0.35f}, {&footswitch, 250, 351, 0.6f},   {&lamp, 250, 67, 0.15f},
    };
    for (const auto& placement : placements)
    {
        // Replaces any earlier transform instead of adding to it, so repeated layouts do not
        // shrink the control further.
        placement.control->setTransform (juce::AffineTransform::scale (placement.scale));
        helper->placeComponent (placement.control, placement.x, placement.y);
    }
    // These keep the sizes set in the constructor and get no scale of their own, so they stay out
    // of the table.
    helper->placeComponent (&impedanceSlider, 446, 185);
    helper->placeComponent (&clipCaption, 495, 412);
    helper->placeComponent (&voiceCaption, 495, 447);
    helper->placeComponent (&impedanceCaption, 446, 340);
    helper->placeComponent (&infoIcon, 446, 370);
    // The knob read-outs sit above their knobs, for example loudness at y 34 over its knob at 109.
    // The trimmer read-outs sit to the left at x 380, in the same rows, 412 and 447, as the
    // trimmers and their captions.
    helper->setScaledCentre (&loudnessLabel, 172, 34);
    helper->setScaledCentre (&sustainLabel, 328, 34);
    helper->setScaledCentre (&filterLabel, 250, 142);
    helper->setScaledCentre (&scoopLabel, 172, 175);
    helper->setScaledCentre (&crunchLabel, 328, 175);
    helper->setScaledCentre (&clipLabel, 380, 412);
    helper->setScaledCentre (&voiceLabel, 380, 447);
}

void FuzzComponent::paint (juce::Graphics& g)
{
    // The skin is stretched to the full bounds, so it follows any panel size; bounds that do not
    // match its proportions would distort it.
    g.drawImage (PluginResourceLoader::getImage ("Fuzz", "fuzzSkin.png"), getLocalBounds().toFloat());
}
