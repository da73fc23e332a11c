/*
 * Fills one model cell and answers the mouse with a brighter look and a click passed on to the
 * grid. The constructor takes name, description and guide image from the grid's static functions
 * by model index, so the cell keeps no selection state of its own. Enter and exit end in a
 * repaint, and paint asks for the hover state itself. A click goes to the grid's clickCell, which
 * writes the model and broadcasts the change.
 */
#include "gui/panels/ModelSelectorTableItem.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/panels/ModelSelectorTableListBox.h"

ModelSelectorTableItem::ModelSelectorTableItem (ModelSelectorTableListBox& g, int r, int c, int index)
    : grid (g), row (r), columnId (c), modelIndex (index),
      guideImage (PluginResourceLoader::getImage (ModelSelectorTableListBox::modelName (index),
                                                  ModelSelectorTableListBox::guideImageName (index))),
      resizer (this, 1500, 152)
{
    nameLabel.setText (ModelSelectorTableListBox::modelName (index), juce::dontSendNotification);
    nameLabel.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setSize (1125, 36);
    descriptionLabel.setText (ModelSelectorTableListBox::getModelDescription (index), juce::dontSendNotification);
    descriptionLabel.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()));
    descriptionLabel.setJustificationType (juce::Justification::topLeft);
    descriptionLabel.setSize (1109, 92);
    for (auto* label : {&nameLabel, &descriptionLabel})
    {
        label->setColour (juce::Label::textColourId, RigloftLookAndFeel::getTextColour());
        // The mouse must fall through the text to the cell: otherwise mouseDown would miss clicks
        // on a label, and isMouseOver (false), which leaves children out, would turn false there.
        label->setInterceptsMouseClicks (false, true);
        addAndMakeVisible (label);
    }
    // Comes last because setSize calls resized, which places labels that must already be sized and
    // added.
    setSize (1500, 152);
}

ModelSelectorTableItem::~ModelSelectorTableItem() = default;

void ModelSelectorTableItem::resized()
{
    resizer.placeComponent (&nameLabel, 945, 60);
    resizer.placeComponent (&descriptionLabel, 936, 122);
    resizer.setScaledFont (nameLabel, 27.0f);
    resizer.setScaledFont (descriptionLabel, 24.0f);
}

void ModelSelectorTableItem::mouseEnter (const juce::MouseEvent&)
{
    for (auto* label : {&nameLabel, &descriptionLabel})
        label->setColour (juce::Label::textColourId, RigloftLookAndFeel::getTextColour());
    repaint();
}

void ModelSelectorTableItem::mouseExit (const juce::MouseEvent&)
{
    for (auto* label : {&nameLabel, &descriptionLabel})
        label->setColour (juce::Label::textColourId, RigloftLookAndFeel::getTextColour());
    repaint();
}

void ModelSelectorTableItem::mouseDown (const juce::MouseEvent&)
{
    grid.clickCell (row, columnId);
}

void ModelSelectorTableItem::paint (juce::Graphics& g)
{
    const bool over = isMouseOver (false);
    if (over)
        g.fillAll (
            getLookAndFeel()
                .findColour (juce::TextButton::buttonColourId)
                .overlaidWith (RigloftLookAndFeel::getPanelColour().withMultipliedAlpha (0.75f).contrasting (0.0f)));
    else
        g.fillAll (RigloftLookAndFeel::getBackgroundColour());
    if (guideImage.isValid())
    {
        // Copies of a juce::Image share their pixels, so the fade needs a real duplicate: on
        // guideImage itself each idle repaint would multiply again, 0.8 and then 0.64. The
        // conversion gives an image without alpha a channel to fade.
        auto image = guideImage.createCopy();
        if (image.getFormat() != juce::Image::ARGB)
            image = image.convertedToFormat (juce::Image::ARGB);
        image.multiplyAllAlphas (over ? 1.0f : 0.8f);
        // Scaled to fit with its proportions kept, so spare room is left at the right or the
        // bottom.
        g.drawImage (image, juce::Rectangle<float> (0.0f, 0.0f, (float)getWidth(), (float)getHeight()),
                     juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop);
    }
    g.setColour (RigloftLookAndFeel::getOutlineColour());
    g.drawHorizontalLine (getHeight() - 1, 0.0f, (float)getWidth());
}
