#include "tests/gui/views/EditorFixture.h"

#include "gui/views/FooterSupport.h"
#include "processor/StandaloneBasicAudioPlayHead.h"
#include "tools/art/EditorFrame.h"

using namespace EditorTest;
using Vantor::String;
using Vantor::Variant;

namespace
{
struct MainEditor : Fixture
{
    double storedScale()
    {
        const Variant& v = processor->getSessionMetadata (String ("GUIScalingFactor"));
        return v.getType() == Variant::Type::Double ? v.getDouble() : -1.0;
    }
    juce::String activeView()
    {
        const Variant& v = processor->getSessionMetadata (String ("ActiveView"));
        return v.isString() ? Vantor::juce_ext::toJuceString (v.getString()) : juce::String ("<none>");
    }
};

void saveScreenshot (juce::Component& component, const juce::String& name)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto folder = VantorTest::screenshotFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The labels that draw the texts of the preset bar and of the footers (captions, read-outs, the
// boxes' texts); the pages and the closed pop-ups are left out.
void collectFrameLabels (CRVSonmoraAFAudioProcessorEditor& editor, juce::Component& parent,
                         std::vector<juce::Label*>& labels)
{
    for (auto* child : parent.getChildren())
    {
        bool page = false;
        for (int i = 0; i < 6; ++i)
            page = page || child == editor.getPageView (i);
        if (auto* label = dynamic_cast<juce::Label*> (child))
            labels.push_back (label); // read-outs too, which show only while their knob moves
        else if (!page && child->isVisible())
            collectFrameLabels (editor, *child, labels);
    }
}

// Where the label puts ink, in the design units of the editor's 1600 x 900 space.
juce::Rectangle<float> inkInDesign (CRVSonmoraAFAudioProcessorEditor& editor, juce::Label& label, double scale)
{
    const auto image = label.createComponentSnapshot (label.getLocalBounds(), false, 1.0f);
    juce::Rectangle<int> ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({x, y, 1, 1});
    if (ink.isEmpty())
        return {};
    return editor.getLocalArea (&label, ink).toFloat() / (float)scale;
}
} // namespace

TEST_F (MainEditor, OpensAtTheSavedScale)
{
    const struct
    {
        double factor;
        int width, height;
    } cases[] = {{0.5, 800, 450}, {0.625, 1000, 562}, {0.75, 1200, 675}, {1.0, 1600, 900}};
    for (const auto& c : cases)
    {
        closeEditor();
        processor->setSessionMetadata (String ("GUIScalingFactor"), Variant (c.factor));
        openEditor();
        EXPECT_EQ (editor->getWidth(), c.width) << c.factor;
        EXPECT_EQ (editor->getHeight(), c.height) << c.factor;
        // The pages and footers follow the scale.
        EXPECT_EQ (editor->getFooter().getBounds(), editor->getLocalBounds()) << c.factor;
        EXPECT_EQ (editor->getPageView (1)->getWidth(), c.width) << c.factor;
    }
}

TEST_F (MainEditor, TheResizeButtonCyclesAndTheRefreshStoresTheScale)
{
    closeEditor();
    processor->setSessionMetadata (String ("GUIScalingFactor"), Variant (0.75));
    openEditor();
    const std::pair<int, int> sizes[] = {{1600, 900}, {800, 450}, {1200, 675}};
    for (const auto& [w, h] : sizes)
    {
        editor->getResizeButton().triggerClick();
        VantorTest::runPendingMessages();
        EXPECT_EQ (editor->getWidth(), w);
        EXPECT_EQ (editor->getHeight(), h);
    }

    // Dragged to 1000 x 562: scale 0.625, stored at the next refresh; the button then gives 0.75.
    editor->setSize (1000, 562);
    editor->refresh (true);
    EXPECT_DOUBLE_EQ (storedScale(), 0.625);
    editor->getResizeButton().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_EQ (editor->getWidth(), 1200);

    // The next editor opens at the last size.
    editor->refresh (true);
    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getWidth(), 1200);
}

TEST_F (MainEditor, VersionTextAndTimer)
{
    EXPECT_EQ (editor->getVersionLabel().getText(), "v2.0.0 x86_64");
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);
    // Not the standalone program: no tempo controls.
    EXPECT_FALSE (editor->getTapButton().isVisible());
    EXPECT_FALSE (editor->getTempoLabel().isVisible());
}

