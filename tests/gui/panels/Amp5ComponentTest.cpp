/*
 * Tests a panel that mixes knobs, two three-position switches built as FilmStripKnob, a toggle,
 * and a pair of input jacks that swap full-panel pictures. Values are set and read in the test
 * Application at first + local, and refreshControls() brings the panel up to date after a direct
 * change. The switches are also driven by simulated mouse events, because their drag behaviour
 * differs from that of the knobs. Two screenshots record the panel with either jack selected.
 */
#include "gui/panels/Amp5Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;
using PanelTest::click;

namespace
{
struct Amp5 : ::testing::Test
{
    Application app;
    int first = PanelTest::firstIndex (5, true);
    Amp5Component panel{app, PanelTest::binderFor (5, true, 11), "Amp5"};
};
} // namespace

TEST_F (Amp5, KnobsAndSwitchesWriteAndFollowTheirParameters)
{
    // The faceplate's names differ from the parameters': Volume is "Gain", Master is "Volume".
    const std::vector<std::pair<FilmStripKnob*, int>> knobs = {
        {&panel.volumeKnob, 2},       {&panel.bassKnob, 5},       {&panel.midrangeKnob, 6},  {&panel.trebleKnob, 8},
        {&panel.masterVolumeKnob, 9}, {&panel.ultraLowSwitch, 3}, {&panel.midrangeSwitch, 7}};
    // The two three-position switches pass through the same loop as the knobs: they store 0.4375
    // unchanged instead of snapping to one of their three positions.
    for (const auto& [knob, local] : knobs)
    {
        knob->setValue (0.4375, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (app.value (first + local), 0.4375f) << local;
        app.set (first + local, 0.75f);
        panel.refreshControls();
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.75) << local;
    }
    click (panel.ultraHighSwitch);
    // The toggle's starting state is not fixed here, so the written value is compared with
    // whatever state the click left behind.
    EXPECT_FLOAT_EQ (app.value (first + 4), panel.ultraHighSwitch.getToggleState() ? 1.0f : 0.0f);
    app.set (first + 4, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (panel.ultraHighSwitch.getToggleState());
    EXPECT_EQ (panel.ultraHighSwitch.getTitle(), "P 95");
}

TEST_F (Amp5, ThreePositionSwitchesShowThirdsAndSweepIn80Units)
{
    // The frame is the third of the range that the value falls in: 0.33 times 3 is 0.99, frame 0,
    // and 0.34 times 3 is 1.02, frame 1. The top value 1.0 stays in frame 2 instead of opening a
    // fourth.
    const std::vector<std::pair<float, int>> table = {{0.0f, 0},  {0.33f, 0}, {0.34f, 1},
                                                      {0.66f, 1}, {0.67f, 2}, {1.0f, 2}};
    for (const auto& [v, frame] : table)
    {
        app.set (first + 3, v);
        app.set (first + 7, v);
        panel.refreshControls();
        EXPECT_EQ (panel.ultraLowSwitch.getFrameIndex(), frame) << v;
        EXPECT_EQ (panel.midrangeSwitch.getFrameIndex(), frame) << v;
    }
    EXPECT_EQ (panel.ultraLowSwitch.getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
    EXPECT_EQ (panel.volumeKnob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);

    // The sweep has to begin at 0, so that reaching 1.0 shows the whole range is covered by a
    // horizontal drag of 80 units.
    app.set (first + 3, 0.0f);
    panel.refreshControls();
    auto& sweep = panel.ultraLowSwitch;
    const juce::Point<float> start (2.0f, sweep.getHeight() * 0.5f);
    sweep.mouseDown (VantorTest::mouseEvent (sweep, juce::ModifierKeys::leftButtonModifier, start, start));
    sweep.mouseDrag (
        VantorTest::mouseEvent (sweep, juce::ModifierKeys::leftButtonModifier, start.translated (80, 0), start));
    sweep.mouseUp (VantorTest::mouseEvent (sweep, {}, start.translated (80, 0), start));
    EXPECT_FLOAT_EQ (app.value (first + 3), 1.0f);
    EXPECT_DOUBLE_EQ (sweep.getDoubleClickReturnValue(), Application::defaultOf (first + 3));
}

TEST_F (Amp5, InputJacksSwitchThePictureAtOnce)
{
    app.set (first + 1, 0.5f); // exactly 0.5 counts as bright
    panel.refreshControls();
    EXPECT_TRUE (panel.brightPicture.isVisible());
    EXPECT_FALSE (panel.normalPicture.isVisible());
    EXPECT_FALSE (panel.brightInput.isEnabled());
    app.clear();
    click (panel.brightInput);
    EXPECT_TRUE (app.writes.empty());
    click (panel.normalInput);
    EXPECT_FLOAT_EQ (app.value (first + 1), 0.0f);
    EXPECT_EQ (app.gesturesOn (first + 1), 1);
    // There is no refreshControls() after the click: the jack's own handler has to swap the
    // pictures and enable the other jack.
    EXPECT_TRUE (panel.normalPicture.isVisible());
    EXPECT_FALSE (panel.brightPicture.isVisible());
    EXPECT_TRUE (panel.brightInput.isEnabled());
    EXPECT_EQ (panel.brightInput.getTitle(), "Bright Input");
    // The pictures cover the panel at every scale, below every control.
    panel.setSize (1200, 675);
    EXPECT_EQ (panel.normalPicture.getBounds().getWidth(), 1200);
    EXPECT_EQ (panel.normalPicture.getBounds().getHeight(), 675);
    EXPECT_LE (std::abs (panel.normalPicture.getY()), 1);
    // Child index 0 is the rearmost in JUCE. With the pictures at 0 and 1, the controls are drawn
    // above them and receive the mouse first.
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.brightPicture), 0);
    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.normalPicture), 1);
    EXPECT_EQ (panel.normalInput.getBounds().getCentre(), juce::Point<int> (338, 283));
    EXPECT_EQ (panel.normalInput.getWidth(), 30);
}

TEST_F (Amp5, PowerResetsTheFiveKnobsOnly)
{
    for (int local = 1; local <= 10; ++local)
        app.set (first + local, 0.9f);
    click (panel.powerLamp);
    for (int local = 1; local <= 10; ++local)
    {
        // Only the five rotary knobs reset. The input choice at 1, the three-position switches at
        // 3 and 7 and the toggle at 4 keep 0.9, although 3 and 7 share the knobs' class.
        const bool knob = local == 2 || local == 5 || local == 6 || local == 8 || local == 9;
        EXPECT_FLOAT_EQ (app.value (first + local), knob ? Application::defaultOf (first + local) : 0.9f) << local;
    }
}

TEST_F (Amp5, Screenshot)
{
    app.set (first + 1, 0.0f);
    app.set (first + 7, 0.5f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp5").existsAsFile());
    // The selected jack decides which full-panel picture is visible, so the second state is saved
    // under its own name.
    app.set (first + 1, 1.0f);
    panel.refreshControls();
    EXPECT_TRUE (PanelTest::screenshot (panel, "Amp5Bright").existsAsFile());
}
