/*
 * Turns the loudest input sample held by the processor into a stored input level and shows that
 * level. Each refreshControls call first displays the level read from the session metadata and
 * then stores a new one if a louder peak has been held, so a new level appears on screen at the
 * following call. peakMemory is the last peak acted on; it and the processor's hold are cleared
 * together when the pickup type changes or when the component is put under a parent. The knob and
 * label never write the level back.
 */
#include "gui/views/InputLevelListenerComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const inputLevelKey = "InputLevel";

double numberOrZero (const Vantor::Variant& v)
{
    // Integers are tested first and widened to double. A value that is not a number gives 0.0,
    // which callers here read as the bottom of the range.
    if (v.isInt())
        return v.getInt();
    return v.isNumber() ? v.getDouble() : 0.0;
}

// The processor's held input peak: the largest input sample since its last reset.
float heldInputPeak (const CRVSonmoraAFAudioProcessor& processor)
{
    return processor.inputHold.getPeak();
}

void resetHeldInputPeak (CRVSonmoraAFAudioProcessor& processor)
{
    processor.inputHold.clear();
}
} // namespace

InputLevelListenerComponent::InputLevelListenerComponent (CRVSonmoraAFAudioProcessor& p)
    : BasePopupComponent (p, "InputLevelListenerView"),
      closeButton (PluginResourceLoader::getCommonsImage ("IconClose.png"), 0.75f, "Close"),
      inputMeter (RigloftLookAndFeel::getAccentColour(), RigloftLookAndFeel::getMeterColour(), 48, "Input Meter"),
      inputLevelKnob (PluginResourceLoader::getCommonsImage ("KnobDefault.png"), 111, false, "Input Level"),
      processor (p)
{
    const auto background = RigloftLookAndFeel::getBackgroundColour();

    titleLabel.setText ("Input Level Listener", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (20.0f));
    titleLabel.setColour (juce::Label::backgroundColourId, background);
    titleLabel.setColour (juce::Label::outlineColourId, background);
    titleLabel.setAccessible (false);

    closeButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    closeButton.setTitle ("Close window");
    // Closing here hides the component without deleting it, so the chosen pickup type is kept for
    // the next showing.
    closeButton.onClick = [this] { setVisible (false); };

    inputMeter.setFillFromTop (true);
    inputMeter.setOpaque (true);
    inputMeter.setEnabled (false);

    inputLevelKnob.setRange (0.0, 1.0);
    inputLevelKnob.setEnabled (false);

    pickupTypeBox.addItem ("Low Output", 1);
    pickupTypeBox.addItem ("Medium Output", 2);
    pickupTypeBox.addItem ("High Output", 3);
    // pickupId starts at 2, so Medium Output is preselected. This is done silently and before the
    // box gets its listener, so building the view does not count as a user's choice.
    pickupTypeBox.setSelectedId (pickupId, juce::dontSendNotification);

    levelLabel.setJustificationType (juce::Justification::centred);
    levelLabel.setColour (juce::Label::textColourId, RigloftLookAndFeel::getTextColour());
    levelLabel.setColour (juce::Label::backgroundColourId, background);
    levelLabel.setColour (juce::Label::outlineColourId, background);

    instructionsLabel.setJustificationType (juce::Justification::topLeft);
    instructionsLabel.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (12.0f));
    instructionsLabel.setText ("1. Select your pickup type\n\n"
                               "2. Set your guitar volume potentiometer to max\n\n"
                               "3. Adjust your soundcard input level to peak around -6dB\n\n"
                               "4. Play a few chords (5-10 seconds), the software will automatically adjust the "
                               "Input Level for best performances",
                               juce::dontSendNotification);

    pickupCaption.setText ("PICKUP TYPE", juce::dontSendNotification);
    pickupCaption.setJustificationType (juce::Justification::centred);
    pickupCaption.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (12.0f));

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (inputLevelKnob);
    addAndListen (pickupTypeBox, -1);
    addAndMakeVisible (levelLabel);
    addAndMakeVisible (instructionsLabel);
    addAndMakeVisible (pickupCaption);

    // Shows the stored level straight away instead of leaving the knob at its default until the
    // first refresh.
    inputLevelKnob.setValue (numberOrZero (processor.getSessionMetadata (Vantor::String (inputLevelKey))),
                             juce::dontSendNotification);
    setBaseSize (798, 360);
}

InputLevelListenerComponent::~InputLevelListenerComponent() = default;

float InputLevelListenerComponent::getPickupFactor (int id) noexcept
{
    // The factor is an amplitude ratio: 2 is about +6 dB and 0.5 about -6 dB. The id 0 that a
    // combo box reports when nothing is selected takes the default of 1.
    switch (id)
    {
    case 1:
        return 0.5f;
    case 3:
        return 2.0f;
    default:
        return 1.0f;
    }
}

