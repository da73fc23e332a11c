// The pages inside the product's editor: each shows when the editor switches to it, follows its
// parameters on the editor's refresh, and is drawn with the editor around it.
#include "gui/views/AmpAViewComponent.h"
#include "gui/views/AmpBViewComponent.h"
#include "gui/views/CabViewComponent.h"
#include "gui/views/EqualizerViewComponent.h"
#include "gui/views/PedalsViewComponent.h"
#include "gui/views/PluginEditor.h"
#include "tests/gui/views/PageTestSupport.h"

#include <functional>

namespace
{
class PagesInEditor : public PageTest::ProcessorSuite
{
};

template<typename View>
View& page (CRVSonmoraAFAudioProcessorEditor& editor, int index)
{
    auto* view = dynamic_cast<View*> (editor.getPageView (index));
    EXPECT_NE (view, nullptr) << index;
    return *view;
}
} // namespace

TEST_F (PagesInEditor, EveryPageShowsFollowsItsParametersAndIsDrawn)
{
    processor().setSessionMetadata (Vantor::String ("GUIScalingFactor"), Vantor::Variant (1.0));
    set (216, 1.0f); // mixer mode, so both chains' pages can show
    set (28, 0.0f);
    set (30, 0.0f);
    std::unique_ptr<CRVSonmoraAFAudioProcessorEditor> editor (
        static_cast<CRVSonmoraAFAudioProcessorEditor*> (processor().createEditor()));
    editor->addToDesktop (0);
    editor->setVisible (true);
    VantorTest::runPendingMessages();

    struct Page
    {
        int index;
        const char* name;
        std::function<void()> check;
    };
    auto& ed = *editor;
    const Page pages[] = {
        {0, "pedal-board",
         [&]
         {
             set (31, 0.7f);
             ed.refresh (true);
             EXPECT_FLOAT_EQ ((float)page<PedalsViewComponent> (ed, 0).getDistortion().driveKnob.getValue(), 0.7f);
         }},
        {1, "amplifier-a",
         [&]
         {
             ed.refresh (true);
             EXPECT_EQ (page<AmpAViewComponent> (ed, 1).getModelButton().getButtonText().toStdString(), "Amp 1");
         }},
        {2, "cabinet-a",
         [&]
         {
             set (275, 0.25f);
             ed.refresh (true);
             EXPECT_EQ (page<CabViewComponent> (ed, 2).blendRight.getText().toStdString(), "25%");
         }},
        {3, "amplifier-b",
         [&]
         {
             ed.refresh (true);
             EXPECT_EQ (page<AmpBViewComponent> (ed, 3).getModelButton().getButtonText().toStdString(), "Amp 1");
             EXPECT_TRUE (page<AmpBViewComponent> (ed, 3).getPanel (0)->isShowing());
         }},
        {4, "cabinet-b",
         [&]
         {
             set (276, 0.6f);
             ed.refresh (true);
             EXPECT_EQ (page<CabViewComponent> (ed, 4).blendRight.getText().toStdString(), "60%");
         }},
        {5, "equaliser",
         [&]
         {
             set (229, 0.5f);
             ed.refresh (true);
             EXPECT_DOUBLE_EQ (page<EqualizerViewComponent> (ed, 5).getKnob (EqualizerViewComponent::lmfFrequency).getValue(),
                               5.0);
         }},
    };
    for (const auto& p : pages)
    {
        editor->showView (p.index);
        editor->refresh (true);
        VantorTest::runPendingMessages();
        EXPECT_EQ (editor->getCurrentPage(), p.index) << p.name;
        EXPECT_TRUE (editor->getPageView (p.index)->isShowing()) << p.name;
        p.check();
        EXPECT_TRUE (PageTest::screenshot (*editor, juce::String ("editor-page-") + p.name)) << p.name;
    }
    editor.reset();
    set (216, 0.0f);
}
