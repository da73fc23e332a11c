/*
 * Tests a panel with a rhythm and a lead channel, a master section and four tube lamps. Parameter
 * values live in the test Application at first + local; clicks and knob moves write there, and
 * refreshControls() carries values back to the panel. The lamps act as radio groups: the lit one
 * is disabled, and clicking another one writes the value that selects it.
 */
#include "gui/panels/Amp4Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;
using PanelTest::click;

namespace
{
struct Amp4 : ::testing::Test
{
    Application app;
    int first = PanelTest::firstIndex (4, true);
    Amp4Component panel{app, PanelTest::binderFor (4, true, 16), "Amp4"};
};
} // namespace

TEST_F (Amp4, KnobsWriteAndFollowTheirParameters)
{
    const std::vector<std::pair<FilmStripKnob*, int>> knobs = {
        {&panel.rhythmGain, 2},       {&panel.rhythmBass, 3},  {&panel.rhythmMiddle, 4}, {&panel.rhythmTreble, 5},
        {&panel.rhythmVolume, 6},     {&panel.leadGain, 7},    {&panel.leadBass, 8},     {&panel.leadMiddle, 9},
        {&panel.leadTreble, 10},      {&panel.leadVolume, 11}, {&panel.masterDeep, 12},  {&panel.masterPresence, 13},
        {&panel.masterVolumeKnob, 14}};
    for (const auto& [knob, local] : knobs)
    {
        knob->setValue (0.5625, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.5625f) << local;
        app.set (first + local, 0.0625f);
        panel.refreshControls();
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.0625) << local;
    }
}

TEST_F (Amp4, FourTubeLampsDecodeAndReadBackAsClicked)
{
    FilmStripToggleButton* lamps[] = {&panel.el34Lamp, &panel.l6Lamp, &panel.kt88Lamp, &panel.kt77Lamp};
    // Reading splits the range into quarters, with each boundary belonging to the upper lamp: 0.24
    // still gives lamp 0, 0.25 gives lamp 1. The end value 1.0 stays with lamp 3.
    const std::vector<std::pair<float, int>> table = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.33f, 1}, {0.49f, 1},
                                                      {0.5f, 2}, {0.66f, 2}, {0.74f, 2}, {0.75f, 3}, {1.0f, 3}};
    for (const auto& [v, chosen] : table)
    {
        app.set (first + 15, v);
        panel.refreshControls();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (lamps[i]->getToggleState(), i == chosen) << v;
            EXPECT_EQ (lamps[i]->isEnabled(), i != chosen) << v;
        }
    }
    // Clicks write thirds while reading uses quarters. The two agree because each written value
    // falls inside its own quarter: 0.33 lies between 0.25 and 0.5, and 0.66 between 0.5 and 0.75.
    const float written[] = {0.0f, 0.33f, 0.66f, 1.0f};
    // The table ends at 1.0, so lamp 3 is lit and disabled here. It is clicked last, after the
    // other lamps have moved the selection away and enabled it again.
    for (int i : {1, 2, 0, 3})
    {
        click (*lamps[i]);
        EXPECT_FLOAT_EQ (app.value (first + 15), written[i]);
        panel.refreshControls();
        EXPECT_TRUE (lamps[i]->getToggleState()) << i;
    }
    EXPECT_EQ (panel.kt77Lamp.getTitle(), "KT77 Button");
}

TEST_F (Amp4, ChannelLampsSelectTheOtherChannel)
{
    app.set (first + 1, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (panel.leadLamp.getToggleState());
    EXPECT_FALSE (panel.leadLamp.isEnabled());
    EXPECT_TRUE (panel.rhythmLamp.isEnabled());
    app.clear();
    // The lit lamp is disabled, so clicking it must not write at all, not even the same value.
    click (panel.leadLamp);
    EXPECT_TRUE (app.writes.empty());
    click (panel.rhythmLamp);
    EXPECT_FLOAT_EQ (app.value (first + 1), 0.0f);
    EXPECT_EQ (app.gesturesOn (first + 1), 1);
}

TEST_F (Amp4, PowerResetsTheKnobsAndLabelsKeepTheirSize)
{
    for (int local = 1; local <= 15; ++local)
        app.set (first + local, 0.9f);
    click (panel.powerSwitch);
    for (int local = 1; local <= 15; ++local)
        EXPECT_FLOAT_EQ (app.value (first + local),
                         local == 1 || local == 15 ? 0.9f : Application::defaultOf (first + local))
            << local;
    // At three quarters of 1600 by 900 the label's centre moves with the panel, but its box stays
    // 48 by 20.
    panel.setSize (1200, 675);
    EXPECT_EQ (panel.leadBassLabel.getBounds().getCentre(), juce::Point<int> (538, 516));
    EXPECT_EQ (panel.leadBassLabel.getBounds().getWidth(), 48);
    EXPECT_EQ (panel.leadBassLabel.getBounds().getHeight(), 20);
}

TEST_F (Amp4, Screenshot)
{
    app.set (first + 15, 0.66f);
    app.set (first + 1, 1.0f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp4").existsAsFile());
}
