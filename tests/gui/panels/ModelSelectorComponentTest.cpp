/*
 * Drives the model selector through its table of models and its combo box, against an in-memory
 * application that logs what reaches the host. Each pick is followed by a run of the message
 * queue, and then the tests look at three things: the value written to the slot's parameter, the
 * cabinet metadata that follows while that slot's lock is on, and whether the selector hid itself
 * and told its change listeners. Slot A is parameter 28 and slot B is 30. The remaining tests
 * cover texts, row contents, scaling and a rendered image.
 */
#include "gui/panels/ModelSelectorComponent.h"
#include "gui/panels/ModelSelectorTableDisclaimerItem.h"
#include "gui/panels/ModelSelectorTableItem.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;

namespace
{
// Counts delivered callbacks, not requests. JUCE merges change messages that are sent before the
// queue runs into one callback, so messages have to be run after each close to get one count per
// close.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// GoogleTest builds a new fixture for each test, so parameter values, metadata and logs do not
// carry over from one test to the next.
struct Selector : ::testing::Test
{
    // Outlives the selectors, which are locals of the test bodies and so are gone before the
    // fixture is destroyed.
    Application app;

    // Picks model index through the grid's cell (as a click on it does) and lets the messages run.
    static void pickInGrid (ModelSelectorComponent& selector, int index)
    {
        // The row is the zero-based model index, while the column is a JUCE column id, which
        // cannot be 0.
        selector.getGrid().clickCell (index, 1);
        VantorTest::runPendingMessages();
    }
    // Fills the combo first, because an id has to be in the list before it can be selected. The
    // synchronous notification runs the combo's listeners inside the call, and the message run
    // then delivers whatever they queued.
    static void pickInList (ModelSelectorComponent& selector, int index)
    {
        selector.fillModelCombo();
        // Ids are 1000 plus the model index, so model 2 has id 1002. An id equal to the index
        // would give the first model 0, which JUCE reserves for "nothing selected".
        selector.getModelCombo().setSelectedId (1000 + index, juce::sendNotificationSync);
        VantorTest::runPendingMessages();
    }
};
} // namespace

TEST_F (Selector, ModelTextsAsPrinted)
{
    // Built from code points, so the comparison does not depend on the encoding in which this
    // source is read.
    const juce::String c = juce::String::charToString ((juce::juce_wchar)0x00a9);
    const juce::String tm = juce::String::charToString ((juce::juce_wchar)0x2122);
    const std::vector<juce::String> expected = {
        "This model is based on a Peavey" + c + " 5150 II" + tm + " amplifier.",
        "This model is based on a Bogner" + c + " Uberschall" + tm + " amplifier.",
        "This model is based on a 1974 Mesa Boogie" + c + " Triple Crown" + tm + " amplifier.",
        "This model is based on a Diezel" + c + " VH4" + tm + " amplifier.",
        "This model is based on an Ampeg" + c + " SVT" + tm + " amplifier.",
        "This model is based on a Driftwood" + c + " Purple Nightmare" + tm + " amplifier."};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (ModelSelectorTableListBox::getModelDescription (i), expected[(size_t)i]);
    // Both sides of the valid range 0 to 5 give an empty text. Index 6 is a real row of the grid,
    // the disclaimer's, but it has no model description.
    EXPECT_TRUE (ModelSelectorTableListBox::getModelDescription (6).isEmpty());
    EXPECT_TRUE (ModelSelectorTableListBox::getModelDescription (-1).isEmpty());
    EXPECT_EQ (
        ModelSelectorTableListBox::disclaimerText(),
        "All names of amps, pedals, cabinets, microphones, and other gear and/or accessory brands are trademarks "
        "owned by their respective manufacturers and are in no way affiliated with Corvane.\nProduct names are "
        "simply used for the purpose of identifying the hardware that was used as reference when creating the "
        "digital models.");
    // The number in a name is one above its index. A name that matches no model falls back to 0,
    // so the result alone does not tell a caller that the name was unknown.
    EXPECT_EQ (ModelSelectorTableListBox::modelIndexFromName ("Amp 6"), 5);
    EXPECT_EQ (ModelSelectorTableListBox::modelIndexFromName ("Amp 7"), 0);
}

