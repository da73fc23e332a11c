#include "gui/views/TunerComponent.h"

#include "tests/gui/views/PopupTestSupport.h"
#include "tools/testphrase/TestPhrase.h"

#include <cmath>

using VantorTest::PopupProcessor;

namespace
{
// One plucked string as a pickup gives it: a noise-burst Karplus-Strong string, peaking at 0.5.
std::vector<float> pluckedString (double hz, double seconds = 1.5)
{
    Vantor::TestPhrase::Note pluck{0.02, seconds, hz, 1.0, 20.0, 1.0, 0.15};
    pluck.pluckShape = 0.0;
    std::vector<double> x ((std::size_t)(seconds * PopupProcessor::rate));
    Vantor::TestPhrase::Random random ((std::uint64_t)(hz * 1000.0));
    Vantor::TestPhrase::renderString (pluck, PopupProcessor::rate, random, x);
    double peak = 1e-12;
    for (double v : x)
        peak = std::max (peak, std::abs (v));
    std::vector<float> out (x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        out[i] = (float)(0.5 * x[i] / peak);
    return out;
}

double sessionNumber (CRVSonmoraAFAudioProcessor& p, const char* key)
{
    const auto& v = p.getSessionMetadata (Vantor::String (key));
    return v.isInt() ? v.getInt() : v.isNumber() ? v.getDouble() : -1.0;
}
} // namespace

TEST (TunerComponent, NoteNamesCountFromA)
{
    const char* names[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (TunerComponent::getNoteName (i), names[i]);
    EXPECT_EQ (TunerComponent::getNoteName (-1), "Error");
    EXPECT_EQ (TunerComponent::getNoteName (12), "Error");
}

TEST (TunerComponent, TheTuningInWords)
{
    EXPECT_EQ (TunerComponent::describeTuning (0.5, true), "In tune");
    EXPECT_EQ (TunerComponent::describeTuning (0.52, true), "In tune");
    EXPECT_EQ (TunerComponent::describeTuning (0.48, true), "In tune");
    EXPECT_EQ (TunerComponent::describeTuning (0.62, true), "12 cents sharp");
    EXPECT_EQ (TunerComponent::describeTuning (0.43, true), "7 cents flat");
    EXPECT_EQ (TunerComponent::describeTuning (0.5, false), "No clear note detected.");
}

class TunerComponentTest : public ::testing::Test
{
protected:
    TunerComponentTest()
    {
        host.addChildComponent (popup);
        popup.setCentrePosition (800, 450);
    }
    ~TunerComponentTest() override
    {
        popup.setVisible (false);
        host.removeChildComponent (&popup);
    }

    // The footer switches the tuner on while its pop-up shows and passes its tick on.
    void play (const std::vector<float>& samples)
    {
        processor->tuner.setParameter (Vantor::GuitarTuner::Status, 1.0f);
        processor.play (samples, [this] { popup.refresh (true); });
    }

    PopupProcessor processor;
    VantorTest::HostEditor host{*processor};
    TunerComponent popup{*processor};
};

TEST_F (TunerComponentTest, APluckedStringShowsItsNoteAndTheMeterItsDeviation)
{
    EXPECT_EQ (popup.getName(), "TunerView");
    EXPECT_EQ (popup.getWidth(), 1000);
    EXPECT_EQ (popup.getHeight(), 331);
    popup.setVisible (true);

    const struct
    {
        double hz;
        const char* note;
    } strings[] = {{82.4069, "E"}, {110.0, "A"}, {146.8324, "D"}, {195.9977, "G"}, {246.9417, "B"}};
    for (const auto& s : strings)
    {
        play (pluckedString (s.hz));
        EXPECT_EQ (popup.noteLabel.getText(), s.note) << s.hz;
        EXPECT_NEAR (popup.tuningMeter.getShownValue(), 0.5f, 0.05f) << s.hz;
        EXPECT_TRUE (popup.tuningMeter.isDotInTune()) << s.hz;
        EXPECT_EQ (popup.noteLabel.getDescription(), "In tune") << s.hz;
    }

    // A quarter tone sharp of A reads as A, well up the meter.
    play (pluckedString (110.0 * std::pow (2.0, 0.3 / 12.0)));
    EXPECT_EQ (popup.noteLabel.getText(), "A");
    EXPECT_GT (popup.tuningMeter.getShownValue(), 0.7f);
    EXPECT_TRUE (popup.noteLabel.getDescription().endsWith ("cents sharp")) << popup.noteLabel.getDescription();
    EXPECT_FALSE (popup.tuningMeter.isDotInTune());
}

TEST_F (TunerComponentTest, TheReferenceFieldTakesNumbersClampedTo200To600)
{
    EXPECT_EQ (popup.referenceField.getText(), "440");
    const struct
    {
        const char* typed;
        const char* shown;
        double reference;
    } cases[] = {{"432", "432", 432.0}, {"1000", "600", 600.0}, {"abc", "600", 600.0}, {"441.7", "441", 441.7},
                 {"", "441", 441.7},    {"12x", "441", 441.7}, {"50", "200", 200.0},   {"nan", "200", 200.0},
                 {"440", "440", 440.0}};
    for (const auto& c : cases)
    {
        popup.referenceField.setText (c.typed, false);
        popup.referenceField.onReturnKey();
        EXPECT_EQ (popup.referenceField.getText(), c.shown) << c.typed;
        EXPECT_NEAR (processor->tuner.getCalibrationFrequency(), c.reference, 1e-3) << c.typed;
    }
}

TEST_F (TunerComponentTest, TheMuteButtonSetsAndFollowsTheTunersMute)
{
    popup.setVisible (true);
    EXPECT_EQ (popup.muteButton.getTitle(), "Mute Audio Output");
    popup.muteButton.triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_TRUE (popup.muteButton.getToggleState());
    EXPECT_EQ (processor->tuner.getParameterValue (Vantor::GuitarTuner::Mute), 1.0f);

    processor->tuner.setParameter (Vantor::GuitarTuner::Mute, 0.0f); // changed elsewhere
    popup.refresh (true);
    EXPECT_FALSE (popup.muteButton.getToggleState());

    // Muted while tuning, what is played does not reach the output: it stays at the chain's idle level.
    processor->tuner.setParameter (Vantor::GuitarTuner::Status, 1.0f);
    auto outputRms = [&] (float amplitude) {
        juce::AudioBuffer<float> buffer (2, PopupProcessor::blockSize);
        juce::MidiBuffer midi;
        double sum = 0.0;
        int count = 0;
        for (int block = 0; block < 40; ++block)
        {
            for (int i = 0; i < PopupProcessor::blockSize; ++i)
            {
                const auto x = amplitude * (float)std::sin (2.0 * M_PI * 220.0 * (block * PopupProcessor::blockSize + i) / PopupProcessor::rate);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            processor->processBlock (buffer, midi);
            if (block >= 20)
                for (int i = 0; i < PopupProcessor::blockSize; ++i, ++count)
                    sum += (double)buffer.getSample (0, i) * buffer.getSample (0, i);
        }
        return std::sqrt (sum / count);
    };
    processor->tuner.setParameter (Vantor::GuitarTuner::Mute, 1.0f);
    const double idle = outputRms (0.0f);
    const double muted = outputRms (0.5f);
    processor->tuner.setParameter (Vantor::GuitarTuner::Mute, 0.0f);
    const double playing = outputRms (0.5f);
    EXPECT_LE (muted, 2.0 * idle + 1e-6) << idle;
    EXPECT_GT (playing, 100.0 * muted) << muted;
}

TEST_F (TunerComponentTest, TheSensitivityKnobShowsAndWritesTheSessionValue)
{
    EXPECT_EQ (popup.sensitivityKnob.getValue(), sessionNumber (*processor, "TunerSensitivity"));
    popup.sensitivityKnob.setValue (0.8, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (sessionNumber (*processor, "TunerSensitivity"), 0.8);

    processor->setSessionMetadata (Vantor::String ("TunerSensitivity"), Vantor::Variant (0.3));
    popup.setVisible (true);
    EXPECT_DOUBLE_EQ (popup.sensitivityKnob.getValue(), 0.3);
    VantorTest::runPendingMessages(); // the asynchronous notification writes it back unchanged
    EXPECT_DOUBLE_EQ (sessionNumber (*processor, "TunerSensitivity"), 0.3);

    popup.sensitivityKnob.setValue (0.0, juce::dontSendNotification);
    EXPECT_EQ (popup.sensitivityValueLabel.getDisplayText(), "50 %");
    popup.sensitivityKnob.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (popup.sensitivityValueLabel.getDisplayText(), "150 %");
    EXPECT_FALSE (popup.sensitivityValueLabel.isVisible());
}

TEST_F (TunerComponentTest, ShownItIsModalOverADimmedEditor)
{
    popup.setVisible (true);
    EXPECT_TRUE (popup.isCurrentlyModal());
    EXPECT_EQ (popup.getDimmer().getParentComponent(), &host);
    EXPECT_EQ (popup.getDimmer().getBounds(), host.getLocalBounds());
    EXPECT_EQ (host.getIndexOfChildComponent (&popup.getDimmer()), host.getIndexOfChildComponent (&popup) - 1);
    popup.closeButton.triggerClick();
    VantorTest::runPendingMessages();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (popup.isCurrentlyModal());
    EXPECT_EQ (popup.getDimmer().getParentComponent(), nullptr);
}

TEST_F (TunerComponentTest, Screenshot)
{
    popup.setVisible (true);
    play (pluckedString (110.0 * std::pow (2.0, 0.1 / 12.0), 1.0));
    EXPECT_TRUE (VantorTest::writeScreenshot (popup, "TunerComponent"));
    EXPECT_TRUE (VantorTest::writeScreenshot (host, "TunerComponentOverEditor"));
}

// In the product's editor: the footer's tuner button opens the pop-up, the footer switches the
// tuner module on, and its refresh ticks carry the played string's note to the read-out.
TEST (TunerComponentInTheEditor, TheFootersTunerButtonShowsThePlayedStringsNote)
{
    PopupProcessor processor;
    VantorTest::OpenEditor editor (processor);
    ASSERT_TRUE (editor);
    auto& footer = editor.footer();
    auto& popup = footer.getTunerPopup();
    editor.click (footer.getTunerButton());
    ASSERT_TRUE (popup.isVisible());
    EXPECT_TRUE (popup.isCurrentlyModal());
    EXPECT_GE (processor->tuner.getParameterValue (Vantor::GuitarTuner::Status), 0.5f);

    processor.play (pluckedString (146.8324), [&] { editor.tick(); });
    EXPECT_EQ (popup.noteLabel.getText(), "D");
    EXPECT_TRUE (popup.tuningMeter.isDotInTune());
    EXPECT_TRUE (VantorTest::writeScreenshot (*editor.operator->(), "TunerComponentInTheEditor"));

    popup.closeButton.triggerClick();
    VantorTest::runPendingMessages();
    editor.tick();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_LT (processor->tuner.getParameterValue (Vantor::GuitarTuner::Status), 0.5f);
}
