#pragma once

#include "framework/juce_ext/ComponentResizeHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ModelSelectorTableListBox;

/** The last cell of the selector's grid: the trademark disclaimer. Takes no mouse clicks itself.
    Designed at 1500 x 152. Message thread only. */
class ModelSelectorTableDisclaimerItem : public juce::Component
{
public:
    ModelSelectorTableDisclaimerItem (ModelSelectorTableListBox& grid, int row, int columnId);
    ~ModelSelectorTableDisclaimerItem() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getTextLabel() const noexcept { return textLabel; }

private:
    ModelSelectorTableListBox& grid;
    int row;
    int columnId;
    juce::Label titleLabel;
    juce::Label textLabel;
    Vantor::juce_ext::ComponentResizeHelper resizer;
};