TEST_F (Selector, GridHoldsSixModelsThenTheDisclaimer)
{
    ModelSelectorComponent selector (app, 1, 28);
    auto& grid = selector.getGrid();
    EXPECT_EQ (selector.getName(), "ModelSelectorView");
    // Six model rows and the disclaimer as the last one.
    EXPECT_EQ (grid.getNumRows(), 7);
    auto* list = grid.getModelList();
    ASSERT_EQ (list->getNumChildElements(), 7);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (list->getChildElement (i)->getStringAttribute ("name"), "Amp " + juce::String (i + 1));
        EXPECT_EQ (list->getChildElement (i)->getNumAttributes(), 2);
        // With no existing component passed in, the call makes a new one that belongs to the
        // caller, hence the unique_ptr.
        std::unique_ptr<juce::Component> cell (grid.refreshComponentForCell (i, 1, false, nullptr));
        auto* item = dynamic_cast<ModelSelectorTableItem*> (cell.get());
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->getModelIndex(), i);
        // Guide images are looked up by the name attribute, so a model renamed in the list needs
        // its image under the same new name.
        EXPECT_TRUE (grid.getGuideImages()[list->getChildElement (i)->getStringAttribute ("name")].isValid());
    }
    // One attribute more than the model rows have, three against two.
    EXPECT_EQ (list->getChildElement (6)->getNumAttributes(), 3);
    std::unique_ptr<juce::Component> last (grid.refreshComponentForCell (6, 1, false, nullptr));
    EXPECT_NE (dynamic_cast<ModelSelectorTableDisclaimerItem*> (last.get()), nullptr);
    // One past the last row yields no component at all.
    EXPECT_EQ (grid.refreshComponentForCell (7, 1, false, nullptr), nullptr);

    // Clicking the disclaimer changes nothing and leaves the selector open.
    ChangeCounter closed;
    selector.addChangeListener (&closed);
    selector.setVisible (true);
    app.clear();
    grid.clickCell (6, 1);
    VantorTest::runPendingMessages();
    EXPECT_TRUE (app.writes.empty());
    EXPECT_EQ (closed.count, 0);
    EXPECT_TRUE (selector.isVisible());
    // Locals are destroyed in reverse order, so the counter goes before the selector. It has to be
    // unregistered first, or the selector would be left holding a dangling listener.
    selector.removeChangeListener (&closed);
}

TEST_F (Selector, PicksModelsForBothSlots)
{
    for (const int parameter : {28, 30})
    {
        ModelSelectorComponent selector (app, 1, parameter);
        ChangeCounter closed;
        selector.addChangeListener (&closed);
        for (int i = 0; i < 6; ++i)
        {
            // Needed on every pass, since the pick of the pass before has hidden the selector.
            selector.setVisible (true);
            app.clear();
            pickInGrid (selector, i);
            // A pick writes the middle of the model's sixth of the range, away from both borders.
            // Model 2 gives 2/6 + 1/12 = 0.4167.
            const float expected = (float)i * (1.0f / 6.0f) + 1.0f / 12.0f;
            EXPECT_FLOAT_EQ (app.value (parameter), expected) << i;
            // One pick is one host gesture, so a host records it as a single edit.
            EXPECT_EQ (app.gesturesOn (parameter), 1);
            // Reads the value back into an index: 6 * 0.4167 = 2.5, cut to 2. The limit of 5
            // matters for a value of 1.0, which would otherwise give 6.
            EXPECT_EQ (std::min (5, (int)(6.0f * app.value (parameter))), i);
            EXPECT_FALSE (selector.isVisible());
            // app.clear() does not reset this counter, so it grows by one with each pick.
            EXPECT_EQ (closed.count, i + 1);
        }
        pickInList (selector, 2);
        EXPECT_FLOAT_EQ (app.value (parameter), 2.0f / 6.0f + 1.0f / 12.0f);
        // Six grid picks and one list pick. The selector was already hidden before the list pick,
        // so the notification does not depend on it being visible.
        EXPECT_EQ (closed.count, 7);
        selector.removeChangeListener (&closed);
    }
    // The other slot's parameter is untouched by slot A's picks beyond its own writes.
    EXPECT_NE (app.value (29), app.value (28));
}

TEST_F (Selector, LockMovesTheCabinets)
{
    // slot A, grid, model -> cabinet; the sixth model in slot A's grid takes the first cabinet
    struct Case
    {
        int parameter;
        bool grid;
        int model;
        const char* cabinet;
    };
    // Apart from the sixth model in slot A's grid, the cabinet number is the model index plus one,
    // so model 3 goes with "Cab 4". Index 5 appears for both slots and both ways of picking, to
    // show that the exception holds for that one combination.
    const Case cases[] = {{28, true, 0, "Cab 1"},  {28, true, 3, "Cab 4"},  {28, true, 5, "Cab 1"},
                          {28, false, 5, "Cab 6"}, {28, false, 1, "Cab 2"}, {30, true, 5, "Cab 6"},
                          {30, false, 5, "Cab 6"}, {30, true, 4, "Cab 5"}};
    for (const auto& c : cases)
    {
        const bool slotA = c.parameter == 28;
        app.setLock (slotA, true);
        ModelSelectorComponent selector (app, 1, c.parameter);
        // Cleared after the lock is set, so the two metadata writes counted below come from the
        // pick alone.
        app.clear();
        c.grid ? pickInGrid (selector, c.model) : pickInList (selector, c.model);
        EXPECT_EQ (app.metadata (slotA ? "InternalCabinetA" : "InternalCabinetB"), c.cabinet) << c.model;
        EXPECT_EQ (app.metadata (slotA ? "InternalCabinetA2" : "InternalCabinetB2"), c.cabinet) << c.model;
        // Stops the test here on a wrong count, because the next lines index into the vector. The
        // order is fixed too: the slot's first cabinet, then its second.
        ASSERT_EQ (app.metadataWrites.size(), 2u);
        EXPECT_EQ (app.metadataWrites[0], slotA ? "InternalCabinetA" : "InternalCabinetB");
        EXPECT_EQ (app.metadataWrites[1], slotA ? "InternalCabinetA2" : "InternalCabinetB2");
        // The other slot's cabinets stay.
        EXPECT_EQ (app.metadata (slotA ? "InternalCabinetB" : "InternalCabinetA"), "Cab 3");
        // Back to the template's value, since later cases expect the slot they do not touch to
        // read "Cab 3". No case above expects that cabinet, so an unwritten key cannot pass for a
        // written one.
        app.setProgramMetadata (slotA ? "InternalCabinetA" : "InternalCabinetB", Vantor::Variant ("Cab 3"));
        app.setProgramMetadata (slotA ? "InternalCabinetA2" : "InternalCabinetB2", Vantor::Variant ("Cab 3"));
        app.setLock (slotA, false);
    }
    // With the lock off nothing but the model changes.
    ModelSelectorComponent selector (app, 1, 28);
    app.clear();
    // With the lock on, this pick would have set "Cab 5".
    pickInGrid (selector, 4);
    EXPECT_TRUE (app.metadataWrites.empty());
    EXPECT_EQ (app.metadata ("InternalCabinetA"), "Cab 3");
}

