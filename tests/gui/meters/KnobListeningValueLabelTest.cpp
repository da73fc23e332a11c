#include "gui/meters/KnobListeningValueLabel.h"

#include "gui/controls/SliderMidiAware.h"
#include "tests/gui/GuiTestEnvironment.h"

namespace
{
// A knob and its label in a window on the (virtual) screen, so the editor takes keys and focus.
struct LabelledKnob : ::testing::Test
{
    void SetUp() override
    {
        window.setSize (200, 100);
        window.addAndMakeVisible (knob);
        window.addChildComponent (label);
        knob.setBounds (0, 0, 80, 80);
        label.setBounds (100, 10, 60, 20);
        window.addToDesktop (0);
        window.setVisible (true);
        knob.setValueLabel (&label, mapper);
    }
    void TearDown() override { window.removeFromDesktop(); }

    // Opens the editor, types the text and presses the key.
    void type (const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        label.setVisible (true);
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        editor->keyPressed (juce::KeyPress (key));
        VantorTest::runMessageLoopUntil ([&] { return !label.isBeingEdited(); });
    }

    juce::Component window;
    SliderMidiAware knob{juce::Slider::RotaryVerticalDrag, "knob"};
    KnobListeningValueLabel label{nullptr};
    Vantor::ParameterTextToValueMapper mapper{50.0f, 150.0f, 0, 0, Vantor::String ("%")};
};
} // namespace

TEST_F (LabelledKnob, ShowsTheMappedValueAndFollowsTheKnob)
{
    knob.setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (label.getText(), "100 %");
    knob.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (label.getText(), "75 %");
    label.setValueToText ([] (float v) { return juce::String (v * 10.0f, 1); });
    knob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (label.getText(), "10.0");
}

TEST_F (LabelledKnob, TypedValuesSetTheKnob)
{
    const struct
    {
        const char* typed;
        double expected;
    } cases[] = {{"120", 0.7}, {"120 %", 0.7}, {"75,5", 0.255}, {"nonsense", 0.255}, {"", 0.255}, {"400", 1.0}};
    for (const auto& c : cases)
    {
        type (c.typed);
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-6) << c.typed;
        EXPECT_FALSE (label.isBeingEdited()) << c.typed;
        EXPECT_FALSE (label.isVisible()) << c.typed;
    }
}

TEST_F (LabelledKnob, DefaultMapperReadsACommaAsAPoint)
{
    KnobListeningValueLabel plain (&knob);
    window.addChildComponent (plain);
    plain.setBounds (100, 40, 60, 20);
    plain.setVisible (true);
    plain.showEditor();
    ASSERT_NE (plain.getCurrentTextEditor(), nullptr);
    plain.getCurrentTextEditor()->setText ("0,75", false);
    plain.getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    VantorTest::runMessageLoopUntil ([&] { return !plain.isBeingEdited(); });
    EXPECT_NEAR (knob.getValue(), 0.75, 1e-6);
    EXPECT_EQ (plain.getText(), "0.75");
}

TEST_F (LabelledKnob, EscapeDiscardsAndAlwaysVisibleStays)
{
    knob.setValue (0.5);
    type ("140", juce::KeyPress::escapeKey);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    label.setAlwaysVisible (true);
    type ("140");
    EXPECT_NEAR (knob.getValue(), 0.9, 1e-6);
    EXPECT_TRUE (label.isVisible());
}

TEST_F (LabelledKnob, DragsShowAndHideTheLabel)
{
    label.sliderDragStarted (&knob);
    EXPECT_TRUE (label.isVisible());
    label.sliderDragEnded (&knob);
    EXPECT_FALSE (label.isVisible());
}
