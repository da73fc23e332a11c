/*
 * Tests a pop-up that turns the loudest input peak into an input level. The processor holds the
 * peak, the pop-up's refresh reads it while visible and writes "InputLevel" into the session
 * metadata, and the knob and label show the result. Later peaks lower the level when they are
 * louder than the remembered one, and a change of pickup type starts the memory afresh. The tests
 * feed it by playing synthetic bursts through the processor or by storing a peak directly. The
 * last test takes the same route through the real footer.
 */
#include "gui/views/InputLevelListenerComponent.h"

#include "tests/gui/views/PopupTestSupport.h"

#include <cmath>

using VantorTest::PopupProcessor;

namespace
{
// A strummed burst: a decaying chord-like mix whose largest sample is exactly peak.
std::vector<float> burst (float peak, double seconds = 0.5)
{
    // The peak is scaled in a second pass, since the largest sample is known after the first. A
    // burst too short for one sample comes back empty and is never divided by zero.
    const int n = (int)(seconds * PopupProcessor::rate);
    std::vector<float> x ((std::size_t)n);
    double largest = 0.0;
    std::vector<double> raw ((std::size_t)n);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / PopupProcessor::rate;
        // The decay is exp(-3t), so after the default half second the burst has fallen to about
        // 0.22 of its envelope, and the loudest part lies near the start.
        raw[(std::size_t)i] = std::exp (-3.0 * t) * (std::sin (2.0 * M_PI * 82.41 * t) + 0.6 * std::sin (2.0 * M_PI * 123.47 * t) +
                                                     0.4 * std::sin (2.0 * M_PI * 164.81 * t));
        largest = std::max (largest, std::abs (raw[(std::size_t)i]));
    }
    for (int i = 0; i < n; ++i)
        x[(std::size_t)i] = (float)(peak * raw[(std::size_t)i] / largest);
    return x;
}

double sessionNumber (CRVSonmoraAFAudioProcessor& p, const char* key)
{
    const auto& v = p.getSessionMetadata (Vantor::String (key));
    // Accepts integers as well as floating-point values. Anything else gives -1, which lies
    // outside the level range of 0 to 1 and so fails the comparisons.
    return v.isInt() ? v.getInt() : v.isNumber() ? v.getDouble() : -1.0;
}
} // namespace

TEST (InputLevelListenerComponent, TheLevelPutsTheHeldPeakWhereThePickupTypeAims)
{
    // The gain in dB is 20 * log10(factor / peak) - 6, and the level is (gain + 12) / 24, clamped
    // to 0 to 1. Type 2 with 0.5 gives 6.02 - 6 = 0.02 dB, or 0.5009; type 3 doubles the factor
    // and gives 6.04 dB, or 0.7517. Peaks of 0.05 and 4.0 would need about 20 and -18 dB, so they
    // stop at the ends.
    const struct
    {
        int pickup;
        float peak;
        double level;
    } cases[] = {{2, 0.5f, 0.5009}, {1, 0.25f, 0.5009}, {3, 0.5f, 0.7517}, {2, 1.0f, 0.25},
                 {2, 0.05f, 1.0},   {2, 4.0f, 0.0},     {7, 0.5f, 0.5009}};
    for (const auto& c : cases)
        EXPECT_NEAR (InputLevelListenerComponent::getLevelForPeak (c.peak, c.pickup), c.level, 1e-4)
            << c.pickup << " " << c.peak;
    EXPECT_EQ (InputLevelListenerComponent::getPickupFactor (1), 0.5f);
    EXPECT_EQ (InputLevelListenerComponent::getPickupFactor (2), 1.0f);
    EXPECT_EQ (InputLevelListenerComponent::getPickupFactor (3), 2.0f);
    // An id outside the three types, such as 0 here or 7 above, counts as factor 1.
    EXPECT_EQ (InputLevelListenerComponent::getPickupFactor (0), 1.0f);
}

class InputLevelListenerComponentTest : public ::testing::Test
{
protected:
    InputLevelListenerComponentTest()
    {
        host.addChildComponent (popup);
        popup.setCentrePosition (800, 450);
    }
    ~InputLevelListenerComponentTest() override
    {
        // Hiding takes the dimmer out of the host before the pop-up itself is removed.
        popup.setVisible (false);
        host.removeChildComponent (&popup);
    }

