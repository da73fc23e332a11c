/*
 * Tests the pop-up that lists MIDI bindings and moves the global ones to and from files. Bindings
 * are created as in use: learning is armed on the processor, then a controller message completes
 * it. The tables are snapshots, reread when the pop-up is shown, when refreshTables is called or
 * after an import, so the tests check the handler and the tables separately. Errors appear in
 * modal alerts and files are picked in modal choosers, which the helpers find by type and operate
 * while running the message loop.
 */
#include "gui/views/MidiSettingsComponent.h"

#include "framework/MidiLearnHandler.h"
#include "tests/gui/views/PopupTestSupport.h"

using VantorTest::PopupProcessor;

namespace
{
// The message expected for files that can be read but hold no usable bindings.
constexpr const char* invalidData = "The selected file doesn't contain valid MIDI bindings data";

// The message box or dialog that is modal now, if any.
template<typename T>
T* modal()
{
    // Searches by type, starting at the front-most modal component, so an alert is found even when
    // another kind of modal window is open. The result is null when none matches.
    auto& manager = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < manager.getNumModalComponents(); ++i)
        if (auto* c = dynamic_cast<T*> (manager.getModalComponent (i)))
            return c;
    return nullptr;
}

// Dismisses the modal alert and returns its message (empty when none was shown).
juce::String dismissAlert()
{
    // The alert may open after the call that caused it, so this waits for it. When none is
    // expected the wait runs out and the function returns an empty text, which is how the tests
    // prove that success is silent.
    VantorTest::runMessageLoopUntil ([] { return modal<juce::AlertWindow>() != nullptr; });
    auto* alert = modal<juce::AlertWindow>();
    if (alert == nullptr)
        return {};
    // The window's description is its title, ". " and its message.
    const auto text = alert->getDescription();
    alert->exitModalState (0);
    VantorTest::runPendingMessages();
    return text;
}

void click (juce::Button& button)
{
    // The click is delivered as a message, so its handlers run in the next call.
    button.triggerClick();
    VantorTest::runPendingMessages();
}

// Depth-first search: a child is tested before its own children, and the first match wins. The
// default predicate accepts anything of the right type, and null means that nothing matched.
template<typename T>
T* findChild (juce::Component& parent, std::function<bool (T&)> matches = [] (T&) { return true; })
{
    for (auto* child : parent.getChildren())
    {
        if (auto* c = dynamic_cast<T*> (child); c != nullptr && matches (*c))
            return c;
        if (auto* found = findChild<T> (*child, matches))
            return found;
    }
    return nullptr;
}

// Picks a file in the open chooser dialog as the user would: its folder, its name, then the
// dialog's "Open" or "Save" button.
bool pickInChooser (const juce::File& file)
{
    if (!VantorTest::runMessageLoopUntil ([] { return modal<juce::FileChooserDialogBox>() != nullptr; }))
        return false;
    auto* dialog = modal<juce::FileChooserDialogBox>();
    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    // The dialog holds several text buttons, so the confirming one is recognised by its caption,
    // which differs between import and export.
    auto* ok = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b)
                                            { return b.getButtonText() == "Open" || b.getButtonText() == "Save"; });
    if (browser == nullptr || ok == nullptr)
        return false;
    // The browser reads a typed name against its root folder, so folder and name are both set
    // before the button is pressed.
    browser->setRoot (file.getParentDirectory());
    browser->setFileName (file.getFileName());
    ok->triggerClick();
    // Returns true once the dialog has closed. The pop-up's own handling of the picked file may
    // still be waiting in the message queue.
    return VantorTest::runMessageLoopUntil ([] { return modal<juce::FileChooserDialogBox>() == nullptr; });
}

juce::File testFile (const char* name)
{
    return juce::File (VantorTest::popupTestFolder().string()).getChildFile (name);
}
} // namespace

// Gives each test its own processor, a host editor and a hidden pop-up, plus direct access to the
// handler that owns the bindings.
class MidiSettingsComponentTest : public ::testing::Test
{
protected:
    MidiSettingsComponentTest()
    {
        host.addChildComponent (popup);
        popup.setCentrePosition (800, 450);
    }

    ~MidiSettingsComponentTest() override
    {
        // An alert left open by a failed test would stay modal into the next one. An ended alert
        // no longer counts as modal, so the loop finishes.
        while (auto* alert = modal<juce::AlertWindow>())
            alert->exitModalState (0);
        host.removeChildComponent (&popup);
    }

