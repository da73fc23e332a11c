#include "gui/views/TunerComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
const char* const sensitivityKey = "TunerSensitivity";

double numberOrZero (const Vantor::Variant& v)
{
    if (v.isInt())
        return v.getInt();
    return v.isNumber() ? v.getDouble() : 0.0;
}

juce::Font regularFont (float height)
{
    return juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (height);
}

void setUpCaption (juce::Label& label, const juce::String& text, int width, juce::Justification justification,
                   float height)
{
    label.setText (text, juce::dontSendNotification);
    label.setSize (width, 17);
    label.setJustificationType (justification);
    label.setFont (regularFont (height));
    label.setAccessible (false);
}

// The whole text as one decimal number in the C locale; false for anything else.
bool readNumber (const juce::String& text, double& value)
{
    const std::string s = text.toStdString();
    const auto result = std::from_chars (s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size() && std::isfinite (value);
}
} // namespace

TunerComponent::TunerComponent (CRVSonmoraAFAudioProcessor& p)
    : BasePopupComponent (p, "TunerView"),
      closeButton (PluginResourceLoader::getCommonsImage ("IconClose.png"), 0.75f, "Close"),
      tuningMeter (juce::Colour::fromRGBA (255, 255, 0, 255), 400, "Tuning Meter"),
      muteButton (PluginResourceLoader::getCommonsImage ("ButtonMute.png"), 0.75f, "Mute"),
      sensitivityKnob (PluginResourceLoader::getCommonsImage ("KnobTuner.png"), 111, false, "Sensitivity"),
      sensitivityValueLabel (&sensitivityKnob), processor (p)
{
    titleLabel.setText ("Tuner", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (20.0f));
    titleLabel.setAccessible (false);

    closeButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    closeButton.setTitle ("Close window");
    closeButton.onClick = [this] { setVisible (false); };

    setUpCaption (plusLabel, "+50", 80, juce::Justification::centredRight, 20.0f);
    setUpCaption (minusLabel, "-50", 80, juce::Justification::centredLeft, 20.0f);
    setUpCaption (muteCaption, "MUTE", 120, juce::Justification::centred, 16.0f);
    setUpCaption (sensitivityCaption, "SENSITIVITY", 120, juce::Justification::centred, 16.0f);
    setUpCaption (referenceCaption, "REFERENCE", 120, juce::Justification::centred, 16.0f);

    noteLabel.setSize (160, 104);
    noteLabel.setJustificationType (juce::Justification::centred);
    noteLabel.setFont (juce::Font (RigloftLookAndFeel::getDigitalTypeface()).withHeight (40.0f));

    referenceField.setMultiLine (false);
    referenceField.setSize (120, 60);
    referenceField.setFont (juce::Font (RigloftLookAndFeel::getDigitalTypeface()).withHeight (28.0f));
    referenceField.setJustification (juce::Justification::centred);
    referenceField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::focusedOutlineColourId})
        referenceField.setColour (id, juce::Colours::transparentBlack);

    muteButton.setSize (74, 74);
    muteButton.setTitle ("Mute Audio Output");

    sensitivityKnob.setRange (0.0, 1.0);
    sensitivityKnob.setTitle ("Tuner Sensitivity");
    sensitivityKnob.setValueLabel (&sensitivityValueLabel,
                                   Vantor::ParameterTextToValueMapper (50.0f, 150.0f, 0, 0, Vantor::String ("%")));

    tuningMeter.setBackgroundColour (juce::Colours::transparentBlack);
    tuningMeter.setOutlineColour (juce::Colours::transparentBlack);
    showReference();

    muteButton.onClick = [this]
    { processor.tuner.setParameter (Vantor::GuitarTuner::Mute, muteButton.getToggleState() ? 1.0f : 0.0f); };
    sensitivityKnob.onValueChange = [this]
    {
        processor.setSessionMetadata (Vantor::String (sensitivityKey), Vantor::Variant (sensitivityKnob.getValue()));
    };
    referenceField.onReturnKey = [this] { applyReference(); };

    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &titleLabel, &closeButton, &tuningMeter, &plusLabel, &minusLabel, &muteCaption, &sensitivityCaption,
             &noteLabel, &referenceCaption, &referenceField, &muteButton, &sensitivityKnob})
        addAndMakeVisible (c);
    addChildComponent (sensitivityValueLabel);

    sensitivityKnob.setValue (numberOrZero (processor.getSessionMetadata (Vantor::String (sensitivityKey))),
                              juce::dontSendNotification);
    setBaseSize (1000, 331);
}

