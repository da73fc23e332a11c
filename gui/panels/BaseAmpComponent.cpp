/*
 * Supplies the amplifier panels with parameter access, construction, refresh and layout steps.
 * Everything goes from a model-local index through applicationIndexOf() to a host parameter, and
 * the helpers that touch a parameter skip it when it is null. Panels describe their controls in
 * tables of KnobPlace or ButtonPlace rows and pass the same knob table to each step. Writes notify
 * the host, while refreshes set the controls silently, so that reading a parameter back does not
 * count as a new edit.
 */
#include "gui/panels/BaseAmpComponent.h"

#include "gui/PluginResourceLoader.h"

#include <cmath>

BaseAmpComponent::BaseAmpComponent (Vantor::juce_ext::AudioApplication& p, const Vantor::ParameterBinder& b,
                                    const juce::String& componentName)
    : AudioApplicationEditor (p, componentName), binder (b), processor (&p),
      shadow (PluginResourceLoader::getCommonsImage ("BackgroundShadow.png"))
{
}

BaseAmpComponent::~BaseAmpComponent() = default;

juce::Image BaseAmpComponent::archiveImage (int model, const char* name)
{
    return PluginResourceLoader::getImage ("Amp " + juce::String (model), name);
}

int BaseAmpComponent::applicationIndexOf (int local) const
{
    // The views bind (application index, local index); a binder filled the other way round (local
    // first) still answers, since locals and application indices of the models never overlap.
    const int index = binder.getApplicationIndex (local);
    // A negative result means that the binder has no entry in this direction.
    if (index >= 0)
        return index;
    // Checked in debug builds only; in release a local index unknown in both directions is
    // returned as a negative number.
    jassert (binder.getModuleIndex (local) >= 0);
    return binder.getModuleIndex (local);
}

juce::AudioProcessorParameter* BaseAmpComponent::hostParameter (int local) const
{
    return application.getParameters()[applicationIndexOf (local)];
}

// A missing parameter reads as 0, so isOn() reports it as off.
float BaseAmpComponent::valueOf (int local) const
{
    auto* parameter = hostParameter (local);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

// The value is normalised, 0 to 1. The begin and end calls must stay paired around the write,
// because hosts use them to record a click as one complete automation edit.
void BaseAmpComponent::writeInGesture (int local, float value)
{
    if (auto* parameter = hostParameter (local))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}

void BaseAmpComponent::resetToDefaults (const std::vector<int>& locals)
{
    for (const int local : locals)
        if (auto* parameter = hostParameter (local))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

// Maps the normalised value onto the knob's own range. For example, 0.25 inverted becomes 0.75,
// which on a range of 0 to 10 sets the knob to 7.5. If the parameter is missing the knob stays
// where it is.
void BaseAmpComponent::setKnobFromParameter (FilmStripKnob& knob, int applicationIndex, bool invert)
{
    auto* parameter = application.getParameters()[applicationIndex];
    if (parameter == nullptr)
        return;
    float v = parameter->getValue();
    if (invert)
        v = 1.0f - v;
    v = juce::jlimit (0.0f, 1.0f, v);
    const float minimum = (float)knob.getMinimum();
    const float maximum = (float)knob.getMaximum();
    // Without this flag a refresh would notify the slider's listeners as if the user had turned
    // the knob.
    knob.setValue (minimum + (maximum - minimum) * v, juce::dontSendNotification);
}

void BaseAmpComponent::makeLearnTarget (MidiConfigurableControl& control, int local)
{
    MidiLearnTarget target;
    target.id = applicationIndexOf (local);
    // The learn range is the full normalised parameter range, not the range of the knob.
    target.minimum = 0.0f;
    target.maximum = 1.0f;
    target.tap = false;
    control.setMidiLearnTarget (processor, target, nullptr);
}

void BaseAmpComponent::attachKnobs (const std::vector<KnobPlace>& knobs)
{
    for (const auto& k : knobs)
        attachSliderToParameter (k.knob, applicationIndexOf (k.local), -1);
}

void BaseAmpComponent::bindValueLabels (const std::vector<KnobPlace>& knobs)
{
    const Vantor::ParameterTextToValueMapper tenths (0.0f, 10.0f, 0, 1, Vantor::String (""));
    for (const auto& k : knobs)
        k.knob->setValueLabel (k.label, tenths);
}

// Adds the labels without making them visible.
void BaseAmpComponent::addValueLabels (const std::vector<KnobPlace>& knobs)
{
    for (const auto& k : knobs)
        addChildComponent (k.label, -1);
}

void BaseAmpComponent::refreshKnobs (const std::vector<KnobPlace>& knobs)
{
    for (const auto& k : knobs)
        setKnobFromParameter (*k.knob, applicationIndexOf (k.local), false);
}

// Does nothing until a resize helper exists. Only the knob gets the scale transform; its label is
// positioned by its centre alone.
void BaseAmpComponent::placeKnobs (const std::vector<KnobPlace>& knobs, float scale)
{
    auto* resizer = getResizeHelper();
    if (resizer == nullptr)
        return;
    for (const auto& k : knobs)
    {
        k.knob->setTransform (juce::AffineTransform::scale (scale));
        resizer->placeComponent (k.knob, k.x, k.y);
        resizer->setScaledCentre (k.label, k.labelX, k.labelY);
    }
}

void BaseAmpComponent::placeButtons (const std::vector<ButtonPlace>& buttons)
{
    auto* resizer = getResizeHelper();
    if (resizer == nullptr)
        return;
    for (const auto& b : buttons)
    {
        b.button->setTransform (juce::AffineTransform::scale (b.scale));
        resizer->placeComponent (b.button, b.x, b.y);
    }
}

int BaseAmpComponent::choiceIndex (float value, int choices)
{
    // Single precision, as the models read it.
    const int index = (int)std::trunc ((float)choices * value);
    return juce::jlimit (0, choices - 1, index);
}

// The position in the outer vector is the choice, and all buttons in one inner vector light
// together. Disabling the chosen ones stops a second click from switching them off. A chosen index
// outside the group leaves every button dark and enabled.
void BaseAmpComponent::showChoice (const std::vector<std::vector<juce::Button*>>& group, int chosen)
{
    for (int i = 0; i < (int)group.size(); ++i)
        for (auto* button : group[(size_t)i])
        {
            setState (*button, i == chosen);
            button->setEnabled (i != chosen);
        }
}

void BaseAmpComponent::paintFaceplate (juce::Graphics& g, const juce::Image& faceplate)
{
    const auto area = getLocalBounds().toFloat();
    if (faceplate.isValid())
        g.drawImage (faceplate, area, juce::RectanglePlacement::stretchToFit);
    // Drawn after the faceplate so that the shadow lies on top of it. Both images are stretched to
    // the full bounds without keeping their proportions.
    if (shadow.isValid())
        g.drawImage (shadow, area, juce::RectanglePlacement::stretchToFit);
}
