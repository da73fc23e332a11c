/*
 * Opens the real standalone window around a test processor and checks its layout, its stored
 * position, the muted-input bar and what closing writes. The fixture owns the settings and the
 * window; open() builds a window from the current settings and lets queued messages settle. The
 * window reads its position when built and writes it back when destroyed, so tests set values
 * before open() and read them after releasing the window.
 */
#include "standalone/StandalonePluginEditor.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace VantorTest;
using Configuration = StandalonePluginHolder::ChannelConfiguration;
using Content = StandalonePluginEditor::MainContentComponent;

class StandalonePluginEditorTest : public StandaloneFixture
{
protected:
    // The base fixture goes first, since openSettings() relies on the environment it prepares.
    void SetUp() override
    {
        StandaloneFixture::SetUp();
        settings = openSettings();
    }
    // The window must go before the settings, because it still writes to them while it is
    // destroyed. The editor size is static and would carry over into the next test unless it is
    // put back.
    void TearDown() override
    {
        window = nullptr;
        settings = nullptr;
        StandaloneTestProcessor::editorWidth = 1200;
        StandaloneTestProcessor::editorHeight = 675;
        StandaloneFixture::TearDown();
    }

    // The assignment destroys an old window only after the new one is built. Tests that open
    // several therefore set window to nullptr first, so that the old one has stored its values and
    // is gone.
    StandalonePluginEditor& open()
    {
        juce::Array<Configuration> configurations;
        configurations.add (Configuration{2, 2}, Configuration{1, 2}, Configuration{1, 1});
        window =
            std::make_unique<StandalonePluginEditor> ("CRV Sonmora - Ansel Fenwright", juce::Colours::black,
                                                      settings.get(), false, juce::String(), nullptr, configurations);
        window->setVisible (true);
        runPendingMessages();
        return *window;
    }

    // Needs an open window; the cast result is used without a check.
    Content& content() { return *dynamic_cast<Content*> (window->getContentComponent()); }

    static juce::Rectangle<int> userArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandalonePluginEditor> window;
};

TEST_F (StandalonePluginEditorTest, FirstStartCentresTheEditorUnderTheMutedInputBar)
{
    auto& w = open();
    ASSERT_NE (content().getEditor(), nullptr);
    EXPECT_EQ (content().getWidth(), 1200);
    // The bar adds 30 pixels above the 675 of the editor.
    EXPECT_EQ (content().getHeight(), 675 + 30);
    EXPECT_TRUE (content().isNotificationShown());
    auto& bar = content().getNotificationArea();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, 1200, 30));
    EXPECT_EQ (bar.getLabel().getText(), "Audio input is muted to avoid feedback loop");
    // The bar of 1200 x 30 less 5 pixels on each side leaves 1190 x 20, and 70 more stay free at
    // the right.
    EXPECT_EQ (bar.getLabel().getBounds(), juce::Rectangle<int> (5, 5, 1190 - 70, 20));
    EXPECT_EQ (content().getEditor()->getBounds(), juce::Rectangle<int> (0, 30, 1200, 675));
    // One pixel of tolerance covers the halving of odd sizes.
    EXPECT_NEAR (w.getBounds().getCentreX(), userArea().getCentreX(), 1);
    EXPECT_NEAR (w.getBounds().getCentreY(), userArea().getCentreY(), 1);
    EXPECT_EQ (w.getOptionsButton().getButtonText(), "I/O Setup");
    EXPECT_EQ (w.getOptionsButton().getParentComponent(), &w);
}

