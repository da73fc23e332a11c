// The cabinet pages: controls and their parameters on both sides, the link switches, the source
// select buttons and dimming, the internal-cabinet menu and steps, and impulse-response files
// chosen, stepped through their folder, refused, and gone missing.
#include "gui/views/CabViewComponent.h"
#include "tests/gui/views/PageTestSupport.h"
#include "tests/support/RemovedAtExit.h"

namespace
{
// Fixture for one view per cabinet side, both on the suite's shared processor. The static helpers
// reach that processor without an instance, so parameter values and metadata do not belong to a
// single test. SetUp and TearDown therefore put back what the tests depend on.
class CabView : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        viewA = std::make_unique<CabViewComponent> (processor(), "CabinetView", 0);
        viewB = std::make_unique<CabViewComponent> (processor(), "CabinetView", 1);
        // The links are program metadata and not view state, so new views alone would not clear
        // them. A link left on would make a knob move in one slot write to the other slot as well.
        for (auto* key : {"CabsALinkDistance", "CabsALinkHPF", "CabsALinkLPF", "CabsBLinkDistance", "CabsBLinkHPF",
                          "CabsBLinkLPF"})
            meta (key, Vantor::Variant (false));
        // These are types 1 and 11 of each side, the source choice of its two slots. Zero selects
        // the internal cabinet, so each test starts with all four slots on internal.
        for (int i : {213, 255, 215, 265})
            set (i, 0.0f);
        // The process id keeps two test processes running at once out of each other's files.
        // Within one process the path is the same for each test, which is why the folder is
        // deleted before it is created.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("vantor-cab-view-" + juce::String ((int)getpid()));
        folder.deleteRecursively();
        folder.createDirectory();
        // Being static, this is built once, in the first SetUp. One object is enough because the
        // folder path does not change during the process.
        static VantorTest::RemovedAtExit removed (folder);
    }
    // The order matters. Alerts are closed while the views still exist, the window holder goes
    // before the view it refers to, and the stored paths are emptied before the folder they point
    // into is deleted.
    void TearDown() override
    {
        dismissAlerts();
        shownA.reset();
        viewA.reset();
        viewB.reset();
        for (auto* key : {"IRPathA", "IRPathA2", "IRPathB", "IRPathB2"})
            meta (key, Vantor::Variant (Vantor::String ("")));
        folder.deleteRecursively();
    }

    // Writes metadata directly, without going through a view. The result is handed back so that a
    // test can assert that an impulse-response path was accepted before it builds on it.
    static Vantor::Result meta (const char* key, const Vantor::Variant& v)
    {
        return processor().setProgramMetadataWithUndo (Vantor::String (key), v);
    }
    // A value that is not a string gives a marker text, so a wrong type cannot pass for an empty
    // path in a comparison.
    static juce::String text (const char* key)
    {
        const auto& v = processor().getProgramMetadata (Vantor::String (key));
        return v.isString() ? v.getString().toJuceString() : juce::String ("<not text>");
    }
    // Reads true only for a stored boolean true. A value of another type counts as false.
    static bool flag (const char* key)
    {
        const auto& v = processor().getProgramMetadata (Vantor::String (key));
        return v.isBool() && v.getBool();
    }
    // Puts view A in a 1600 by 900 window and refreshes it once, so that the controls hold the
    // current parameter values before a test clicks or drags them.
    void showA()
    {
        shownA = std::make_unique<PageTest::Shown> (*viewA, 1600, 900);
        viewA->refresh (false);
    }
    // A short valid WAV file (16-bit mono PCM, a decaying click) in the test folder.
    juce::File wav (const juce::String& name)
    {
        const auto file = folder.getChildFile (name);
        // The file is put together in memory and written in one go. writeInt and writeShort store
        // the low byte first, which is the byte order a RIFF file needs.
        juce::MemoryOutputStream out;
        const int frames = 256;
        const auto u32 = [&out] (juce::uint32 v) { out.writeInt ((int)v); };
        const auto u16 = [&out] (int v) { out.writeShort ((short)v); };
        out.write ("RIFF", 4);
        // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk,
        // 8 for the data header and 2 per frame. With 256 frames that is 36 + 512 = 548.
        u32 (36 + 2 * frames);
        out.write ("WAVEfmt ", 8);
        u32 (16);
        // The format fields are PCM, one channel, 44100 frames a second, 44100 * 2 = 88200 bytes a
        // second, 2 bytes a frame and 16 bits a sample. The derived ones must be changed together
        // with the rate or the width.
        u16 (1);
        u16 (1);
        u32 (44100);
        u32 (88200);
        u16 (2);
        u16 (16);
        out.write ("data", 4);
        u32 (2 * frames);
        // Samples alternate in sign under an exponential decay: the first is 20000, the second
        // 20000 * 0.951 * -0.5, about -9512, and the last ones truncate to 0. The peak stays
        // inside the 16-bit range.
        for (int i = 0; i < frames; ++i)
            u16 ((int)(20000.0f * std::exp (-0.05f * (float)i) * (i % 2 == 0 ? 1.0f : -0.5f)));
        file.replaceWithData (out.getData(), out.getDataSize());
        return file;
    }
    // Searches all modal components, because an alert need not be the front one. Returns null when
    // none of them is an alert, which tests also use to check that no alert came up.
    static juce::AlertWindow* openAlert()
    {
        for (int i = 0; i < juce::ModalComponentManager::getInstance()->getNumModalComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (i)))
                return alert;
        return nullptr;
    }
    static void dismissAlerts()
    {
        // Leaving the modal state is completed through the message queue, so pending messages are
        // run after each alert before the next search.
        while (auto* alert = openAlert())
        {
            alert->exitModalState (1);
            VantorTest::runPendingMessages();
        }
    }

    std::unique_ptr<CabViewComponent> viewA, viewB;
    std::unique_ptr<PageTest::Shown> shownA;
    juce::File folder;
};

