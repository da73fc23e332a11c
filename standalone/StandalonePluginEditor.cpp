/*
 * Builds the main window around a holder and a content component that shows the processor's
 * editor, and takes them down in the reverse order. Size travels both ways: when the editor
 * resizes itself, the content follows through fitToEditor, and when the content is resized, it
 * lays out the bar and the editor. The mute state is shared with the holder through a juce::Value,
 * so a change made in the settings dialog shows or hides the bar here. The window position and
 * processor state go into the holder's settings.
 */
#include "standalone/StandalonePluginEditor.h"

#include "gui/RigloftLookAndFeel.h"

#include <algorithm>

StandalonePluginEditor::StandalonePluginEditor (
    const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settingsToUse,
    bool takeOwnershipOfSettings, const juce::String& preferredDefaultDeviceName,
    const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
    const juce::Array<StandalonePluginHolder::ChannelConfiguration>& constrainToConfiguration)
    : juce::DocumentWindow (title, backgroundColour,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    // Added to the window itself, not to its content, so that the button can lie in the title bar.
    juce::Component::addAndMakeVisible (optionsButton);
    optionsButton.addListener (this);
    optionsButton.setTriggeredOnMouseDown (true);
    optionsButton.setAlwaysOnTop (true);

    pluginHolder =
        std::make_unique<StandalonePluginHolder> (settingsToUse, takeOwnershipOfSettings, preferredDefaultDeviceName,
                                                  preferredSetupOptions, constrainToConfiguration);

    // Needs pluginHolder, because the content asks it for the processor. The window owns the
    // content and takes its size from it.
    setContentOwned (new MainContentComponent (*this), true);

    if (auto* props = pluginHolder->getSettings())
    {
        // -100 stands for "nothing stored". One such coordinate is enough to centre the window: x
        // 200 with y -100 is centred.
        const int x = props->getIntValue ("windowX", -100);
        const int y = props->getIntValue ("windowY", -100);
        if (x != -100 && y != -100)
            setBoundsConstrained ({x, y, getWidth(), getHeight()});
        else
            centreWithSize (getWidth(), getHeight());
    }
    else
    {
        centreWithSize (getWidth(), getHeight());
    }

    optionsButton.toFront (false);
}

StandalonePluginEditor::~StandalonePluginEditor()
{
    if (auto* props = pluginHolder->getSettings())
    {
        props->setValue ("windowX", getX());
        props->setValue ("windowY", getY());
    }
    // The order matters: the player lets go of the processor, then the content deletes the editor
    // while the processor still exists, and the holder with the processor goes last.
    pluginHolder->getPlayer().setProcessor (nullptr);
    clearContentComponent();
    pluginHolder = nullptr;
}

void StandalonePluginEditor::resized()
{
    juce::DocumentWindow::resized();
    // The button keeps its proportion to a 1600 pixel wide window: at 800 it is 46 x 12, centred
    // at (33, 10).
    const float scale = (float)getWidth() / 1600.0f;
    optionsButton.setSize ((int)(92.0f * scale), (int)(24.0f * scale));
    optionsButton.setCentrePosition ((int)(66.0f * scale), (int)(20.0f * scale));
}

void StandalonePluginEditor::storeProcessorState()
{
    auto* props = pluginHolder != nullptr ? pluginHolder->getSettings() : nullptr;
    auto* processor = pluginHolder != nullptr ? pluginHolder->getProcessor() : nullptr;
    if (props == nullptr || processor == nullptr)
        return;
    // The holder's init reads this text back at the next start.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    props->setValue ("filterState", state.toBase64Encoding());
}

void StandalonePluginEditor::closeButtonPressed()
{
    // The destructor writes only the position, so the state has to be stored before quitting.
    storeProcessorState();
    juce::JUCEApplicationBase::quit();
}

void StandalonePluginEditor::buttonClicked (juce::Button*)
{
    pluginHolder->showAudioSettingsDialog();
}

