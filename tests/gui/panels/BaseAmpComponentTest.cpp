#include "gui/panels/Amp2Component.h"

#include "tests/gui/panels/PanelFixture.h"

using PanelTest::Application;

namespace
{
struct BaseAmp : ::testing::Test
{
    Application app;
    Amp2Component panel{app, PanelTest::binderFor (2, true, 9), "Amp2"};
};
} // namespace

TEST_F (BaseAmp, SetsKnobsFromParametersInvertedOrNot)
{
    app.set (49, 0.25f);
    panel.setKnobFromParameter (panel.gainKnob, 49, false);
    EXPECT_DOUBLE_EQ (panel.gainKnob.getValue(), 0.25);
    panel.setKnobFromParameter (panel.gainKnob, 49, true);
    EXPECT_DOUBLE_EQ (panel.gainKnob.getValue(), 0.75);
    // Setting a knob from its parameter writes nothing back.
    app.clear();
    panel.refreshControls();
    EXPECT_TRUE (app.writes.empty());
}

TEST_F (BaseAmp, RefreshesOnlyWhileShowing)
{
    app.set (50, 0.9f);
    panel.refresh (false);
    EXPECT_NE (panel.bassKnob.getValue(), 0.9f);
    PanelTest::Shown shown (panel);
    app.set (50, 0.6f);
    panel.refresh (false);
    EXPECT_FLOAT_EQ ((float)panel.bassKnob.getValue(), 0.6f);
    panel.setVisible (false);
    app.set (50, 0.1f);
    panel.refresh (false);
    EXPECT_FLOAT_EQ ((float)panel.bassKnob.getValue(), 0.6f);
}

TEST_F (BaseAmp, CopiesTheBinderAndReadsEitherDirection)
{
    // A binder filled local-first answers the same, and the view's binder need not outlive the panel.
    std::unique_ptr<Amp2Component> other;
    {
        Vantor::ParameterBinder localFirst;
        for (int i = 0; i < 9; ++i)
            localFirst.bind (i, 135 + i);
        other = std::make_unique<Amp2Component> (app, localFirst, "Amp2");
    }
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (other->applicationIndexOf (i), 135 + i);
        EXPECT_EQ (panel.applicationIndexOf (i), 48 + i);
    }
    other->volumeKnob.setValue (0.2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (app.value (142), 0.2f);
}

TEST_F (BaseAmp, MissingImagesLeaveEmptyControls)
{
    // No archive of that name: null images, zero-sized controls, nothing drawn, nothing reported.
    FilmStripKnob knob (PluginResourceLoader::getImage ("Amp 9", "KnobAmp9Gain.png"), 111, false, {});
    EXPECT_EQ (knob.getWidth(), 0);
    // Every image a panel names exists in its archive.
    for (auto* child : panel.getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr)
        {
            EXPECT_GT (child->getWidth(), 0);
        }
}