TEST_F (StandalonePluginEditorTest, OptionsButtonScalesWithTheWindowWidth)
{
    // At a window width of 1200 the button is 69 x 18 with its top-left corner at (15, 6).
    open();
    // The scale depends on the whole window, so the frame width is measured first and later taken
    // off the editor width to hit each window width exactly.
    const int border = window->getWidth() - content().getWidth();
    window = nullptr;
    for (const int windowWidth : {1200, 1600, 800})
    {
        StandaloneTestProcessor::editorWidth = windowWidth - border;
        auto& w = open();
        ASSERT_EQ (w.getWidth(), windowWidth);
        const float s = (float)windowWidth / 1600.0f;
        const int width = (int)(92.0f * s), height = (int)(24.0f * s);
        // For 1200, s is 0.75: the size is 69 x 18 and the centre (49, 15), as 49.5 is cut off.
        // With 69 / 2 = 34 the corner lands at (15, 6).
        const auto expected = juce::Rectangle<int> (width, height).withCentre ({(int)(66.0f * s), (int)(20.0f * s)});
        EXPECT_EQ (w.getOptionsButton().getBounds(), expected) << windowWidth;
        if (windowWidth == 1200)
        {
            // Fixed numbers here keep the test from depending on the formula alone.
            EXPECT_EQ (w.getOptionsButton().getBounds(), juce::Rectangle<int> (15, 6, 69, 18));
        }
        window = nullptr;
    }
}

TEST_F (StandalonePluginEditorTest, OptionsButtonOpensTheSettingsDialog)
{
    auto& w = open();
    EXPECT_TRUE (w.getOptionsButton().isAlwaysOnTop());
    w.getOptionsButton().triggerClick();
    // triggerClick() only posts the click, so the dialog appears once messages have run.
    EXPECT_TRUE (waitFor (
        []
        {
            auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
            return modal != nullptr && modal->getName() == "Audio/MIDI Settings";
        }));
    // Cancelling is completed by messages too, so they are run while the window still exists.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    runPendingMessages();
}

TEST_F (StandalonePluginEditorTest, PositionIsStoredAndReadBack)
{
    const auto area = userArea();
    struct Case
    {
        int x, y;
        bool centred;
    };
    // One negative coordinate is enough to discard the stored position on both axes and centre the
    // window.
    const Case cases[] = {
        {area.getX() + 40, area.getY() + 30, false}, {-100, area.getY() + 30, true}, {area.getX() + 40, -100, true}};
    for (const auto& c : cases)
    {
        settings->setValue ("windowX", c.x);
        settings->setValue ("windowY", c.y);
        auto& w = open();
        if (c.centred)
        {
            EXPECT_NEAR (w.getBounds().getCentreX(), area.getCentreX(), 1) << c.x << "," << c.y;
            EXPECT_NEAR (w.getBounds().getCentreY(), area.getCentreY(), 1) << c.x << "," << c.y;
        }
        else
        {
            EXPECT_EQ (w.getPosition(), juce::Point<int> (c.x, c.y));
        }
        // Moves to a spot that differs from each stored case, so the values read below can only
        // come from this window's end.
        w.setTopLeftPosition (area.getX() + 12, area.getY() + 7);
        window = nullptr;
        EXPECT_EQ (settings->getIntValue ("windowX"), area.getX() + 12);
        EXPECT_EQ (settings->getIntValue ("windowY"), area.getY() + 7);
    }
}

TEST_F (StandalonePluginEditorTest, PositionOffTheDisplayIsPulledBackWithinReach)
{
    const auto area = userArea();
    settings->setValue ("windowX", area.getX() - 5000);
    settings->setValue ("windowY", area.getBottom() + 5000);
    auto& w = open();
    // These are limits and not an exact place: at least 16 pixels of width stay right of the
    // area's left edge, and the top edge stays inside the area, 24 pixels or more above its
    // bottom.
    EXPECT_GE (w.getRight(), area.getX() + 16);
    EXPECT_LE (w.getY(), area.getBottom() - 24);
    EXPECT_GE (w.getY(), area.getY());
}

TEST_F (StandalonePluginEditorTest, MuteToggleShowsAndHidesTheBar)
{
    auto& w = open();
    const int mutedHeight = w.getHeight();
    auto& mute = w.getPluginHolder()->getMuteInputValue();
    // The window starts muted, so the sequence covers hiding the bar, showing it again and hiding
    // it once more.
    for (const bool muted : {false, true, false})
    {
        mute.setValue (muted);
        // Listeners of a juce::Value are told through a message, so the layout changes only after
        // this.
        runPendingMessages();
        EXPECT_EQ (content().isNotificationShown(), muted);
        EXPECT_EQ (content().getNotificationArea().isVisible(), muted);
        // The window gives up the bar's 30 pixels; the editor keeps its size and merely moves up.
        EXPECT_EQ (w.getHeight(), mutedHeight - (muted ? 0 : 30));
        EXPECT_EQ (content().getEditor()->getBounds(), juce::Rectangle<int> (0, muted ? 30 : 0, 1200, 675));
    }
}