TEST_F (Selector, ClosesOnEscapeBackgroundAndOutsideClicks)
{
    ModelSelectorComponent selector (app, 1, 30);
    ChangeCounter closed;
    selector.addChangeListener (&closed);
    app.clear();
    selector.setVisible (true);
    // True means the key was consumed. Escape with shift and other keys return false below, which
    // leaves them to other handlers.
    EXPECT_TRUE (selector.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &selector));
    VantorTest::runPendingMessages();
    EXPECT_FALSE (selector.isVisible());
    EXPECT_EQ (closed.count, 1);
    EXPECT_FALSE (selector.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0),
                                       &selector));
    EXPECT_FALSE (selector.keyPressed (juce::KeyPress ('a'), &selector));

    selector.setVisible (true);
    selector.getGrid().backgroundClicked (VantorTest::mouseEvent (selector.getGrid(), {}, {}, {}));
    VantorTest::runPendingMessages();
    EXPECT_FALSE (selector.isVisible());
    selector.setVisible (true);
    // JUCE calls this when the user clicks outside a modal component; here it is called directly.
    selector.inputAttemptWhenModal();
    VantorTest::runPendingMessages();
    EXPECT_FALSE (selector.isVisible());
    // Three closes, one callback each; the two refused keys added none.
    EXPECT_EQ (closed.count, 3);
    EXPECT_TRUE (app.writes.empty());
    selector.removeChangeListener (&closed);
}

TEST_F (Selector, ListHoldsTheSixModelsUnselected)
{
    ModelSelectorComponent selector (app, 1, 28);
    auto& combo = selector.getModelCombo();
    selector.fillModelCombo();
    ASSERT_EQ (combo.getNumItems(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (combo.getItemId (i), 1000 + i);
        EXPECT_EQ (combo.getItemText (i), "Amp " + juce::String (i + 1));
    }
    // Nothing is preselected, so choosing any model counts as a change and the combo notifies,
    // even for the model already in use.
    EXPECT_EQ (combo.getSelectedId(), 0);
    EXPECT_FALSE (combo.isVisible());
}

TEST_F (Selector, ScalesRowsAndColumns)
{
    ModelSelectorComponent selector (app, 1, 28);
    EXPECT_EQ (selector.getWidth(), 1600);
    EXPECT_EQ (selector.getHeight(), 840);
    auto& grid = selector.getGrid();
    EXPECT_EQ (grid.getRowHeight(), 143);
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (50, 3, 1500, 615));
    EXPECT_EQ (selector.getModelCombo().getBounds().getCentre(), juce::Point<int> (800, 50));
    // Three quarters of the full size. The row height goes from 143 to 107.25, cut to 107, and the
    // grid's width from 1500 to 1125.
    selector.setSize (1200, 630);
    EXPECT_EQ (grid.getRowHeight(), 107);
    EXPECT_EQ (grid.getWidth(), 1125);
    // The column follows the selector's width of 1200, not the grid's 1125.
    EXPECT_EQ (grid.getHeader().getColumnWidth (1), 1200);
}

TEST_F (Selector, Screenshot)
{
    ModelSelectorComponent selector (app, 1, 28);
    PanelTest::Shown shown (selector);
    selector.setSize (1600, 840);
    selector.getGrid().updateContent();
    VantorTest::runPendingMessages();
    juce::Image image (juce::Image::ARGB, 1600, 840, true);
    {
        // The inner scope ends the graphics context before the image is encoded.
        juce::Graphics g (image);
        selector.paintEntireComponent (g, true);
    }
    const auto file = VantorTest::screenshotFolder().getChildFile ("ModelSelector.png");
    VantorTest::screenshotFolder().createDirectory();
    // A JUCE file output stream opens an existing file at its end, so an old image has to be
    // removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
