#include "gui/controls/FilmStripToggleButton.h"

#include "gui/controls/ComboBoxWithClickCallback.h"
#include "gui/controls/FilmStripIconButton.h"
#include "gui/controls/MultiIconButton.h"
#include "tests/gui/GuiTestEnvironment.h"

namespace
{
// Frame 0 red, frame 1 blue.
juce::Image twoFrames (int width, int height)
{
    juce::Image strip (juce::Image::ARGB, width, 2 * height, true);
    strip.clear ({0, 0, width, height}, juce::Colours::red);
    strip.clear ({0, height, width, height}, juce::Colours::blue);
    return strip;
}

juce::Colour centreOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), false)
        .getPixelAt (component.getWidth() / 2, component.getHeight() / 2);
}
} // namespace

TEST (FilmStripToggleButton, FrameFollowsToggleStateInversionAndPress)
{
    FilmStripToggleButton plain (twoFrames (8, 6), false, "plain");
    EXPECT_EQ (plain.getWidth(), 8);
    EXPECT_EQ (plain.getHeight(), 6);
    EXPECT_EQ (centreOf (plain), juce::Colours::red);
    plain.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (centreOf (plain), juce::Colours::blue);

    FilmStripToggleButton inverted (twoFrames (8, 6), true, "inverted");
    EXPECT_EQ (inverted.getFrameIndex (false), 1); // off shows frame 1
    inverted.setFollowsPress (true);
    EXPECT_EQ (inverted.getFrameIndex (true), 0);
    EXPECT_EQ (inverted.getFrameIndex (false), 1);

    FilmStripToggleButton none (juce::Image(), false, "none");
    EXPECT_EQ (none.getWidth(), 0);
}

TEST (FilmStripIconButton, TogglesOnClickAndShowsTheHalfOfItsState)
{
    FilmStripIconButton button (twoFrames (20, 10), 1.0f, "mute");
    EXPECT_EQ (button.getWidth(), 20);
    EXPECT_EQ (button.getHeight(), 10);
    EXPECT_EQ (button.getCurrentImage().getPixelAt (5, 5), juce::Colours::red);
    button.triggerClick();
    VantorTest::runMessageLoopUntil ([&] { return button.getToggleState(); });
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getCurrentImage().getPixelAt (5, 5), juce::Colours::blue);
    EXPECT_EQ (centreOf (button), juce::Colours::blue);
}

TEST (MultiIconButton, FirstImageSizesTheButtonAndBadIndicesAreIgnored)
{
    MultiIconButton button (1.0f, "multi");
    EXPECT_EQ (button.getImageIndex(), -1);
    juce::Image red (juce::Image::ARGB, 12, 12, true), blue (juce::Image::ARGB, 30, 30, true);
    red.clear (red.getBounds(), juce::Colours::red);
    blue.clear (blue.getBounds(), juce::Colours::blue);
    button.addImage (red);
    button.addImage (blue);
    EXPECT_EQ (button.getWidth(), 12);
    EXPECT_EQ (button.getImageIndex(), 0);
    button.setImageIndex (1);
    for (int bad : {2, -1})
    {
        button.setImageIndex (bad);
        EXPECT_EQ (button.getImageIndex(), 1) << bad;
    }
    EXPECT_EQ (centreOf (button), juce::Colours::blue);
}

TEST (ComboBoxWithClickCallback, CallbackRunsBeforeThePopupOpens)
{
    ComboBoxWithClickCallback box ("presets");
    int itemsWhenCalled = -1;
    box.setClickCallback (
        [&]
        {
            itemsWhenCalled = box.getNumItems();
            box.addItem ("Added", 1);
        });
    box.showPopup();
    EXPECT_EQ (itemsWhenCalled, 0);
    EXPECT_EQ (box.getNumItems(), 1);
    box.hidePopup();
}

TEST (ComboBoxWithClickCallback, TellsAChangeWhoseNotificationIsOnItsWay)
{
    ComboBoxWithClickCallback box ("routing");
    box.addItem ("Mono", 1);
    box.addItem ("Stereo", 2);
    int notified = 0;
    box.onChange = [&] { ++notified; };
    const struct
    {
        juce::NotificationType notification;
        bool pending;
        int notifiedAfterwards;
    } cases[] = {{juce::sendNotificationAsync, true, 1},
                 {juce::sendNotificationSync, false, 1},
                 {juce::dontSendNotification, false, 0}};
    for (const auto& c : cases)
    {
        notified = 0;
        box.setSelectedId (box.getSelectedId() == 1 ? 2 : 1, c.notification);
        EXPECT_EQ (box.isChangeNotificationPending(), c.pending) << (int)c.notification;
        VantorTest::runPendingMessages();
        EXPECT_FALSE (box.isChangeNotificationPending()) << (int)c.notification;
        EXPECT_EQ (notified, c.notifiedAfterwards) << (int)c.notification;
    }
}