TunerComponent::~TunerComponent() = default;

juce::String TunerComponent::getNoteName (int noteInOctave)
{
    static const char* const names[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    return noteInOctave >= 0 && noteInOctave < 12 ? juce::String (names[noteInOctave]) : juce::String ("Error");
}

juce::String TunerComponent::describeTuning (double deviation, bool hasNote)
{
    if (!hasNote)
        return "No clear note detected.";
    const int cents = (int)std::lround ((deviation - 0.5) * 100.0);
    if (std::abs (cents) <= 2)
        return "In tune";
    return juce::String (std::abs (cents)) + (cents > 0 ? " cents sharp" : " cents flat");
}

void TunerComponent::showReference()
{
    referenceField.setText (juce::String ((int)processor.tuner.getCalibrationFrequency()), false);
}

void TunerComponent::applyReference()
{
    double hz = 0.0;
    if (readNumber (referenceField.getText(), hz))
        processor.tuner.setCalibrationFrequency (std::clamp (hz, 200.0, 600.0));
    showReference();
    referenceField.giveAwayKeyboardFocus();
}

void TunerComponent::paint (juce::Graphics& g)
{
    const auto background = PluginResourceLoader::getCommonsImage ("TunerView.png");
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat());
}

void TunerComponent::refreshControls()
{
    Vantor::GuitarTuner::Reading reading;
    processor.tuner.getReading (reading);

    // One step of the tuner's smoother per refresh; the description uses the same value.
    const double deviation = processor.tuner.getSmoothedDeviation();
    tuningMeter.setValue ((float)deviation);

    noteLabel.setText (getNoteName (reading.noteInOctave), juce::dontSendNotification);
    muteButton.setToggleState (processor.tuner.getParameterValue (Vantor::GuitarTuner::Mute) >= 0.5f,
                               juce::dontSendNotification);
    sensitivityKnob.setValue (numberOrZero (processor.getSessionMetadata (Vantor::String (sensitivityKey))),
                              juce::sendNotificationAsync);
    noteLabel.setDescription (describeTuning (deviation, reading.frequency > 0.0));
}

void TunerComponent::layoutControls()
{
    auto* scaler = getResizeHelper();
    if (scaler == nullptr)
        return;
    constexpr int W = 1000;
    sensitivityKnob.setTransform (juce::AffineTransform::scale (0.666f));
    titleLabel.setSize (798, 32);
    closeButton.setSize (28, 28);
    tuningMeter.setSize (880, 45);
    scaler->placeComponent (&titleLabel, W / 2, 24);
    scaler->placeComponent (&closeButton, W - 24, 24);
    scaler->placeComponent (&plusLabel, W - 100, 159);
    scaler->placeComponent (&minusLabel, 100, 159);
    scaler->placeComponent (&noteLabel, W / 2, 248);
    scaler->placeComponent (&tuningMeter, W / 2, 121);
    scaler->placeComponent (&muteButton, 120, 244);
    scaler->placeComponent (&sensitivityKnob, 306, 244);
    scaler->placeComponent (&referenceField, 882, 244);
    scaler->placeComponent (&muteCaption, 120, 309);
    scaler->placeComponent (&sensitivityCaption, 306, 309);
    scaler->placeComponent (&referenceCaption, 882, 309);
    scaler->setScaledFont (titleLabel, 24.0f);
    for (auto* caption : {&plusLabel, &minusLabel, &muteCaption, &sensitivityCaption, &referenceCaption})
        scaler->setScaledFont (*caption, 20.0f);
    scaler->setScaledCentre (&sensitivityValueLabel, 306, 194);
}
