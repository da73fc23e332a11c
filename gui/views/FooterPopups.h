#pragma once

#include "gui/views/BasePopupComponent.h"

// The footers' three pop-ups. A pop-up whose class is not in the tree yet is an empty pop-up of
// its design size (modal over the dimmed editor like the real one), so the footers build either way.
class BlankPopup : public BasePopupComponent
{
public:
    BlankPopup (Vantor::juce_ext::AudioApplication& processor, const juce::String& name, int width, int height)
        : BasePopupComponent (processor, name)
    {
        setBaseSize (width, height);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff202020)); }
    void mouseDown (const juce::MouseEvent&) override { setVisible (false); }
};

#if __has_include("gui/views/InputLevelListenerComponent.h")
#include "gui/views/InputLevelListenerComponent.h"
#define VANTOR_HAS_INPUT_LEVEL_POPUP 1
#else
class InputLevelListenerComponent : public BlankPopup
{
public:
    explicit InputLevelListenerComponent (Vantor::juce_ext::AudioApplication& processor)
        : BlankPopup (processor, "Input Level", 798, 360)
    {
    }
};
#endif

#if __has_include("gui/views/TunerComponent.h")
#include "gui/views/TunerComponent.h"
#define VANTOR_HAS_TUNER_POPUP 1
#else
class TunerComponent : public BlankPopup
{
public:
    explicit TunerComponent (Vantor::juce_ext::AudioApplication& processor) : BlankPopup (processor, "Tuner", 1000, 331)
    {
    }
};
#endif

#if __has_include("gui/views/MidiSettingsComponent.h")
#include "gui/views/MidiSettingsComponent.h"
#define VANTOR_HAS_MIDI_SETTINGS_POPUP 1
#else
// Shown without the dimmer and without the modal state, as the real one.
class MidiSettingsComponent : public BlankPopup
{
public:
    explicit MidiSettingsComponent (Vantor::juce_ext::AudioApplication& processor)
        : BlankPopup (processor, "MIDI Settings", 900, 780)
    {
    }
    void visibilityStateChanged() override {}
    void refreshTables() {}
};
#endif
