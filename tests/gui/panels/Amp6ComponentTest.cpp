/*
 * Tests the panel with the most controls: an overdrive section, two channels, a master section and
 * a lamp beside most switches. Each test sets or reads values in the test Application at first +
 * local and uses refreshControls() to bring the panel into line. Lamps come in two kinds: selector
 * lamps write a fixed value for their side, while toggling lamps write the opposite of their
 * present state. No control is disabled here, so even a lit selector lamp accepts clicks.
 */
#include "gui/panels/Amp6Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;
using PanelTest::click;

namespace
{
struct Amp6 : ::testing::Test
{
    Application app;
    int first = PanelTest::firstIndex (6, true);
    Amp6Component panel{app, PanelTest::binderFor (6, true, 23), "Amp6"};
};
} // namespace

TEST_F (Amp6, KnobsWriteAndFollowTheirParameters)
{
    const std::vector<std::pair<FilmStripKnob*, int>> knobs = {
        {&panel.odDrive, 3},     {&panel.odTone, 4},      {&panel.odLevel, 5},       {&panel.ch1Gain, 7},
        {&panel.ch1Bass, 8},     {&panel.ch1Mids, 9},     {&panel.ch1Treble, 10},    {&panel.ch1Volume, 11},
        {&panel.ch2Gain, 13},    {&panel.ch2Bass, 14},    {&panel.ch2Mids, 15},      {&panel.ch2Treble, 16},
        {&panel.ch2Volume, 17},  {&panel.masterKnob, 19}, {&panel.presenceKnob, 20}, {&panel.depthKnob, 21},
        {&panel.shapeSwitch, 22}};
    // The last entry, shapeSwitch, is a three-frame switch, yet it is a FilmStripKnob and must
    // carry in-between values such as 0.3125 like the rest.
    for (const auto& [knob, local] : knobs)
    {
        knob->setValue (0.3125, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.3125f) << local;
        app.set (first + local, 0.6875f);
        panel.refreshControls();
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.6875) << local;
    }
}

TEST_F (Amp6, SwitchesWriteThroughTheirAttachments)
{
    const std::vector<std::pair<FilmStripToggleButton*, int>> switches = {{&panel.channelSwitch, 1},
                                                                          {&panel.odSwitch, 2},
                                                                          {&panel.brightSwitch, 6},
                                                                          {&panel.vintageModernSwitch, 12},
                                                                          {&panel.midShiftSwitch, 18}};
    for (const auto& [button, local] : switches)
    {
        // Starting from 0 and refreshing puts the button in a known off state, so the two clicks
        // must write 1 and then 0. The log is cleared afterwards so that the gesture count covers
        // the first click alone.
        app.set (first + local, 0.0f);
        panel.refreshControls();
        app.clear();
        click (*button);
        EXPECT_FLOAT_EQ (app.value (first + local), 1.0f) << local;
        EXPECT_EQ (app.gesturesOn (first + local), 1) << local;
        click (*button);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.0f) << local;
        EXPECT_EQ (button->getMidiLearnTarget().id, first + local);
        EXPECT_EQ (button->getTitle(), "P " + juce::String (first + local));
    }
}

TEST_F (Amp6, LampsFollowAndWrite)
{
    // Channel and lead mode: the second lamp from exactly 0.5.
    app.set (first + 1, 0.5f);
    app.set (first + 12, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (panel.ch2Lamp.getToggleState());
    EXPECT_FALSE (panel.ch1Lamp.getToggleState());
    EXPECT_TRUE (panel.channelSwitch.getToggleState());
    EXPECT_TRUE (panel.modernLamp.getToggleState());
    EXPECT_FALSE (panel.vintageLamp.getToggleState());

    // A lit selector lamp writes its value again and is lit again after the refresh.
    click (panel.ch2Lamp);
    EXPECT_FLOAT_EQ (app.value (first + 1), 1.0f);
    // The parameter was 0.5, so the lamp was lit; the click writes a full 1.0 but also flips the
    // button's own toggle state to off. Only the refresh, which reads the parameter again, lights
    // it.
    EXPECT_FALSE (panel.ch2Lamp.getToggleState());
    panel.refreshControls();
    EXPECT_TRUE (panel.ch2Lamp.getToggleState());
    click (panel.ch1Lamp);
    EXPECT_FLOAT_EQ (app.value (first + 1), 0.0f);
    click (panel.vintageLamp);
    EXPECT_FLOAT_EQ (app.value (first + 12), 0.0f);
    click (panel.modernLamp);
    EXPECT_FLOAT_EQ (app.value (first + 12), 1.0f);

    // Toggling lamps write their own new state.
    for (auto [lamp, local] :
         {std::pair{&panel.odLamp, 2}, std::pair{&panel.brightLamp, 6}, std::pair{&panel.midShiftLamp, 18}})
    {
        app.set (first + local, 0.0f);
        panel.refreshControls();
        app.clear();
        // The lamp was refreshed from 0, so it is off and its click must write 1, in a single
        // gesture.
        click (*lamp);
        EXPECT_FLOAT_EQ (app.value (first + local), 1.0f) << local;
        EXPECT_EQ (app.gesturesOn (first + local), 1);
        panel.refreshControls();
        EXPECT_TRUE (lamp->getToggleState());
    }
    // Nothing is ever disabled.
    for (auto* child : panel.getChildren())
        EXPECT_TRUE (child->isEnabled());
}

TEST_F (Amp6, PowerResetsKnobsAndShape)
{
    for (int local = 1; local <= 22; ++local)
        app.set (first + local, 0.9f);
    app.clear();
    click (panel.powerLamp);
    // These five locals are the two-state switches. The other seventeen of the 22, the shape
    // switch at 22 included, must return to their defaults.
    const std::vector<int> kept = {1, 2, 6, 12, 18};
    for (int local = 1; local <= 22; ++local)
    {
        const bool keep = std::find (kept.begin(), kept.end(), local) != kept.end();
        EXPECT_FLOAT_EQ (app.value (first + local), keep ? 0.9f : Application::defaultOf (first + local)) << local;
    }
    // The reset changes values without opening a gesture, unlike a click on a switch or a toggling
    // lamp.
    EXPECT_TRUE (app.gestures.empty());
}

TEST_F (Amp6, Screenshot)
{
    app.set (first + 2, 1.0f);
    app.set (first + 1, 1.0f);
    app.set (first + 22, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp6").existsAsFile());
    // At the editor's smaller scale too.
    panel.setSize (1200, 675);
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp6Scaled").existsAsFile());
}