    // Plays the burst with the footer's refresh after every block while the pop-up shows.
    void play (const std::vector<float>& samples)
    {
        processor.play (samples, [this] { popup.refresh (true); });
    }

    // The order of these members matters: host and pop-up are built on the processor and must be
    // destroyed before it.
    PopupProcessor processor;
    VantorTest::HostEditor host{*processor};
    InputLevelListenerComponent popup{*processor};
};

TEST_F (InputLevelListenerComponentTest, APlayedBurstSetsTheLevelAndOnlyALouderOneLowersIt)
{
    EXPECT_EQ (popup.getName(), "InputLevelListenerView");
    EXPECT_EQ (popup.getPickupId(), 2);
    EXPECT_EQ (popup.pickupTypeBox.getText(), "Medium Output");
    popup.setVisible (true);
    EXPECT_EQ (popup.levelLabel.getText(), "0.0 dB"); // the session's 0.5

    play (burst (0.5f));
    // With Medium Output the aim is a peak of about -6 dB, so a burst at 0.5 needs almost no gain.
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.5009, 1e-4);
    EXPECT_FLOAT_EQ (processor->inputHold.getPeak(), 0.5f); // held before the input gain

    play (burst (1.0f));
    const double louder = sessionNumber (*processor, "InputLevel");
    EXPECT_NEAR (louder, 0.25, 1e-6); // a full-scale peak: -6 dB
    // Brings label and knob up to the level just written; 24 * 0.25 - 12 = -6.0 dB.
    popup.refresh (true);
    EXPECT_EQ (popup.levelLabel.getText(), juce::String (24.0 * louder - 12.0, 1) + " dB");
    EXPECT_NEAR (popup.inputLevelKnob.getValue(), louder, 1e-9);

    play (burst (0.3f)); // softer: no change
    EXPECT_EQ (sessionNumber (*processor, "InputLevel"), louder);
}

TEST_F (InputLevelListenerComponentTest, AHeldPeakGivesTheWorkedLevelsAndSilenceWritesNothing)
{
    popup.setVisible (true);
    // An arbitrary level that no peak has produced, so any write by the refresh would show.
    processor->setSessionMetadata (Vantor::String ("InputLevel"), Vantor::Variant (0.7));
    popup.refresh (true);
    EXPECT_EQ (sessionNumber (*processor, "InputLevel"), 0.7); // no peak held yet

    processor->inputHold.peak.store (0.5f);
    popup.refresh (true);
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.5009, 1e-4);
    // The level written by the previous refresh reaches the label here: 24 * 0.5009 - 12 is 0.02,
    // shown as 0.0.
    popup.refresh (true);
    EXPECT_EQ (popup.levelLabel.getText(), "0.0 dB");

    // High Output clears the memory and the held peak, then aims 6 dB higher.
    popup.pickupTypeBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (popup.getPickupId(), 3);
    // Both have to be cleared. A peak left over from the old pickup type would otherwise set the
    // level for the new one.
    EXPECT_EQ (processor->inputHold.getPeak(), 0.0f);
    EXPECT_EQ (popup.getPeakMemory(), 0.0f);
    processor->inputHold.peak.store (0.5f);
    popup.refresh (true);
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.7517, 1e-4);

    // Taken by itself, this peak would push the level to its upper end, 1.0; the remembered 0.5 is
    // what holds it at 0.7517.
    processor->inputHold.peak.store (0.01f); // below the memory
    popup.refresh (true);
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.7517, 1e-4);
}

TEST_F (InputLevelListenerComponentTest, WhileHiddenItAdjustsNothingAndReopeningActsOnThePeakHeldMeanwhile)
{
    processor->inputHold.peak.store (1.0f);
    // The refresh runs while the pop-up is hidden, so the held full-scale peak leaves the
    // session's 0.5 alone.
    popup.refresh (true);
    EXPECT_EQ (sessionNumber (*processor, "InputLevel"), 0.5);
    popup.setVisible (true); // the refresh on showing acts on it
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.25, 1e-6);
}

