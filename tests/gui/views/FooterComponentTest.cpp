#include <cmath>
#include "tests/gui/views/EditorFixture.h"

#include "gui/views/FooterSupport.h"

using namespace EditorTest;
using namespace FooterSupport;
using Vantor::String;
using Vantor::Variant;

namespace
{
struct Footer : Fixture
{
    void SetUp() override
    {
        Fixture::SetUp();
        setHostValue (mixerMode, 0.0f);
        editor->refresh (true);
        ASSERT_TRUE (footer().isVisible());
    }
    FooterComponent& footer() { return editor->getFooter(); }
    void click (juce::Button& button)
    {
        button.triggerClick();
        VantorTest::runPendingMessages();
    }
    juce::String metadataText (const char* key)
    {
        const Variant& v = processor->getProgramMetadata (String (key));
        return v.isString() ? Vantor::juce_ext::toJuceString (v.getString()) : juce::String ("<not a text>");
    }
    bool metadataTrue (const char* key) { return metadataIsTrue (*processor, key); }
    juce::String readout (KnobListeningValueLabel& label, juce::Slider& knob, double value)
    {
        knob.setValue (value, juce::dontSendNotification);
        return label.getDisplayText();
    }
};
} // namespace

TEST_F (Footer, AModuleButtonShowsItsPageOrTogglesItsModule)
{
    editor->showView (0);
    setHostValue (ampAStatus, 1.0f);
    click (footer().getAmpButton());
    EXPECT_EQ (editor->getCurrentPage(), 1);
    EXPECT_EQ (hostValue (ampAStatus), 1.0f);

    click (footer().getAmpButton());
    EXPECT_EQ (hostValue (ampAStatus), 0.0f);
    editor->refresh (true);
    EXPECT_FLOAT_EQ (footer().getAmpButton().getAlpha(), 0.4f);
    EXPECT_TRUE (footer().getAmpButton().getToggleState());
    click (footer().getAmpButton());
    EXPECT_EQ (hostValue (ampAStatus), 1.0f);
    editor->refresh (true);
    EXPECT_FLOAT_EQ (footer().getAmpButton().getAlpha(), 1.0f);

    const struct
    {
        juce::Button* button;
        int page;
        int status;
    } modules[] = {{&footer().getStompButton(), 0, stompsStatus},
                   {&footer().getCabButton(), 2, cabAStatus},
                   {&footer().getEqButton(), 5, eqStatus}};
    for (const auto& m : modules)
    {
        setHostValue (m.status, 1.0f);
        click (*m.button);
        EXPECT_EQ (editor->getCurrentPage(), m.page);
        EXPECT_EQ (hostValue (m.status), 1.0f) << m.page;
        click (*m.button);
        EXPECT_EQ (hostValue (m.status), 0.0f) << m.page;
        editor->refresh (true);
        EXPECT_TRUE (m.button->getToggleState());
        EXPECT_FLOAT_EQ (m.button->getAlpha(), 0.4f);
    }
}

TEST_F (Footer, TheCabinetLockPairsTheCabinetWithTheAmplifier)
{
    setHostValue (ampAModel, 0.1f);
    processor->setProgramMetadataWithUndo (String ("AmpCabinetALocked"), Variant (false));
    processor->setProgramMetadataWithUndo (String ("InternalCabinetA"), Variant ("Cab 3"));
    processor->setProgramMetadataWithUndo (String ("InternalCabinetA2"), Variant ("Cab 3"));
    editor->refresh (true);
    click (footer().getCabLockButton());
    EXPECT_TRUE (metadataTrue ("AmpCabinetALocked"));
    EXPECT_EQ (metadataText ("InternalCabinetA"), "Cab 1");
    EXPECT_EQ (metadataText ("InternalCabinetA2"), "Cab 1");

    // Off writes only the lock.
    processor->setProgramMetadataWithUndo (String ("InternalCabinetA"), Variant ("Cab 4"));
    click (footer().getCabLockButton());
    EXPECT_FALSE (metadataTrue ("AmpCabinetALocked"));
    EXPECT_EQ (metadataText ("InternalCabinetA"), "Cab 4");

    // The amplifier button from another page pairs the sixth model with "Cab 6".
    processor->setProgramMetadataWithUndo (String ("AmpCabinetALocked"), Variant (true));
    setHostValue (ampAModel, 1.0f);
    editor->showView (0);
    click (footer().getAmpButton());
    EXPECT_EQ (editor->getCurrentPage(), 1);
    EXPECT_EQ (metadataText ("InternalCabinetA"), "Cab 6");
    EXPECT_EQ (metadataText ("InternalCabinetA2"), "Cab 6");
}

