// The pages inside the product's editor: each shows when the editor switches to it, follows its
// parameters on the editor's refresh, and is drawn with the editor around it.
#include "gui/views/AmpAViewComponent.h"
#include "gui/views/AmpBViewComponent.h"
#include "gui/views/CabViewComponent.h"
#include "gui/views/EqualizerViewComponent.h"
#include "gui/views/PedalsViewComponent.h"
#include "gui/views/PluginEditor.h"
#include "tests/gui/FrameBands.h"
#include "tests/gui/views/PageTestSupport.h"

#include <functional>
#include <utility>
#include <vector>

namespace
{
class PagesInEditor : public PageTest::ProcessorSuite
{
};

// Every page's picture at its own size, four to a row, each under its name, so that a page whose
// frame or layout differs from the others stands out.
juce::Image pageSheet (const std::vector<std::pair<juce::String, juce::Image>>& pictures)
{
    constexpr int columns = 4, caption = 40, gap = 16;
    const int w = pictures.front().second.getWidth(), h = pictures.front().second.getHeight();
    const int rows = ((int)pictures.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * (w + gap) + gap, rows * (h + caption + gap) + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff0b0c0d));
    g.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (26.0f));
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const int x = gap + (int)(i % columns) * (w + gap);
        const int y = gap + (int)(i / columns) * (h + caption + gap);
        g.setColour (juce::Colours::white);
        g.drawText (juce::String ((int)i) + "  " + pictures[i].first.toUpperCase(), x, y, w, caption - 8,
                    juce::Justification::centredLeft);
        g.drawImageAt (pictures[i].second, x, y + caption);
    }
    return sheet;
}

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
    std::vector<std::pair<juce::String, juce::Image>> pictures;
    for (const auto& p : pages)
    {
        editor->showView (p.index);
        editor->refresh (true);
        VantorTest::runPendingMessages();
        EXPECT_EQ (editor->getCurrentPage(), p.index) << p.name;
        EXPECT_TRUE (editor->getPageView (p.index)->isShowing()) << p.name;
        p.check();
        // The page alone paints nothing on the preset bar or the footer: every page has one frame.
        auto* view = editor->getPageView (p.index);
        const auto alone = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
        EXPECT_EQ (VantorTest::paintedFrameRows (alone), "") << p.name;
        pictures.emplace_back (p.name, PageTest::pictureOf (*editor));
        EXPECT_TRUE (PageTest::writeScreenshot (pictures.back().second, juce::String ("editor-page-") + p.name))
            << p.name;
    }
    // The page that shows no view: the editor's frame alone.
    editor->showView (6);
    editor->refresh (true);
    VantorTest::runPendingMessages();
    pictures.emplace_back ("none", PageTest::pictureOf (*editor));
    EXPECT_TRUE (PageTest::writeScreenshot (pageSheet (pictures), "pages-sheet"));
    editor.reset();
    set (216, 0.0f);
}
