#pragma once

#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/IconButton.h"
#include "gui/meters/VectorVerticalMeter.h"
#include "gui/views/BasePopupComponent.h"

#include <cstdint>

class CRVSonmoraAFAudioProcessor;

// Sets the input level from what the user plays: each held input peak above the loudest one already
// acted on lowers the session's "InputLevel" so that this peak lands at -6 dB for the chosen pickup
// type (High aims 6 dB higher than Medium, Low 6 dB lower). Shows the level on a display-only knob
// and in dB, and the input on a meter. Refreshed by the footer's tick while it shows. Message thread.
class InputLevelListenerComponent : public BasePopupComponent
{
public:
    explicit InputLevelListenerComponent (CRVSonmoraAFAudioProcessor& processor);
    ~InputLevelListenerComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void parentHierarchyChanged() override;

    // 0.5 Low, 1 Medium, 2 High; 1 for any other id.
    static float getPickupFactor (int pickupId) noexcept;
    // The normalised input level (-12..+12 dB) that puts a held peak where the pickup factor aims.
    static double getLevelForPeak (float peak, int pickupId) noexcept;

    int getPickupId() const noexcept { return pickupId; }
    float getPeakMemory() const noexcept { return peakMemory; }

    juce::Label titleLabel;
    IconButton closeButton;
    VectorVerticalMeter inputMeter;
    FilmStripKnob inputLevelKnob;
    juce::ComboBox pickupTypeBox;
    juce::Label levelLabel;
    juce::Label instructionsLabel;
    juce::Label pickupCaption;

private:
    void resetHeldPeak();

    CRVSonmoraAFAudioProcessor& processor;
    std::int32_t pickupId = 2;
    float peakMemory = 0.0f;
    float lastShownLevel = -200.0f;
};
