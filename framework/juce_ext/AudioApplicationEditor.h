#pragma once

#include "framework/juce_ext/AudioApplication.h"
#include "framework/juce_ext/ComponentResizeHelper.h"

#include <cstdint>
#include <memory>

namespace Vantor::juce_ext
{
// Base of the product's editor and of every view inside it: listens to its own controls, binds
// buttons and sliders to host parameters inside change gestures (one undoable step per click or
// drag), refreshes from a timer while showing, and lays out through a resize helper created by the
// first setBaseSize. Message thread only. The refreshes run under the application's state lock (a
// timer tick that finds it taken is skipped).
class AudioApplicationEditor : public juce::AudioProcessorEditor,
                               public juce::Slider::Listener,
                               public juce::Button::Listener,
                               public juce::ComboBox::Listener,
                               public juce::Timer
{
public:
    AudioApplicationEditor (AudioApplication& application, const juce::String& name);
    ~AudioApplicationEditor() override;

    void visibilityChanged() override;
    void resized() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    virtual void spareHook1() {}
    virtual void spareHook2() {}
    virtual void addAndListen (juce::ComboBox* box, int zOrder);
    virtual void addAndListen (juce::Button* button, int zOrder);
    virtual void addAndListen (juce::Slider* slider, int zOrder);
    virtual void addAndListen (juce::ComboBox& box, int zOrder);
    virtual void addAndListen (juce::Button& button, int zOrder);
    virtual void addAndListen (juce::Slider& slider, int zOrder);
    virtual void attachButtonToParameter (juce::Button* button, int parameterIndex, int zOrder);
    virtual void attachSliderToParameter (juce::Slider* slider, int parameterIndex, int zOrder);
    // The first call fixes the design size and sizes the editor; later calls do nothing.
    virtual void setBaseSize (int width, int height);
    virtual void refreshControls() {}
    virtual void fastRefresh() {}
    virtual void layoutControls() {}
    virtual void visibilityHook() {}

    ComponentResizeHelper* getResizeHelper() const noexcept { return resizeHelper.get(); }
    // One timer tick; force skips the showing test. With the state lock held.
    void refresh (bool force);
    std::uint64_t getTickCount() const noexcept { return tickCount; }

protected:
    AudioApplication& application;

private:
    juce::AudioProcessorParameter* parameterAt (int index) const;

    std::unique_ptr<ComponentResizeHelper> resizeHelper;
    std::int32_t refreshDivider = 1;
    std::uint64_t tickCount = 0;
};
} // namespace Vantor::juce_ext
