#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"

// The editor's six page views. A view whose class is not in the tree yet is a blank page of the
// design size, so the editor builds and lays out the same either way.
class BlankPageView : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    BlankPageView (Vantor::juce_ext::AudioApplication& processor, const juce::String& name)
        : Vantor::juce_ext::AudioApplicationEditor (processor, name)
    {
        setInterceptsMouseClicks (false, true);
        setBaseSize (1600, 900);
    }
    bool isModelSelectorShowing() const noexcept { return false; }
};

// Whether an amplifier view shows its model selector (a blank page never does).
template<typename View>
bool showsModelSelector (View& view)
{
    if constexpr (requires { view.getModelSelector().isVisible(); })
        return view.getModelSelector().isVisible();
    else
        return view.isModelSelectorShowing();
}

#if __has_include("gui/views/AmpAViewComponent.h")
#include "gui/views/AmpAViewComponent.h"
#define VANTOR_HAS_AMP_A_VIEW 1
#else
class AmpAViewComponent : public BlankPageView
{
public:
    using BlankPageView::BlankPageView;
};
#endif

#if __has_include("gui/views/AmpBViewComponent.h")
#include "gui/views/AmpBViewComponent.h"
#define VANTOR_HAS_AMP_B_VIEW 1
#else
class AmpBViewComponent : public BlankPageView
{
public:
    using BlankPageView::BlankPageView;
};
#endif

#if __has_include("gui/views/PedalsViewComponent.h")
#include "gui/views/PedalsViewComponent.h"
#define VANTOR_HAS_PEDALS_VIEW 1
#else
class PedalsViewComponent : public BlankPageView
{
public:
    using BlankPageView::BlankPageView;
};
#endif

#if __has_include("gui/views/CabViewComponent.h")
#include "gui/views/CabViewComponent.h"
#define VANTOR_HAS_CAB_VIEW 1
#else
class CabViewComponent : public BlankPageView
{
public:
    CabViewComponent (Vantor::juce_ext::AudioApplication& processor, const juce::String& name, int)
        : BlankPageView (processor, name)
    {
    }
};
#endif

#if __has_include("gui/views/EqualizerViewComponent.h")
#include "gui/views/EqualizerViewComponent.h"
#define VANTOR_HAS_EQUALIZER_VIEW 1
#else
class EqualizerViewComponent : public BlankPageView
{
public:
    using BlankPageView::BlankPageView;
};
#endif