TEST_F (MainEditor, PagesFollowTheSessionValue)
{
    EXPECT_EQ (editor->getCurrentPage(), 1);
    const char* const names[] = {"Stomps", "AmpA", "CabA", "AmpB", "CabB", "EQ", "Mixer"};
    for (int page = 0; page < 7; ++page)
    {
        editor->showView (page);
        EXPECT_EQ (activeView(), names[page]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (editor->getPageView (i)->isVisible(), i == page) << page << " " << i;
    }
    closeEditor();
    openEditor();
    EXPECT_EQ (editor->getCurrentPage(), 6);

    closeEditor();
    processor->setSessionMetadata (String ("ActiveView"), Variant ("Nowhere"));
    openEditor();
    EXPECT_EQ (editor->getCurrentPage(), 1);
}

TEST_F (MainEditor, MixerModeFollowsParameter216)
{
    setHostValue (FooterSupport::mixerMode, 0.0f);
    editor->refresh (true);
    EXPECT_TRUE (editor->getFooter().isVisible());
    EXPECT_FALSE (editor->getMixerFooter().isVisible());
    EXPECT_EQ (editor->getMixerModeToggle().getButtonText(), "Normal Mode");

    editor->getMixerModeToggle().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_EQ (hostValue (FooterSupport::mixerMode), 1.0f);
    editor->refresh (true);
    EXPECT_FALSE (editor->getFooter().isVisible());
    EXPECT_TRUE (editor->getMixerFooter().isVisible());
    EXPECT_TRUE (editor->getMixerModeToggle().getToggleState());

    // Leaving the mixer mode on the cabinet B page goes to cabinet A.
    editor->showView (4);
    editor->getMixerModeToggle().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_EQ (hostValue (FooterSupport::mixerMode), 0.0f);
    EXPECT_EQ (editor->getCurrentPage(), 2);
    editor->refresh (true);
    EXPECT_TRUE (editor->getFooter().isVisible());

    // A refresh alone moves a chain-B page too.
    editor->showView (3);
    editor->refresh (true);
    EXPECT_EQ (editor->getCurrentPage(), 1);

    // No mode change while an amplifier view shows its model selector.
    auto* ampA = dynamic_cast<AmpAViewComponent*> (editor->getPageView (1));
    ASSERT_NE (ampA, nullptr);
    ampA->showModelSelector();
    editor->refresh (true);
    EXPECT_FALSE (editor->getMixerModeToggle().isEnabled());
    ampA->getModelSelector().setVisible (false);
    editor->refresh (true);
    EXPECT_TRUE (editor->getMixerModeToggle().isEnabled());
}

TEST_F (MainEditor, RoutingLockKeepsTheLockedRouting)
{
    processor->setProgramMetadataWithUndo (String ("Routing"), Variant ("Stereo"));
    editor->refresh (true);
    EXPECT_EQ (editor->getRoutingBox().getText(), "Stereo");

    editor->getRoutingLockButton().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_TRUE (processor->getSessionMetadata (String ("RoutingLocked")) == Variant ("Stereo"));
    editor->refresh (true);
    EXPECT_FALSE (editor->getRoutingBox().isEnabled());

    // Unlocking stores the locked routing into the current program.
    processor->selectProgram (1, true);
    editor->getRoutingLockButton().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_TRUE (processor->getSessionMetadata (String ("RoutingLocked")).isNull());
    EXPECT_TRUE (processor->getProgramMetadata (String ("Routing")) == Variant ("Stereo"));
    editor->refresh (true);
    EXPECT_TRUE (editor->getRoutingBox().isEnabled());

    // A choice in the box is stored as the program's routing.
    editor->getRoutingBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (processor->getProgramMetadata (String ("Routing")) == Variant ("Mono"));
}

TEST_F (MainEditor, TheManualButtonOpensTheInstalledManual)
{
    const juce::File manual = CRVSonmoraAFAudioProcessorEditor::findUserManual();
    // The build puts the typeset manual into the build tree's share folder.
    EXPECT_TRUE (manual.existsAsFile()) << manual.getFullPathName();
    EXPECT_TRUE (manual.getFullPathName().contains ("/share/CRV/Sonmora/Ansel Fenwright/Manual/"));
    EXPECT_GT (manual.getSize(), 10000);

    auto& opener = CRVSonmoraAFAudioProcessorEditor::documentOpener();
    const auto saved = opener;
    juce::File opened;
    opener = [&] (const juce::File& file)
    {
        opened = file;
        return true;
    };
    editor->getManualButton().triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_EQ (opened, manual);
    EXPECT_EQ (findAlert (*editor, "Error"), nullptr);

    // A viewer that cannot open it: the error, and nothing else.
    opener = [] (const juce::File&) { return false; };
    editor->getManualButton().triggerClick();
    EXPECT_EQ (answerAlert ("Error", true), "Manual not found, please reinstall the plug-in");
    opener = saved;
}

TEST_F (MainEditor, Screenshots)
{
    struct Shot
    {
        double scale;
        bool mixer;
        const char* name;
    };
    const Shot shots[] = {{1.0, false, "editor-1.0-normal.png"},
                          {1.0, true, "editor-1.0-mixer.png"},
                          {0.75, false, "editor-0.75-normal.png"},
                          {0.75, true, "editor-0.75-mixer.png"},
                          {0.5, false, "editor-0.5-normal.png"},
                          {0.5, true, "editor-0.5-mixer.png"}};
    for (const auto& shot : shots)
    {
        closeEditor();
        processor->setSessionMetadata (String ("GUIScalingFactor"), Variant (shot.scale));
        setHostValue (FooterSupport::mixerMode, shot.mixer ? 1.0f : 0.0f);
        processor->inputMeterL.envelope = 1.2f;
        processor->inputMeterR.envelope = 0.6f;
        processor->outputMeterL.envelope = 0.3f;
        processor->outputMeterR.envelope = 0.05f;
        openEditor();
        editor->refresh (true);
        VantorTest::runPendingMessages();
        saveScreenshot (*editor, shot.name);
        EXPECT_EQ (editor->getMixerFooter().isVisible(), shot.mixer);
    }
}

TEST_F (MainEditor, TheStandaloneProgramShowsAndTakesTheTempo)
{
    closeEditor();
    processor.reset();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->setPlayHead (&Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance());
    selectBank ("Alpha");
    openEditor();
    EXPECT_TRUE (editor->getTapButton().isVisible());
    EXPECT_TRUE (editor->getTempoLabel().isVisible());

    const struct
    {
        const char* typed;
        double stored;
        const char* shown;
    } entries[] = {{"90", 90.0, "90.0"}, {"1000", 960.0, "960.0"}, {"fast", 120.0, "120.0"}, {"1", 2.0, "2.0"}};
    for (const auto& e : entries)
    {
        editor->getTempoLabel().setText (e.typed, juce::sendNotificationSync);
        const Variant& bpm = processor->getProgramMetadata (String ("Preset BPM"));
        ASSERT_TRUE (bpm.isNumber()) << e.typed;
        EXPECT_DOUBLE_EQ (bpm.getType() == Variant::Type::Double ? bpm.getDouble() : bpm.getInt(), e.stored) << e.typed;
        editor->refresh (true);
        EXPECT_EQ (editor->getTempoLabel().getText(), e.shown) << e.typed;
    }

    // A tempo that changes while the user types one leaves the entry alone; it shows afterwards.
    auto& readOut = editor->getTempoLabel();
    readOut.showEditor();
    ASSERT_NE (readOut.getCurrentTextEditor(), nullptr);
    readOut.getCurrentTextEditor()->setText ("14", false);
    auto& head = Vantor::juce_ext::StandaloneBasicAudioPlayHead::getInstance();
    head.setTempo (100.0);
    editor->refresh (true);
    ASSERT_TRUE (readOut.isBeingEdited());
    EXPECT_EQ (readOut.getCurrentTextEditor()->getText(), "14");
    readOut.hideEditor (true);
    editor->refresh (true);
    EXPECT_EQ (readOut.getText(), "100.0");
    head.setTempo (120.0);
    processor->setProgramMetadataWithUndo (String ("Preset BPM"), Variant (120.0));
}

TEST_F (MainEditor, OneOutputChannelShowsMonoWhateverTheProgramHolds)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor->setBusesLayout (mono));
    processor->setProgramMetadataWithUndo (String ("Routing"), Variant ("Stereo"));
    editor->refresh (true);
    EXPECT_EQ (editor->getRoutingBox().getSelectedId(), 1);
    EXPECT_EQ (editor->getRoutingBox().getText(), "Mono");

    // Before its list opens, the stereo items are disabled.
    editor->getRoutingBox().showPopup();
    EXPECT_FALSE (editor->getRoutingBox().isItemEnabled (2));
    EXPECT_FALSE (editor->getRoutingBox().isItemEnabled (3));
    editor->getRoutingBox().hidePopup();
    juce::PopupMenu::dismissAllActiveMenus();
    VantorTest::runPendingMessages();
}

