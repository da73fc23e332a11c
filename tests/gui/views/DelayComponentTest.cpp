// The delay pedal: the time and note read-outs show what the delay module applies, typed values
// and taps write the time, BPM Sync swaps the time and tempo controls, and the lamps and switches
// write their parameters.
#include "gui/views/DelayComponent.h"
#include "tests/gui/views/PageTestSupport.h"

#include "framework/TapTempoDetector.h"

#include <cmath>

namespace
{
enum
{
    status = 5,
    delayTime = 6,
    delayTempo = 7,
    bpmSync = 8,
    hpf = 11,
    lpf = 12,
    modRate = 13,
    position = 15
};

// Fixture for the delay pedal on the suite's processor. SetUp turns the pedal, BPM Sync and the
// position switch off and sets the time to 0.25, the value that several tests expect to find
// unchanged.
class DelayPanel : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<DelayComponent> (processor(), "Delay View");
        shown = std::make_unique<PageTest::Shown> (*panel, 366, 650);
        for (int i : {status, bpmSync, position})
            set (i, 0.0f);
        set (delayTime, 0.25f);
        panel->refresh (false);
    }
    void TearDown() override
    {
        shown.reset();
        panel.reset();
    }

    // The delay time the left delay applies, in ms.
    static double appliedMs() { return processor().delayL.getDelaySamples() * 1000.0 / 44100.0; }
    // Setting the text with a synchronous notification runs the label's change handler at once, as
    // a finished edit would, so the parameter can be read on the next line.
    static void type (juce::Label& readout, const juce::String& text) { readout.setText (text, juce::sendNotificationSync); }
    static float number (const juce::String& text) { return text.upToFirstOccurrenceOf (" ", false, false).getFloatValue(); }

    std::unique_ptr<DelayComponent> panel;
    std::unique_ptr<PageTest::Shown> shown;
};
} // namespace

TEST_F (DelayPanel, TheMillisecondReadoutShowsTheTimeTheDelayApplies)
{
    for (const float a : {0.0f, 0.1f, 0.2501f, 0.5f, 0.777f, 1.0f})
    {
        set (delayTime, a);
        panel->refresh (false);
        const auto text = panel->timeReadout.getText();
        EXPECT_TRUE (text.endsWith (" ms")) << text;
        // The read-out shows whole milliseconds, so it may differ from the applied time by up to
        // one.
        EXPECT_NEAR (number (text), appliedMs(), 1.0) << a;
    }
    set (delayTime, 0.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->timeReadout.getText().toStdString(), "1 ms");
    set (delayTime, 1.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->timeReadout.getText().toStdString(), "2000 ms");
    EXPECT_EQ (panel->timeReadout.getDescription().toStdString(), "2000 ms");
}

TEST_F (DelayPanel, TypedTimesAreClampedAndAnythingElseRestoresTheTime)
{
    // The time is 1 + 1999 * value, so 500 ms is 499 / 1999. Numbers above 2000 go to 1 and
    // numbers below 1 go to 0.
    const std::pair<const char*, float> cases[] = {{"2500", 1.0f}, {"5000", 1.0f}, {"0", 0.0f}, {"-3", 0.0f},
                                                   {"500", 499.0f / 1999.0f}};
    for (auto [text, expected] : cases)
    {
        set (delayTime, 0.5f);
        type (panel->timeReadout, text);
        EXPECT_FLOAT_EQ (value (delayTime), expected) << text;
    }
    EXPECT_NEAR (appliedMs(), 500.0, 0.05);
    // Only a bare number is taken. Even the read-out's own form with the unit is refused, and the
    // label must return to the current time without a refresh: 1 + 1999 * 0.25 = 500.75, cut to
    // 500 ms.
    for (const char* text : {"abc", "500 ms", ""})
    {
        set (delayTime, 0.25f);
        type (panel->timeReadout, text);
        EXPECT_FLOAT_EQ (value (delayTime), 0.25f) << text;
        EXPECT_EQ (panel->timeReadout.getText(), juce::String ((int)processor().delayL.getParameterPlainValue (1)) + " ms")
            << text;
    }
}