// Pairs of control type and expected parameter index. Types 1 to 10 belong to the first slot, 11
// to 20 are the same controls in the second, and 21 is the blend. The indices are not contiguous
// (10 gives 252, 11 gives 255), so they cannot be worked out by an offset. Types outside the range
// give -1.
const std::pair<int, int> sideATypes[] = {{1, 213}, {2, 237}, {5, 240}, {8, 243}, {9, 251}, {10, 252},
                                          {11, 255}, {15, 259}, {20, 264}, {21, 275}, {0, -1}, {22, -1}};
const std::pair<int, int> sideBTypes[] = {{1, 215}, {2, 244}, {8, 250}, {9, 253}, {10, 254},
                                          {11, 265}, {16, 270}, {20, 274}, {21, 276}, {0, -1}};
} // namespace

TEST_F (CabView, MapsTypesAndKeysToItsSide)
{
    for (auto [type, index] : sideATypes)
        EXPECT_EQ (viewA->getParameterIndex (type), index) << type;
    for (auto [type, index] : sideBTypes)
        EXPECT_EQ (viewB->getParameterIndex (type), index) << type;
    // The side letter does not simply go at the end: it comes before the slot digit in IRPathA2,
    // inside the name in CabsALinkLPF, and AmpLock maps to a different name altogether. A key
    // without a side form gives an empty string.
    EXPECT_EQ (viewA->getSideKey ("IRPath2").toStdString(), "IRPathA2");
    EXPECT_EQ (viewB->getSideKey ("InternalCabinet").toStdString(), "InternalCabinetB");
    EXPECT_EQ (viewB->getSideKey ("AmpLock").toStdString(), "AmpCabinetBLocked");
    EXPECT_EQ (viewA->getSideKey ("CabsLinkLPF").toStdString(), "CabsALinkLPF");
    EXPECT_TRUE (viewA->getSideKey ("Balance").isEmpty());
}

