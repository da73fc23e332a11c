/*
 * Keeps a label's text in step with a slider and writes typed values back to it. Slider callbacks
 * lead to updateText, which brings the value to 0..1 and turns it into text. Return goes the other
 * way, from text to a value in the knob's range, and the knob's change notification then refreshes
 * the text. Both directions use the label's own mapper copy unless a custom conversion is set. The
 * knob may be deleted first, so it is tested for null before use.
 */
#include "gui/meters/KnobListeningValueLabel.h"

#include "framework/juce_ext/JuceStrings.h"
#include "gui/RigloftLookAndFeel.h"

#include "framework/LabeledParameterRangeSlice.h"
#include "framework/NumericParameterRangeSlice.h"

#include <algorithm>

namespace
{
// The mapper has no copy of its own: its slices are rebuilt from their public fields.
std::unique_ptr<Vantor::ParameterTextToValueMapper> copyOf (const Vantor::ParameterTextToValueMapper& source)
{
    using Labeled = Vantor::LabeledParameterRangeSlice<float>;
    using Numeric = Vantor::NumericParameterRangeSlice<float>;
    // A mapper without slices counts as not labelled and takes the second path, which gives a copy
    // without slices.
    bool allLabelled = source.getNumSlices() > 0;
    for (int i = 0; i < source.getNumSlices(); ++i)
        allLabelled = allLabelled && dynamic_cast<const Labeled*> (source.getSlice (i)) != nullptr;

    std::unique_ptr<Vantor::ParameterTextToValueMapper> copy;
    if (allLabelled)
    {
        // Only the label texts are handed over; the constructor makes the slices from them. The
        // static casts hold because the loop above checked each slice's type.
        Vantor::Array<Vantor::String> labels;
        for (int i = 0; i < source.getNumSlices(); ++i)
            labels.add (static_cast<const Labeled*> (source.getSlice (i))->label);
        copy = std::make_unique<Vantor::ParameterTextToValueMapper> (labels);
    }
    else
    {
        Vantor::PointersArray<Vantor::ParameterRangeSlice<float>> slices;
        for (int i = 0; i < source.getNumSlices(); ++i)
        {
            const auto* slice = source.getSlice (i);
            // A slice of neither known type leaves this null and is left out of the copy.
            Vantor::ParameterRangeSlice<float>* clone = nullptr;
            if (const auto* numeric = dynamic_cast<const Numeric*> (slice))
                clone = new Numeric (numeric->from, numeric->to, numeric->range, numeric->unit, numeric->format);
            else if (const auto* labeled = dynamic_cast<const Labeled*> (slice))
                clone = new Labeled (labeled->from, labeled->to, labeled->label);
            if (clone != nullptr)
            {
                // The constructors do not take this flag, so it is carried over separately.
                clone->toIncluded = slice->toIncluded;
                slices.add (clone);
            }
        }
        copy = std::make_unique<Vantor::ParameterTextToValueMapper> (slices);
    }
    copy->name = source.name;
    copy->value = source.value;
    copy->defaultValue = source.defaultValue;
    copy->unit = source.unit;
    return copy;
}
} // namespace

KnobListeningValueLabel::KnobListeningValueLabel (juce::Slider* knobToFollow)
    : knob (knobToFollow),
      mapper (std::make_unique<Vantor::ParameterTextToValueMapper> (0.0f, 1.0f, 0, 2, Vantor::String ("")))
{
    setJustificationType (juce::Justification::centred);
    auto& lookAndFeel = RigloftLookAndFeel::getInstance();
    setColour (juce::Label::backgroundColourId, lookAndFeel.findColour (juce::Slider::textBoxBackgroundColourId));
    setColour (juce::Label::outlineColourId, lookAndFeel.findColour (juce::Slider::textBoxOutlineColourId));
    setColour (juce::Label::textColourId, lookAndFeel.findColour (juce::Slider::textBoxTextColourId));
    setSize (48, 20);
    setMinimumHorizontalScale (0.5f);
    setEditable (true, false, false);
    // Only the constructor registers the label as a listener. setKnob just swaps the pointer, so
    // its caller must add and remove the listener, as SliderMidiAware::setValueLabel does.
    if (knob != nullptr)
        knob->addListener (this);
    // Runs whenever the editor goes away, including when the label itself closes it.
    onEditorHide = [this] { setVisible (alwaysVisible); };
}

KnobListeningValueLabel::~KnobListeningValueLabel()
{
    if (knob != nullptr)
        knob->removeListener (this);
}

void KnobListeningValueLabel::setMapper (const Vantor::ParameterTextToValueMapper& newMapper)
{
    mapper = copyOf (newMapper);
}

juce::String KnobListeningValueLabel::getDisplayText() const
{
    if (knob == nullptr)
        return {};
    const double span = knob->getMaximum() - knob->getMinimum();
    // A knob from -12 to 12 standing at 6 gives 18 / 24 = 0.75. An empty range gives 0 instead of
    // a division by zero.
    const float normalised =
        (float)std::clamp (span > 0.0 ? (knob->getValue() - knob->getMinimum()) / span : 0.0, 0.0, 1.0);
    if (valueToText)
        return valueToText (normalised);
    return Vantor::juce_ext::toJuceString (mapper->getTextWithUnitFor (normalised));
}

void KnobListeningValueLabel::updateText()
{
    setText (getDisplayText(), juce::dontSendNotification);
}

void KnobListeningValueLabel::sliderValueChanged (juce::Slider*)
{
    updateText();
}

void KnobListeningValueLabel::sliderDragStarted (juce::Slider*)
{
    if (!alwaysVisible)
        setVisible (true);
    updateText();
}

void KnobListeningValueLabel::sliderDragEnded (juce::Slider*)
{
    if (!alwaysVisible)
        setVisible (false);
}

juce::TextEditor* KnobListeningValueLabel::createEditorComponent()
{
    // The label fills a new editor from its own text, so refreshing it here makes editing start
    // from the knob's current value.
    if (knob != nullptr)
        updateText();
    auto* editor = juce::Label::createEditorComponent();
    editor->setJustification (juce::Justification::centred);
    return editor;
}

void KnobListeningValueLabel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // The text is copied out before the knob is set: a synchronous change comes back through
    // updateText, and Label::setText closes the open editor.
    const auto typed = editor.getText();
    if (knob != nullptr && typed.isNotEmpty())
    {
        // A custom conversion already gives the knob's own value, so it is not scaled.
        if (textToValue)
            knob->setValue (textToValue (typed), juce::sendNotificationAsync);
        else
        {
            float result = -1.0f;
            // The mapper gives a proportion, which is scaled to the knob's range: 0.25 on a knob
            // from 0 to 200 sets 50. Text it cannot convert leaves the knob as it was.
            if (mapper->getValueForText (Vantor::String (typed.replaceCharacter (',', '.')), result))
                knob->setValue (knob->getMinimum() + (knob->getMaximum() - knob->getMinimum()) * result,
                                juce::sendNotificationSync);
        }
    }
    closeEditor();
}

void KnobListeningValueLabel::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    closeEditor();
}

void KnobListeningValueLabel::textEditorFocusLost (juce::TextEditor&)
{
    closeEditor();
}

void KnobListeningValueLabel::closeEditor()
{
    // True discards the editor's content. Return has already passed its value to the knob, and
    // Escape or lost focus means the typed text is dropped, so the label keeps showing the knob's
    // value.
    hideEditor (true);
    if (!alwaysVisible)
        setVisible (false);
}
