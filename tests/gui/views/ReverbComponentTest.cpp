// The reverb pedal: knobs follow and write their parameters, the labels show the reverb's own
// values, the footswitch, the position switch and the upper lamp toggle.
#include "gui/views/ReverbComponent.h"
#include "tests/gui/views/PageTestSupport.h"

namespace
{
class ReverbPanel : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<ReverbComponent> (processor(), "Reverb View");
        shown = std::make_unique<PageTest::Shown> (*panel, 366, 650);
        set (16, 0.0f);
        set (24, 0.0f);
        panel->refresh (false);
    }
    void TearDown() override
    {
        shown.reset();
        panel.reset();
    }
    static float number (const juce::String& text) { return text.upToFirstOccurrenceOf (" ", false, false).getFloatValue(); }

    std::unique_ptr<ReverbComponent> panel;
    std::unique_ptr<PageTest::Shown> shown;
};
} // namespace

TEST_F (ReverbPanel, KnobsWriteTheirParametersAndFollowThemBack)
{
    const std::pair<FilmStripKnob*, int> knobs[] = {{&panel->wetLevelKnob, 17}, {&panel->preDelayKnob, 18},
                                                    {&panel->timeKnob, 19},     {&panel->hpfKnob, 20},
                                                    {&panel->lpfKnob, 21},      {&panel->modRateKnob, 22},
                                                    {&panel->modDepthKnob, 23}};
    for (auto [knob, index] : knobs)
    {
        knob->setValue (0.3, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (index), 0.3f) << index;
        set (index, 0.6f);
        panel->refresh (false);
        EXPECT_FLOAT_EQ ((float)knob->getValue(), 0.6f) << index;
    }
}

TEST_F (ReverbPanel, LabelsShowTheReverbsOwnValues)
{
    // Pre Delay, HPF, LPF and Mod Rate against the left reverb's plain values.
    const std::tuple<FilmStripKnob*, int, int> knobs[] = {{&panel->preDelayKnob, 18, 3},
                                                          {&panel->hpfKnob, 20, 11},
                                                          {&panel->lpfKnob, 21, 12},
                                                          {&panel->modRateKnob, 22, 13}};
    for (auto [knob, index, moduleIndex] : knobs)
        for (const float v : {0.0f, 0.25f, 0.5f, 1.0f})
        {
            set (index, v);
            panel->refresh (false);
            const float shown = number (knob->getValueLabel()->getDisplayText());
            const float applied = processor().reverbL.getParameterPlainValue (moduleIndex);
            EXPECT_NEAR (shown, applied, std::max (0.5f, applied * 0.001f)) << index << " at " << v;
        }
    set (18, 1.0f);
    set (17, 1.0f);
    set (19, 1.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->preDelayLabel.getDisplayText().toStdString(), "200 ms");
    EXPECT_EQ (panel->wetLevelLabel.getDisplayText().toStdString(), "100 %");
    EXPECT_EQ (panel->timeLabel.getDisplayText().toStdString(), "10.0");
}

TEST_F (ReverbPanel, FootswitchPositionSwitchAndUpperLampToggle)
{
    for (auto [button, index] : {std::pair<juce::Button*, int>{&panel->footswitch, 16},
                                 std::pair<juce::Button*, int>{&panel->positionSwitch, 24},
                                 std::pair<juce::Button*, int>{&panel->positionLampUpper, 24}})
    {
        PageTest::click (*button);
        EXPECT_EQ (value (index), 1.0f) << index;
        panel->refresh (false);
        PageTest::click (*button);
        EXPECT_EQ (value (index), 0.0f) << index;
        panel->refresh (false);
    }
    // The power lamp and the lower lamp write back what their parameters hold.
    PageTest::click (panel->powerLamp);
    EXPECT_EQ (value (16), 0.0f);
    PageTest::click (panel->positionLampLower);
    EXPECT_EQ (value (24), 0.0f);
}
