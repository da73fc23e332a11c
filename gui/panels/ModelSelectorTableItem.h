#pragma once

#include "framework/juce_ext/ComponentResizeHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ModelSelectorTableListBox;

/** One model cell of the selector's grid: the model's guide image, its name and the line naming the
    amplifier it is based on; lit while the mouse is over it, a click picks the model. Designed at
    1500 x 152. Message thread only. */
class ModelSelectorTableItem : public juce::Component
{
public:
    ModelSelectorTableItem (ModelSelectorTableListBox& grid, int row, int columnId, int modelIndex);
    ~ModelSelectorTableItem() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    int getRow() const noexcept { return row; }
    int getModelIndex() const noexcept { return modelIndex; }
    const juce::Label& getNameLabel() const noexcept { return nameLabel; }
    const juce::Label& getDescriptionLabel() const noexcept { return descriptionLabel; }

private:
    ModelSelectorTableListBox& grid;
    int row;
    int columnId;
    int modelIndex;
    juce::Image guideImage;
    juce::Label nameLabel;
    juce::Label descriptionLabel;
    Vantor::juce_ext::ComponentResizeHelper resizer;
};