TEST_F (DelayPanel, ThreeTapsSetTheirIntervalAndTheSoundFollows)
{
    // Later than any earlier tap of the shared detector, and far from it.
    const std::int64_t t0 = Vantor::TapTempoDetector::currentTimeMillis() + 100'000;
    // Two taps make one interval, which does not change the time yet. The third, again 500 ms
    // later, writes 499 / 1999.
    panel->tapAt (t0);
    panel->tapAt (t0 + 500);
    EXPECT_FLOAT_EQ (value (delayTime), 0.25f);
    panel->tapAt (t0 + 1000);
    EXPECT_FLOAT_EQ (value (delayTime), 499.0f / 1999.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->timeReadout.getText().toStdString(), "500 ms");
    EXPECT_NEAR (panel->timeKnob.getValue(), 499.0 / 1999.0, 1e-6);
    EXPECT_NEAR (appliedMs(), 500.0, 0.05);

    // Taps more than 3 s apart change nothing.
    set (delayTime, 0.25f);
    // The first of these comes 9 s after the last tap and the others 4 s apart, so no two of them
    // form an interval that counts.
    panel->tapAt (t0 + 10'000);
    panel->tapAt (t0 + 14'000);
    panel->tapAt (t0 + 18'000);
    EXPECT_FLOAT_EQ (value (delayTime), 0.25f);
}

TEST_F (DelayPanel, TheTapButtonTapsTheSharedDetector)
{
    set (delayTime, 0.25f);
    // A single click is a single tap, so the time must stay as it was.
    PageTest::click (panel->tapButton);
    EXPECT_FLOAT_EQ (value (delayTime), 0.25f);
}

TEST_F (DelayPanel, BpmSyncSwapsTimeForTempo)
{
    // The off case comes last, so the click after the loop starts from a switch that shows off and
    // turns the sync on.
    for (const bool sync : {true, false})
    {
        set (bpmSync, sync ? 1.0f : 0.0f);
        panel->refresh (false);
        EXPECT_EQ (panel->tempoKnob.isVisible(), sync);
        EXPECT_EQ (panel->noteReadout.isVisible(), sync);
        EXPECT_EQ (panel->timeKnob.isVisible(), !sync);
        EXPECT_EQ (panel->timeReadout.isVisible(), !sync);
        EXPECT_EQ (panel->tapButton.isVisible(), !sync);
        EXPECT_EQ (panel->bpmSyncSwitch.getToggleState(), sync);
    }
    PageTest::click (panel->bpmSyncSwitch);
    EXPECT_EQ (value (bpmSync), 1.0f);
}

TEST_F (DelayPanel, TheNoteReadoutNamesTheNoteValueTheDelayPlays)
{
    // Fractions of a whole note of the delay's tempo divisions, in the names' order.
    const double fractions[21] = {1.0 / 48, 1.0 / 32, 3.0 / 64, 1.0 / 24, 1.0 / 16, 3.0 / 32, 1.0 / 12,
                                  1.0 / 8,  3.0 / 16, 1.0 / 6,  1.0 / 4,  3.0 / 8,  1.0 / 3,  1.0 / 2,
                                  3.0 / 4,  2.0 / 3,  1.0,      3.0 / 2,  4.0 / 3,  2.0,      3.0};
    set (bpmSync, 1.0f);
    // Milliseconds per beat times 4 beats times 44.1 samples per millisecond. At 120 BPM that is
    // 500 * 4 * 44.1 = 88200 samples, and a quarter note is 22050.
    const double wholeNoteSamples = 60000.0 / processor().delayL.getTempo() * 4.0 * 44.1;
    for (int i = 0; i < 21; ++i)
    {
        // The range is split into 21 equal parts and the middle of each is used, half a part being
        // 1/42, so float rounding cannot tip a value into the neighbouring note.
        set (delayTempo, (float)i / 21.0f + 1.0f / 42.0f);
        panel->refresh (false);
        EXPECT_EQ (panel->noteReadout.getText(), DelayComponent::getSyncNoteNames()[i]);
        // The delay rounds up to whole samples, hence the ceil, with one sample of tolerance.
        EXPECT_NEAR (processor().delayL.getDelaySamples(), std::ceil (fractions[i] * wholeNoteSamples), 1.0) << i;
    }
    set (delayTempo, 0.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->noteReadout.getText().toStdString(), "1/32 T");
    // At exactly 1 the product with 21 is one past the last index, 20, so the value must be held
    // at the last name.
    set (delayTempo, 1.0f);
    panel->refresh (false);
    EXPECT_EQ (panel->noteReadout.getText().toStdString(), "2 D");
}

TEST_F (DelayPanel, TypedNoteNamesMustMatchExactly)
{
    set (bpmSync, 1.0f);
    type (panel->noteReadout, "1/4 D");
    // This name has index 11, a dotted quarter, and typing it writes the middle of that part.
    // Other spellings leave the value alone and put the name back.
    EXPECT_FLOAT_EQ (value (delayTempo), 11.0f / 21.0f + 1.0f / 42.0f);
    panel->refresh (false);
    for (const char* text : {"1/4d", "1/4 d", "quarter"})
    {
        type (panel->noteReadout, text);
        EXPECT_FLOAT_EQ (value (delayTempo), 11.0f / 21.0f + 1.0f / 42.0f) << text;
        EXPECT_EQ (panel->noteReadout.getText().toStdString(), "1/4 D");
    }
}

TEST_F (DelayPanel, FilterAndModulationLabelsShowTheDelaysOwnValues)
{
    const std::pair<FilmStripKnob*, int> knobs[] = {{&panel->hpfKnob, hpf}, {&panel->lpfKnob, lpf}, {&panel->modRateKnob, modRate}};
    // The module's own indices of "HPF Frequency", "LPF Frequency" and "Modulation Rate".
    const int moduleIndex[] = {8, 9, 11};
    for (int k = 0; k < 3; ++k)
        for (const float v : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f})
        {
            set (knobs[k].second, v);
            panel->refresh (false);
            const float shown = number (knobs[k].first->getValueLabel()->getDisplayText());
            const float applied = processor().delayL.getParameterPlainValue (moduleIndex[k]);
            // Half a unit is allowed for rounding, or 0.1 percent where that is more: at 8000 Hz
            // the tolerance is 8, at 100 Hz it stays 0.5.
            EXPECT_NEAR (shown, applied, std::max (0.5f, applied * 0.001f)) << knobs[k].second << " at " << v;
        }
}

TEST_F (DelayPanel, SwitchesAndLampsWriteTheirParameters)
{
    // Both controls drive the same parameter. The refresh after each click brings the other one
    // into step, so that its first click turns on again and not off. The casts give the list one
    // element type.
    for (juce::Button* b : {(juce::Button*)&panel->footswitch, (juce::Button*)&panel->powerLamp})
    {
        PageTest::click (*b);
        EXPECT_EQ (value (status), 1.0f);
        panel->refresh (false);
        PageTest::click (*b);
        EXPECT_EQ (value (status), 0.0f);
        panel->refresh (false);
    }
    for (juce::Button* b : {(juce::Button*)&panel->positionSwitch, (juce::Button*)&panel->positionLampLower})
    {
        PageTest::click (*b);
        EXPECT_EQ (value (position), 1.0f);
        panel->refresh (false);
        // The two lamps are opposites: the lower one lights at position 1 while the upper one goes
        // dark.
        EXPECT_TRUE (panel->positionLampLower.getToggleState());
        EXPECT_FALSE (panel->positionLampUpper.getToggleState());
        PageTest::click (*b);
        EXPECT_EQ (value (position), 0.0f);
        panel->refresh (false);
    }
}
