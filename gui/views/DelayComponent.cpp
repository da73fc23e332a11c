/*
 * Shows and edits the delay's parameters with knobs, switches, lamps and two text readouts. The
 * constructor ties the controls to parameter indices, and refreshControls copies the processor's
 * values back without notification, so showing a value does not write it again. The delay time has
 * two forms, milliseconds (knob, typed text or taps) and a note length (knob or typed text), and
 * the sync switch decides which set is visible. Typed text and taps are converted to 0 to 1 before
 * they are written.
 */
#include "gui/views/DelayComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorParameters.h"

#include "framework/TapTempoDetector.h"

#include <locale>
#include <sstream>

namespace
{
// The processor's indices, under this panel's short names.
enum Parameter
{
    status = ProcessorParameters::delayStatus,
    delayTime = ProcessorParameters::delayTime,
    delayTempo = ProcessorParameters::delayTempo,
    bpmSync = ProcessorParameters::delayBpmSync,
    feedback = ProcessorParameters::delayFeedback,
    mix = ProcessorParameters::delayMix,
    hpf = ProcessorParameters::delayHpf,
    lpf = ProcessorParameters::delayLpf,
    modRate = ProcessorParameters::delayModRate,
    modDepth = ProcessorParameters::delayModDepth,
    position = ProcessorParameters::delayPosition
};

// The delay module's own index of "Delay Time".
constexpr int moduleDelayTime = 1;

juce::Image image (const char* name)
{
    return PluginResourceLoader::getImage ("Delay", name);
}

// Shared by every delay panel of the process, as the taps of one player.
Vantor::TapTempoDetector& tapDetector()
{
    static Vantor::TapTempoDetector detector (3, 3000, 2.0, 960.0);
    return detector;
}

// What a standard input stream reads from the text, in the C locale; 0 when none.
float parseNumber (const juce::String& text)
{
    std::istringstream in (text.toStdString());
    // With the classic locale the decimal sign is a point, whatever locale the process runs in.
    // Reading stops at the first character that does not fit, so "250 ms" gives 250.
    in.imbue (std::locale::classic());
    float value = 0.0f;
    in >> value;
    return in.fail() ? 0.0f : value;
}
} // namespace

const juce::StringArray& DelayComponent::getSyncNoteNames()
{
    static const juce::StringArray names{"1/32 T", "1/32", "1/32 D", "1/16 T", "1/16", "1/16 D", "1/8 T",
                                         "1/8",    "1/8 D", "1/4 T", "1/4",    "1/4 D", "1/2 T", "1/2",
                                         "1/2 D",  "1 T",  "1",     "1 D",    "2 T",   "2",     "2 D"};
    return names;
}

int DelayComponent::noteIndexFor (float normalisedTempo)
{
    // Splits 0 to 1 into 21 equal steps, one for each name. 0.5 gives 10.5, cut to 10, which is
    // "1/4"; 1.0 gives 21, one past the end, and is moved back to 20. The limit below covers
    // values outside 0 to 1.
    int index = (int)(21.0f * normalisedTempo);
    if (index > 20)
        index -= 1;
    return juce::jlimit (0, 20, index);
}

