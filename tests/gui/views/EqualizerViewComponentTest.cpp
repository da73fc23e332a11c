// The equaliser page: knobs follow and write their parameters (the low-pass switch inverted), the
// reset values, the power button and its indicator, and read-outs that show the frequency and gain
// the equaliser model applies.
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110LoShelvFilter.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"
#include "gui/views/EqualizerViewComponent.h"
#include "tests/gui/views/PageTestSupport.h"

#include <cmath>

namespace
{
using Eq = EqualizerViewComponent;

class EqualizerView : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        view = std::make_unique<EqualizerViewComponent> (processor());
        shown = std::make_unique<PageTest::Shown> (*view, 1600, 900);
        set (222, 1.0f);
        view->refresh (false);
    }
    void TearDown() override
    {
        shown.reset();
        view.reset();
    }

    static const VantorLib::FocusriteIsa110Simplified& model()
    {
        return static_cast<const VantorLib::FocusriteIsa110Simplified&> (processor().equalizerL.getModel());
    }
    static float number (const juce::String& text) { return text.upToFirstOccurrenceOf (" ", false, false).getFloatValue(); }

    std::unique_ptr<EqualizerViewComponent> view;
    std::unique_ptr<PageTest::Shown> shown;
};
} // namespace

TEST_F (EqualizerView, KnobsFollowTheirParametersClampedAndTheLowPassInverted)
{
    for (int k = 0; k < Eq::numKnobs; ++k)
        set (Eq::parameterOf (k), 0.25f);
    view->refresh (false);
    for (int k = 0; k < Eq::numKnobs; ++k)
        EXPECT_DOUBLE_EQ (view->getKnob (k).getValue(), k == Eq::lpSwitch ? 7.5 : 2.5) << k;
    set (Eq::parameterOf (Eq::hmfGain), 1.7f);
    view->refresh (false);
    EXPECT_DOUBLE_EQ (view->getKnob (Eq::hmfGain).getValue(), 10.0);
}

TEST_F (EqualizerView, KnobsWriteTheirParameters)
{
    for (int k = 0; k < Eq::numKnobs; ++k)
    {
        view->getKnob (k).setValue (3.0, juce::sendNotificationSync);
        EXPECT_NEAR (value (Eq::parameterOf (k)), k == Eq::lpSwitch ? 0.7f : 0.3f, 1e-6f) << k;
    }
    view->getKnob (Eq::lpSwitch).setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (value (224), 1.0f);
    view->getKnob (Eq::lpSwitch).setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (value (224), 0.0f);
}

TEST_F (EqualizerView, DoubleClickResetsAndLearnTargets)
{
    const double resets[Eq::numKnobs] = {0, 0, 10, 5, 0, 5, 0, 5, 5, 10, 5, 5};
    for (int k = 0; k < Eq::numKnobs; ++k)
    {
        EXPECT_DOUBLE_EQ (view->getKnob (k).getDoubleClickReturnValue(), resets[k]) << k;
        EXPECT_EQ (view->getKnob (k).getMidiLearnTarget().id, 223 + k);
    }
}

TEST_F (EqualizerView, ThePowerIndicatorActsAsThePowerButton)
{
    for (juce::Button* b : {(juce::Button*)&view->powerButton, (juce::Button*)&view->powerIndicator})
    {
        PageTest::click (*b);
        EXPECT_EQ (value (222), 0.0f);
        view->refresh (false);
        EXPECT_FALSE (view->powerButton.getToggleState());
        EXPECT_FALSE (view->powerIndicator.getToggleState());
        PageTest::click (*b);
        EXPECT_EQ (value (222), 1.0f);
        view->refresh (false);
        EXPECT_TRUE (view->powerIndicator.getToggleState());
    }
}

