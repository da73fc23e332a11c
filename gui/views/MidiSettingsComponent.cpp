/*
 * Shows MIDI bindings on two pages and moves the global ones to and from files. showPage swaps the
 * controls of the two pages, while the tables fetch their own rows whenever they are refreshed,
 * which happens when the pop-up is shown and after a successful import. Import and export each run
 * in two stages: an asynchronous file chooser picks the file, then a synchronous operation works
 * on the MIDI learn handler under the application's state lock. The second stage can also be
 * called directly with a file.
 */
#include "gui/views/MidiSettingsComponent.h"

#include "framework/MidiLearnHandler.h"
#include "framework/PluginProperties.h"
#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"

#include <mutex>

namespace
{
constexpr int baseWidth = 900;
constexpr int baseHeight = 780;
} // namespace

// The feature and global tables share one page and are 280 high each; the preset table has its
// page to itself and gets 576. The feature table is built for the global scope, so feature
// bindings of the preset scope are not among its rows.
MidiSettingsComponent::MidiSettingsComponent (Vantor::juce_ext::AudioApplication& processor)
    : BasePopupComponent (processor, "MidiSettingsView"),
      closeButton (PluginResourceLoader::getCommonsImage ("IconClose.png"), 0.75f, "Close"),
      globalTable (processor, true, 860, 280), presetTable (processor, false, 860, 576),
      featureTable (processor, true, 860, 280)
{
    titleLabel.setText ("M I D I   B I N D I N G S", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (20.0f));
    titleLabel.setAccessible (false);

    closeButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    closeButton.setTitle ("Close window");

    for (auto* tab : {&globalTab, &presetTab})
    {
        tab->setSize (400, 48);
        // A click flips the tab's own state before onClick runs; showPage then sets both tabs
        // explicitly, so exactly one of them is on.
        tab->setClickingTogglesState (true);
    }
    exportButton.setSize (100, 36);
    importButton.setSize (100, 36);

    noteLabel.setText ("* Remember to save the current Preset to persist the MIDI Bindings", juce::dontSendNotification);
    noteLabel.setSize (800, 36);

    // The constructor sets up the global page by hand instead of calling showPage, so the two must
    // agree: global tab on and deaf to clicks, preset table and note hidden.
    globalTab.setToggleState (true, juce::dontSendNotification);
    globalTab.setInterceptsMouseClicks (false, true);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (globalTab);
    addAndMakeVisible (presetTab);
    addAndMakeVisible (importButton);
    addAndMakeVisible (exportButton);
    addAndMakeVisible (globalTable.getTableListBox());
    addAndMakeVisible (featureTable.getTableListBox());
    // addChildComponent leaves these two hidden, since they belong to the preset page.
    addChildComponent (presetTable.getTableListBox());
    addChildComponent (noteLabel);

    closeButton.onClick = [this] { setVisible (false); };
    globalTab.onClick = [this] { showPage (true); };
    presetTab.onClick = [this] { showPage (false); };
    importButton.onClick = [this] { importGlobalBindings(); };
    exportButton.onClick = [this] { exportGlobalBindings(); };

    // The tooltip window is created without a parent and adopted here, so tips such as those of
    // the table buttons are drawn inside the pop-up.
    addAndMakeVisible (tooltipWindow);
    setBaseSize (baseWidth, baseHeight);
}

MidiSettingsComponent::~MidiSettingsComponent() = default;

// The tab of the current page stops taking mouse clicks; otherwise clicking it again would toggle
// it off while its page stayed open. The states are set without notification, so neither tab's
// onClick is triggered from here.
void MidiSettingsComponent::showPage (bool globalPage)
{
    globalTab.setToggleState (globalPage, juce::dontSendNotification);
    globalTab.setInterceptsMouseClicks (!globalPage, true);
    presetTab.setToggleState (!globalPage, juce::dontSendNotification);
    presetTab.setInterceptsMouseClicks (globalPage, true);

    presetTable.getTableListBox().setVisible (!globalPage);
    globalTable.getTableListBox().setVisible (globalPage);
    // When the feature table's box turns from hidden to visible it refreshes itself, so switching
    // back to this page shows the handler's present bindings without a call to refreshTables.
    featureTable.getTableListBox().setVisible (globalPage);
    importButton.setVisible (globalPage);
    exportButton.setVisible (globalPage);
    noteLabel.setVisible (!globalPage);
}

void MidiSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
}

void MidiSettingsComponent::layoutControls()
{
    auto* scaler = getResizeHelper();
    // The helper may be absent, and then the controls keep whatever bounds they have.
    if (scaler == nullptr)
        return;
    constexpr int W = baseWidth;
    constexpr int H = baseHeight;
    titleLabel.setSize (798, 32);
    closeButton.setSize (28, 28);
    scaler->placeComponent (&titleLabel, W / 2, 20);
    scaler->placeComponent (&closeButton, W - 20, 20);
    scaler->placeComponent (&globalTab, 240, 74);
    scaler->placeComponent (&presetTab, W - 240, 74);
    scaler->placeComponent (&exportButton, W - 80, 740);
    scaler->placeComponent (&importButton, W - 200, 740);
    // Read as centres, the table positions leave a gap: the feature table at 260 covers 120 to 400
    // and the global table at 2 * 260 + 36 = 556 covers 416 to 696. A change of table height in
    // the constructor has to be matched here.
    scaler->placeComponent (&featureTable.getTableListBox(), W / 2, H / 3);
    scaler->placeComponent (&globalTable.getTableListBox(), W / 2, 2 * (H / 3) + 36);
    scaler->placeComponent (&presetTable.getTableListBox(), W / 2, H / 2 + 20);
    scaler->placeComponent (&noteLabel, W / 2, 740);
    scaler->setScaledFont (titleLabel, 24.0f);
}