    // Learns a binding in the global scope (first argument 1) over the full range 0 to 1. The
    // controller message is what completes the learning; without it the processor would remain
    // armed. The tables are not refreshed here.
    void learnGlobal (int parameter, int number)
    {
        processor->startMidiLearn (1, parameter, 0.0f, 1.0f, Vantor::Variant(), false, std::nullopt);
        processor.sendController (number, 1);
    }

    // The host, the pop-up and the handler reference all depend on the processor, so it has to be
    // declared first.
    PopupProcessor processor;
    VantorTest::HostEditor host{*processor};
    MidiSettingsComponent popup{*processor};
    Vantor::MidiLearnHandler& handler = *processor->getMidiLearnHandler();
};

TEST_F (MidiSettingsComponentTest, OpensOnTheGlobalPageAndSwitchesPagesWithTheTabs)
{
    EXPECT_EQ (popup.getName(), "MidiSettingsView");
    EXPECT_EQ (popup.getWidth(), 900);
    EXPECT_EQ (popup.getHeight(), 780);
    popup.setVisible (true);
    EXPECT_TRUE (popup.globalTab.getToggleState());
    EXPECT_TRUE (popup.featureTable.getTableListBox().isVisible());
    EXPECT_TRUE (popup.globalTable.getTableListBox().isVisible());
    EXPECT_TRUE (popup.importButton.isVisible());
    EXPECT_TRUE (popup.exportButton.isVisible());
    EXPECT_FALSE (popup.presetTable.getTableListBox().isVisible());
    EXPECT_FALSE (popup.noteLabel.isVisible());
    // The feature table lies above the global table.
    EXPECT_EQ (popup.featureTable.getTableListBox().getBounds().getCentreY(), 260);
    EXPECT_EQ (popup.globalTable.getTableListBox().getBounds().getCentreY(), 556);

    click (popup.presetTab);
    EXPECT_TRUE (popup.presetTab.getToggleState());
    EXPECT_FALSE (popup.globalTab.getToggleState());
    EXPECT_TRUE (popup.presetTable.getTableListBox().isVisible());
    EXPECT_TRUE (popup.noteLabel.isVisible());
    EXPECT_EQ (popup.noteLabel.getText(), "* Remember to save the current Preset to persist the MIDI Bindings");
    EXPECT_FALSE (popup.importButton.isVisible());
    EXPECT_FALSE (popup.exportButton.isVisible());
    EXPECT_FALSE (popup.globalTable.getTableListBox().isVisible());
    // Only the tab that is off takes clicks.
    bool children = false;
    bool self = true;
    popup.presetTab.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    popup.globalTab.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);

    // The page survives closing and reopening.
    popup.setVisible (false);
    popup.setVisible (true);
    EXPECT_TRUE (popup.presetTable.getTableListBox().isVisible());
    // Goes back to the global page, which brings the import and export buttons with it.
    click (popup.globalTab);
    EXPECT_TRUE (popup.globalTab.getToggleState());
    EXPECT_TRUE (popup.importButton.isVisible());
}

