#include "gui/panels/Amp1Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;
using PanelTest::click;

namespace
{
struct Amp1 : ::testing::Test
{
    Application app;
    int first = PanelTest::firstIndex (1, true);
    Amp1Component panel{app, PanelTest::binderFor (1, true, 10), "Amp1"};
};
} // namespace

TEST_F (Amp1, KnobsWriteAndFollowTheirParameters)
{
    const std::vector<std::pair<FilmStripKnob*, int>> knobs = {
        {&panel.pre, 1},       {&panel.low, 2},           {&panel.mid, 3},          {&panel.high, 4},
        {&panel.focusKnob, 5}, {&panel.resonanceKnob, 6}, {&panel.presenceKnob, 7}, {&panel.post, 8}};
    for (const auto& [knob, local] : knobs)
    {
        knob->setValue (0.8125, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.8125f) << local;
        app.set (first + local, 0.25f);
        panel.refreshControls();
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.25) << local;
        EXPECT_DOUBLE_EQ (knob->getDoubleClickReturnValue(), Application::defaultOf (first + local)) << local;
        EXPECT_EQ (knob->getMidiLearnTarget().id, first + local);
    }
}

TEST_F (Amp1, TubeTypeDecodesAndWrites)
{
    // value, chosen: 0 EL34, 1 6L6, 2 KT88
    const std::vector<std::pair<float, int>> table = {{0.0f, 0},  {0.33f, 0}, {0.34f, 1}, {0.5f, 1},
                                                      {0.66f, 1}, {0.67f, 2}, {1.0f, 2}};
    FilmStripToggleButton* switches[] = {&panel.el34Switch, &panel.l6Switch, &panel.kt88Switch};
    FilmStripToggleButton* lamps[] = {&panel.el34Lamp, &panel.l6Lamp, &panel.kt88Lamp};
    for (const auto& [v, chosen] : table)
    {
        app.set (first + 9, v);
        panel.refreshControls();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (switches[i]->getToggleState(), i == chosen) << v;
            EXPECT_EQ (lamps[i]->getToggleState(), i == chosen) << v;
            EXPECT_EQ (switches[i]->isEnabled(), i != chosen) << v;
            EXPECT_EQ (lamps[i]->isEnabled(), i != chosen) << v;
        }
    }
    const float written[] = {0.0f, 0.5f, 1.0f};
    for (int i : {2, 0, 1})
    {
        app.set (first + 9, written[(i + 1) % 3]);
        panel.refreshControls();
        app.clear();
        click (*lamps[i]);
        EXPECT_FLOAT_EQ (app.value (first + 9), written[i]);
        EXPECT_EQ (app.gesturesOn (first + 9), 1);
        panel.refreshControls();
        EXPECT_TRUE (lamps[i]->getToggleState());
        EXPECT_FALSE (switches[i]->isEnabled());
    }
    // The current choice is disabled: clicking it writes nothing.
    app.clear();
    click (*switches[1]);
    EXPECT_TRUE (app.writes.empty());
}

TEST_F (Amp1, PowerResetsTheKnobsOnly)
{
    for (auto* power : {&panel.powerSwitch, &panel.powerLamp})
    {
        for (int local = 1; local <= 9; ++local)
            app.set (first + local, 0.9f);
        app.clear();
        click (*power);
        for (int local = 1; local <= 8; ++local)
            EXPECT_FLOAT_EQ (app.value (first + local), Application::defaultOf (first + local)) << local;
        EXPECT_FLOAT_EQ (app.value (first + 9), 0.9f);
        EXPECT_TRUE (app.gestures.empty());
    }
    // At rest the power controls show frame 1 whatever the status (drawn momentary, inverted).
    app.set (first, 0.0f);
    panel.refreshControls();
    EXPECT_FALSE (panel.powerSwitch.getToggleState());
    EXPECT_EQ (panel.powerSwitch.getFrameIndex (false), 1);
    EXPECT_EQ (panel.powerSwitch.getFrameIndex (true), 0);
}

TEST_F (Amp1, ChainBAddressesItsOwnParameters)
{
    Amp1Component b{app, PanelTest::binderFor (1, false, 10), "Amp1"};
    b.pre.setValue (0.7, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (app.value (126), 0.7f);
    EXPECT_FLOAT_EQ (app.value (39), Application::defaultOf (39));
    app.set (134, 1.0f);
    b.refreshControls();
    EXPECT_TRUE (b.kt88Switch.getToggleState());
}

TEST_F (Amp1, LaysOutAtTheDesignCentres)
{
    EXPECT_EQ (panel.getWidth(), 1600);
    EXPECT_EQ (panel.getName(), "Amp1");
    EXPECT_LE (panel.pre.getBoundsInParent().getCentre().getDistanceFrom ({463, 595}), 1);
    EXPECT_LE (panel.powerLamp.getBoundsInParent().getCentre().getDistanceFrom ({1299, 550}), 1);
    EXPECT_NEAR (panel.pre.getBoundsInParent().getWidth(), panel.pre.getWidth() * 0.54, 2.0);
    EXPECT_EQ (panel.preLabel.getBounds().getCentre(), juce::Point<int> (463, 660));
    EXPECT_EQ (panel.el34Switch.getTitle(), "EL34 Button");
    panel.setSize (1200, 675);
    EXPECT_LE (panel.pre.getBoundsInParent().getCentre().getDistanceFrom ({347, 446}), 1);
    EXPECT_EQ (panel.preLabel.getWidth(), 48);
    app.set (first + 1, 1.0f);
    panel.refreshControls();
    EXPECT_EQ (panel.pre.getFrameIndex(), 110);
    EXPECT_EQ (panel.preLabel.getDisplayText(), "10.0");
}

TEST_F (Amp1, Screenshot)
{
    app.set (first + 9, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp1").existsAsFile());
}
