#pragma once

#include "framework/ParameterTextToValueMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The read-out beside a knob: shows the knob's value while it is dragged (or always), and sets the
// knob from a typed value on Return. Text goes through the mapper unless custom conversions are set;
// a comma is read as a decimal point. Does not own its knob. Message thread only.
class KnobListeningValueLabel : public juce::Label, public juce::Slider::Listener
{
public:
    explicit KnobListeningValueLabel (juce::Slider* knob);
    ~KnobListeningValueLabel() override;

    void setKnob (juce::Slider* newKnob) noexcept { knob = newKnob; }
    juce::Slider* getKnob() const noexcept { return knob.getComponent(); }
    // Keeps a copy of the mapper's name, value and slices.
    void setMapper (const Vantor::ParameterTextToValueMapper& newMapper);
    const Vantor::ParameterTextToValueMapper& getMapper() const noexcept { return *mapper; }
    // Takes the knob's normalised value.
    void setValueToText (std::function<juce::String (float)> function) { valueToText = std::move (function); }
    // Gives the knob's own value for the typed text.
    void setTextToValue (std::function<float (const juce::String&)> function) { textToValue = std::move (function); }
    void setAlwaysVisible (bool always) noexcept { alwaysVisible = always; }
    bool isAlwaysVisible() const noexcept { return alwaysVisible; }

    juce::String getDisplayText() const;
    void updateText();

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void closeEditor();

    std::function<juce::String (float)> valueToText;
    std::function<float (const juce::String&)> textToValue;
    bool alwaysVisible = false;
    // Either side may go first: the pointer clears itself when the knob is deleted.
    juce::Component::SafePointer<juce::Slider> knob;
    std::unique_ptr<Vantor::ParameterTextToValueMapper> mapper;
};