TEST_F (MidiSettingsComponentTest, NeitherDimsTheEditorNorBecomesModalAndEscapeClosesIt)
{
    popup.setVisible (true);
    EXPECT_FALSE (popup.isCurrentlyModal());
    // The pop-up is the host's one child, which rules out a dimmer placed next to it.
    EXPECT_EQ (host.getNumChildComponents(), 1); // no dimmer beside it
    EXPECT_TRUE (popup.closeButton.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (popup.closeButton.getTitle(), "Close window");
    click (popup.closeButton);
    EXPECT_FALSE (popup.isVisible());
}

TEST_F (MidiSettingsComponentTest, ShowingItRereadsTheBindings)
{
    popup.setVisible (true);
    EXPECT_EQ (popup.globalTable.getNumRows(), 0);
    popup.setVisible (false);
    learnGlobal (230, 7);
    // The binding exists in the handler now, but the hidden pop-up still holds its old rows.
    // Showing it again is what rereads them.
    EXPECT_EQ (popup.globalTable.getNumRows(), 0);
    popup.setVisible (true);
    EXPECT_EQ (popup.globalTable.getNumRows(), 1);
    // Learnt while the pop-up is open, so there is no showing to trigger a reread and
    // refreshTables has to be called.
    learnGlobal (231, 8);
    popup.refreshTables(); // the footer, when the learning window closes by itself
    EXPECT_EQ (popup.globalTable.getNumRows(), 2);
}

TEST_F (MidiSettingsComponentTest, ExportAndImportRoundTripTheGlobalBindingsIntoTheGlobalFile)
{
    // Two parameter bindings and one feature binding. The global table lists the first two, so it
    // has 2 rows, and the tuner's binding appears in the feature table.
    learnGlobal (230, 7);
    learnGlobal (12, 21);
    processor->startMidiLearn (1, Vantor::MidiBinding::tunerShowHide, 0.0f, 1.0f, Vantor::Variant(), false,
                               std::nullopt);
    processor.sendController (64, 127);
    popup.setVisible (true);
    ASSERT_EQ (popup.globalTable.getNumRows(), 2);

    const auto exported = testFile ("round trip.rlmb");
    // A file left from an earlier run would otherwise satisfy the existence check below.
    exported.deleteFile();
    EXPECT_TRUE (popup.exportGlobalBindingsTo (exported).success);
    EXPECT_EQ (dismissAlert(), ""); // success shows nothing
    ASSERT_TRUE (exported.existsAsFile());

    // Forget them, then import the export.
    for (const auto& row : Vantor::Array<MidiSettingsTableCommons::DataEntry> (popup.globalTable.getRows()))
        handler.removeGlobalBinding (row.target, {row.messageType, row.number});
    // The tuner's binding is not among the global table's rows and has to be removed separately; 0
    // is the message type of a controller and 64 its number.
    handler.removeGlobalBinding (Vantor::MidiBinding::tunerShowHide, {0, 64});
    popup.refreshTables();
    ASSERT_EQ (popup.globalTable.getNumRows(), 0);

    EXPECT_TRUE (popup.importGlobalBindingsFrom (exported).success);
    EXPECT_EQ (dismissAlert(), "");
    EXPECT_EQ (popup.globalTable.getNumRows(), 2);
    // Asks the handler as well, because the tables could show rows that the handler does not hold.
    EXPECT_NE (handler.findBinding (1, 0, 230, 7), nullptr);
    EXPECT_NE (handler.findBinding (1, 0, 12, 21), nullptr);
    // Row index of the tuner feature, or -1 if it is absent; the assertion after it keeps -1 from
    // being used as an index.
    const int tuner = [&] {
        for (int i = 0; i < popup.featureTable.getNumRows(); ++i)
            if (popup.featureTable.getRows().getReference (i).target == Vantor::MidiBinding::tunerShowHide)
                return i;
        return -1;
    }();
    ASSERT_GE (tuner, 0);
    EXPECT_EQ (popup.featureTable.getRows().getReference (tuner).number, 64);

    // The import is kept in the global bindings file, so the next session starts with it.
    const juce::File global (handler.getGlobalBindingsFile().getPath().toUTF8());
    EXPECT_EQ (global.loadFileAsString(), exported.loadFileAsString());
}

TEST_F (MidiSettingsComponentTest, ABrokenFileShowsTheReadersMessageAndChangesNothing)
{
    // One existing binding, which has to survive the failed imports in the table, in the handler
    // and in the global file.
    learnGlobal (230, 7);
    popup.setVisible (true);
    const juce::File global (handler.getGlobalBindingsFile().getPath().toUTF8());
    const auto before = global.loadFileAsString();

    // One text that is not JSON, one object without binding arrays, one with a number where an
    // array belongs, and one whose root is an array. They share a single message.
    const struct
    {
        const char* name;
        const char* text;
        juce::String message;
    } cases[] = {{"not json.rlmb", "{\"CC\": [", invalidData},
                 {"no arrays.rlmb", "{\"Other\": 1}", invalidData},
                 {"cc not an array.rlmb", "{\"CC\": 3}", invalidData},
                 {"array root.rlmb", "[1, 2]", invalidData}};
    for (const auto& c : cases)
    {
        const auto file = testFile (c.name);
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_FALSE (popup.importGlobalBindingsFrom (file).success) << c.name;
        // The alert's description puts the title in front, hence "Error. ".
        EXPECT_EQ (dismissAlert(), "Error. " + c.message) << c.name;
        // Stops the test if the row has gone, since the next line reads row 0.
        ASSERT_EQ (popup.globalTable.getNumRows(), 1) << c.name;
        EXPECT_EQ (popup.globalTable.getRows().getReference (0).target, 230);
        EXPECT_EQ (global.loadFileAsString(), before) << c.name;
    }

    // A file that is not there gets a message of its own, which includes the full path.
    const auto missing = testFile ("missing.rlmb");
    missing.deleteFile();
    EXPECT_FALSE (popup.importGlobalBindingsFrom (missing).success);
    EXPECT_EQ (dismissAlert(), "Error. File does not exist: " + missing.getFullPathName());
    EXPECT_NE (handler.findBinding (1, 0, 230, 7), nullptr);
}

TEST_F (MidiSettingsComponentTest, AFailedExportShowsTheWritersMessage)
{
    // The parent folder does not exist, so the write fails. The last check also shows that the
    // export did not create it.
    const auto unwritable = testFile ("no such folder").getChildFile ("bindings.rlmb");
    EXPECT_FALSE (popup.exportGlobalBindingsTo (unwritable).success);
    const auto message = dismissAlert();
    // The start and one phrase are compared, leaving the rest of the text free.
    EXPECT_TRUE (message.startsWith ("Error. Error writing file: " + unwritable.getFullPathName())) << message;
    EXPECT_TRUE (message.contains ("Check your user permission")) << message;
    EXPECT_FALSE (unwritable.exists());
}

TEST_F (MidiSettingsComponentTest, ImportAndExportOpenAChooserThatChangesNothingWhenCancelled)
{
    learnGlobal (230, 7);
    popup.setVisible (true);
    for (auto* button : {&popup.importButton, &popup.exportButton})
    {
        click (*button);
        // The chooser opens asynchronously, so the pop-up has to keep it alive for as long as the
        // dialog is open.
        ASSERT_NE (popup.getActiveFileChooser(), nullptr);
        // Without a desktop helper the chooser is the framework's own dialog.
        ASSERT_TRUE (VantorTest::runMessageLoopUntil ([] { return modal<juce::FileChooserDialogBox>() != nullptr; }));
        // Ending the modal state with 0 is a cancel. The pop-up lets go of its chooser later, from
        // the message loop, so the test waits for that.
        modal<juce::FileChooserDialogBox>()->exitModalState (0);
        VantorTest::runMessageLoopUntil ([&] { return popup.getActiveFileChooser() == nullptr; });
        EXPECT_EQ (popup.getActiveFileChooser(), nullptr);
        EXPECT_EQ (dismissAlert(), "");
        EXPECT_NE (handler.findBinding (1, 0, 230, 7), nullptr);
    }
}

TEST_F (MidiSettingsComponentTest, TheChoosersExportAndImportTheFilesPicked)
{
    learnGlobal (230, 7);
    popup.setVisible (true);
    const auto picked = testFile ("picked.rlmb");
    // With no such file beforehand, the existence check proves that this export wrote it.
    picked.deleteFile();

    click (popup.exportButton);
    ASSERT_TRUE (pickInChooser (picked));
    // Runs the chooser's callback, which does the export once the dialog has closed.
    VantorTest::runPendingMessages();
    EXPECT_EQ (dismissAlert(), "");
    ASSERT_TRUE (picked.existsAsFile());
    // The controller number is written as quoted text in the file.
    EXPECT_TRUE (picked.loadFileAsString().contains ("\"7\""));

    // Takes the binding away first, so that the single row seen later can only come from the
    // import.
    handler.removeGlobalBinding (230, {0, 7});
    popup.refreshTables();
    ASSERT_EQ (popup.globalTable.getNumRows(), 0);
    click (popup.importButton);
    ASSERT_TRUE (pickInChooser (picked));
    VantorTest::runPendingMessages();
    EXPECT_EQ (dismissAlert(), "");
    ASSERT_EQ (popup.globalTable.getNumRows(), 1);
    EXPECT_EQ (popup.globalTable.getRows().getReference (0).target, 230);

    const auto broken = testFile ("broken.rlmb");
    ASSERT_TRUE (broken.replaceWithText ("not bindings"));
    click (popup.importButton);
    ASSERT_TRUE (pickInChooser (broken));
    // No separate message run is needed here, as dismissAlert runs the loop until the alert opens.
    EXPECT_EQ (dismissAlert(), juce::String ("Error. ") + invalidData);
    EXPECT_EQ (popup.globalTable.getNumRows(), 1);
}

TEST_F (MidiSettingsComponentTest, Screenshot)
{
    // Fills both pages before the pictures are taken: two global parameters, one feature, and a
    // binding in preset scope (first argument 0) with the narrower range 0.2 to 0.8.
    learnGlobal (230, 7);
    learnGlobal (5, 12);
    processor->startMidiLearn (1, Vantor::MidiBinding::presetNext, 0.0f, 1.0f, Vantor::Variant(), false,
                               std::nullopt);
    processor.sendController (80, 127);
    processor->startMidiLearn (0, 40, 0.2f, 0.8f, Vantor::Variant(), false, std::nullopt);
    processor.sendController (3, 1);
    popup.setVisible (true);
    EXPECT_TRUE (VantorTest::writeScreenshot (popup, "MidiSettingsComponent"));
    click (popup.presetTab);
    juce::Thread::sleep (150); // the click's flash has faded
    VantorTest::runPendingMessages();
    EXPECT_TRUE (VantorTest::writeScreenshot (popup, "MidiSettingsComponentPreset"));
}

// The whole path in the product's editor: the footer's MIDI button opens the pop-up, a control's
// learn item arms learning, the footer shows its learn window until a controller arrives, and the
// window's closing rebuilds the tables.
TEST (MidiSettingsComponentInTheEditor, AControllerLearntFromAControlIsListedWhenTheLearnWindowCloses)
{
    PopupProcessor processor;
    VantorTest::OpenEditor editor (processor);
    ASSERT_TRUE (editor);
    auto& footer = editor.footer();
    auto& popup = footer.getMidiSettingsPopup();
    EXPECT_FALSE (popup.isVisible());
    editor.click (footer.getMidiButton());
    ASSERT_TRUE (popup.isVisible());
    EXPECT_TRUE (popup.isShowing());
    EXPECT_TRUE (footer.getMidiButton().getToggleState());

    // "MIDI Learn - Global" of the footer's tuner button.
    footer.getTunerButton().requestLearn (1);
    ASSERT_TRUE (processor->isMidiLearning());
    // Learning is armed on the processor, and the footer notices it on a tick and opens its learn
    // window.
    editor.tick();
    EXPECT_TRUE (footer.getMidiLearnWindow().isCurrentlyModal (false));

    processor.sendController (33, 127);
    // The controller message ends the learning at once, while the window stays until the footer's
    // next tick.
    EXPECT_FALSE (processor->isMidiLearning());
    editor.tick(); // the window closes by itself; its callback rebuilds the tables
    VantorTest::runMessageLoopUntil ([&] { return !footer.getMidiLearnWindow().isVisible(); });
    // The pop-up's tables are rebuilt by the window's closing callback, which may still be queued
    // when the window is already hidden.
    VantorTest::runPendingMessages();

    auto& features = popup.featureTable;
    int row = -1;
    for (int i = 0; i < features.getNumRows(); ++i)
        if (features.getRows().getReference (i).target == Vantor::MidiBinding::tunerShowHide)
            row = i;
    // Stops before an index of -1 can reach the rows.
    ASSERT_GE (row, 0);
    EXPECT_EQ (MidiSettingsTableCommons::getMessageText (features.getRows().getReference (row)).toJuceString(),
               "CC # 33");
    // The binding in column 2 is drawn as a button, and its caption has to agree with the text
    // made from the row.
    auto* cell = dynamic_cast<juce::Button*> (features.getTableListBox().getCellComponent (2, row));
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->getButtonText(), "CC # 33");
    EXPECT_TRUE (VantorTest::writeScreenshot (*editor.operator->(), "MidiSettingsComponentInTheEditor"));

    // A cancelled learning leaves the tables as they were.
    footer.getTunerButton().requestLearn (1);
    editor.tick();
    ASSERT_TRUE (footer.getMidiLearnWindow().isCurrentlyModal (false));
    // The result 1 stands for a cancel here: the processor stops learning and the tuner keeps
    // controller 33.
    footer.getMidiLearnWindow().exitModalState (1);
    VantorTest::runPendingMessages();
    EXPECT_FALSE (processor->isMidiLearning());
    EXPECT_EQ (features.getRows().getReference (row).number, 33);

    // The MIDI button is a toggle, so a second click closes the pop-up.
    editor.click (footer.getMidiButton());
    EXPECT_FALSE (popup.isVisible());
}
