// The pedal board shows its four pedals at 1/8, 3/8, 5/8 and 7/8 of its width at any scale, and
// passes the refresh on; its picture goes to the build tree.
#include "gui/views/PedalsViewComponent.h"
#include "tests/gui/views/PageTestSupport.h"

namespace
{
class PedalsView : public PageTest::ProcessorSuite
{
};
} // namespace

TEST_F (PedalsView, PlacesThePedalsAtTheirEighthsAtAnyScale)
{
    PedalsViewComponent view (processor(), "Pedals View");
    for (const int width : {1600, 1200, 800})
    {
        view.setSize (width, width * 9 / 16);
        const double scale = width / 1600.0;
        const auto centre = [] (juce::Component& c) { return c.getBoundsInParent().getCentre(); };
        EXPECT_NEAR (centre (view.getDistortion()).x, width / 8.0, 1.0);
        EXPECT_NEAR (centre (view.getFuzz()).x, 3 * width / 8.0, 1.0);
        EXPECT_NEAR (centre (view.getDelay()).x, 5 * width / 8.0, 1.0);
        EXPECT_NEAR (centre (view.getReverb()).x, 7 * width / 8.0, 1.0);
        EXPECT_NEAR (centre (view.getFuzz()).y, 450 * scale, 1.0);
        EXPECT_NEAR (view.getDelay().getWidth(), 366 * scale, 1.0);
        EXPECT_NEAR (view.getFuzz().getHeight(), 500 * scale, 1.0);
    }
}

TEST_F (PedalsView, RefreshReachesEveryPedalAndTheBoardIsDrawn)
{
    PedalsViewComponent view (processor(), "Pedals View");
    PageTest::Shown shown (view, 1600, 900);
    set (31, 0.8f);  // OD1 Drive
    set (10, 0.3f);  // Delay Mix
    set (17, 0.6f);  // Reverb Wet Level
    set (286, 0.9f); // Fuzz Loudness
    set (25, 1.0f);
    set (5, 1.0f);
    view.refresh (false);
    EXPECT_FLOAT_EQ ((float)view.getDistortion().driveKnob.getValue(), 0.8f);
    EXPECT_FLOAT_EQ ((float)view.getDelay().mixKnob.getValue(), 0.3f);
    EXPECT_FLOAT_EQ ((float)view.getReverb().wetLevelKnob.getValue(), 0.6f);
    EXPECT_FLOAT_EQ ((float)view.getFuzz().loudnessKnob.getValue(), 0.9f);
    EXPECT_TRUE (view.getDistortion().footswitch.getToggleState());
    EXPECT_TRUE (PageTest::screenshot (view, "pedal-board"));
    set (25, 0.0f);
    set (5, 0.0f);
}