// The base class version is not called from here. Bindings may change while the pop-up is hidden,
// so the tables are rebuilt on showing; hiding does nothing.
void MidiSettingsComponent::visibilityStateChanged()
{
    if (isVisible())
        refreshTables();
}

void MidiSettingsComponent::refreshTables()
{
    globalTable.refresh();
    featureTable.refresh();
    presetTable.refresh();
}

juce::String MidiSettingsComponent::getFilePattern() const
{
    // The extension has to come without its dot, because the pattern supplies it: an extension of
    // abc gives *.abc.
    return "*." + PluginProperties::getInstance().getGlobalMidiBindingsExtension().toJuceString();
}

juce::File MidiSettingsComponent::getStartFolder() const
{
    // The handler's own bindings file is preferred and the plugin-wide one is the fallback. Only
    // the folder is used, so the file itself does not have to exist.
    auto* handler = application.getMidiLearnHandler();
    const auto& file = handler != nullptr ? handler->getGlobalBindingsFile()
                                          : PluginProperties::getInstance().getGlobalMidiBindingsFile();
    return juce::File (file.getPath().toJuceString()).getParentDirectory();
}

void MidiSettingsComponent::importGlobalBindings()
{
    // The chooser is a member because it must outlive this call: launchAsync returns at once and
    // the result comes later. Starting another chooser replaces the one that is still open.
    fileChooser = std::make_unique<juce::FileChooser> ("Select a Global MIDI Bindings file to import...",
                                                       getStartFolder(), getFilePattern());
    // The pop-up can be destroyed while the chooser is open. The safe pointer then turns null, and
    // the callback leaves before touching any member.
    juce::Component::SafePointer<MidiSettingsComponent> self (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [self] (const juce::FileChooser& chooser)
                              {
                                  // The result is copied out, so it does not depend on the chooser
                                  // staying alive.
                                  const auto chosen = chooser.getResult();
                                  if (self == nullptr)
                                      return;
                                  // Cancelling yields an empty file, which is skipped, but the
                                  // chooser is still released below.
                                  if (chosen != juce::File())
                                      self->importGlobalBindingsFrom (chosen);
                                  // Not freed inside its own callback.
                                  juce::MessageManager::callAsync ([self] {
                                      // Tested a second time, since the component may have gone
                                      // between the callback and this later message.
                                      if (self != nullptr)
                                          self->fileChooser.reset();
                                  });
                              });
}

void MidiSettingsComponent::exportGlobalBindings()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Save Global MIDI Bindings to file...", getStartFolder(),
                                                       getFilePattern());
    juce::Component::SafePointer<MidiSettingsComponent> self (this);
    // Runs through the same steps as the import, with the chooser itself asking before an existing
    // file is overwritten.
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                                  juce::FileBrowserComponent::warnAboutOverwriting,
                              [self] (const juce::FileChooser& chooser)
                              {
                                  const auto chosen = chooser.getResult();
                                  if (self == nullptr)
                                      return;
                                  if (chosen != juce::File())
                                      self->exportGlobalBindingsTo (chosen);
                                  // Released from a later message for the same reason as in the
                                  // import: the chooser is still running this callback.
                                  juce::MessageManager::callAsync ([self] {
                                      if (self != nullptr)
                                          self->fileChooser.reset();
                                  });
                              });
}

Vantor::Result MidiSettingsComponent::importGlobalBindingsFrom (const juce::File& file)
{
    // Held across load, save and table refresh, so other code taking this lock sees the import as
    // one step. The mutex must be recursive, because refreshing the feature table locks it again
    // on this thread.
    const std::lock_guard<std::recursive_mutex> lock (application.getStateLock());
    auto* handler = application.getMidiLearnHandler();
    if (handler == nullptr)
        return Vantor::Result (false, Vantor::String ("No MIDI bindings"));

    Vantor::Result result = handler->loadGlobalBindings (Vantor::File (file.getFullPathName().toRawUTF8()));
    if (result.success)
    {
        // The imported bindings must outlive the session: the handler would otherwise keep them only
        // in memory until its next change of a global binding.
        const Vantor::Result saved = handler->saveGlobalBindings();
        // Refreshed before the save result is examined, so the tables show what the handler holds
        // even if the save fails. In that case the save's failure replaces the load's success in
        // the returned result.
        refreshTables();
        if (!saved.success)
            result = saved;
    }
    if (!result.success)
        showError (result);
    return result;
}

Vantor::Result MidiSettingsComponent::exportGlobalBindingsTo (const juce::File& file)
{
    // The lock keeps the bindings from changing under code that honours it while they are written.
    // No table is refreshed, as only an outside file is the target.
    const std::lock_guard<std::recursive_mutex> lock (application.getStateLock());
    auto* handler = application.getMidiLearnHandler();
    if (handler == nullptr)
        return Vantor::Result (false, Vantor::String ("No MIDI bindings"));

    const Vantor::Result result = handler->exportGlobalBindings (Vantor::File (file.getFullPathName().toRawUTF8()));
    if (!result.success)
        showError (result);
    return result;
}

void MidiSettingsComponent::showError (const Vantor::Result& result)
{
    // Must stay asynchronous: both callers still hold the state lock here, and a box that waited
    // for the user would hold it until dismissed.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Error",
                                            result.message.toJuceString(), "OK", this);
}
