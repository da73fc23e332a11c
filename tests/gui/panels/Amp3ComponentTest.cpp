/*
 * Exercises a two-channel amplifier panel, with the test Application holding the parameter values
 * and recording writes and gestures. Controls are moved or clicked and the value at first + local
 * is read back; in the other direction a value is set and refreshControls() brings the panel into
 * line. Local 1 picks the channel, locals 2 and 9 are the mode switches and local 17 is the tube
 * type, with the knobs in between.
 */
#include "gui/panels/Amp3Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;
using PanelTest::click;

namespace
{
struct Amp3 : ::testing::Test
{
    Application app;
    int first = PanelTest::firstIndex (3, true);
    Amp3Component panel{app, PanelTest::binderFor (3, true, 18), "Amp3"};
};
} // namespace

TEST_F (Amp3, KnobsWriteAndFollowTheirParameters)
{
    const std::vector<std::pair<FilmStripKnob*, int>> knobs = {
        {&panel.channel1Gain, 3},    {&panel.channel1Bass, 4},      {&panel.channel1Mid, 5},
        {&panel.channel1Treble, 6},  {&panel.channel1Presence, 7},  {&panel.channel1Master, 8},
        {&panel.channel2Gain, 10},   {&panel.channel2Bass, 11},     {&panel.channel2Mid, 12},
        {&panel.channel2Treble, 13}, {&panel.channel2Presence, 14}, {&panel.channel2Master, 15},
        {&panel.output, 16}};
    // Both test values are exact in binary, so the double comparison at the end needs no
    // tolerance. They also differ from each other, so a knob that ignored the refresh would still
    // show 0.125 and fail.
    for (const auto& [knob, local] : knobs)
    {
        knob->setValue (0.125, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.125f) << local;
        app.set (first + local, 0.875f);
        panel.refreshControls();
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.875) << local;
    }
}

TEST_F (Amp3, EachValueLabelSitsBesideItsOwnKnob)
{
    for (auto [knob, label] : {std::pair{&panel.channel1Mid, &panel.channel1MidLabel},
                               std::pair{&panel.channel1Master, &panel.channel1MasterLabel},
                               std::pair{&panel.channel2Mid, &panel.channel2MidLabel},
                               std::pair{&panel.channel2Master, &panel.channel2MasterLabel}})
    {
        const auto k = knob->getBoundsInParent().getCentre();
        const auto l = label->getBounds().getCentre();
        EXPECT_NEAR (l.x, k.x, 1);
        // The distance is taken without its sign: a label may sit 40 units above or below its
        // knob, give or take one for rounding.
        EXPECT_NEAR (std::abs (l.y - k.y), 40, 1);
    }
}

TEST_F (Amp3, ChannelModesAndLamps)
{
    app.set (first + 1, 0.0f);
    panel.refreshControls();
    EXPECT_EQ (panel.ch1Lamp.getFrameIndex (false), 1); // inverted: lit in channel 1
    EXPECT_EQ (panel.ch2Lamp.getFrameIndex (false), 0);
    app.clear();
    click (panel.channelSwitch);
    EXPECT_FLOAT_EQ (app.value (first + 1), 1.0f);
    EXPECT_EQ (app.gesturesOn (first + 1), 1);
    panel.refreshControls();
    EXPECT_EQ (panel.ch2Lamp.getFrameIndex (false), 1);
    EXPECT_EQ (panel.ch1Lamp.getFrameIndex (false), 0);
    // The lamp of the channel in use writes the same value again, in one gesture.
    app.clear();
    click (panel.ch2Lamp);
    EXPECT_FLOAT_EQ (app.value (first + 1), 1.0f);
    EXPECT_EQ (app.gesturesOn (first + 1), 1);
    click (panel.ch1Lamp);
    EXPECT_FLOAT_EQ (app.value (first + 1), 0.0f);

    // Exactly 0.5 already counts as on, so the click turns the switch off and writes 0 rather than
    // 1.
    app.set (first + 2, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (panel.ch1ModeSwitch.getToggleState());
    click (panel.ch1ModeSwitch);
    EXPECT_FLOAT_EQ (app.value (first + 2), 0.0f);
    click (panel.ch2ModeSwitch);
    EXPECT_FLOAT_EQ (app.value (first + 9), 1.0f);
    EXPECT_EQ (panel.ch2ModeSwitch.getMidiLearnTarget().id, first + 9);
    EXPECT_EQ (panel.kt88Switch.getTitle(), "KT 88 Button");
}

TEST_F (Amp3, PowerLampResetsTheThirteenKnobs)
{
    for (int local = 1; local <= 17; ++local)
        app.set (first + local, 0.9f);
    click (panel.powerLamp);
    for (int local = 1; local <= 17; ++local)
    {
        // Locals 1, 2, 9 and 17 are selectors and must keep 0.9. That leaves 3 to 8 and 10 to 16,
        // six plus seven, the thirteen knobs that return to their defaults.
        const bool knob = local != 1 && local != 2 && local != 9 && local != 17;
        EXPECT_FLOAT_EQ (app.value (first + local), knob ? Application::defaultOf (first + local) : 0.9f) << local;
    }
    // Local 17 survived the reset at 0.9, which decodes to KT88, so that pair is lit and its lamp
    // cannot be clicked.
    panel.refreshControls();
    EXPECT_TRUE (panel.kt88Switch.getToggleState() && panel.kt88Lamp.getToggleState());
    EXPECT_FALSE (panel.kt88Lamp.isEnabled());
}

TEST_F (Amp3, Screenshot)
{
    app.set (first + 17, 0.5f);
    app.set (first + 1, 1.0f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp3").existsAsFile());
}
