// The panels and the selector on the product's own processor: its parameter names, its metadata
// validation and its own amp-cabinet lock, which the selector's cabinet writes follow.
#include "gui/panels/Amp1Component.h"
#include "gui/panels/Amp4Component.h"
#include "gui/panels/ModelSelectorComponent.h"
#include "processor/PluginProcessor.h"

#include "tests/gui/panels/PanelFixture.h"
#include "tests/support/RemovedAtExit.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
// One processor serves the whole suite, so parameters and metadata keep their values from test to
// test. A test has to set what it depends on and release any lock it turns on.
class ProductPanels : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // Banks and bindings go to a private home folder, never into the user's documents.
        static const bool homeMoved = []
        {
            // The process id keeps test processes that run at the same time out of each other's
            // folder.
            const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("vantor-panels-home-" + juce::String ((int)getpid()));
            // Static, so it lives until the process exits instead of ending with this lambda.
            static VantorTest::RemovedAtExit removed (home);
            home.getChildFile ("Documents").createDirectory();
            // Has to come before the processor is constructed below, so that it starts with the
            // new home. The last argument replaces a HOME that is already set.
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            return true;
        }();
        (void)homeMoved;
        processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
        processor->prepareToPlay (44100.0, 512);
    }
    static void TearDownTestSuite()
    {
        // Runs what is still queued while the processor exists, since a late callback could refer
        // to it.
        VantorTest::runPendingMessages();
        processor.reset();
    }

    // Empty for a value that is not a string, so a wrong type shows up as a mismatch.
    static juce::String cabinet (const char* key)
    {
        const auto& v = processor->getProgramMetadata (key);
        return v.isString() ? Vantor::juce_ext::toJuceString (v.getString()) : juce::String();
    }

    static inline std::unique_ptr<CRVSonmoraAFAudioProcessor> processor;
};
} // namespace

TEST_F (ProductPanels, KnobsAndTubesAddressTheProductsParameters)
{
    auto& p = *processor;
    // Ten locals from 38 for chain A; the panel below gets ten from 125 for chain B.
    Amp1Component a (p, PanelTest::binderFor (1, true, 10), "Amp1");
    Amp1Component b (p, PanelTest::binderFor (1, false, 10), "Amp1");
    EXPECT_EQ (a.pre.getTitle(), "Amp 1A Gain");
    EXPECT_EQ (b.post.getTitle(), "Amp 1B Volume");
    a.pre.setValue (0.7, juce::sendNotificationSync);
    // The gain knob is local 1 of the block, so it writes 38 + 1 = 39.
    EXPECT_FLOAT_EQ (p.getParameters()[39]->getValue(), 0.7f);

    Amp4Component four (p, PanelTest::binderFor (4, true, 16), "Amp4");
    PanelTest::click (four.kt88Lamp);
    // The tube choice is the last of the 16 locals: 75 + 15 = 90.
    EXPECT_FLOAT_EQ (p.getParameters()[90]->getValue(), 0.66f);
    // Called by hand so that the lamp takes its state from the parameter just written.
    four.refreshControls();
    EXPECT_TRUE (four.kt88Lamp.getToggleState());
    // The lit lamp is disabled, so a second click cannot switch it off; the choice changes by
    // clicking another lamp.
    EXPECT_FALSE (four.kt88Lamp.isEnabled());
}

TEST_F (ProductPanels, SelectorFollowsItsOwnCabinetRuleOverTheProcessors)
{
    auto& p = *processor;
    struct Case
    {
        int parameter;
        bool grid;
        int model;
        const char* cabinet;
    };
    // The processor's own lock pairs the sixth model with "Cab 1"; the selector writes after it.
    const Case cases[] = {{28, true, 5, "Cab 1"},  {28, false, 5, "Cab 6"}, {30, true, 5, "Cab 6"},
                          {30, false, 5, "Cab 6"}, {30, true, 2, "Cab 3"},  {28, true, 1, "Cab 2"}};
    for (const auto& c : cases)
    {
        const bool slotA = c.parameter == 28;
        // The processor validates metadata and may refuse a write. Without the lock the cabinet
        // checks would mean nothing, so a refusal ends the test.
        ASSERT_TRUE (
            p.setProgramMetadata (slotA ? "AmpCabinetALocked" : "AmpCabinetBLocked", Vantor::Variant (true)).success);
        ModelSelectorComponent selector (p, 1, c.parameter);
        if (c.grid)
            selector.getGrid().clickCell (c.model, 1);
        else
        {
            selector.fillModelCombo();
            selector.getModelCombo().setSelectedId (1000 + c.model, juce::sendNotificationSync);
        }
        // Shared by both ways of picking, and needed before the results are read.
        VantorTest::runPendingMessages();
        EXPECT_EQ (std::min (5, (int)(6.0f * p.getParameters()[c.parameter]->getValue())), c.model);
        // For model 5 in slot A the grid ends on "Cab 1" and the list on "Cab 6", so the result
        // depends on how the model was picked.
        EXPECT_EQ (cabinet (slotA ? "InternalCabinetA" : "InternalCabinetB"), c.cabinet) << c.parameter << c.model;
        EXPECT_EQ (cabinet (slotA ? "InternalCabinetA2" : "InternalCabinetB2"), c.cabinet) << c.parameter << c.model;
        // The next case may use the other slot, and the processor is shared, so the lock must not
        // stay on.
        p.setProgramMetadata (slotA ? "AmpCabinetALocked" : "AmpCabinetBLocked", Vantor::Variant (false));
    }
}