TEST_F (CabView, KnobsSlidersAndSwitchesWriteAndFollowTheirParameters)
{
    showA();
    for (int c = 0; c < 2; ++c)
    {
        auto& slot = viewA->getSlot (c);
        const std::pair<juce::Slider*, int> knobs[] = {{&slot.distanceKnob, 4}, {&slot.angleKnob, 5}, {&slot.hpfKnob, 6},
                                                       {&slot.lpfKnob, 7},      {&slot.resonanceKnob, 8}};
        for (auto [knob, type] : knobs)
        {
            // Adding 10 per slot turns a first-slot type into its second-slot twin, so resonance
            // is type 8 in the first slot and 18 in the second.
            const int index = viewA->getParameterIndex (type + 10 * c);
            // Both directions are checked for each knob. The synchronous notification makes the
            // knob write its parameter before the next line reads it; after that the parameter is
            // changed behind the view and refresh has to move the knob.
            knob->setValue (0.35, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (value (index), 0.35f) << index;
            set (index, 0.8f);
            viewA->refresh (false);
            EXPECT_FLOAT_EQ ((float)knob->getValue(), 0.8f) << index;
        }
        const int levelIndex = viewA->getParameterIndex (10 + 10 * c);
        // Halfway along a range of 36 dB is -36 + 0.5 * 36 = -18 dB. The slider itself works in
        // dB, so setting it to 0.0 below means the top of the range and writes a parameter value
        // of 1.
        set (levelIndex, 0.5f);
        viewA->refresh (false);
        // The default source is a built-in cabinet, whose level runs from -36 to 0 dB.
        EXPECT_EQ (slot.levelSlider.getTextFromValue (slot.levelSlider.getValue()).toStdString(), "-18.0\ndB");
        slot.levelSlider.setValue (0.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (levelIndex), 1.0f);

        const int phaseIndex = viewA->getParameterIndex (9 + 10 * c);
        // The switch has to show the off state before the click, because a click inverts what it
        // shows.
        set (phaseIndex, 0.0f);
        viewA->refresh (false);
        PageTest::click (slot.phaseSwitch);
        EXPECT_EQ (value (phaseIndex), 1.0f);
        set (phaseIndex, 0.0f);
    }
    // The blend is the right cabinet's share, so 0.27 reads 27% on the right and 73% on the left.
    // The value 0.505 lies between two whole percentages, and the two labels must still add up to
    // 100.
    for (auto [blend, left, right] : {std::tuple{0.505f, "50%", "50%"}, std::tuple{0.0f, "100%", "0%"},
                                      std::tuple{0.27f, "73%", "27%"}})
    {
        set (275, blend);
        viewA->refresh (false);
        EXPECT_EQ (viewA->blendLeft.getText().toStdString(), left);
        EXPECT_EQ (viewA->blendRight.getText().toStdString(), right);
        EXPECT_FLOAT_EQ ((float)viewA->blendSlider.getValue(), blend);
    }
}

TEST_F (CabView, KnobValueLabelsShowTheCabinetsRanges)
{
    showA();
    auto& slot = viewA->getSlot (0);
    // High-pass at its top and low-pass at its bottom are the ends where the two corners come
    // closest, 400 Hz and 6 kHz. The labels are compared as text, then the simulator's own plain
    // values are read to show that the labels tell the truth.
    set (241, 1.0f);
    set (242, 0.0f);
    set (240, 1.0f);
    viewA->refresh (false);
    EXPECT_EQ (slot.hpfValue.getDisplayText().toStdString(), "400 Hz");
    EXPECT_EQ (slot.lpfValue.getDisplayText().toStdString(), "6.0 KHz");
    EXPECT_EQ (slot.angleValue.getDisplayText().toStdString(), "45");
    // The internal cabinet's own filter corners.
    EXPECT_FLOAT_EQ (processor().cabSimulatorA.getInternalCabinet (0, 0).getParameterPlainValue (Vantor::Lorvex4::HPF),
                     400.0f);
    EXPECT_FLOAT_EQ (processor().cabSimulatorA.getInternalCabinet (0, 0).getParameterPlainValue (Vantor::Lorvex4::LPF),
                     6000.0f);
}

// The level read-out is the impulse-response stage's own input level in dB.
TEST_F (CabView, TheLevelReadoutIsTheImpulseResponseStagesLevel)
{
    showA();
    auto& slider = viewA->getSlot (0).levelSlider;
    const float model = value (213);
    // The same parameter feeds a different stage for each source, so the expected level is read
    // from the external cabinet when a file plays and from the internal one otherwise. The
    // read-out has to follow the switch.
    for (const bool file : {true, false})
    {
        set (213, file ? 1.0f : 0.0f);
        for (const float v : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
        {
            set (252, v);
            viewA->refresh (false);
            // The slider's text puts the unit on a second line, as in "-18.0" over "dB", so only
            // the part before the line break is parsed as a number.
            const float shown = slider.getTextFromValue (slider.getValue()).upToFirstOccurrenceOf ("\n", false, false).getFloatValue();
            auto& simulator = processor().cabSimulatorA;
            const float applied = file ? simulator.getExternalCabinet (0, 0).getParameterPlainValue (1)
                                       : simulator.getInternalCabinet (0, 0).getParameterPlainValue (Vantor::Lorvex4::Level);
            // The read-out has one decimal, so rounding alone may move it by up to 0.05 dB from
            // the applied level.
            EXPECT_NEAR (shown, applied, 0.05f) << file << " " << v;
        }
    }
    // Parameter 252 is not among those SetUp resets, so the test leaves it at a middle value
    // itself.
    set (213, model);
    set (252, 0.5f);
}

TEST_F (CabView, LinksCopyOnlyTheLinkedKnobsAndOnlyFromTheView)
{
    showA();
    auto& one = viewA->getSlot (0);
    auto& two = viewA->getSlot (1);
    // With the link off, the second slot's knob must leave the first slot's parameter 241 alone.
    // This is the reference for the linked move further down.
    set (241, 0.1f);
    two.hpfKnob.setValue (0.6, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value (241), 0.1f);

    PageTest::click (two.hpfLink);
    EXPECT_TRUE (flag ("CabsALinkHPF"));
    EXPECT_FALSE (flag ("CabsBLinkHPF"));
    // The click came from the second slot's button. After a refresh the first slot's button is lit
    // too, because both show the one metadata flag of their side.
    viewA->refresh (false);
    EXPECT_TRUE (one.hpfLink.getToggleState());
    two.hpfKnob.setValue (0.65, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value (241), 0.65f);
    // Only the filter is linked here, so turning the angle knob in the first slot must not reach
    // 259, its twin in the second.
    one.angleKnob.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NE (value (259), 0.3f);

    // Automation never copies.
    set (260, 0.2f);
    // The set above changes the second slot's filter without a knob move. Refresh then moves the
    // linked knob on screen, and that must not count as a user's move, or 241 would be
    // overwritten.
    viewA->refresh (false);
    EXPECT_FLOAT_EQ (value (241), 0.65f);

    viewB->refresh (true);
    EXPECT_FALSE (viewB->getSlot (0).hpfLink.getToggleState());
}

TEST_F (CabView, TheDistanceLinkFollowsAnyMicrophoneMove)
{
    showA();
    meta ("CabsALinkDistance", Vantor::Variant (true));
    // The linked distances start apart, 0.4 in the first slot and 0.9 in the second, so that a
    // copy can be seen.
    set (237, 0.3f);
    set (238, 0.5f);
    set (239, 0.4f);
    set (258, 0.9f);
    viewA->refresh (false);
    auto& positioner = *viewA->getSlot (0).positioner;
    // The press has to land on the microphone, since a press beside it does not begin a drag. The
    // plain left drag moves the position only, yet the first slot's unchanged distance of 0.4 is
    // copied to 258.
    const auto from = positioner.getPointer().getBoundsInParent().getCentre().toFloat();
    const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    positioner.mouseDown (VantorTest::mouseEvent (positioner, mods, from, from));
    positioner.mouseDrag (VantorTest::mouseEvent (positioner, mods, from.translated (10, 5), from));
    positioner.mouseUp (VantorTest::mouseEvent (positioner, mods, from.translated (10, 5), from));
    EXPECT_NE (value (237), 0.3f);
    EXPECT_FLOAT_EQ (value (258), 0.4f);
}

TEST_F (CabView, SelectButtonsChooseTheSourceAndDimTheOtherSide)
{
    showA();
    auto& one = viewA->getSlot (0);
    EXPECT_TRUE (one.internalSelect.getToggleState());
    PageTest::click (one.externalSelect);
    EXPECT_EQ (value (213), 1.0f);
    viewA->refresh (false);
    EXPECT_TRUE (one.externalSelect.getToggleState());
    // Controls that belong only to the internal cabinet dim, the microphone picture among them,
    // while the filter knob stays at full strength because it still serves the external source.
    EXPECT_FLOAT_EQ (one.internalCombo.getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ (one.positioner->getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ (one.externalCombo.getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (one.hpfKnob.getAlpha(), 1.0f);
    // The second slot was left on its internal cabinet by SetUp, so there it is the external list
    // that is dimmed. Dimming goes by slot, not by page.
    EXPECT_FLOAT_EQ (viewA->getSlot (1).externalCombo.getAlpha(), 0.4f);
    EXPECT_TRUE (PageTest::screenshot (*viewA, "cabinet-a-external-1"));
    PageTest::click (one.internalSelect);
    EXPECT_EQ (value (213), 0.0f);
}

TEST_F (CabView, MenuChoiceSetsTheCabinetAndReleasesTheLock)
{
    // Starts from a locked side with the second slot on external, so that one menu choice has
    // three effects to show: source back to internal, a new cabinet name and the lock released.
    meta ("AmpCabinetBLocked", Vantor::Variant (true));
    set (265, 1.0f);
    // Menu ids start at 100 for Cab 1, so 102 is Cab 3. The id 99 used further down lies just
    // below the first entry and must change nothing.
    viewB->selectInternalCabinet2 (102);
    EXPECT_EQ (value (265), 0.0f);
    EXPECT_EQ (text ("InternalCabinetB2").toStdString(), "Cab 3");
    EXPECT_FALSE (flag ("AmpCabinetBLocked"));
    viewB->selectInternalCabinet2 (99);
    EXPECT_EQ (text ("InternalCabinetB2").toStdString(), "Cab 3");
    viewB->refresh (true);
    EXPECT_TRUE (viewB->getSlot (1).nameLabel.getText().startsWith ("Cab 3 - "));
}

TEST_F (CabView, StepsWrapAroundTheCatalogue)
{
    // The catalogue has 105 cabinets. A step forward from the last gives the first and a step back
    // from the first gives the last; the Cab 41 cases check ordinary steps in the middle.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"Cab 105", true, "Cab 1"}, {"Cab 1", false, "Cab 105"}, {"Cab 41", true, "Cab 42"}, {"Cab 41", false, "Cab 40"}};
    for (auto [from, next, to] : cases)
    {
        meta ("InternalCabinetA", Vantor::Variant (Vantor::String (from)));
        next ? viewA->nextInternalCabinet1() : viewA->previousInternalCabinet1();
        EXPECT_EQ (text ("InternalCabinetA").toStdString(), to) << from;
        EXPECT_FALSE (flag ("AmpCabinetALocked"));
    }
    meta ("InternalCabinetA", Vantor::Variant (Vantor::String ("Cab 1")));
    viewA->refresh (true);
    EXPECT_EQ (viewA->getSlot (0).nameLabel.getText().toStdString(), "Cab 1 - Matching Amp 1");
}

TEST_F (CabView, TheMenuGroupsTheCatalogueByCategory)
{
    meta ("InternalCabinetA", Vantor::Variant (Vantor::String ("Cab 60")));
    set (213, 0.0f);
    viewA->showCabinetMenu();
    auto& combo = viewA->getSlot (0).internalCombo;
    std::vector<juce::String> headings, subMenus, topItems;
    std::vector<int> subCounts;
    std::vector<bool> ticks;
    // The iterator stays on the top level, so each sub-menu counts as one item and its entries are
    // counted separately. The test on the item id leaves out entries that cannot be chosen, such
    // as separators.
    for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            headings.push_back (item.text);
        else if (item.subMenu != nullptr)
        {
            subMenus.push_back (item.text);
            subCounts.push_back (item.subMenu->getNumItems());
            ticks.push_back (item.isTicked);
        }
        else if (item.itemID != 0)
            topItems.push_back (item.text);
    }
    ASSERT_EQ (headings.size(), 2u);
    EXPECT_EQ (headings[0].toStdString(), "Internal cabinets");
    EXPECT_EQ (headings[1].toStdString(), "Internal IRs");
    ASSERT_EQ (topItems.size(), 5u);
    EXPECT_EQ (topItems[0].toStdString(), "Cab 1 - Matching Amp 1");
    ASSERT_EQ (subMenus.size(), 3u);
    EXPECT_EQ (subMenus[0].toStdString(), "Album Guitar");
    EXPECT_EQ (subMenus[2].toStdString(), "Additional Bass");
    // With the 5 cabinets on the top level these make 5 + 50 + 20 + 30 = 105. Cabs 6 to 55 fall in
    // the first sub-menu and 56 to 75 in the second, so Cab 60 ticks the second one. Its id is 100
    // + 59 = 159.
    EXPECT_EQ (subCounts, (std::vector<int>{50, 20, 30}));
    EXPECT_EQ (ticks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ (combo.getSelectedId(), 159);

    // An external slot shows no tick and no selection.
    set (213, 1.0f);
    viewA->showCabinetMenu();
    EXPECT_EQ (combo.getSelectedId(), 0);
    for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu()); it.next();)
        EXPECT_FALSE (it.getItem().isTicked);
}

TEST_F (CabView, FilesAreListedFromTheirFolderAndStepped)
{
    // The names differ in case on purpose. The extension must match whatever its case, and a.WAV
    // must sort before B.wav, which a plain character comparison would turn round.
    const auto a = wav ("a.WAV");
    const auto b = wav ("B.wav");
    folder.getChildFile ("c.aiff").replaceWithText ("not listed");
    set (213, 1.0f);
    ASSERT_TRUE (meta ("IRPathA", Vantor::Variant (Vantor::String (b.getFullPathName().toRawUTF8()))).success);
    // The path was written straight to the metadata, so the list has to be rebuilt before the slot
    // knows the file's neighbours. File ids start at 1000, which gives B, second in the list,
    // 1001.
    viewA->refreshImpulseResponseList (0);
    auto& slot = viewA->getSlot (0);
    ASSERT_EQ (slot.siblingFiles.size(), 2u);
    EXPECT_EQ (slot.siblingFiles[0].getFileName().toJuceString(), "a.WAV");
    EXPECT_EQ (slot.externalCombo.getSelectedId(), 1001);
    EXPECT_EQ (slot.externalCombo.getText().toStdString(), "B");
    // B is the last file, so the next one wraps round to the first, and the step back from there
    // wraps to the last again.
    viewA->nextImpulseResponse1();
    EXPECT_EQ (text ("IRPathA"), a.getFullPathName());
    EXPECT_EQ (slot.externalCombo.getSelectedId(), 1000);
    viewA->previousImpulseResponse1();
    EXPECT_EQ (text ("IRPathA"), b.getFullPathName());

    // Not while the slot plays its internal cabinet.
    set (213, 0.0f);
    viewA->nextImpulseResponse1();
    EXPECT_EQ (text ("IRPathA"), b.getFullPathName());

    // Choosing from the list.
    slot.externalCombo.setSelectedId (1000, juce::sendNotificationSync);
    // The slot is still on its internal cabinet here. Stepping was ignored in that state, but a
    // choice from the list stores the path all the same.
    EXPECT_EQ (text ("IRPathA"), a.getFullPathName());
}

TEST_F (CabView, ASingleFileDoesNotStep)
{
    const auto only = wav ("only.wav");
    set (213, 1.0f);
    meta ("IRPathA", Vantor::Variant (Vantor::String (only.getFullPathName().toRawUTF8())));
    viewA->refreshImpulseResponseList (0);
    // The list holds only the current file, so a step in either direction ends on the same path.
    viewA->nextImpulseResponse1();
    viewA->previousImpulseResponse1();
    EXPECT_EQ (text ("IRPathA"), only.getFullPathName());
}

TEST_F (CabView, ARefusedFileShowsTheAlertAndKeepsThePreviousFile)
{
    showA();
    const auto good = wav ("good.wav");
    const auto broken = folder.getChildFile ("broken.wav");
    // The text begins with the right four letters but has no valid wave data after them, so the
    // refusal has to come from reading the file, not from its name.
    broken.replaceWithText ("RIFF but not really a wave file at all");
    ASSERT_TRUE (meta ("IRPathA", Vantor::Variant (Vantor::String (good.getFullPathName().toRawUTF8()))).success);
    // Calls the handler of a finished choice directly, so no dialog is needed. The refused path
    // must not replace the stored one.
    viewA->impulseResponseChosen (0, broken);
    EXPECT_EQ (text ("IRPathA"), good.getFullPathName());
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName().toStdString(), "Error");
    EXPECT_EQ (alert->getNumButtons(), 1);
    EXPECT_TRUE (PageTest::screenshot (*viewA, "cabinet-a-refused-file"));
    // The alert has to be gone before the good choice below, which expects that none is open.
    dismissAlerts();
    EXPECT_EQ (viewA->getSlot (0).externalCombo.getText().toStdString(), "good");

    // A good choice goes in and names the combo.
    const auto other = wav ("other.wav");
    viewA->impulseResponseChosen (0, other);
    EXPECT_EQ (text ("IRPathA"), other.getFullPathName());
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_EQ (viewA->getSlot (0).externalCombo.getText().toStdString(), "other");
    // A cancelled chooser changes nothing.
    viewA->impulseResponseChosen (0, juce::File());
    // An empty File is what a cancelled chooser returns, so the path from the last good choice
    // stays.
    EXPECT_EQ (text ("IRPathA"), other.getFullPathName());
}

TEST_F (CabView, AStoredFileGoneMissingShowsTheMark)
{
    const auto gone = wav ("gone.wav");
    // The file has to exist while its path is stored, because the success of that call is
    // asserted. Only then is it deleted, and the list rebuilt to notice it.
    ASSERT_TRUE (meta ("IRPathA2", Vantor::Variant (Vantor::String (gone.getFullPathName().toRawUTF8()))).success);
    viewA->refreshImpulseResponseList (1);
    auto& slot = viewA->getSlot (1);
    EXPECT_FALSE (slot.missingFileMark.isVisible());
    gone.deleteFile();
    viewA->refreshImpulseResponseList (1);
    EXPECT_TRUE (slot.missingFileMark.isVisible());
    EXPECT_EQ (slot.missingFileMark.getTooltip(),
               "Error loading IR from path:\n" + gone.getFullPathName() + ".\nCheck if the file exists on your drive");
    EXPECT_EQ (slot.externalCombo.getNumItems(), 1);
    EXPECT_EQ (slot.externalCombo.getText().toStdString(), "");
    EXPECT_EQ (slot.externalCombo.getTextWhenNothingSelected().toStdString(), "No external IR Selected");
    // The slot is switched to external so that the step is not ignored merely because of the
    // source. With no file left to step to, the stored path is kept.
    set (255, 1.0f);
    viewA->nextImpulseResponse2();
    EXPECT_EQ (text ("IRPathA2"), gone.getFullPathName());
    set (255, 0.0f);
}

TEST_F (CabView, LoadOpensInTheFolderOfAStoredFile)
{
    // No slot has a file yet, since TearDown empties the paths after each test, so the documents
    // folder is used.
    EXPECT_EQ (viewA->getInitialFolder (0), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    const auto second = wav ("second.wav");
    meta ("IRPathA2", Vantor::Variant (Vantor::String (second.getFullPathName().toRawUTF8())));
    // The first slot has no file of its own and borrows the folder from the second slot's file.
    EXPECT_EQ (viewA->getInitialFolder (0), folder);
    EXPECT_EQ (viewA->getInitialFolder (1), folder);
}

// Without a desktop dialog helper the framework's own chooser opens, asynchronously; cancelling it
// changes nothing but the list.
TEST_F (CabView, LoadOpensAFileChooserAndCancellingKeepsTheFile)
{
    showA();
    const auto kept = wav ("kept.wav");
    ASSERT_TRUE (meta ("IRPathA", Vantor::Variant (Vantor::String (kept.getFullPathName().toRawUTF8()))).success);
    viewA->refreshImpulseResponseList (0);
    auto& combo = viewA->getSlot (0).externalCombo;
    // Id 1 is the entry that opens the chooser; files have ids from 1000.
    combo.setSelectedId (1, juce::sendNotificationSync);
    juce::Component* chooser = nullptr;
    // The dialog appears only once messages are handled, so the loop runs until the front modal
    // component is a chooser. The assertion below stops the test if it never comes.
    VantorTest::runMessageLoopUntil (
        [&]
        {
            auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
            chooser = dynamic_cast<juce::FileChooserDialogBox*> (modal);
            return chooser != nullptr;
        });
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getName().toStdString(), "Select an Impulse Response file to load...");
    // Zero is the result of a cancelled dialog. The view hears of it through the message queue,
    // after which the list must go back from the load entry to the file's own entry.
    chooser->exitModalState (0);
    VantorTest::runPendingMessages();
    EXPECT_EQ (text ("IRPathA"), kept.getFullPathName());
    EXPECT_EQ (combo.getSelectedId(), 1000);
}

TEST_F (CabView, BothCabinetPagesAreDrawn)
{
    showA();
    EXPECT_TRUE (PageTest::screenshot (*viewA, "cabinet-a"));
    // Being local, this window holder is destroyed when the test body ends, before TearDown
    // releases view B.
    PageTest::Shown shownB (*viewB, 1600, 900);
    viewB->refresh (false);
    EXPECT_TRUE (PageTest::screenshot (*viewB, "cabinet-b"));
}
