#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/ComboBoxWithClickCallback.h"
#include "gui/panels/ModelSelectorTableListBox.h"

/** The modal chooser of one amplifier slot's model: a grid of the six models and a disclaimer, and
    a hidden list of the models that the right-arrow key opens. Picking writes the slot's model
    parameter (28 slot A, any other index slot B); the selector closes on a pick, a click outside or
    on the grid's background, or Escape, and broadcasts one change message every time it closes.
    Message thread only. */
class ModelSelectorComponent : public Vantor::juce_ext::AudioApplicationEditor,
                               public juce::ChangeListener,
                               public juce::ChangeBroadcaster,
                               public juce::KeyListener
{
public:
    ModelSelectorComponent (Vantor::juce_ext::AudioApplication& processor, int columnsPerRow, int modelParameterIndex);
    ~ModelSelectorComponent() override;

    void paint (juce::Graphics&) override;
    void inputAttemptWhenModal() override;
    void layoutControls() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originating) override;
    using juce::Component::keyPressed;

    // The list's click callback: the six models, none selected.
    void fillModelCombo();
    void close();

    ComboBoxWithClickCallback& getModelCombo() noexcept { return modelCombo; }
    ModelSelectorTableListBox& getGrid() noexcept { return grid; }
    int getModelParameterIndex() const noexcept { return modelParameterIndex; }

private:
    int columnsPerRow;
    ComboBoxWithClickCallback modelCombo{juce::String()};
    ModelSelectorTableListBox grid;
    int modelParameterIndex;
    juce::Component* keySource = nullptr;
};