TEST_F (StandalonePluginEditorTest, ContentAndWindowFollowTheEditorSize)
{
    auto& w = open();
    const int border = w.getWidth() - content().getWidth();
    // The size change starts at the innermost component and has to travel outwards to the content,
    // the window and the button.
    content().getEditor()->setSize (800, 450);
    runPendingMessages();
    EXPECT_EQ (content().getWidth(), 800);
    EXPECT_EQ (content().getHeight(), 450 + 30);
    EXPECT_EQ (w.getWidth(), 800 + border);
    EXPECT_EQ (w.getOptionsButton().getWidth(), (int)(92.0f * (float)w.getWidth() / 1600.0f));
}

TEST_F (StandalonePluginEditorTest, BarIsLightYellowWithADarkBottomRow)
{
    open();
    auto& bar = content().getNotificationArea();
    // Scale 1 makes image pixels equal component coordinates, so row 29 is the last of the bar's
    // 30.
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (3, 29), juce::Colour (15, 16, 16));
    EXPECT_EQ (image.getPixelAt (3, 3), juce::Colour (250, 250, 210));
    // The label ends at 5 + 1120 = 1125, so x = 1197 lies beyond it.
    EXPECT_EQ (image.getPixelAt (1197, 15), juce::Colour (250, 250, 210)); // the empty strip at the right
}

TEST_F (StandalonePluginEditorTest, CloseButtonStoresTheStateAndClosingStoresTheRest)
{
    // Where inOwnProcess() is false the test returns here and checks nothing itself.
    if (!inOwnProcess())
        return;
    auto& w = open();
    auto* processor = dynamic_cast<StandaloneTestProcessor*> (w.getPluginHolder()->getProcessor());
    ASSERT_NE (processor, nullptr);
    // A state unlike the default shows that the text found in the settings came from this
    // processor.
    processor->state = "{\"name\":\"Closed\"}";
    EXPECT_EQ (processor->getActiveEditor(), content().getEditor());

    w.closeButtonPressed();
    juce::MemoryBlock stored;
    ASSERT_TRUE (stored.fromBase64Encoding (settings->getValue ("filterState")));
    // Comparing as a C string relies on the stored block containing the terminating zero.
    EXPECT_STREQ (static_cast<const char*> (stored.getData()), "{\"name\":\"Closed\"}");
    // The close button saves the processor state only; the device setup is not written until the
    // window goes.
    EXPECT_FALSE (settings->containsKey ("audioSetup"));

    window = nullptr;
    EXPECT_TRUE (settings->containsKey ("windowX"));
    EXPECT_TRUE (settings->containsKey ("windowY"));
    // The device manager has no explicit setup to store before the user chose one.
    EXPECT_EQ (settings->getXmlValue ("audioSetup"), nullptr);
    // The input was never unmuted, and a true value is stored as "1".
    EXPECT_EQ (settings->getValue ("shouldMuteInput"), "1");
}

TEST_F (StandalonePluginEditorTest, WithoutSettingsTheWindowIsCentredAndStoresNothing)
{
    if (!inOwnProcess())
        return;
    juce::Array<Configuration> configurations;
    configurations.add (Configuration{1, 1});
    // Built directly because open() would pass the fixture's settings; here the window gets a null
    // pointer.
    window = std::make_unique<StandalonePluginEditor> ("CRV Sonmora - Ansel Fenwright", juce::Colours::black, nullptr,
                                                       false, juce::String(), nullptr, configurations);
    EXPECT_NEAR (window->getBounds().getCentreX(), userArea().getCentreX(), 1);
    window->closeButtonPressed();
    window = nullptr;
    // Checked after both the close button and the destruction, the two moments at which a window
    // with settings writes.
    EXPECT_FALSE (settingsFile().exists());
}
} // namespace
