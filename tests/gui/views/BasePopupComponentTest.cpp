/*
 * Checks what happens around a pop-up while it is shown. In the real editor it becomes modal and a
 * dimmer is placed directly behind it, over the whole editor; hiding it undoes both. Under a
 * parent with no editor above, it still becomes modal but gets no dimmer.
 */
#include "tests/gui/views/EditorFixture.h"

using namespace EditorTest;

namespace
{
using PopupBase = Fixture;

class PlainPopup : public BasePopupComponent
{
public:
    explicit PlainPopup (Vantor::juce_ext::AudioApplication& processor) : BasePopupComponent (processor, "Plain")
    {
        setBaseSize (200, 100);
    }
};

// JUCE draws children in index order, so the one just before the pop-up lies directly behind it.
// Returns null when the pop-up is the lowest child (index 0) or not a child at all (-1).
juce::Component* dimmerOf (juce::Component& parent, juce::Component& popup)
{
    const int index = parent.getIndexOfChildComponent (&popup);
    return index > 0 ? parent.getChildComponent (index - 1) : nullptr;
}
} // namespace

TEST_F (PopupBase, AShownPopupIsModalOverTheDimmedEditor)
{
    // Set and refreshed first, because the footer has to be visible for its pop-up to show.
    processor->getParameters()[216]->setValueNotifyingHost (0.0f);
    editor->refresh (true);
    ASSERT_TRUE (editor->getFooter().isVisible());
    // A bright corner of the preset bar, before and after.
    const juce::Point<int> probe (editor->getPresetBox().getBounds().getCentre());
    // Taken before the pop-up opens, as the reference for the dimmed brightness.
    const float before = editor->createComponentSnapshot (editor->getLocalBounds()).getPixelAt (probe.x, probe.y)
                             .getBrightness();
    auto& footer = editor->getFooter();
    auto& tuner = footer.getTunerPopup();
    tuner.setVisible (true);
    EXPECT_TRUE (tuner.isCurrentlyModal (false));
    // The cast gives null if the component behind the pop-up is something else.
    auto* dimmer = dynamic_cast<const BasePopupComponent::BackgroundDimmer*> (dimmerOf (footer, tuner));
    ASSERT_NE (dimmer, nullptr);
    EXPECT_EQ (dimmer, &tuner.getDimmer());
    EXPECT_EQ (dimmer->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (dimmer->isVisible());

    // Clicks outside the pop-up do not reach the footer's buttons.
    EXPECT_TRUE (footer.getStompButton().isCurrentlyBlockedByAnotherModalComponent());

    // Black at alpha 0.5 over the editor, the pop-up above it.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    // Black at half alpha halves the brightness, so 0.8 becomes 0.4; the tolerance allows for
    // rounding.
    EXPECT_NEAR (image.getPixelAt (probe.x, probe.y).getBrightness(), before * 0.5f, 0.03f);

    tuner.setVisible (false);
    EXPECT_FALSE (tuner.isCurrentlyModal (false));
    // Hiding takes the dimmer out of its parent instead of just making it invisible.
    EXPECT_EQ (tuner.getDimmer().getParentComponent(), nullptr);
    EXPECT_FALSE (footer.getStompButton().isCurrentlyBlockedByAnotherModalComponent());

    // Shown again, the dimmer comes back at the editor's current size.
    editor->setSize (800, 450);
    // The editor was resized while the pop-up was hidden, so the dimmer has to take its bounds
    // when shown and cannot reuse the earlier ones.
    tuner.setVisible (true);
    EXPECT_EQ (tuner.getDimmer().getBounds(), editor->getLocalBounds());
    tuner.setVisible (false);
}

TEST_F (PopupBase, WithoutAnEditorAboveThereIsNoDimmer)
{
    juce::Component parent;
    parent.setSize (400, 300);
    PlainPopup popup (*processor);
    // Added without being made visible, so the setVisible call that follows is a real change from
    // hidden to shown.
    parent.addChildComponent (popup);
    popup.setVisible (true);
    EXPECT_TRUE (popup.isCurrentlyModal (false));
    EXPECT_EQ (popup.getDimmer().getParentComponent(), nullptr);
    popup.setVisible (false);
    EXPECT_FALSE (popup.isCurrentlyModal (false));
}
