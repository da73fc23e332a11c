// The overdrive pedal: every control writes its parameter and follows it back; the lamps of the
// Mode switch, the disabled Clipping lamp and the footswitch with its power lamp.
#include "gui/views/DistortionComponent.h"
#include "tests/gui/views/PageTestSupport.h"

namespace
{
class DistortionPanel : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<DistortionComponent> (processor(), "Distortion View");
        shown = std::make_unique<PageTest::Shown> (*panel, 366, 650);
        for (int i : {25, 34, 35, 36, 37})
            set (i, 0.0f);
        panel->refresh (false);
    }
    void TearDown() override
    {
        shown.reset();
        panel.reset();
    }

    std::unique_ptr<DistortionComponent> panel;
    std::unique_ptr<PageTest::Shown> shown;
};
} // namespace

TEST_F (DistortionPanel, KnobsWriteTheirParametersAndFollowThemBack)
{
    const std::pair<FilmStripKnob*, int> knobs[] = {{&panel->driveKnob, 31}, {&panel->toneKnob, 32}, {&panel->levelKnob, 33}};
    for (auto [knob, index] : knobs)
    {
        knob->setValue (0.25, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (index), 0.25f) << index;
        set (index, 0.75f);
        panel->refresh (false);
        EXPECT_FLOAT_EQ ((float)knob->getValue(), 0.75f) << index;
        set (index, 1.5f); // out of range from automation: shown clamped
        panel->refresh (false);
        EXPECT_FLOAT_EQ ((float)knob->getValue(), 1.0f) << index;
    }
}

TEST_F (DistortionPanel, ModeLampsShowBothStatesAndEveryOneOfThemToggles)
{
    EXPECT_FALSE (panel->modeLampUpper.getToggleState());
    EXPECT_TRUE (panel->modeLampLower.getToggleState());
    for (juce::Button* control : {(juce::Button*)&panel->modeLampUpper, (juce::Button*)&panel->modeLampLower,
                                  (juce::Button*)&panel->modeSwitch})
    {
        PageTest::click (*control);
        EXPECT_EQ (value (34), 1.0f);
        panel->refresh (false);
        EXPECT_TRUE (panel->modeLampUpper.getToggleState());
        EXPECT_FALSE (panel->modeLampLower.getToggleState());
        PageTest::click (*control);
        EXPECT_EQ (value (34), 0.0f);
        panel->refresh (false);
    }
}

TEST_F (DistortionPanel, TheClippingLampOnlyShowsTheSwitch)
{
    PageTest::click (panel->clippingLamp);
    EXPECT_EQ (value (35), 0.0f);
    PageTest::click (panel->clippingSwitch);
    EXPECT_EQ (value (35), 1.0f);
    panel->refresh (false);
    EXPECT_TRUE (panel->clippingLamp.getToggleState());
}

TEST_F (DistortionPanel, FootswitchPowerLampAndTheOtherSwitchesToggleTheirParameters)
{
    const std::pair<juce::Button*, int> buttons[] = {{&panel->footswitch, 25},   {&panel->powerLamp, 25},
                                                     {&panel->moreGainSwitch, 36}, {&panel->moreGainLamp, 36},
                                                     {&panel->bassSwitch, 37},   {&panel->bassLamp, 37}};
    for (auto [button, index] : buttons)
    {
        PageTest::click (*button);
        EXPECT_EQ (value (index), 1.0f) << index;
        panel->refresh (false);
        PageTest::click (*button);
        EXPECT_EQ (value (index), 0.0f) << index;
        panel->refresh (false);
    }
    set (25, 1.0f);
    panel->refresh (false);
    EXPECT_TRUE (panel->footswitch.getToggleState());
    EXPECT_TRUE (panel->powerLamp.getToggleState());
}

// (The core library writes an exact zero as "0" whatever the format.)
TEST_F (DistortionPanel, ValueLabelsReadZeroToTen)
{
    set (31, 0.5f);
    panel->refresh (false);
    EXPECT_EQ (panel->driveLabel.getDisplayText().toStdString(), "5.0");
    set (31, 1.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->driveLabel.getDisplayText().toStdString(), "10.0");
    EXPECT_FALSE (panel->driveLabel.isVisible());
}
