// The amplifier pages: the model parameter picks the one visible panel and the button's text, the
// two chains drive disjoint parameter blocks, and the model selector writes the model and lays the
// page out again when it closes.
#include "gui/views/AmpAViewComponent.h"
#include "gui/views/AmpBViewComponent.h"
#include "processor/ProcessorParameters.h"
#include "tests/gui/views/PageTestSupport.h"

#include <functional>
#include <set>

namespace
{
// Each test gets new views of both chains, with both model parameters at 0, so it starts from the
// first model.
class AmpViews : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        viewA = std::make_unique<AmpAViewComponent> (processor(), "Amp A View");
        viewB = std::make_unique<AmpBViewComponent> (processor(), "Amp B View");
        set (28, 0.0f);
        set (30, 0.0f);
    }
    void TearDown() override
    {
        viewA.reset();
        viewB.reset();
    }
    // Gives the index only when exactly one panel is visible. Otherwise the result is -10 minus
    // the count, so none gives -10 and two give -12, and a failed check shows how many there were.
    static int visiblePanel (BaseAmpViewComponent& view)
    {
        int shown = -1, count = 0;
        for (int i = 0; i < 6; ++i)
            if (view.getPanel (i)->isVisible())
                shown = i, ++count;
        return count == 1 ? shown : -10 - count;
    }

    std::unique_ptr<AmpAViewComponent> viewA;
    std::unique_ptr<AmpBViewComponent> viewB;
};
} // namespace

TEST_F (AmpViews, TheModelParameterPicksOnePanelAndTheButtonText)
{
    PageTest::Shown shown (*viewA, 1600, 900);
    EXPECT_EQ (viewA->getModelParameterIndex(), 28);
    EXPECT_EQ (viewB->getModelParameterIndex(), 30);
    // The index is the value times six, cut down and limited to 5. 0.1666 gives 0.9996 and stays
    // on panel 0, 0.5 gives 3, and 1.0 would give 6 without the limit.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {1.0f, 5}, {0.5f, 3}, {0.1666f, 0}, {0.99f, 5}};
    for (auto [v, panel] : cases)
    {
        set (28, v);
        // The parameter alone is not relied on to change the page; the refresh brings the panel
        // and the button's text up to date.
        viewA->refresh (false);
        EXPECT_EQ (visiblePanel (*viewA), panel) << v;
        EXPECT_EQ (viewA->getModelButton().getButtonText(), "Amp " + juce::String (panel + 1));
    }
    for (int i = 0; i < 6; ++i)
    {
        // The middle of each sixth, the same value the selector writes: model 1 gives 0.25, and 6
        // * 0.25 = 1.5 is cut to 1.
        set (28, (float)i / 6.0f + 1.0f / 12.0f);
        viewA->refresh (false);
        EXPECT_EQ (visiblePanel (*viewA), i);
    }
}

TEST_F (AmpViews, ChainAsModelNeverChangesChainBsPage)
{
    PageTest::Shown shownA (*viewA, 1600, 900);
    PageTest::Shown shownB (*viewB, 1600, 900);
    // Chain B sits on panel 2 (6 * 0.4 = 2.4) while chain A moves to panel 5 (6 * 0.9 = 5.4). Both
    // pages are refreshed afterwards, so a page reading the other chain's parameter would show it.
    set (30, 0.4f);
    viewB->refresh (false);
    const int before = visiblePanel (*viewB);
    set (28, 0.9f);
    viewA->refresh (false);
    viewB->refresh (false);
    EXPECT_EQ (visiblePanel (*viewB), before);
    EXPECT_EQ (visiblePanel (*viewA), 5);
}

TEST_F (AmpViews, TheBlocksCoverEachChainWithoutGapsAndTheChainsAreDisjoint)
{
    // Sets drop duplicates, so overlapping blocks would leave fewer than 87 entries. With 38 as
    // the lowest and 124 as the highest, 87 entries also leave no room for a gap. Chain B starts
    // at 125, right after chain A ends.
    std::set<int> a, b;
    for (int panel = 0; panel < 6; ++panel)
        for (int i = 0; i < BaseAmpViewComponent::blockCount (panel); ++i)
        {
            a.insert (BaseAmpViewComponent::blockStart (panel) + i);
            b.insert (BaseAmpViewComponent::blockStart (panel) + i + 87);
        }
    EXPECT_EQ (a.size(), 87u);
    EXPECT_EQ (*a.begin(), 38);
    EXPECT_EQ (*a.rbegin(), 124);
    EXPECT_EQ (*b.begin(), 125);
    EXPECT_EQ (*b.rbegin(), 211);
    // The names confirm the blocks: chain B's is chain A's moved by 87.
    const auto name = [] (int index) { return std::string (ProcessorParameters::getEntry (index).name); };
    // The third panel's block starts at 57, so its local 3 is parameter 60 in chain A and 147 in
    // chain B.
    EXPECT_EQ (name (57 + 3), "Amp 3A Ch2 Gain");
    EXPECT_EQ (name (57 + 3 + 87), "Amp 3B Ch2 Gain");
    EXPECT_EQ (name (38), "Amp 1A Status");
    EXPECT_EQ (name (124), "Amp 6A Feedback");
    EXPECT_EQ (name (211), "Amp 6B Feedback");
}