// The gain is the distance in dB from the peak to the pickup factor, less 6 dB of headroom, then
// mapped from -12..+12 dB onto 0..1. For Medium, a peak of 0.5 gives 6.02 - 6 = 0.02 dB, stored as
// about 0.501, and a peak of 1.0 gives -6 dB, stored as 0.25. A peak of 0.1 asks for +14 dB and is
// clamped to 1.0.
double InputLevelListenerComponent::getLevelForPeak (float peak, int id) noexcept
{
    const double gain = 20.0 * std::log10 ((double)getPickupFactor (id) / (double)peak) - 6.0;
    return std::clamp ((gain + 12.0) / 24.0, 0.0, 1.0);
}

void InputLevelListenerComponent::paint (juce::Graphics& g)
{
    g.fillAll (RigloftLookAndFeel::getBackgroundColour());
}

void InputLevelListenerComponent::refreshControls()
{
    // A missing or non-numeric entry reads as 0, which is shown as -12.0 dB.
    const double c = numberOrZero (processor.getSessionMetadata (Vantor::String (inputLevelKey)));
    const auto level = (float)(24.0 * c - 12.0);
    const float held = heldInputPeak (processor);

    // An envelope of 3.0 or more fills the meter. The curve below keeps 0 at 0 and 1 at 1 but
    // lifts quiet input: an envelope of 0.3 becomes 0.1 here and then 0.9 / 1.8 = 0.5.
    const float v = std::clamp (processor.inputMeterL.envelope / 3.0f, 0.0f, 1.0f);
    inputMeter.setLevel (v * 9.0f / (v * 8.0f + 1.0f));

    inputLevelKnob.setValue (c, juce::dontSendNotification);

    // The text is rebuilt only when the level changes. lastShownLevel starts at -200, outside the
    // -12..+12 range, so the first refresh fills the label.
    if (level != lastShownLevel)
    {
        levelLabel.setText (juce::String (level, 1) + " dB", juce::dontSendNotification);
        lastShownLevel = level;
    }

    // The held peak only grows until it is reset, so the level only moves down while playing.
    if (held > peakMemory && isVisible())
    {
        // Remembered so that the same held peak is not acted on again at the next refresh. The
        // comparison is strict and peakMemory is never below 0 after a reset, so silence stores
        // nothing and no zero peak reaches the logarithm from here.
        peakMemory = held;
        processor.setSessionMetadata (Vantor::String (inputLevelKey), Vantor::Variant (getLevelForPeak (held, pickupId)));
    }

    // The box shows the pickup id already, unless the user's choice is still on its way to
    // comboBoxChanged (delivered asynchronously): that choice is left alone.
}

void InputLevelListenerComponent::layoutControls()
{
    auto* scaler = getResizeHelper();
    // Without a resize helper nothing is sized or placed. The positions below are in the 798 by
    // 360 base size set in the constructor; 399, for instance, is half the base width.
    if (scaler == nullptr)
        return;
    inputLevelKnob.setTransform (juce::AffineTransform::scale (0.75f));
    titleLabel.setSize (798, 32);
    closeButton.setSize (28, 28);
    inputMeter.setSize (24, 280);
    pickupTypeBox.setSize (200, 36);
    levelLabel.setSize (128, 36);
    instructionsLabel.setSize (512, 280);
    pickupCaption.setSize (200, 16);
    scaler->placeComponent (&titleLabel, 399, 20);
    scaler->placeComponent (&closeButton, 778, 20);
    scaler->placeComponent (&inputMeter, 36, 182);
    scaler->placeComponent (&inputLevelKnob, 160, 164);
    scaler->placeComponent (&levelLabel, 160, 74);
    scaler->placeComponent (&pickupTypeBox, 160, 302);
    scaler->placeComponent (&pickupCaption, 160, 266);
    scaler->placeComponent (&instructionsLabel, 532, 200);
    scaler->setScaledFont (instructionsLabel, 22.0f);
    scaler->setScaledFont (titleLabel, 24.0f);
}

// Both values must be cleared together. With only peakMemory cleared, the old held peak would be
// acted on again at once; with only the hold cleared, playing more softly than before would never
// pass peakMemory.
void InputLevelListenerComponent::resetHeldPeak()
{
    resetHeldInputPeak (processor);
    peakMemory = 0.0f;
}

void InputLevelListenerComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &pickupTypeBox)
        return;
    // The new id is set before the reset, so the next peak is judged with the new pickup factor.
    // The stored level stays as it is until that peak arrives.
    pickupId = pickupTypeBox.getSelectedId();
    resetHeldPeak();
}

void InputLevelListenerComponent::parentHierarchyChanged()
{
    // Also runs when an ancestor is moved to another parent. Removal from the parent is skipped,
    // so the held peak is cleared on entry only.
    if (getParentComponent() != nullptr)
        resetHeldPeak();
}
