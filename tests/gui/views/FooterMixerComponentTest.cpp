/*
 * Drives the footer's mixer with simulated clicks and knob moves, and checks what arrives in the
 * host parameters, the program metadata, the processor's gains and the editor's current page.
 * Model choices travel as host parameters between 0 and 1, while cabinet names and the
 * amplifier-cabinet locks are metadata texts and flags. Control writes are checked straight after
 * the action. The buttons' toggle state and dimming, and values changed from outside, are read
 * after an editor refresh, which copies them into the controls.
 */
#include "tests/gui/views/EditorFixture.h"

#include "gui/views/FooterSupport.h"
#include "simulation/cabinet/CabinetHandler.h"

using namespace EditorTest;
using namespace FooterSupport;
using Vantor::String;
using Vantor::Variant;

namespace
{
// Puts the editor into mixer mode before a test body runs. The refresh has to follow the parameter
// change, because it is what makes the mixer visible; the assertion stops a test whose mixer is
// still hidden.
struct MixerFooter : Fixture
{
    void SetUp() override
    {
        Fixture::SetUp();
        setHostValue (mixerMode, 1.0f);
        editor->refresh (true);
        ASSERT_TRUE (mixer().isVisible());
    }
    FooterMixerComponent& mixer() { return editor->getMixerFooter(); }
    void click (juce::Button& button)
    {
        // JUCE's triggerClick posts the click as a message, so the queue has to run before the
        // effects can be checked.
        button.triggerClick();
        VantorTest::runPendingMessages();
    }
    juce::String metadataText (const char* key)
    {
        const Variant& v = processor->getProgramMetadata (String (key));
        // A missing or non-text entry gives a marker that matches no cabinet name, so a comparison
        // fails with a readable value.
        return v.isString() ? Vantor::juce_ext::toJuceString (v.getString()) : juce::String ("<not a text>");
    }
    void setMetadata (const char* key, const Variant& value)
    {
        processor->setProgramMetadataWithUndo (String (key), value);
    }
};
} // namespace

TEST_F (MixerFooter, AmplifierStepsWrapAroundTheSixModels)
{
    // Unlocked, so the steps concern the amplifier model alone.
    setMetadata ("AmpCabinetALocked", Variant (false));
    // Six models share the range 0 to 1, and a step lands in the middle of a model's sixth. 0.9 *
    // 6 = 5.4 is index 5, whose next wraps to 0 and gives 1/12; 0.0 is index 0, whose previous
    // wraps to 5 and gives 11/12. 0.25 (index 1) going up and 0.5 (index 3) going down both meet
    // at index 2.
    const struct
    {
        float from;
        bool next;
        float expected;
    } cases[] = {{0.9f, true, 1.0f / 12.0f}, {0.0f, false, 11.0f / 12.0f}, {0.25f, true, 2.0f / 6.0f + 1.0f / 12.0f},
                 {0.5f, false, 2.0f / 6.0f + 1.0f / 12.0f}};
    for (const auto& c : cases)
    {
        setHostValue (ampAModel, c.from);
        // Back to page 0 in each round, so that page 1 afterwards is the click's doing.
        editor->showView (0);
        click (c.next ? mixer().getAmpNext (0) : mixer().getAmpPrevious (0));
        EXPECT_NEAR (hostValue (ampAModel), c.expected, 1e-6f) << c.from;
        EXPECT_EQ (editor->getCurrentPage(), 1);
    }
}

