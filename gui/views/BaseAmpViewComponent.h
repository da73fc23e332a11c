#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "framework/ParameterBinder.h"
#include "gui/panels/ModelSelectorComponent.h"

#include <memory>

class CRVSonmoraAFAudioProcessor;

// The amplifier page of one chain: shows the one of the six amplifier front panels that the chain's
// model parameter selects, and a model button that opens the chain's model selector. The panels
// know only their own control indices; each gets a binder from them to the chain's parameter block
// (chain B's block is chain A's moved by 87). Message thread only.
class BaseAmpViewComponent : public Vantor::juce_ext::AudioApplicationEditor, public juce::ChangeListener
{
public:
    BaseAmpViewComponent (CRVSonmoraAFAudioProcessor& processor, int modelParameterIndex, const juce::String& name);
    ~BaseAmpViewComponent() override;

    void refreshControls() override;
    void layoutControls() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void showAmpPanel (int index);
    void showModelSelector();

    // The panel index of a normalised model value: the integer part of 6 v, 5 at v = 1.
    static int panelIndexFor (float modelValue);
    // The first parameter and the size of each panel's block on chain A (chain B adds 87).
    static int blockStart (int panel);
    static int blockCount (int panel);

    int getModelParameterIndex() const noexcept { return modelParameterIndex; }
    Vantor::juce_ext::AudioApplicationEditor* getPanel (int index) const { return panels[index]; }
    juce::TextButton& getModelButton() noexcept { return modelButton; }
    ModelSelectorComponent& getModelSelector() noexcept { return *selector; }
    // While it shows, the editor keeps its mixer-mode toggle disabled.
    bool isModelSelectorShowing() const noexcept { return selector->isVisible(); }

protected:
    // The binders and panels of a chain whose blocks start at offset + blockStart (panel).
    void createPanels (int offset);
    std::unique_ptr<Vantor::juce_ext::AudioApplicationEditor> createPanel (int panel, const Vantor::ParameterBinder& binder,
                                                                           const juce::String& name);

    CRVSonmoraAFAudioProcessor& processor;

private:
    juce::OwnedArray<Vantor::juce_ext::AudioApplicationEditor> panels;
    std::int32_t modelParameterIndex;
    juce::TextButton modelButton;
    std::unique_ptr<ModelSelectorComponent> selector;
};
