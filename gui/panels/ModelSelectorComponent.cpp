/*
 * Runs the modal model chooser: it lays out the grid and the hidden combo box, turns a combo
 * choice into a write of the slot's model parameter, and handles dismissal. A change message from
 * the grid, a combo choice, an input attempt outside and Escape all end in close(), which leaves
 * the modal state, hides the component and informs its listeners. The constructor registers this
 * object with the key source, the grid and the combo box, and the destructor undoes each
 * registration.
 */
#include "gui/panels/ModelSelectorComponent.h"

#include "gui/RigloftLookAndFeel.h"

#include <cmath>

namespace
{
// JUCE reserves item id 0 for no selection, so the ids start well above it. Model 3 has id 1003,
// and an empty selection gives index -1000, which comboBoxChanged() rejects.
const int firstComboId = 1000;
const int slotAModelParameter = 28;
const int slotBModelParameter = 30;
} // namespace

ModelSelectorComponent::ModelSelectorComponent (Vantor::juce_ext::AudioApplication& p, int columns, int parameterIndex)
    : AudioApplicationEditor (p, "ModelSelectorView"), columnsPerRow (columns), grid (p, columns, parameterIndex),
      modelParameterIndex (parameterIndex)
{
    setWantsKeyboardFocus (true);
    // Remembered so that the destructor removes the listener from the same component it was added
    // to, even if the top-level component is a different one by then.
    keySource = getTopLevelComponent();
    keySource->addKeyListener (this);
    grid.addChangeListener (this);
    grid.getViewport()->setScrollBarsShown (true, false, false, false);
    addAndMakeVisible (grid);
    modelCombo.setSize (400, 32);
    modelCombo.setVisible (false);
    modelCombo.addListener (this);
    modelCombo.setClickCallback ([this] { fillModelCombo(); });
    addChildComponent (modelCombo);
    setBaseSize (1600 * columnsPerRow, 840);
}

ModelSelectorComponent::~ModelSelectorComponent()
{
    if (keySource != nullptr)
        keySource->removeKeyListener (this);
    grid.removeChangeListener (this);
    modelCombo.removeListener (this);
}

void ModelSelectorComponent::paint (juce::Graphics& g)
{
    g.fillAll (RigloftLookAndFeel::getBackgroundColour());
}

void ModelSelectorComponent::layoutControls()
{
    auto* resizer = getResizeHelper();
    if (resizer == nullptr)
        return;
    const int baseWidth = resizer->getBaseWidth();
    const int baseHeight = resizer->getBaseHeight();
    resizer->placeComponent (&modelCombo, 1600 * columnsPerRow / 2, 50);
    resizer->placeComponent (&grid, baseWidth / 2, baseHeight / 2 - 110);
    const double s = resizer->getScale();
    // Truncated to whole pixels: at scale 0.5 a row is 71 high, not 71.5. The lower limit of 1
    // keeps the height positive at tiny scales.
    grid.setRowHeight (std::max (1, (int)std::trunc (143.0 * s)));
    // Table column ids start at 1, because JUCE does not allow 0 as a column id.
    for (int i = 0; i < columnsPerRow; ++i)
        grid.getHeader().setColumnWidth (i + 1, (int)std::trunc ((double)baseWidth * s));
}

void ModelSelectorComponent::fillModelCombo()
{
    // Cleared silently, since a notification would reach comboBoxChanged() and close the selector
    // while the list is being filled.
    modelCombo.clear (juce::dontSendNotification);
    for (int i = 0; i < ModelSelectorTableListBox::numModels; ++i)
        modelCombo.addItem (ModelSelectorTableListBox::modelName (i), firstComboId + i);
}

void ModelSelectorComponent::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &modelCombo)
        return;
    const int index = modelCombo.getSelectedId() - firstComboId;
    // An id outside the model list writes nothing, but the selector still closes.
    if (index >= 0 && index < ModelSelectorTableListBox::numModels)
        ModelSelectorTableListBox::writeModel (
            application, modelParameterIndex == slotAModelParameter ? slotAModelParameter : slotBModelParameter, index,
            false);
    close();
}

void ModelSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &grid)
        close();
}

void ModelSelectorComponent::inputAttemptWhenModal()
{
    close();
}

void ModelSelectorComponent::close()
{
    exitModalState (0);
    setVisible (false);
    // Delivered asynchronously, so listeners run after close() has returned and find the selector
    // already hidden.
    sendChangeMessage();
}

bool ModelSelectorComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    // Right arrow and Escape count only without Shift, Ctrl or Alt; other combinations return
    // false and remain available to other key handlers.
    const bool plain = !(mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    if (plain && key.getKeyCode() == juce::KeyPress::rightKey)
    {
        modelCombo.showPopup();
        return true;
    }
    if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    return false;
}