StandalonePluginEditor::MainContentComponent::MainContentComponent (StandalonePluginEditor& filterWindow)
    : owner (filterWindow)
{
    auto* holder = owner.getPluginHolder();
    // editor stays null without a processor or when the processor offers no editor; the code below
    // allows for both.
    if (auto* processor = holder->getProcessor())
        editor.reset (processor->createEditorIfNeeded());

    if (editor != nullptr)
    {
        editor->addComponentListener (this);
        setSize (editor->getWidth(), editor->getHeight() + (shouldShowNotification ? notificationBarHeight : 0));
        addAndMakeVisible (editor.get());
    }

    addChildComponent (notification);

    if (holder->getProcessorHasPotentialFeedbackLoop())
    {
        // referTo ties this value to the holder's own. Listeners hear only later changes, so the
        // current state is read directly.
        inputMutedValue.referTo (holder->getMuteInputValue());
        inputMutedValue.addListener (this);
        shouldShowNotification = (bool)inputMutedValue.getValue();
    }

    notification.setVisible (shouldShowNotification);
    // The size set earlier did not yet count the bar; with it, an editor 600 high needs 630.
    fitToEditor();
}

StandalonePluginEditor::MainContentComponent::~MainContentComponent()
{
    inputMutedValue.removeListener (this);
    if (editor != nullptr)
    {
        editor->removeComponentListener (this);
        // The processor keeps a pointer to its active editor and must be told before the editor is
        // deleted.
        if (auto* processor = owner.getPluginHolder()->getProcessor())
            processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
}

void StandalonePluginEditor::MainContentComponent::fitToEditor()
{
    if (editor != nullptr)
        setSize (editor->getWidth(), editor->getHeight() + (shouldShowNotification ? notificationBarHeight : 0));
}

void StandalonePluginEditor::MainContentComponent::resized()
{
    auto r = getLocalBounds();
    // The bar takes the top 30 pixels and the editor the rest. Resizing the editor calls
    // fitToEditor again, which arrives at the same size when the editor accepts these bounds, and
    // so the exchange ends.
    if (shouldShowNotification)
        notification.setBounds (r.removeFromTop (std::min (notificationBarHeight, r.getHeight())));
    if (editor != nullptr)
        editor->setBounds (r);
}

void StandalonePluginEditor::MainContentComponent::valueChanged (juce::Value& value)
{
    shouldShowNotification = (bool)value.getValue();
    notification.setVisible (shouldShowNotification);
    fitToEditor();
    // The size may be unchanged (the editor shrank as the bar came): lay out the children anyway.
    resized();
}

void StandalonePluginEditor::MainContentComponent::componentMovedOrResized (juce::Component& component, bool,
                                                                            bool wasResized)
{
    // Moves are ignored, since only the editor's size affects the content.
    if (wasResized && &component == editor.get())
        fitToEditor();
}

StandalonePluginEditor::MainContentComponent::NotificationArea::NotificationArea()
    : notification ("notification", "Audio input is muted to avoid feedback loop")
{
    setOpaque (true);
    setAlwaysOnTop (true);
    notification.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    notification.setJustificationType (juce::Justification::right);
    addAndMakeVisible (notification);
}

void StandalonePluginEditor::MainContentComponent::NotificationArea::paint (juce::Graphics& g)
{
    auto r = getLocalBounds();
    // One dark row closes the bar at the bottom. Together the two fills cover the whole area, as
    // an opaque component must.
    const auto bottom = r.removeFromBottom (std::min (1, r.getHeight()));
    g.setColour (RigloftLookAndFeel::getInstance()
                     .findColour (juce::ResizableWindow::backgroundColourId)
                     .darker (0.5f)
                     .withAlpha ((juce::uint8)255));
    g.fillRect (bottom);
    g.setColour (juce::Colour (250, 250, 210));
    g.fillRect (r);
}

void StandalonePluginEditor::MainContentComponent::NotificationArea::resized()
{
    auto r = getLocalBounds();
    // A bar of 800 x 30 gives an inner area of 790 x 20 and a label 720 wide. The limits keep
    // sizes from going negative in a tiny bar.
    auto inner = juce::Rectangle<int> (r.getX() + 5, r.getY() + 5, std::max (0, r.getWidth() - 10),
                                       std::max (0, r.getHeight() - 10));
    notification.setBounds (inner.withTrimmedRight (std::min (70, inner.getWidth())));
}
