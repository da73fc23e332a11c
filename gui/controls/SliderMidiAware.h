#pragma once

#include "framework/ParameterTextToValueMapper.h"
#include "gui/controls/MidiConfigurableControl.h"

#include "gui/meters/KnobListeningValueLabel.h"

// A slider of range 0..1 with a learn menu, 250 pixels of drag for the whole range, no text box,
// a double-click or Alt-click back to 0.5, and an optional value label: Ctrl + right click opens the
// label's editor, the wheel shows it and leaving the slider hides it. Message thread only.
class SliderMidiAware : public juce::Slider, public MidiConfigurableControl
{
public:
    SliderMidiAware (juce::Slider::SliderStyle style, const juce::String& name);
    ~SliderMidiAware() override;

    // The label (not owned) follows this slider and converts with a copy of the mapper.
    void setValueLabel (KnobListeningValueLabel* label, const Vantor::ParameterTextToValueMapper& mapper);
    KnobListeningValueLabel* getValueLabel() const noexcept { return valueLabel.getComponent(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // Control and right button together: edits the value label.
    static constexpr int editLabelModifiers =
        juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier;

private:
    // Either side may go first: the pointer clears itself when the label is deleted.
    juce::Component::SafePointer<KnobListeningValueLabel> valueLabel;
};