TEST_F (EqualizerView, ADragShowsItsReadoutAndEndsItsGesture)
{
    set (232, 0.5f);
    view->refresh (false);
    EXPECT_FALSE (view->hmfFrequencyReadout.isVisible());
    auto& knob = view->getKnob (Eq::hmfFrequency);
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const auto mods = juce::ModifierKeys::leftButtonModifier;
    knob.mouseDown (VantorTest::mouseEvent (knob, mods, centre, centre));
    EXPECT_TRUE (view->hmfFrequencyReadout.isVisible());
    EXPECT_EQ (view->hmfFrequencyReadout.getText().toStdString(), "2.3 KHz");
    knob.mouseDrag (VantorTest::mouseEvent (knob, mods, centre.translated (0, -50), centre));
    EXPECT_GT (value (232), 0.5f);
    EXPECT_EQ (view->hmfFrequencyReadout.getText(), Eq::highMidFrequencyText ((float)knob.getValue() / 10.0f));
    knob.mouseUp (VantorTest::mouseEvent (knob, mods, centre.translated (0, -50), centre));
    EXPECT_FALSE (view->hmfFrequencyReadout.isVisible());
    view->refresh (false);
    EXPECT_FALSE (view->hmfFrequencyReadout.isVisible());
}

TEST_F (EqualizerView, ReadoutTextsAtTheirMarks)
{
    EXPECT_EQ (Eq::gainText (0.0f).toStdString(), "-16.0 dB");
    EXPECT_EQ (Eq::gainText (0.5f).toStdString(), "0.0 dB");
    EXPECT_EQ (Eq::gainText (1.0f).toStdString(), "16.0 dB");
    EXPECT_EQ (Eq::lowMidFrequencyText (0.5f).toStdString(), "156.0 Hz");
    EXPECT_EQ (Eq::highMidFrequencyText (0.0f).toStdString(), "0.6 KHz");
    EXPECT_EQ (Eq::highMidFrequencyText (1.0f).toStdString(), "18.0 KHz");
}

// What the page shows is what the model designs its peaking bands from.
TEST_F (EqualizerView, ReadoutsEqualTheFrequencyAndGainTheModelApplies)
{
    for (const double knobValue : {0.0, 1.3, 5.0, 7.7, 10.0})
    {
        for (int k : {Eq::lmfFrequency, Eq::lmfGain, Eq::hmfFrequency, Eq::hmfGain})
            view->getKnob (k).setValue (knobValue, juce::sendNotificationSync);
        processBlock();
        const float x = (float)knobValue / 10.0f;
        const auto& lmf = model().getLmf();
        const auto& hmf = model().getHmf();
        EXPECT_NEAR (number (Eq::lowMidFrequencyText (x)), lmf.frequency, 0.05) << knobValue;
        EXPECT_NEAR (number (Eq::highMidFrequencyText (x)) * 1000.0, hmf.frequency, 50.0) << knobValue;
        EXPECT_NEAR (number (Eq::gainText (x)), 20.0 * std::log10 (lmf.gain), 0.05) << knobValue;
        EXPECT_NEAR (number (Eq::gainText (x)), 20.0 * std::log10 (hmf.gain), 0.05) << knobValue;
        // The label's own text during a drag is the same law.
        EXPECT_EQ (view->lmfFrequencyReadout.getDisplayText(), Eq::lowMidFrequencyText (x));
        EXPECT_EQ (view->hmfGainReadout.getDisplayText(), Eq::gainText (x));
    }
}

// The shelves are circuit stages: their plateau at the knob's ends (the low shelf's gain at DC) lies
// within half a decibel of the nominal +-16 dB that the read-out shows.
TEST_F (EqualizerView, TheLowShelfsEndsAreNearTheShownGains)
{
    for (const float x : {0.0f, 1.0f})
    {
        VantorLib::FocusriteIsa110LoShelvFilter shelf (44100.0f);
        shelf.setParameter (1, x, true);
        const double dc = 20.0 * std::log10 (std::abs (shelf.analogNumerator[0] / shelf.analogDenominator[0]));
        EXPECT_NEAR (dc, number (Eq::gainText (x)), 0.5) << x;
    }
}

TEST_F (EqualizerView, ThePageIsDrawn)
{
    EXPECT_TRUE (PageTest::screenshot (*view, "equaliser"));
}