DelayComponent::DelayComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name),
      timeKnob (image ("knobDelay.png"), 111, false, {}),
      tempoKnob (image ("knobDelay.png"), 111, false, {}),
      mixKnob (image ("knobDelay.png"), 111, false, {}),
      feedbackKnob (image ("knobDelay.png"), 111, false, {}),
      hpfKnob (image ("knobDelay.png"), 111, false, {}),
      lpfKnob (image ("knobDelay.png"), 111, false, {}),
      modRateKnob (image ("knobDelay.png"), 111, false, {}),
      modDepthKnob (image ("knobDelay.png"), 111, false, {}),
      bpmSyncSwitch (image ("buttonDelayBPM.png"), false, {}),
      positionSwitch (image ("buttonDelayPrePost.png"), true, {}),
      tapButton ("TAP"),
      footswitch (PluginResourceLoader::getCommonsImage ("buttonStompFootswitchUniversal.png"), false, {}),
      powerLamp (image ("indicatorDelayPower.png"), false, {}),
      positionLampUpper (image ("indicatorDelayLED.png"), false, {}),
      positionLampLower (image ("indicatorDelayLED.png"), false, {}),
      mixLabel (&mixKnob),
      feedbackLabel (&feedbackKnob),
      hpfLabel (&hpfKnob),
      lpfLabel (&lpfKnob),
      modRateLabel (&modRateKnob),
      modDepthLabel (&modDepthKnob),
      processor (p)
{
    for (auto* readout : {&timeReadout, &noteReadout})
    {
        readout->setFont (juce::Font (RigloftLookAndFeel::getItalicTypeface()).withHeight (14.0f));
        readout->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        // A single or a double click opens the text for editing, and the last argument keeps what
        // was typed when the focus is lost instead of discarding it.
        readout->setEditable (true, true, false);
        // Both stay hidden until refreshControls shows the one that fits the sync switch.
        addChildComponent (*readout);
    }
    timeReadout.setTitle ("Delay Time Millisecond Value");
    noteReadout.setTitle ("Delay Time Synced Beat Value");
    tapButton.setTitle ("Delay Tap Tempo");
    addAndListen (tapButton, -1);

    for (auto* label : {&mixLabel, &feedbackLabel, &hpfLabel, &lpfLabel, &modRateLabel, &modDepthLabel})
    {
        label->setSize (80, 24);
        label->setJustificationType (juce::Justification::centred);
    }

    // Takes the control by its MIDI base type, so knobs and switches share one path. The indices
    // used here must match those of the attach calls below, or a learned controller would move
    // another parameter than the control shows.
    const auto learn = [this] (MidiConfigurableControl& control, int index)
    { control.setMidiLearnTarget (&processor, MidiLearnTarget{index, 0.0f, 1.0f, {}, false}); };
    learn (timeKnob, delayTime);
    learn (tempoKnob, delayTempo);
    learn (mixKnob, mix);
    learn (feedbackKnob, feedback);
    learn (hpfKnob, hpf);
    learn (lpfKnob, lpf);
    learn (modRateKnob, modRate);
    learn (modDepthKnob, modDepth);
    learn (bpmSyncSwitch, bpmSync);
    learn (positionSwitch, position);
    learn (footswitch, status);

    tapButton.onClick = [this] { tapClicked(); };
    // The two text handlers run for the user's edits. The setText calls in this class pass
    // dontSendNotification; otherwise putting back a refused text would call the handler again.
    timeReadout.onTextChange = [this] { timeTextEdited(); };
    noteReadout.onTextChange = [this] { syncNoteEdited(); };

    attachSliderToParameter (&timeKnob, delayTime, -1);
    attachSliderToParameter (&tempoKnob, delayTempo, -1);
    attachSliderToParameter (&mixKnob, mix, -1);
    attachSliderToParameter (&feedbackKnob, feedback, -1);
    attachSliderToParameter (&hpfKnob, hpf, -1);
    attachSliderToParameter (&lpfKnob, lpf, -1);
    attachSliderToParameter (&modRateKnob, modRate, -1);
    attachSliderToParameter (&modDepthKnob, modDepth, -1);
    attachButtonToParameter (&bpmSyncSwitch, bpmSync, -1);
    attachButtonToParameter (&positionSwitch, position, -1);
    attachButtonToParameter (&footswitch, status, -1);
    attachButtonToParameter (&powerLamp, status, -1);
    attachButtonToParameter (&positionLampUpper, position, -1);
    attachButtonToParameter (&positionLampLower, position, -1);

    const Vantor::ParameterTextToValueMapper percent (0.0f, 100.0f, 0, 1, "%");
    mixKnob.setValueLabel (&mixLabel, percent);
    feedbackKnob.setValueLabel (&feedbackLabel, percent);
    hpfKnob.setValueLabel (&hpfLabel, Vantor::ParameterTextToValueMapper (20.0f, 1000.0f, 1, 0, "Hz"));
    lpfKnob.setValueLabel (&lpfLabel, Vantor::ParameterTextToValueMapper (1000.0f, 22050.0f, 1, 0, "Hz"));
    modRateKnob.setValueLabel (&modRateLabel, Vantor::ParameterTextToValueMapper (0.1f, 10.0f, 0, 1, "Hz"));
    modDepthKnob.setValueLabel (&modDepthLabel, percent);
    for (auto* label : {&mixLabel, &feedbackLabel, &hpfLabel, &lpfLabel, &modRateLabel, &modDepthLabel})
        addChildComponent (*label);

    // A child that is always on top stays in front of its ordinary siblings, so these two switches
    // get the click wherever a neighbour such as a lamp overlaps them.
    footswitch.setAlwaysOnTop (true);
    positionSwitch.setAlwaysOnTop (true);
    setBaseSize (366, 650);
}

