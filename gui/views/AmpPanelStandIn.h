#pragma once

#include "framework/ParameterBinder.h"
#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"

#include <memory>
#include <vector>

class CRVSonmoraAFAudioProcessor;

// Placeholders for an amplifier front panel and the model selector while the real panels are not
// in this build: the same constructors and the same contract towards the amplifier views (a panel
// drives its parameters through its binder; the selector writes the model parameter as
// index / 6 + 1 / 12, then leaves its modal state, hides and broadcasts a change).
class AmpPanelStandIn : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    AmpPanelStandIn (CRVSonmoraAFAudioProcessor& processor, const Vantor::ParameterBinder& binder, int count,
                     const juce::String& name);
    ~AmpPanelStandIn() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    FilmStripKnob& getKnob (int panelIndex) { return *knobs[(size_t)panelIndex]; }

private:
    Vantor::ParameterBinder binder;
    std::vector<std::unique_ptr<FilmStripKnob>> knobs;
};

class ModelSelectorStandIn : public Vantor::juce_ext::AudioApplicationEditor, public juce::ChangeBroadcaster
{
public:
    ModelSelectorStandIn (CRVSonmoraAFAudioProcessor& processor, int columns, int modelParameterIndex);
    ~ModelSelectorStandIn() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    void inputAttemptWhenModal() override;
    void pick (int index);

private:
    void dismiss();

    int modelParameterIndex;
    juce::TextButton buttons[6];
};
