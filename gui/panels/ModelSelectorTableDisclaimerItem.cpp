/*
 * Shows the disclaimer as a table cell made of a bold title above a text block. Both labels are
 * laid out on a 1500 x 152 design area and follow the cell's size through the resizer, while mouse
 * clicks pass through to the grid behind.
 */
#include "gui/panels/ModelSelectorTableDisclaimerItem.h"

#include "gui/RigloftLookAndFeel.h"
#include "gui/panels/ModelSelectorTableListBox.h"

ModelSelectorTableDisclaimerItem::ModelSelectorTableDisclaimerItem (ModelSelectorTableListBox& g, int r, int c)
    : grid (g), row (r), columnId (c), resizer (this, 1500, 152)
{
    titleLabel.setText ("Disclaimer:", juce::dontSendNotification);
    titleLabel.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()));
    // The title sits at the bottom of its label and the text at the top of the one below, so the
    // two stay close together.
    titleLabel.setJustificationType (juce::Justification::bottomLeft);
    titleLabel.setSize (1484, 36);
    textLabel.setText (ModelSelectorTableListBox::disclaimerText(), juce::dontSendNotification);
    textLabel.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()));
    textLabel.setJustificationType (juce::Justification::topLeft);
    textLabel.setSize (1484, 92);
    for (auto* label : {&titleLabel, &textLabel})
    {
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
    // The clicks go through to the grid, which ignores them here.
    setInterceptsMouseClicks (false, false);
    // Comes last because a size change calls resized(), which places the labels prepared above.
    setSize (1500, 152);
}

ModelSelectorTableDisclaimerItem::~ModelSelectorTableDisclaimerItem() = default;

void ModelSelectorTableDisclaimerItem::resized()
{
    // Coordinates are centres: a label 1484 wide at 750 spans 8 to 1492, an equal margin on both
    // sides.
    resizer.placeComponent (&titleLabel, 750, 36);
    resizer.placeComponent (&textLabel, 750, 112);
    resizer.setScaledFont (titleLabel, 18.0f);
    resizer.setScaledFont (textLabel, 18.0f);
}

void ModelSelectorTableDisclaimerItem::paint (juce::Graphics& g)
{
    g.fillAll (RigloftLookAndFeel::getBackgroundColour());
}