// A choice reaches the box at once but its listener only from the message loop: a refresh that comes
// between the two must not put the old routing back, or the handler stores that instead.
TEST_F (MainEditor, ARoutingChoiceSurvivesARefreshBeforeItsNotification)
{
    auto& box = editor->getRoutingBox();
    juce::String textAtTheTick;
    const auto tick = [&]
    {
        textAtTheTick = box.getText();
        editor->refresh (true);
    };
    const struct
    {
        const char* how;
        const char* chosen;
        std::function<void()> chooseWithATickBetween;
    } choices[] = {
        // The closing menu hands its id to the box from the next message, which sends the change
        // notification; the tick is queued behind the first and so runs before the second.
        {"from its list", "Stereo",
         [&]
         {
             box.showPopup();
             EXPECT_TRUE (pickFromOpenMenu ({"Stereo"}));
             juce::MessageManager::callAsync (tick);
         }},
        {"with the arrow key", "Mono/Stereo",
         [&]
         {
             box.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
             tick();
         }},
    };
    for (const auto& c : choices)
    {
        processor->setProgramMetadataWithUndo (String ("Routing"), Variant ("Mono"));
        editor->refresh (true);
        ASSERT_EQ (box.getText(), "Mono");
        c.chooseWithATickBetween();
        VantorTest::runPendingMessages();
        EXPECT_EQ (textAtTheTick, c.chosen) << c.how;
        EXPECT_TRUE (processor->getProgramMetadata (String ("Routing")) == Variant (c.chosen)) << c.how;
        editor->refresh (true);
        EXPECT_EQ (box.getText(), c.chosen) << c.how;
    }
}

