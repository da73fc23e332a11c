#include "gui/meters/VectorVerticalMeter.h"

#include "gui/meters/VectorSimpleTunerMeterV2.h"
#include "tests/gui/GuiTestEnvironment.h"

namespace
{
const juce::Colour fill (juce::Colours::white);
const juce::Colour empty (43, 48, 44);

juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), false);
}
} // namespace

TEST (VectorVerticalMeter, LevelsSnapToStepsAndOnlyTheChangedStripRepaints)
{
    VectorVerticalMeter meter (fill, empty, 10, "meter");
    meter.setSize (8, 100);
    EXPECT_TRUE (meter.isOpaque());
    meter.setLevel (0.04f);
    EXPECT_EQ (meter.getShownLevel(), 0.0);
    EXPECT_FLOAT_EQ ((float)meter.getRawLevel(), 0.04f);
    meter.setLevel (0.06f);
    EXPECT_NEAR (meter.getShownLevel(), 0.1, 1e-12);
    // The bottom tenth plus a pixel.
    const auto area = VectorVerticalMeter::changedArea (0.0, 0.1, 8, 100, false);
    EXPECT_GE (area.getY(), 89);
    EXPECT_EQ (area.getBottom(), 101);
    EXPECT_EQ (area.getWidth(), 8);
    const auto fromTop = VectorVerticalMeter::changedArea (0.0, 0.1, 8, 100, true);
    EXPECT_LE (fromTop.getY(), 0);
    EXPECT_LE (fromTop.getBottom(), 11);
}

TEST (VectorVerticalMeter, DrawsTheShownLevel)
{
    VectorVerticalMeter meter (fill, empty, 48, "meter");
    meter.setSize (8, 96);
    const struct
    {
        float level;
        juce::Colour top, bottom;
    } cases[] = {{2.5f, fill, fill}, {-1.0f, empty, empty}, {0.5f, empty, fill}};
    for (const auto& c : cases)
    {
        meter.setLevel (c.level);
        const auto image = snapshot (meter);
        EXPECT_EQ (image.getPixelAt (4, 2), c.top) << c.level;
        EXPECT_EQ (image.getPixelAt (4, 93), c.bottom) << c.level;
    }
    meter.setFillFromTop (true);
    meter.setLevel (0.25f);
    EXPECT_EQ (snapshot (meter).getPixelAt (4, 2), fill);
    EXPECT_EQ (snapshot (meter).getPixelAt (4, 93), empty);
    EXPECT_FALSE (VectorVerticalMeter (fill.withAlpha (0.5f), empty, 48, "glass").isOpaque());
}

TEST (VectorSimpleTunerMeterV2, DotColourAndItsLimits)
{
    const juce::Colour yellow (255, 255, 0);
    VectorSimpleTunerMeterV2 meter (yellow, 400, "tuner");
    meter.setSize (880, 45);
    EXPECT_FALSE (meter.isOpaque());
    meter.setValue (0.5f);
    EXPECT_TRUE (meter.isDotInTune());
    EXPECT_EQ (snapshot (meter).getPixelAt (440, 22), juce::Colour (50, 205, 50));
    meter.setValue (0.45f);
    EXPECT_FALSE (meter.isDotInTune());
    EXPECT_EQ (snapshot (meter).getPixelAt ((int)meter.getDotArea().getCentreX(), 22), yellow);
    // Near the ends the dot stops half the meter's height from the edge.
    meter.setValue (0.0f);
    EXPECT_FLOAT_EQ (meter.getDotArea().getCentreX(), 22.0f);
    meter.setValue (7.0f);
    EXPECT_FLOAT_EQ (meter.getDotArea().getCentreX(), 880.0f - 22.0f);
    EXPECT_FLOAT_EQ (meter.getShownValue(), 1.0f);
}
