/*
 * Checks how child components are scaled from a 1600 by 900 design size to the editor's current
 * size. GoogleTest builds a fresh editor, child and helper for each test. The helper keeps the
 * editor's address, so resizing the editor changes what the next placement gives.
 */
#include "framework/juce_ext/ComponentResizeHelper.h"

#include <gtest/gtest.h>

using Vantor::juce_ext::ComponentResizeHelper;

namespace
{
struct ComponentResizeHelperTest : ::testing::Test
{
    ComponentResizeHelperTest() : helper (&editor, 1600, 900)
    {
        // Both ratios are 0.75 here (1200 / 1600 and 675 / 900), so a test must change the
        // editor's shape to tell width from height scaling.
        editor.setSize (1200, 675);
        child.setSize (100, 41);
    }

    juce::Component editor;
    juce::Component child;
    ComponentResizeHelper helper;
};

TEST_F (ComponentResizeHelperTest, ScalesSizeAndCentreRoundingTiesToEven)
{
    EXPECT_DOUBLE_EQ (helper.getScale(), 0.75);
    helper.placeComponent (&child, 800, 450);
    EXPECT_EQ (child.getWidth(), 75);
    EXPECT_EQ (child.getHeight(), 31);                                      // 30.75
    EXPECT_EQ (child.getBounds().getCentre(), juce::Point<int> (600, 338)); // 337.5 goes to 338
}

TEST_F (ComponentResizeHelperTest, PlacingAgainUsesTheFirstRememberedSize)
{
    helper.placeComponent (&child, 800, 450);
    // The child is 75 by 31 by now. At scale 1.0 only the size from before the first placement
    // gives 100 by 41.
    editor.setSize (1600, 900);
    helper.placeComponent (&child, 800, 450);
    EXPECT_EQ (child.getWidth(), 100);
    EXPECT_EQ (child.getHeight(), 41);
}

TEST_F (ComponentResizeHelperTest, PlaceFromCentreAndStretched)
{
    // Offsets count from the design centre (800, 450), so zero offsets land on (600, 337.5).
    helper.placeFromCentre (&child, 0, 0);
    EXPECT_EQ (child.getBounds().getCentre(), juce::Point<int> (600, 338));

    editor.setSize (1200, 450);
    juce::Component other;
    // The height ratio is 0.5 and would give a height of 20, not 30.
    other.setSize (100, 40);
    helper.placeComponentStretched (&other, 333, 333);
    // x' = 333 * 1200 / 1600 = 249 (truncated), y' = 333 * 450 / 900 = 166; size by the width ratio.
    EXPECT_EQ (other.getBounds(), juce::Rectangle<int> (249, 166, 75, 30));
}

TEST_F (ComponentResizeHelperTest, FontsAndCentresScale)
{
    juce::Label label;
    helper.setScaledFont (label, 20.0f);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 15.0f);
    child.setSize (10, 10);
    helper.setScaledCentre (&child, 100, 100);
    EXPECT_EQ (child.getBounds().getCentre(), juce::Point<int> (75, 75));
    EXPECT_EQ (child.getWidth(), 10);
}
} // namespace