TEST_F (Footer, MetersFollowTheDetectorsThroughTheirLaw)
{
    const struct
    {
        float input, output, expectedInput, expectedOutput;
    } cases[] = {{0.0f, 0.0f, 0.0f, 0.0f},
                 {3.0f, 1.0f, 1.0f, 1.0f},
                 {0.3f, 0.1f, 0.5f, 0.5f},
                 {9.0f, 4.0f, 1.0f, 1.0f},
                 {-1.0f, -1.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        processor->inputMeterL.envelope = c.input;
        processor->inputMeterR.envelope = c.input / 2.0f;
        processor->outputMeterL.envelope = c.output;
        processor->outputMeterR.envelope = c.output / 2.0f;
        editor->refresh (true);
        EXPECT_NEAR (footer().getMeter (0).getRawLevel(), c.expectedInput, 1e-6) << c.input;
        EXPECT_NEAR (footer().getMeter (1).getRawLevel(), meterLevel (c.input / 2.0f, true), 1e-6);
        EXPECT_NEAR (footer().getMeter (2).getRawLevel(), c.expectedOutput, 1e-6) << c.output;
        EXPECT_NEAR (footer().getMeter (3).getRawLevel(), meterLevel (c.output / 2.0f, false), 1e-6);
    }
}

TEST_F (Footer, ReadoutsAndKnobs)
{
    auto& f = footer();
    EXPECT_EQ (readout (f.getGateLabel(), f.getGateKnob(), 0.0), "OFF");
    EXPECT_EQ (readout (f.getGateLabel(), f.getGateKnob(), 1.0e-6), "-92.0 dB");
    // The core's number text writes an exact zero as "0".
    EXPECT_EQ (readout (f.getGateLabel(), f.getGateKnob(), 1.0), "0 dB");
    EXPECT_EQ (readout (f.getInputLabel(), f.getInputKnob(), 0.5), "0 dB");
    EXPECT_EQ (readout (f.getInputLabel(), f.getInputKnob(), 1.0), "12.0 dB");
    // The output read-out is the gain the processor applies, 2 x the knob.
    EXPECT_EQ (readout (f.getOutputLabel(), f.getOutputKnob(), 0.5), "0.0 dB");
    EXPECT_EQ (readout (f.getOutputLabel(), f.getOutputKnob(), 0.75), "3.5 dB");
    EXPECT_EQ (readout (f.getOutputLabel(), f.getOutputKnob(), 1.0), "6.0 dB");
    EXPECT_EQ (readout (f.getOutputLabel(), f.getOutputKnob(), 0.0), "-inf dB");
    f.getOutputKnob().setValue (0.3, juce::sendNotificationSync);
    EXPECT_EQ (f.getOutputLabel().getDisplayText(),
               juce::String (20.0 * std::log10 ((double)processor->outputGain.load()), 1) + " dB");

    // The input knob is the session's input level; the others are their parameters.
    f.getInputKnob().setValue (0.25, juce::sendNotificationSync);
    const Variant& level = processor->getSessionMetadata (String ("InputLevel"));
    ASSERT_EQ (level.getType(), Variant::Type::Double);
    EXPECT_DOUBLE_EQ (level.getDouble(), 0.25);
    EXPECT_FLOAT_EQ (processor->inputGain.load(), CRVSonmoraAFAudioProcessor::inputGainFor (0.25f));

    processor->setSessionMetadata (String ("InputLevel"), Variant (0.75));
    setHostValue (outputLevel, 0.3f);
    setHostValue (gateThreshold, 0.6f);
    editor->refresh (true);
    EXPECT_DOUBLE_EQ (f.getInputKnob().getValue(), 0.75);
    EXPECT_NEAR (f.getOutputKnob().getValue(), 0.3, 1e-6);
    EXPECT_NEAR (f.getGateKnob().getValue(), 0.6, 1e-6);

    f.getOutputKnob().setValue (0.8, juce::sendNotificationSync);
    EXPECT_NEAR (hostValue (outputLevel), 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ (processor->outputGain.load(), 2.0f * hostValue (outputLevel));
    EXPECT_DOUBLE_EQ (f.getOutputKnob().getDoubleClickReturnValue(), 0.5);
}

TEST_F (Footer, PopupButtonsShowTheirPopupsAndTheTunerFollows)
{
    auto& f = footer();
    click (f.getGearButton());
    auto& inputLevel = f.getInputLevelPopup();
    EXPECT_TRUE (inputLevel.isVisible());
    EXPECT_TRUE (inputLevel.isCurrentlyModal());
    editor->refresh (true);
    EXPECT_TRUE (f.getGearButton().getToggleState());
    inputLevel.setVisible (false);
    EXPECT_FALSE (inputLevel.isCurrentlyModal (false));

    click (f.getTunerButton());
    EXPECT_TRUE (f.getTunerPopup().isVisible());
    editor->refresh (true);
    EXPECT_GE (processor->tuner.getParameterValue (Vantor::GuitarTuner::Status), 0.5f);
    EXPECT_TRUE (f.getTunerButton().getToggleState());
    f.getTunerPopup().setVisible (false);
    editor->refresh (true);
    EXPECT_LT (processor->tuner.getParameterValue (Vantor::GuitarTuner::Status), 0.5f);
    EXPECT_FALSE (f.getTunerButton().getToggleState());

    // The MIDI settings are neither modal nor dimmed: the footer stays usable.
    click (f.getMidiButton());
    EXPECT_TRUE (f.getMidiSettingsPopup().isVisible());
    EXPECT_FALSE (f.getMidiSettingsPopup().isCurrentlyModal (false));
    click (f.getMidiButton());
    EXPECT_FALSE (f.getMidiSettingsPopup().isVisible());
}

TEST_F (Footer, TheLearnWindowShowsWhileTheProcessorLearns)
{
    auto& window = footer().getMidiLearnWindow();
    processor->startMidiLearn (0, gateThreshold, 0.0f, 1.0f, Variant(), false, std::nullopt);
    ASSERT_TRUE (processor->isMidiLearning());
    editor->refresh (true);
    EXPECT_TRUE (window.isVisible());
    EXPECT_TRUE (window.isCurrentlyModal (false));

    // Learning ends: the window goes.
    processor->cancelMidiLearn();
    editor->refresh (true);
    VantorTest::runPendingMessages();
    EXPECT_FALSE (window.isCurrentlyModal (false));
    EXPECT_FALSE (window.isVisible());

    // "Cancel" ends the learning.
    processor->startMidiLearn (0, gateThreshold, 0.0f, 1.0f, Variant(), false, std::nullopt);
    editor->refresh (true);
    window.exitModalState (1);
    VantorTest::runPendingMessages();
    EXPECT_FALSE (processor->isMidiLearning());
    EXPECT_FALSE (window.isVisible());
}
