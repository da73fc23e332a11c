// The fuzz pedal: knobs, trimmers and the impedance slider write and follow their parameters; the
// slider shows and takes percent; the footswitch and the lamp toggle "Fuzz Status".
#include "gui/views/FuzzComponent.h"
#include "tests/gui/views/PageTestSupport.h"

namespace
{
// Builds a fresh panel for each test and shows it at 500 by 500. The status parameter (277) is set
// to 0 and refreshed into the panel, so the toggle test starts from off.
class FuzzPanel : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<FuzzComponent> (processor(), "Fuzz View");
        shown = std::make_unique<PageTest::Shown> (*panel, 500, 500);
        set (277, 0.0f);
        panel->refresh (false);
    }
    void TearDown() override
    {
        // The shown window was built on the panel, so it goes first.
        shown.reset();
        panel.reset();
    }

    std::unique_ptr<FuzzComponent> panel;
    std::unique_ptr<PageTest::Shown> shown;
};
} // namespace

TEST_F (FuzzPanel, KnobsAndTrimmersWriteTheirParametersAndFollowThemBack)
{
    // Pairs each control with its parameter index. The loop tests both directions: a control
    // change must reach the parameter at once, and a parameter change must reach the control after
    // a refresh.
    const std::pair<FilmStripKnob*, int> knobs[] = {{&panel->loudnessKnob, 286}, {&panel->sustainKnob, 280},
                                                    {&panel->filterKnob, 284},   {&panel->scoopKnob, 285},
                                                    {&panel->crunchKnob, 282},   {&panel->clipTrimmer, 281},
                                                    {&panel->voiceTrimmer, 283}};
    for (auto [knob, index] : knobs)
    {
        knob->setValue (0.4, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (index), 0.4f) << index;
        set (index, 0.9f);
        panel->refresh (false);
        EXPECT_FLOAT_EQ ((float)knob->getValue(), 0.9f) << index;
        // The read-out is ten times the value, so 0.9 reads "9.0".
        EXPECT_EQ (knob->getValueLabel()->getDisplayText().toStdString(), "9.0");
    }
}

TEST_F (FuzzPanel, TheImpedanceSliderShowsAndTakesPercent)
{
    set (279, 0.15f);
    panel->refresh (false);
    EXPECT_DOUBLE_EQ (panel->impedanceSlider.getValue(), 15.0);
    EXPECT_EQ (panel->impedanceSlider.getTextFromValue (panel->impedanceSlider.getValue()).toStdString(), "15%");
    // Typed text goes through the slider's own parser: "20" becomes 20 percent and is stored as
    // 0.2.
    panel->impedanceSlider.setValue (panel->impedanceSlider.getValueFromText ("20"), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value (279), 0.2f);
}

TEST_F (FuzzPanel, FootswitchAndLampToggleTheStatus)
{
    // The two controls differ in type, so both are cast to the common button base for the list.
    for (juce::Button* b : {(juce::Button*)&panel->footswitch, (juce::Button*)&panel->lamp})
    {
        PageTest::click (*b);
        EXPECT_EQ (value (277), 1.0f);
        panel->refresh (false);
        EXPECT_TRUE (panel->footswitch.getToggleState());
        EXPECT_TRUE (panel->lamp.getToggleState());
        // The second click returns the status to 0, so the lamp's round starts from off as well.
        PageTest::click (*b);
        EXPECT_EQ (value (277), 0.0f);
        panel->refresh (false);
    }
}

TEST_F (FuzzPanel, TheInformationIconCarriesTheWholeTooltip)
{
    // The exact length pins the wording, so an edit of the tooltip has to change this number too.
    EXPECT_EQ (FuzzComponent::getImpedanceTooltip().length(), 468);
    EXPECT_EQ (panel->infoIcon.getTooltip(), FuzzComponent::getImpedanceTooltip());
    EXPECT_EQ (panel->clipCaption.getText().toStdString(), "Clip");
}