TEST_F (MixerFooter, ALockedChainTakesTheCabinetOfItsModel)
{
    setMetadata ("AmpCabinetBLocked", Variant (true));
    // Just past the lower edge of index 1, as (1/6 + 0.01) * 6 = 1.06. The step to index 2 brings
    // "Cab 3", since cabinet names count from 1.
    setHostValue (ampBModel, 1.0f / 6.0f + 0.01f);
    click (mixer().getAmpNext (1));
    EXPECT_EQ (modelIndex (hostValue (ampBModel)), 2);
    EXPECT_EQ (metadataText ("InternalCabinetB"), "Cab 3");
    EXPECT_EQ (metadataText ("InternalCabinetB2"), "Cab 3");
    EXPECT_EQ (editor->getCurrentPage(), 3);

    // To the sixth model: the sync's "Cab 6" stands over the processor's pairing.
    setHostValue (ampBModel, 4.0f / 6.0f + 0.01f);
    click (mixer().getAmpNext (1));
    EXPECT_EQ (modelIndex (hostValue (ampBModel)), 5);
    EXPECT_EQ (metadataText ("InternalCabinetB"), "Cab 6");
    EXPECT_EQ (metadataText ("InternalCabinetB2"), "Cab 6");
}

TEST_F (MixerFooter, CabinetStepsRunThroughTheCatalogueAndTheFile)
{
    // The catalogue's size is asked for, not written down, so the wrap checks hold when cabinets
    // are added.
    const int n = CabinetHandler::getInstance().getNumBuiltInIRs();
    const juce::String last = "Cab " + juce::String (n);
    // The lock first: turning it on pairs the cabinets with the amplifier.
    setMetadata ("AmpCabinetALocked", Variant (true));
    setMetadata ("InternalCabinetA", Variant (String (last)));
    setMetadata ("InternalCabinetA2", Variant (String (last)));
    // A cabinet model of 0 plays the built-in cabinet named in the metadata, and 1 plays the file.
    setHostValue (cabAModel, 0.0f);
    setHostValue (cabA2Model, 0.0f);
    ASSERT_TRUE (metadataIsTrue (*processor, "AmpCabinetALocked"));
    ASSERT_EQ (metadataText ("InternalCabinetA"), last);
    editor->showView (0);

    // The file follows the last built-in cabinet. Stepping onto it keeps the stored name, clears
    // the lock and shows the cabinet page.
    click (mixer().getCabNext (0));
    EXPECT_EQ (hostValue (cabAModel), 1.0f);
    EXPECT_EQ (hostValue (cabA2Model), 1.0f);
    EXPECT_EQ (metadataText ("InternalCabinetA"), last);
    EXPECT_FALSE (metadataIsTrue (*processor, "AmpCabinetALocked"));
    EXPECT_EQ (editor->getCurrentPage(), 2);

    editor->showView (0);
    // From the file the ring goes on to "Cab 1". This step leaves page 0 in front, unlike the one
    // that reached the file.
    click (mixer().getCabNext (0));
    EXPECT_EQ (hostValue (cabAModel), 0.0f);
    EXPECT_EQ (hostValue (cabA2Model), 0.0f);
    EXPECT_EQ (metadataText ("InternalCabinetA"), "Cab 1");
    EXPECT_EQ (metadataText ("InternalCabinetA2"), "Cab 1");
    EXPECT_FALSE (metadataIsTrue (*processor, "AmpCabinetALocked"));
    EXPECT_EQ (editor->getCurrentPage(), 0);

    // Only the slot that plays its file changes.
    setMetadata ("InternalCabinetA", Variant ("Cab 4"));
    setHostValue (cabA2Model, 1.0f);
    // Slot A2 is on its file, so previous takes it to the last built-in cabinet, while slot A
    // keeps "Cab 4".
    click (mixer().getCabPrevious (0));
    EXPECT_EQ (metadataText ("InternalCabinetA"), "Cab 4");
    EXPECT_EQ (metadataText ("InternalCabinetA2"), last);
    EXPECT_EQ (hostValue (cabA2Model), 0.0f);

    // Both internal: previous steps down, and from "Cab 1" to the file.
    click (mixer().getCabPrevious (0));
    EXPECT_EQ (metadataText ("InternalCabinetA"), "Cab 3");
    EXPECT_EQ (metadataText ("InternalCabinetA2"), "Cab " + juce::String (n - 1));
    setMetadata ("InternalCabinetA", Variant ("Cab 1"));
    click (mixer().getCabPrevious (0));
    EXPECT_EQ (hostValue (cabAModel), 1.0f);
}

