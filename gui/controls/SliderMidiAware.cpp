/*
 * Sets up a JUCE slider and sorts its mouse events three ways: menu events go to showMenu, Ctrl
 * with the right button goes to the value label, and the rest go to the slider. Press, drag and
 * release repeat the same tests, so the slider does not see part of a gesture it never began. The
 * label is tied in both directions, as listener and through its knob pointer, and both ties are
 * undone on destruction.
 */
#include "gui/controls/SliderMidiAware.h"

SliderMidiAware::SliderMidiAware (juce::Slider::SliderStyle style, const juce::String& name) : juce::Slider (name)
{
    setSliderStyle (style);
    // Otherwise a linear slider would jump to the mouse on a press.
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (250);
    // The interval of 0 leaves the value continuous.
    setRange (0.0, 1.0, 0.0);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
    setPopupMenuEnabled (false);
}

SliderMidiAware::~SliderMidiAware()
{
    if (valueLabel != nullptr)
    {
        removeListener (valueLabel);
        // The label may have been given to another slider since, and that link must stay.
        if (valueLabel->getKnob() == this)
            valueLabel->setKnob (nullptr);
    }
}

void SliderMidiAware::setValueLabel (KnobListeningValueLabel* label, const Vantor::ParameterTextToValueMapper& mapper)
{
    if (label == nullptr)
        return;
    // The label has to leave its old knob before joining this one, or both would keep updating it.
    if (auto* previous = label->getKnob())
        previous->removeListener (label);
    valueLabel = label;
    addListener (label);
    label->setKnob (this);
    label->setMapper (mapper);
    label->updateText();
    // Drops a custom conversion, so texts made from here on come from the mapper.
    label->setValueToText ({});
}

void SliderMidiAware::mouseDown (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        return;
    // The flags must match exactly: holding Shift as well makes it an ordinary press for the
    // slider.
    if (e.mods.getRawFlags() == editLabelModifiers)
    {
        if (valueLabel != nullptr)
        {
            valueLabel->setVisible (true);
            valueLabel->showEditor();
        }
        return;
    }
    juce::Slider::mouseDown (e);
}

void SliderMidiAware::mouseDrag (const juce::MouseEvent& e)
{
    // The label edit press never reached the slider, so neither does its drag.
    if (isMenuTrigger (e.mods) || e.mods.getRawFlags() == editLabelModifiers)
        return;
    juce::Slider::mouseDrag (e);
}

void SliderMidiAware::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
    {
        showMenu();
        return;
    }
    if (e.mods.getRawFlags() == editLabelModifiers)
        return;
    juce::Slider::mouseUp (e);
}

void SliderMidiAware::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A right double-click must not reset the value.
    if (e.mods.isRightButtonDown())
        return;
    juce::Slider::mouseDoubleClick (e);
}

void SliderMidiAware::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    // A label being edited stays, since the mouse often leaves the slider while the user types.
    if (valueLabel != nullptr && valueLabel->isVisible() && !valueLabel->isBeingEdited())
        valueLabel->setVisible (false);
}

void SliderMidiAware::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, wheel);
    if (valueLabel != nullptr && !valueLabel->isVisible())
        valueLabel->setVisible (true);
}
