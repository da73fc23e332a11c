#include "gui/controls/FilmStripKnob.h"

#include "gui/meters/KnobListeningValueLabel.h"
#include "tests/gui/GuiTestEnvironment.h"

namespace
{
using VantorTest::mouseEvent;

// A strip whose frame i is filled with the grey level i, so a pixel tells the frame drawn.
juce::Image numberedStrip (int frames, int size)
{
    juce::Image strip (juce::Image::ARGB, size, size * frames, true);
    juce::Graphics g (strip);
    for (int i = 0; i < frames; ++i)
    {
        g.setColour (juce::Colour ((juce::uint8)i, (juce::uint8)i, (juce::uint8)i));
        g.fillRect (0, i * size, size, size);
    }
    return strip;
}

int drawnFrame (FilmStripKnob& knob)
{
    juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    juce::Graphics g (image);
    knob.paint (g);
    return image.getPixelAt (knob.getWidth() / 2, knob.getHeight() / 2).getRed();
}

struct NullListener : MidiLearnListener
{
    void midiLearnRequested (MidiLearnRequest&) override {}
};

const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

void drag (FilmStripKnob& knob, juce::ModifierKeys mods, float dy)
{
    const juce::Point<float> start (10.0f, 10.0f);
    knob.mouseDown (mouseEvent (knob, mods, start, start));
    knob.mouseDrag (mouseEvent (knob, mods, start.translated (0, dy), start));
    knob.mouseUp (mouseEvent (knob, mods, start.translated (0, dy), start));
}
} // namespace

TEST (FilmStripKnob, FrameForValue)
{
    const struct
    {
        bool reversed;
        double value;
        int frame;
    } cases[] = {{false, 0.0, 0},   {false, 0.5, 55}, {false, 1.0, 110}, {false, 0.999, 110},
                 {false, 0.009, 0}, {false, 0.01, 1}, {true, 0.0, 110},  {true, 1.0, 0}};
    for (const auto& c : cases)
    {
        FilmStripKnob knob (numberedStrip (111, 4), 111, c.reversed, "knob");
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (knob.getFrameIndex(), c.frame) << c.value << (c.reversed ? " reversed" : "");
        EXPECT_EQ (drawnFrame (knob), c.frame) << c.value;
    }
}

TEST (FilmStripKnob, SizedToOneFrameAndFollowsItsOwnRange)
{
    FilmStripKnob knob (numberedStrip (45, 16), 45, false, "mic");
    EXPECT_EQ (knob.getWidth(), 16);
    EXPECT_EQ (knob.getHeight(), 16);
    knob.setRange (0.0, 10.0);
    knob.setValue (10.0);
    EXPECT_EQ (knob.getFrameIndex(), 44);
    knob.setSize (64, 64); // the frame is scaled to the current size
    EXPECT_EQ (drawnFrame (knob), 44);
    FilmStripKnob missing (juce::Image(), 111, false, "missing");
    EXPECT_EQ (missing.getWidth(), 0);
}

TEST (FilmStripKnob, RightDragTurnsUntilTheKnobHasALearnTarget)
{
    FilmStripKnob knob (numberedStrip (111, 40), 111, false, "knob");
    knob.setValue (0.5);
    drag (knob, right, -50.0f);
    EXPECT_NEAR (knob.getValue(), 0.7, 1e-9); // 250 pixels for the whole range
    NullListener listener;
    knob.setMidiLearnTarget (&listener, {});
    drag (knob, right, -50.0f);
    EXPECT_NEAR (knob.getValue(), 0.7, 1e-9);
    drag (knob, left, -50.0f);
    EXPECT_NEAR (knob.getValue(), 0.9, 1e-9);
}

TEST (FilmStripKnob, ResetsToTheMiddleByDoubleClickOrAltClickButNotWithTheRightButton)
{
    FilmStripKnob knob (numberedStrip (111, 40), 111, false, "knob");
    const juce::Point<float> at (10.0f, 10.0f);
    knob.setValue (0.9);
    knob.mouseDoubleClick (mouseEvent (knob, right, at, at, 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.9);
    knob.mouseDoubleClick (mouseEvent (knob, left, at, at, 2));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    knob.setValue (0.1);
    knob.mouseDown (mouseEvent (knob, left.withFlags (juce::ModifierKeys::altModifier), at, at));
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
}

TEST (FilmStripKnob, ControlRightClickEditsTheValueLabelWithoutMovingTheKnob)
{
    juce::Component parent;
    parent.setSize (200, 200);
    FilmStripKnob knob (numberedStrip (111, 40), 111, false, "knob");
    KnobListeningValueLabel label (nullptr);
    parent.addAndMakeVisible (knob);
    parent.addChildComponent (label);
    const juce::ModifierKeys edit (SliderMidiAware::editLabelModifiers);
    knob.setValue (0.3);
    drag (knob, edit, -50.0f); // no label yet: nothing at all
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.3);
    EXPECT_FALSE (label.isVisible());

    knob.setValueLabel (&label, Vantor::ParameterTextToValueMapper (0.0f, 10.0f, 0, 1, Vantor::String ("dB")));
    EXPECT_EQ (label.getText(), "3.0 dB"); // shown at once
    drag (knob, edit, -50.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.3);
    EXPECT_TRUE (label.isVisible());
    EXPECT_TRUE (label.isBeingEdited());
}

TEST (FilmStripKnob, WheelShowsTheLabelAndLeavingHidesIt)
{
    FilmStripKnob knob (numberedStrip (111, 40), 111, false, "knob");
    KnobListeningValueLabel label (nullptr);
    label.setVisible (false);
    knob.setValueLabel (&label, Vantor::ParameterTextToValueMapper (0.0f, 1.0f, 0, 2, Vantor::String ("")));
    const juce::Point<float> at (10.0f, 10.0f);
    juce::MouseWheelDetails wheel{0.0f, 0.1f, false, false, false};
    knob.mouseWheelMove (mouseEvent (knob, {}, at, at), wheel);
    EXPECT_TRUE (label.isVisible());
    label.setAlwaysVisible (true); // leaving hides it all the same
    knob.mouseExit (mouseEvent (knob, {}, at, at));
    EXPECT_FALSE (label.isVisible());
}

TEST (FilmStripKnob, KnobAndLabelMayBeDeletedInEitherOrder)
{
    const Vantor::ParameterTextToValueMapper mapper (0.0f, 1.0f, 0, 2, Vantor::String (""));
    for (int knobFirst = 0; knobFirst < 2; ++knobFirst)
    {
        auto knob = std::make_unique<FilmStripKnob> (numberedStrip (111, 4), 111, false, "knob");
        auto label = std::make_unique<KnobListeningValueLabel> (nullptr);
        knob->setValueLabel (label.get(), mapper);
        if (knobFirst != 0)
        {
            knob.reset();
            EXPECT_EQ (label->getKnob(), nullptr);
            EXPECT_EQ (label->getDisplayText(), "");
        }
        else
        {
            label.reset();
            knob->setValue (0.3, juce::sendNotificationSync);
            EXPECT_EQ (knob->getValueLabel(), nullptr);
        }
    }
}