TEST_F (MixerFooter, TheMixerGainsAreTheProcessors)
{
    auto& m = mixer();
    const float levels[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (float v : levels)
    {
        m.getLevelKnob (0).setValue (v, juce::sendNotificationSync);
        // Opposite values on the two knobs would expose chains that were swapped.
        m.getLevelKnob (1).setValue (1.0f - v, juce::sendNotificationSync);
        // The gain is twice the knob value: 0.5 is unity, and 1.0 doubles the signal.
        EXPECT_FLOAT_EQ (processor->chainALevel.load(), 2.0f * hostValue (chainALevel)) << v;
        EXPECT_FLOAT_EQ (processor->chainBLevel.load(), 2.0f * hostValue (chainBLevel)) << v;
        EXPECT_NEAR (hostValue (chainALevel), v, 1e-6f);
        // The read-out tells the gain the processor applies.
        const float gain = processor->chainALevel.load();
        const juce::String expected = gain <= 0.0f ? juce::String ("-inf dB")
                                                   : juce::String (20.0 * std::log10 ((double)gain), 1) + " dB";
        EXPECT_EQ (m.getLevelLabel (0).getDisplayText(), expected) << v;
    }
    // The loop ended on 1.0, a gain of 2, and 20 * log10(2) = 6.02 rounds to 6.0.
    EXPECT_EQ (m.getLevelLabel (0).getDisplayText(), "6.0 dB");

    const struct
    {
        double value;
        const char* text;
    } blends[] = {{0.0, "0% A / 100% B"}, {0.5, "50% A / 50% B"}, {1.0, "100% A / 0% B"}};
    for (const auto& b : blends)
    {
        m.getBlendFader().setValue (b.value, juce::sendNotificationSync);
        EXPECT_EQ (m.getBlendLabel().getDisplayText(), b.text);
        EXPECT_FLOAT_EQ (processor->chainBlend.load(), hostValue (mixerBlend));
        EXPECT_NEAR (processor->chainBlend.load(), b.value, 1e-6);
    }

    // A known off state, copied into the button before the click that should switch it on.
    setHostValue (chainBSolo, 0.0f);
    editor->refresh (true);
    click (m.getSolo (1));
    EXPECT_EQ (hostValue (chainBSolo), 1.0f);
    EXPECT_EQ (processor->chainBSolo.load(), 1.0f);
    editor->refresh (true);
    EXPECT_TRUE (m.getSolo (1).getToggleState());

    // The refresh follows parameters changed elsewhere.
    setHostValue (chainALevel, 0.3f);
    setHostValue (mixerBlend, 0.7f);
    editor->refresh (true);
    EXPECT_NEAR (m.getLevelKnob (0).getValue(), 0.3, 1e-6);
    EXPECT_NEAR (m.getBlendFader().getValue(), 0.7, 1e-6);
}

TEST_F (MixerFooter, ChainButtonsShowTheirPages)
{
    // Expected page and status parameter for each button; the pages alternate amplifier and
    // cabinet, chain A before chain B.
    const struct
    {
        juce::Button* button;
        int page;
        int status;
    } buttons[] = {{&mixer().getAmpButton (0), 1, ampAStatus},
                   {&mixer().getAmpButton (1), 3, ampBStatus},
                   {&mixer().getCabButton (0), 2, cabAStatus},
                   {&mixer().getCabButton (1), 4, cabBStatus}};
    for (const auto& b : buttons)
    {
        editor->showView (0);
        setHostValue (b.status, 1.0f);
        // The first click, from page 0, brings up the button's page. The second finds that page
        // already open and switches the status off instead.
        click (*b.button);
        EXPECT_EQ (editor->getCurrentPage(), b.page);
        click (*b.button);
        EXPECT_EQ (hostValue (b.status), 0.0f) << b.page;
        editor->refresh (true);
        EXPECT_FLOAT_EQ (b.button->getAlpha(), 0.4f) << b.page;
        // The toggle state marks the open page and the alpha marks the status, so a switched-off
        // unit is dimmed yet still selected.
        EXPECT_TRUE (b.button->getToggleState()) << b.page;
    }
}
