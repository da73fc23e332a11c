/*
 * Drives an Amp2Component against the test Application and checks both directions of each binding:
 * moving or clicking a control must write its parameter, and a changed parameter must reach the
 * control through refreshControls(). Parameters are addressed as first + local, where local is the
 * position within this amplifier's own block. The knobs, the tube selector with the power reset,
 * and a rendered picture each get a test with a fresh fixture.
 */
#include "gui/panels/Amp2Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;
using PanelTest::click;

namespace
{
struct Amp2 : ::testing::Test
{
    Application app;
    int first = PanelTest::firstIndex (2, true);
    // The panel works on app, so app has to be declared, and therefore built, before it.
    Amp2Component panel{app, PanelTest::binderFor (2, true, 9), "Amp2"};
};
} // namespace

TEST_F (Amp2, KnobsWriteAndFollowTheirParameters)
{
    const std::vector<std::pair<FilmStripKnob*, int>> knobs = {
        {&panel.gainKnob, 1},  {&panel.bassKnob, 2},     {&panel.middleKnob, 3}, {&panel.trebleKnob, 4},
        {&panel.focusKnob, 5}, {&panel.presenceKnob, 6}, {&panel.volumeKnob, 7}};
    for (const auto& [knob, local] : knobs)
    {
        knob->setValue (0.375, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.375f) << local;
        app.set (first + local, 0.625f);
        panel.refreshControls();
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.625) << local;
    }
}

TEST_F (Amp2, TubeTypeDecodesAndPowerResets)
{
    app.set (first + 8, 0.0f);
    panel.refreshControls();
    EXPECT_TRUE (panel.el34Switch.getToggleState() && panel.el34Lamp.getToggleState());
    EXPECT_FALSE (panel.el34Switch.isEnabled() || panel.el34Lamp.isEnabled());
    for (auto* other : {&panel.l6Switch, &panel.l6Lamp, &panel.kt88Switch, &panel.kt88Lamp})
    {
        EXPECT_FALSE (other->getToggleState());
        EXPECT_TRUE (other->isEnabled());
    }
    click (panel.kt88Switch);
    EXPECT_FLOAT_EQ (app.value (first + 8), 1.0f);
    click (panel.l6Lamp);
    EXPECT_FLOAT_EQ (app.value (first + 8), 0.5f);

    for (int local = 1; local <= 7; ++local)
        app.set (first + local, 0.95f);
    // Clearing drops the recorded gestures but keeps the values, so the gesture check below sees
    // only the power click, and local 8 still holds the 0.5 written by the L6 lamp.
    app.clear();
    click (panel.powerSwitch);
    for (int local = 1; local <= 7; ++local)
        EXPECT_FLOAT_EQ (app.value (first + local), Application::defaultOf (first + local));
    EXPECT_FLOAT_EQ (app.value (first + 8), 0.5f);
    EXPECT_TRUE (app.gestures.empty());
}

TEST_F (Amp2, Screenshot)
{
    app.set (first + 8, 1.0f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp2").existsAsFile());
}
