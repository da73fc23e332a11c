/*
 * Draws a titled amplifier panel with rows of knobs, and a small modal picker with six model
 * buttons. The panel's binder turns a knob's position into a parameter index, and attaching and
 * refreshing both use that same mapping. In the picker a button leads to pick, which writes the
 * model parameter and then closes; a click outside closes without writing. Both ways end in
 * dismiss, so a listener hears of each closing.
 */
#include "gui/views/AmpPanelStandIn.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"

AmpPanelStandIn::AmpPanelStandIn (CRVSonmoraAFAudioProcessor& p, const Vantor::ParameterBinder& b, int count,
                                  const juce::String& name)
    : AudioApplicationEditor (p, name), binder (b)
{
    for (int i = 0; i < count; ++i)
    {
        knobs.push_back (std::make_unique<FilmStripKnob> (PluginResourceLoader::getCommonsImage ("KnobDefault.png"),
                                                          111, false, juce::String()));
        attachSliderToParameter (knobs.back().get(), binder.getModuleIndex (i, 0), -1);
    }
    setBaseSize (1400, 420);
}

AmpPanelStandIn::~AmpPanelStandIn() = default;

void AmpPanelStandIn::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (6.0f);
    g.setColour (RigloftLookAndFeel::getPanelColour());
    g.fillRoundedRectangle (area, 12.0f);
    g.setColour (RigloftLookAndFeel::getTextColour());
    g.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (getHeight() * 0.08f));
    g.drawText (getName().toUpperCase(), area.withHeight (area.getHeight() * 0.25f), juce::Justification::centred);
}

void AmpPanelStandIn::refreshControls()
{
    // Without notification, so that showing a parameter's value does not send it back as a user's
    // edit.
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setValue (ViewParameters::clampedValue (processor, binder.getModuleIndex ((int)i, 0)),
                            juce::dontSendNotification);
}

void AmpPanelStandIn::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr || knobs.empty())
        return;
    const int count = (int)knobs.size();
    const int perRow = juce::jmin (count, 12);
    for (int i = 0; i < count; ++i)
    {
        knobs[(size_t)i]->setTransform (juce::AffineTransform::scale (0.45f));
        const int row = i / perRow, column = i % perRow;
        // Spreads a full row from x = 100 to 1300 and starts a new one after 12 knobs. Of 23
        // knobs, number 11 sits at 100 + 11 * 1200 / 11 = 1300 and number 12 at x = 100, y = 320.
        // The jmax avoids a division by zero for a single knob.
        helper->placeComponent (knobs[(size_t)i].get(), 100 + column * 1200 / juce::jmax (1, perRow - 1),
                                190 + row * 130);
    }
}

ModelSelectorStandIn::ModelSelectorStandIn (CRVSonmoraAFAudioProcessor& p, int, int index)
    : AudioApplicationEditor (p, "Model Selector"), modelParameterIndex (index)
{
    for (int i = 0; i < 6; ++i)
    {
        buttons[i].setButtonText ("Amp " + juce::String (i + 1));
        buttons[i].setSize (200, 40);
        // The index is captured by value, since the loop variable is gone when a click comes.
        buttons[i].onClick = [this, i] { pick (i); };
        addAndMakeVisible (buttons[i]);
    }
    setBaseSize (440, 200);
}

ModelSelectorStandIn::~ModelSelectorStandIn() = default;

void ModelSelectorStandIn::paint (juce::Graphics& g)
{
    g.setColour (RigloftLookAndFeel::getBackgroundColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ModelSelectorStandIn::layoutControls()
{
    if (auto* helper = getResizeHelper())
        for (int i = 0; i < 6; ++i)
            helper->placeComponent (&buttons[i], 115 + 210 * (i % 2), 40 + 60 * (i / 2));
}

void ModelSelectorStandIn::pick (int index)
{
    // The middle of the model's sixth: index 3 gives 0.5 + 0.083 = 0.583, which reads back as 3.
    ViewParameters::write (processor, modelParameterIndex, (float)index / 6.0f + 1.0f / 12.0f);
    dismiss();
}

void ModelSelectorStandIn::inputAttemptWhenModal()
{
    dismiss();
}

void ModelSelectorStandIn::dismiss()
{
    // The modal state ends first, so the rest of the interface takes input again once the picker
    // is hidden.
    exitModalState (0);
    setVisible (false);
    sendChangeMessage();
}