// The frame's screws are art under the texts of the preset bar and of the footers: no text may run
// over one, at any scale the window takes (its type keeps its size while the window shrinks).
TEST_F (MainEditor, NoTextOfThePresetBarOrTheFootersRunsOverAScrew)
{
    for (const double scale : {0.5, 0.5625, 0.625, 0.75, 0.875, 1.0})
        for (const bool mixer : {false, true})
        {
            closeEditor();
            processor->setSessionMetadata (String ("GUIScalingFactor"), Variant (scale));
            setHostValue (FooterSupport::mixerMode, mixer ? 1.0f : 0.0f);
            openEditor();
            editor->refresh (true);
            VantorTest::runPendingMessages();
            std::vector<juce::Label*> labels;
            collectFrameLabels (*editor, *editor, labels);
            EXPECT_GE (labels.size(), 12u);
            bool versionDrawn = false;
            for (auto* label : labels)
            {
                const auto ink = inkInDesign (*editor, *label, scale);
                if (ink.isEmpty())
                    continue;
                versionDrawn = versionDrawn || label == &editor->getVersionLabel();
                for (const auto& screw : Art::EditorFrame::screws())
                {
                    // The nearest point of the text's box to the screw's centre, against the head
                    // and a design unit of room.
                    const auto nearest = ink.getConstrainedPoint (screw.centre);
                    EXPECT_GT (nearest.getDistanceFrom (screw.centre), screw.radius + 1.0f)
                        << "\"" << label->getText() << "\" at scale " << scale << (mixer ? " (mixer)" : "")
                        << " runs over the screw at " << screw.centre.toString();
                }
            }
            EXPECT_TRUE (versionDrawn) << scale;
        }
    setHostValue (FooterSupport::mixerMode, 0.0f);
}