DelayComponent::~DelayComponent() = default;

float DelayComponent::normalisedDelayTime (double t) const
{
    // The limits are read from the module rather than repeated here. With limits of 1 and 2000, a
    // time of 1001 gives 1000 / 1999, about 0.5. The two tests also prevent a division by zero: if
    // low equals high, any time meets one of them.
    const auto& range = processor.delayL.getParameterRange (moduleDelayTime);
    const double low = range.min, high = range.max;
    if (t >= high)
        return 1.0f;
    if (t <= low)
        return 0.0f;
    return (float)((t - low) / (high - low));
}

void DelayComponent::setButtonFromParameter (juce::Button& button, int parameterIndex)
{
    button.setToggleState (ViewParameters::isOn (processor, parameterIndex), juce::dontSendNotification);
}

void DelayComponent::refreshControls()
{
    for (auto [knob, index] : {std::pair{&timeKnob, (int)delayTime}, std::pair{&tempoKnob, (int)delayTempo},
                               std::pair{&mixKnob, (int)mix}, std::pair{&feedbackKnob, (int)feedback},
                               std::pair{&hpfKnob, (int)hpf}, std::pair{&lpfKnob, (int)lpf},
                               std::pair{&modRateKnob, (int)modRate}, std::pair{&modDepthKnob, (int)modDepth}})
    {
        // The parameter runs from 0 to 1 while the knob has its own range: on a knob from 0 to 10,
        // a value of 0.25 sets 2.5.
        const double low = knob->getMinimum(), high = knob->getMaximum();
        knob->setValue (low + (high - low) * ViewParameters::clampedValue (processor, index),
                        juce::dontSendNotification);
    }
    setButtonFromParameter (positionSwitch, position);
    setButtonFromParameter (footswitch, status);
    setButtonFromParameter (powerLamp, status);
    setButtonFromParameter (bpmSyncSwitch, bpmSync);
    // The two lamps get opposite states: the upper one is on while the switch is off, the lower
    // one while it is on.
    positionLampUpper.setToggleState (!ViewParameters::isOn (processor, position), juce::dontSendNotification);
    positionLampLower.setToggleState (ViewParameters::isOn (processor, position), juce::dontSendNotification);

    // The time and tempo knobs lie on the same spot, so just one of them may be visible. The tap
    // button goes with the milliseconds because a tap writes delayTime, not delayTempo.
    const bool sync = ViewParameters::isOn (processor, bpmSync);
    timeKnob.setVisible (!sync);
    timeReadout.setVisible (!sync);
    tapButton.setVisible (!sync);
    tempoKnob.setVisible (sync);
    noteReadout.setVisible (sync);

    // A refresh while the user is typing would overwrite the unfinished text.
    if (!timeReadout.isBeingEdited())
    {
        // A value of 0 shows 1 ms, 0.5 gives 1000.5 and shows 1000 ms, and 1 shows 2000 ms; the
        // fraction is cut, not rounded.
        const int ms = (int)(1.0f + 1999.0f * ViewParameters::value (processor, delayTime));
        const juce::String text = juce::String (ms) + " ms";
        timeReadout.setText (text, juce::dontSendNotification);
        timeReadout.setDescription (text);
    }
    if (!noteReadout.isBeingEdited())
    {
        const auto& note = getSyncNoteNames()[noteIndexFor (ViewParameters::value (processor, delayTempo))];
        noteReadout.setText (note, juce::dontSendNotification);
        noteReadout.setDescription (note);
    }
}

void DelayComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &timeKnob, &tempoKnob, &mixKnob, &feedbackKnob, &hpfKnob, &lpfKnob, &modRateKnob, &modDepthKnob,
             &bpmSyncSwitch, &positionSwitch, &footswitch, &powerLamp, &positionLampUpper, &positionLampLower})
        c->setTransform (juce::AffineTransform::scale (0.6f));
    tapButton.setSize (50, 25);
    for (auto* readout : {&timeReadout, &noteReadout})
    {
        readout->setSize (57, 19);
        // The box is just 57 wide, so longer text may be squeezed to half its width before it is
        // shortened.
        readout->setMinimumHorizontalScale (0.5f);
        readout->setJustificationType (juce::Justification::centred);
    }
    helper->placeComponent (&timeKnob, 271, 169);
    helper->placeComponent (&tempoKnob, 271, 169);
    helper->placeComponent (&mixKnob, 97, 169);
    helper->placeComponent (&feedbackKnob, 184, 169);
    helper->placeComponent (&hpfKnob, 271, 288);
    helper->placeComponent (&lpfKnob, 97, 288);
    helper->placeComponent (&modRateKnob, 271, 407);
    helper->placeComponent (&modDepthKnob, 97, 407);
    helper->placeComponent (&bpmSyncSwitch, 184, 109);
    helper->placeComponent (&positionSwitch, 184, 293);
    helper->placeComponent (&positionLampUpper, 184, 248);
    helper->placeComponent (&positionLampLower, 184, 338);
    helper->placeComponent (&footswitch, 183, 488);
    helper->placeComponent (&powerLamp, 183, 447);
    helper->placeComponent (&timeReadout, 270, 111);
    helper->placeComponent (&noteReadout, 269, 111);
    helper->placeComponent (&tapButton, helper->getBaseWidth() / 2, 37);
    // Each label sits 47 design pixels above the position of its knob: 169 - 122, 288 - 241 and
    // 407 - 360. A knob that is moved needs its label moved by the same amount.
    helper->setScaledCentre (&mixLabel, 97, 122);
    helper->setScaledCentre (&feedbackLabel, 184, 122);
    helper->setScaledCentre (&hpfLabel, 271, 241);
    helper->setScaledCentre (&lpfLabel, 97, 241);
    helper->setScaledCentre (&modRateLabel, 271, 360);
    helper->setScaledCentre (&modDepthLabel, 97, 360);
}

void DelayComponent::paint (juce::Graphics& g)
{
    // The picture is stretched to the whole component, so it fills the panel at any size.
    g.drawImage (PluginResourceLoader::getImage ("Delay", "DelaySkin.png"), getLocalBounds().toFloat());
}

void DelayComponent::timeTextEdited()
{
    const juce::String text = timeReadout.getText();
    const auto bytes = text.toStdString();
    if (Vantor::String::isNumber (bytes.c_str(), (int)bytes.size()))
    {
        // A number outside the limits is accepted and ends at the nearest one. The readout keeps
        // the typed text until a refresh rewrites it with its unit.
        ViewParameters::write (processor, delayTime, normalisedDelayTime (parseNumber (text)));
        return;
    }
    // Text that is not a number is replaced by the time the module holds, and no parameter is
    // written.
    const int ms = (int)processor.delayL.getParameterPlainValue (moduleDelayTime);
    timeReadout.setText (juce::String (ms) + " ms", juce::dontSendNotification);
}

void DelayComponent::syncNoteEdited()
{
    // The match is exact, including upper and lower case: "1/4 D" is found, "1/4 d" is not.
    const int index = getSyncNoteNames().indexOf (noteReadout.getText(), false);
    if (index >= 0)
    {
        // Writes the middle of the note's step, because at the lower edge rounding could drop it
        // into the step below. For "1/4", 10 / 21 + 1 / 42 = 0.5, which noteIndexFor turns back
        // into 10.
        ViewParameters::write (processor, delayTempo, (float)index / 21.0f + 1.0f / 42.0f);
        return;
    }
    noteReadout.setText (getSyncNoteNames()[noteIndexFor (ViewParameters::value (processor, delayTempo))],
                         juce::dontSendNotification);
}

void DelayComponent::tapClicked()
{
    tapAt (Vantor::TapTempoDetector::currentTimeMillis());
}

void DelayComponent::tapAt (std::int64_t timeMs)
{
    auto& detector = tapDetector();
    // Nothing is written until the detector accepts the tap. The average interval, in
    // milliseconds, then goes through the same conversion as typed text, so taps that are too slow
    // or too fast end at a limit of the range.
    if (!detector.addTap (timeMs))
        return;
    ViewParameters::write (processor, delayTime, normalisedDelayTime (detector.getAverageInterval()));
}
