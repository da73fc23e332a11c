/*
 * Holds six amplifier panels in one place and shows the one that the model parameter selects. The
 * constructor makes the model button and the hidden selector; a derived view then calls
 * createPanels with the offset of its chain's parameters. From there refreshControls drives the
 * display: it reads the parameter, switches panels and renames the button. The selector gets the
 * same parameter index, so a pick reaches this view through the parameter.
 */
#include "gui/views/BaseAmpViewComponent.h"

#include "framework/ParameterBinder.h"
#include "gui/panels/Amp1Component.h"
#include "gui/panels/Amp2Component.h"
#include "gui/panels/Amp3Component.h"
#include "gui/panels/Amp4Component.h"
#include "gui/panels/Amp5Component.h"
#include "gui/panels/Amp6Component.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"

namespace
{
// The blocks join without gaps: each start plus its count is the next start, and 102 + 23 = 125.
// Together they span 87 parameters, the offset that moves them to the second chain, so a changed
// count shifts what follows.
constexpr int starts[6] = {38, 48, 57, 75, 91, 102};
constexpr int counts[6] = {10, 9, 18, 16, 11, 23};
} // namespace

int BaseAmpViewComponent::blockStart (int panel)
{
    return starts[panel];
}

int BaseAmpViewComponent::blockCount (int panel)
{
    return counts[panel];
}

int BaseAmpViewComponent::panelIndexFor (float v)
{
    // Splits 0 to 1 into six equal parts: 0.417 gives 2.5 and so panel 2, while exactly 1.0 gives
    // 6 and is brought back to 5.
    int index = (int)(6.0f * v);
    if (index > 5)
        index -= 1;
    return juce::jlimit (0, 5, index);
}

BaseAmpViewComponent::BaseAmpViewComponent (CRVSonmoraAFAudioProcessor& p, int modelIndex, const juce::String& name)
    : AudioApplicationEditor (p, name), processor (p), modelParameterIndex (modelIndex)
{
    modelButton.setSize (140, 28);
    modelButton.setAlwaysOnTop (true);
    selector = std::make_unique<ModelSelectorComponent> (p, 1, modelParameterIndex);
    selector->setAlwaysOnTop (true);
    selector->addChangeListener (this);
    modelButton.onClick = [this] { showModelSelector(); };
    addAndMakeVisible (modelButton);
    // Added without being shown; it appears when the model button is clicked.
    addChildComponent (*selector);
    setBaseSize (1600, 900);
}

BaseAmpViewComponent::~BaseAmpViewComponent()
{
    panels.clear();
    // The selector is still alive here, as its members are destroyed only after this body.
    selector->removeChangeListener (this);
}

std::unique_ptr<Vantor::juce_ext::AudioApplicationEditor>
BaseAmpViewComponent::createPanel (int panel, const Vantor::ParameterBinder& binder, const juce::String& name)
{
    switch (panel)
    {
        case 0: return std::make_unique<Amp1Component> (processor, binder, name);
        case 1: return std::make_unique<Amp2Component> (processor, binder, name);
        case 2: return std::make_unique<Amp3Component> (processor, binder, name);
        case 3: return std::make_unique<Amp4Component> (processor, binder, name);
        case 4: return std::make_unique<Amp5Component> (processor, binder, name);
        default: return std::make_unique<Amp6Component> (processor, binder, name);
    }
}

void BaseAmpViewComponent::createPanels (int offset)
{
    for (int panel = 0; panel < 6; ++panel)
    {
        Vantor::ParameterBinder binder;
        // The panel counts its controls from 0 and the binder supplies the real index: control 4
        // of panel 2 at offset 87 is 87 + 57 + 4 = 148.
        for (int i = 0; i < counts[panel]; ++i)
            binder.bind (i, offset + starts[panel] + i);
        const juce::String name = "Amp" + juce::String (panel + 1);
        auto* created = panels.add (createPanel (panel, binder, name));
        addChildComponent (created);
    }
    // The panels did not exist when the constructor set the base size, so they still need placing.
    layoutControls();
}

void BaseAmpViewComponent::refreshControls()
{
    // Hidden panels are skipped, which spares refreshing controls nobody sees.
    for (auto* panel : panels)
        if (panel->isVisible())
            panel->refresh (false);
    const int index = panelIndexFor (ViewParameters::value (processor, modelParameterIndex));
    for (int i = 0; i < panels.size(); ++i)
        panels[i]->setVisible (i == index);
    modelButton.setButtonText ("Amp " + juce::String (index + 1));
    selector->refresh (false);
}

void BaseAmpViewComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    const int w = helper->getBaseWidth(), h = helper->getBaseHeight();
    helper->placeComponent (&modelButton, w / 2, 165);
    helper->placeComponent (selector.get(), w / 2, h / 2 + 100);
    for (auto* panel : panels)
        helper->placeComponent (panel, w / 2, h / 2);
}

// Changes the display only: the next refreshControls returns to the panel of the model parameter.
// An index outside the list hides them all.
void BaseAmpViewComponent::showAmpPanel (int index)
{
    for (int i = 0; i < panels.size(); ++i)
        panels[i]->setVisible (i == index);
}

void BaseAmpViewComponent::showModelSelector()
{
    selector->setVisible (true);
    // The last argument keeps JUCE from deleting the selector on closing; this view owns it and
    // shows it again.
    selector->enterModalState (true, nullptr, false);
}

void BaseAmpViewComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == selector.get())
        layoutControls();
}

void BaseAmpViewComponent::comboBoxChanged (juce::ComboBox* box)
{
    showAmpPanel (box->getSelectedId());
}