TEST_F (InputLevelListenerComponentTest, TheKnobOnlyShowsAndTheMeterFollowsTheInput)
{
    EXPECT_FALSE (popup.inputLevelKnob.isEnabled());
    EXPECT_FALSE (popup.inputMeter.isEnabled());
    popup.setVisible (true);
    processor->inputMeterL.envelope = 1.5f;
    popup.refresh (true);
    // The meter's curve is 9x / (8x + 1), which keeps 0 and 1 fixed and lifts what lies between: x
    // = 0.5 gives 4.5 / 5 = 0.9.
    EXPECT_NEAR (popup.inputMeter.getRawLevel(), 0.5 * 9.0 / (0.5 * 8.0 + 1.0), 1e-6);
}

TEST_F (InputLevelListenerComponentTest, ShownItIsModalOverADimmedEditorAndHiddenItIsNeither)
{
    popup.setVisible (true);
    EXPECT_TRUE (popup.isCurrentlyModal());
    // The child just below the pop-up in the host's z-order has to be the dimmer, so that it
    // covers the editor but not the pop-up.
    auto* dimmer = host.getChildComponent (host.getIndexOfChildComponent (&popup) - 1);
    ASSERT_EQ (dimmer, &popup.getDimmer());
    EXPECT_EQ (dimmer->getBounds(), host.getLocalBounds());
    popup.setVisible (false);
    EXPECT_FALSE (popup.isCurrentlyModal());
    // Hiding detaches the dimmer and showing attaches it again, so a second opening is checked
    // too.
    EXPECT_EQ (popup.getDimmer().getParentComponent(), nullptr);
    popup.setVisible (true);
    EXPECT_EQ (popup.getDimmer().getParentComponent(), &host);
}

TEST_F (InputLevelListenerComponentTest, Screenshot)
{
    popup.setVisible (true);
    processor->inputMeterL.envelope = 1.2f;
    processor->inputHold.peak.store (0.7f);
    popup.refresh (true);
    EXPECT_TRUE (VantorTest::writeScreenshot (popup, "InputLevelListenerComponent"));
    EXPECT_TRUE (VantorTest::writeScreenshot (host, "InputLevelListenerComponentOverEditor"));
}

// In the product's editor: the footer's gear opens the pop-up, and while it shows the footer's ticks
// set the input level from the played burst; the footer's input knob follows.
TEST (InputLevelListenerComponentInTheEditor, APlayedBurstSetsTheInputLevelThroughTheFooter)
{
    PopupProcessor processor;
    VantorTest::OpenEditor editor (processor);
    ASSERT_TRUE (editor);
    auto& footer = editor.footer();
    auto& popup = footer.getInputLevelPopup();
    editor.click (footer.getGearButton());
    ASSERT_TRUE (popup.isVisible());
    EXPECT_TRUE (popup.isCurrentlyModal());
    // In the real editor the dimmer is a child of the footer, yet it spans the editor's full
    // width.
    EXPECT_EQ (popup.getDimmer().getParentComponent(), &footer);
    EXPECT_EQ (popup.getDimmer().getWidth(), editor->getWidth());

    processor.play (burst (1.0f), [&] { editor.tick(); });
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.25, 1e-6);
    // One more tick carries the level just written into the label and the footer's knob.
    editor.tick();
    EXPECT_EQ (popup.levelLabel.getText(), "-6.0 dB");
    EXPECT_NEAR (footer.getInputKnob().getValue(), 0.25, 1e-6);
    EXPECT_EQ (popup.getDimmer().getParentComponent(), &footer);
    EXPECT_TRUE (popup.getDimmer().isVisible());
    EXPECT_TRUE (VantorTest::writeScreenshot (*editor.operator->(), "InputLevelListenerComponentInTheEditor"));

    popup.closeButton.triggerClick();
    // The close button's click is posted as a message, so the pop-up is still open until the queue
    // has run.
    VantorTest::runPendingMessages();
    EXPECT_FALSE (popup.isVisible());
    processor.play (burst (0.05f), [&] { editor.tick(); }); // hidden: no adjustment
    EXPECT_NEAR (sessionNumber (*processor, "InputLevel"), 0.25, 1e-6);
}