// Each panel's knobs write into its own block of its chain, and only there.
TEST_F (AmpViews, PanelsDriveTheirOwnChainsBlock)
{
    for (auto* view : {(BaseAmpViewComponent*)viewA.get(), (BaseAmpViewComponent*)viewB.get()})
    {
        const int offset = view == viewA.get() ? 0 : 87;
        for (int panel = 0; panel < 6; ++panel)
        {
            std::vector<juce::Slider*> sliders;
            // A std::function rather than auto, because the lambda calls itself to reach sliders
            // nested inside other components.
            std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
            {
                for (auto* child : c.getChildren())
                {
                    if (auto* slider = dynamic_cast<juce::Slider*> (child))
                        sliders.push_back (slider);
                    collect (*child);
                }
            };
            collect (*view->getPanel (panel));
            // Without this, a panel with no sliders would pass by running no checks.
            ASSERT_FALSE (sliders.empty()) << panel;
            for (auto* slider : sliders)
            {
                std::vector<float> before;
                // Covers the blocks of both chains, so a write into the wrong panel or the wrong
                // chain is seen.
                for (int i = 38; i <= 211; ++i)
                    before.push_back (value (i));
                // Goes to the end of the range farther from the current value, so the slider
                // really moves; setting the value it already has would write nothing.
                const double target = slider->getValue() > (slider->getMinimum() + slider->getMaximum()) / 2
                                          ? slider->getMinimum()
                                          : slider->getMaximum();
                slider->setValue (target, juce::sendNotificationSync);
                int changed = 0;
                for (int i = 38; i <= 211; ++i)
                    if (value (i) != before[(size_t)(i - 38)])
                    {
                        ++changed;
                        // For panel 2 of chain B this is 57 + 87 = 144.
                        const int first = BaseAmpViewComponent::blockStart (panel) + offset;
                        EXPECT_GE (i, first) << "panel " << panel;
                        EXPECT_LT (i, first + BaseAmpViewComponent::blockCount (panel)) << "panel " << panel;
                    }
                // At least one, since a slider that writes nothing is not connected; several
                // writes are allowed as long as they stay in the block.
                EXPECT_GE (changed, 1) << "panel " << panel;
            }
        }
    }
}

TEST_F (AmpViews, TheSelectorWritesTheModelAndClosingLaysThePageOut)
{
    PageTest::Shown shown (*viewA, 1600, 900);
    viewA->refresh (false);
    PageTest::click (viewA->getModelButton());
    auto& selector = viewA->getModelSelector();
    EXPECT_TRUE (selector.isVisible());
    EXPECT_TRUE (selector.isCurrentlyModal());
    EXPECT_TRUE (viewA->isModelSelectorShowing());
    // Row 2 is the third model.
    selector.getGrid().clickCell (2, 1);
    // Has to run before the checks below, as the effects of the pick may still be queued.
    VantorTest::runPendingMessages();
    EXPECT_FLOAT_EQ (value (28), 2.0f / 6.0f + 1.0f / 12.0f);
    EXPECT_FALSE (selector.isVisible());
    EXPECT_FALSE (selector.isCurrentlyModal());
    EXPECT_FALSE (viewA->isModelSelectorShowing());
    viewA->refresh (false);
    EXPECT_EQ (visiblePanel (*viewA), 2);
    // Keeps the button and the selector above the model panels, whichever of them is visible.
    EXPECT_TRUE (viewA->getModelButton().isAlwaysOnTop());
    EXPECT_TRUE (selector.isAlwaysOnTop());
    // The middle of a page 1600 wide, with one pixel allowed for rounding.
    EXPECT_NEAR (viewA->getModelButton().getBoundsInParent().getCentreX(), 800, 1);
}

TEST_F (AmpViews, BothAmplifierPagesAreDrawnWithTheFirstModel)
{
    PageTest::Shown shownA (*viewA, 1600, 900);
    PageTest::Shown shownB (*viewB, 1600, 900);
    // Brings each page to the model set in SetUp before its image is taken.
    viewA->refresh (false);
    viewB->refresh (false);
    EXPECT_TRUE (PageTest::screenshot (*viewA, "amplifier-a"));
    EXPECT_TRUE (PageTest::screenshot (*viewB, "amplifier-b"));
}
