#include "framework/juce_ext/AudioApplicationEditor.h"

#include <mutex>

namespace Vantor::juce_ext
{
AudioApplicationEditor::AudioApplicationEditor (AudioApplication& app, const juce::String& name)
    : juce::AudioProcessorEditor (app), application (app)
{
    setName (name);
}

AudioApplicationEditor::~AudioApplicationEditor()
{
    resizeHelper.reset();
    stopTimer();
}

void AudioApplicationEditor::visibilityChanged()
{
    if (isVisible())
    {
        const std::lock_guard<std::recursive_mutex> lock (application.getStateLock());
        refreshControls();
    }
    visibilityHook();
}

void AudioApplicationEditor::resized()
{
    layoutControls();
}

void AudioApplicationEditor::timerCallback()
{
    // Never waits behind a host thread's restore or program change: this tick is skipped, the next
    // one shows the result.
    const std::unique_lock<std::recursive_mutex> lock (application.getStateLock(), std::try_to_lock);
    if (lock.owns_lock())
        refresh (false);
}

void AudioApplicationEditor::refresh (bool force)
{
    if (!force && !isShowing())
        return;
    fastRefresh();
    ++tickCount;
    if (tickCount % (std::uint64_t)refreshDivider == 0)
        refreshControls();
}

void AudioApplicationEditor::addAndListen (juce::ComboBox* box, int zOrder)
{
    if (box == nullptr)
        return;
    addAndMakeVisible (box, zOrder);
    box->addListener (this);
}

void AudioApplicationEditor::addAndListen (juce::Button* button, int zOrder)
{
    if (button == nullptr)
        return;
    addAndMakeVisible (button, zOrder);
    button->addListener (this);
}

void AudioApplicationEditor::addAndListen (juce::Slider* slider, int zOrder)
{
    if (slider == nullptr)
        return;
    addAndMakeVisible (slider, zOrder);
    slider->addListener (this);
}

void AudioApplicationEditor::addAndListen (juce::ComboBox& box, int zOrder)
{
    addAndMakeVisible (box, zOrder);
    box.addListener (this);
}

void AudioApplicationEditor::addAndListen (juce::Button& button, int zOrder)
{
    addAndMakeVisible (button, zOrder);
    button.addListener (this);
}

void AudioApplicationEditor::addAndListen (juce::Slider& slider, int zOrder)
{
    addAndMakeVisible (slider, zOrder);
    slider.addListener (this);
}

juce::AudioProcessorParameter* AudioApplicationEditor::parameterAt (int index) const
{
    return application.getParameters()[index];
}

void AudioApplicationEditor::attachButtonToParameter (juce::Button* button, int parameterIndex, int zOrder)
{
    addAndMakeVisible (button, zOrder);
    button->onClick = [this, button, parameterIndex]
    {
        if (auto* parameter = parameterAt (parameterIndex))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (button->getToggleState() ? 1.0f : 0.0f);
            parameter->endChangeGesture();
        }
    };
    if (auto* parameter = parameterAt (parameterIndex))
        button->setTitle (parameter->getName (72));
}

void AudioApplicationEditor::attachSliderToParameter (juce::Slider* slider, int parameterIndex, int zOrder)
{
    auto* parameter = parameterAt (parameterIndex);
    const double minimum = slider->getMinimum();
    const double maximum = slider->getMaximum();
    if (parameter != nullptr)
        slider->setDoubleClickReturnValue (true, minimum + parameter->getDefaultValue() * (maximum - minimum));
    addAndMakeVisible (slider, zOrder);
    slider->onDragStart = [this, parameterIndex]
    {
        if (auto* p = parameterAt (parameterIndex))
            p->beginChangeGesture();
    };
    slider->onValueChange = [this, slider, parameterIndex]
    {
        auto* p = parameterAt (parameterIndex);
        if (p == nullptr)
            return;
        const float low = (float)slider->getMinimum();
        const float high = (float)slider->getMaximum();
        const float v = ((float)slider->getValue() - low) / (high - low);
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, v));
    };
    slider->onDragEnd = [this, parameterIndex]
    {
        if (auto* p = parameterAt (parameterIndex))
            p->endChangeGesture();
    };
    if (parameter != nullptr)
        slider->setTitle (parameter->getName (72));
}

void AudioApplicationEditor::setBaseSize (int width, int height)
{
    if (resizeHelper != nullptr)
        return;
    resizeHelper = std::make_unique<ComponentResizeHelper> (this, width, height);
    setSize (width, height);
}
} // namespace Vantor::juce_ext
