#include "framework/juce_ext/AudioApplicationEditor.h"
#include "tests/juce_ext/FixtureApplication.h"

using Vantor::Variant;
using Vantor::juce_ext::AudioApplicationEditor;
using VantorTest::FixtureApplication;

namespace
{
struct CountingEditor : AudioApplicationEditor
{
    explicit CountingEditor (FixtureApplication& app) : AudioApplicationEditor (app, "view") {}
    void refreshControls() override { ++refreshes; }
    void fastRefresh() override { ++fastRefreshes; }
    int refreshes = 0;
    int fastRefreshes = 0;
};

TEST (AudioApplicationEditorTest, BaseSizeIsFixedByTheFirstCall)
{
    FixtureApplication app;
    CountingEditor editor (app);
    EXPECT_EQ (editor.getResizeHelper(), nullptr);
    editor.setBaseSize (800, 400);
    editor.setBaseSize (300, 100);
    EXPECT_EQ (editor.getWidth(), 800);
    EXPECT_EQ (editor.getResizeHelper()->getBaseWidth(), 800);
    EXPECT_EQ (editor.getName(), "view");
}

TEST (AudioApplicationEditorTest, SliderMapsItsRangeLinearlyInsideOneGesture)
{
    FixtureApplication app;
    CountingEditor editor (app);
    juce::Slider slider;
    slider.setRange (0.0, 10.0);
    editor.attachSliderToParameter (&slider, 1, -1);
    EXPECT_EQ (slider.getTitle(), "Tone");
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 2.5); // default 0.25 of 0..10

    struct Case
    {
        double sliderValue;
        float expected;
    };
    for (const Case c : {Case{5.0, 0.5f}, Case{12.5, 1.0f}, Case{-3.0, 0.0f}})
    {
        slider.onDragStart();
        slider.setValue (c.sliderValue, juce::dontSendNotification);
        slider.onValueChange();
        slider.onDragEnd();
        EXPECT_FLOAT_EQ (app.getParameters()[1]->getValue(), c.expected) << c.sliderValue;
    }
    EXPECT_EQ (app.getUndoRedoHandler().getNumActions(), 3);
}

TEST (AudioApplicationEditorTest, ToggleButtonSendsOneOrZeroPerClick)
{
    FixtureApplication app;
    CountingEditor editor (app);
    juce::ToggleButton button;
    editor.attachButtonToParameter (&button, 0, -1);
    EXPECT_EQ (button.getTitle(), "Gain");
    button.setToggleState (true, juce::dontSendNotification);
    button.onClick();
    EXPECT_EQ (app.getParameters()[0]->getValue(), 1.0f);
    button.setToggleState (false, juce::dontSendNotification);
    button.onClick();
    EXPECT_EQ (app.getParameters()[0]->getValue(), 0.0f);
    auto& undo = app.getUndoRedoHandler();
    ASSERT_EQ (undo.getNumActions(), 2);
    EXPECT_EQ (undo.getAction (1).getOldValue(), Variant (1.0));
    EXPECT_EQ (undo.getAction (1).getNewValue(), Variant (0.0));
}

TEST (AudioApplicationEditorTest, TimerDoesNothingWhileHidden)
{
    FixtureApplication app;
    CountingEditor editor (app);
    const int refreshesBefore = editor.refreshes;
    editor.timerCallback();
    EXPECT_EQ (editor.getTickCount(), 0u);
    EXPECT_EQ (editor.fastRefreshes, 0);
    EXPECT_EQ (editor.refreshes, refreshesBefore);
    editor.refresh (true);
    EXPECT_EQ (editor.getTickCount(), 1u);
    EXPECT_EQ (editor.fastRefreshes, 1);
    EXPECT_EQ (editor.refreshes, refreshesBefore + 1);
}
} // namespace

#include "tests/framework/testapp/TestEditor.h"

namespace
{
TEST (AudioApplicationEditorTest, TestProductEditorDrawsScaledToItsWidth)
{
    FixtureApplication app;
    TestEditor editor (app);
    editor.setSize (800, 400);
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getWidth(), 800);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xff20242a));
    // Design 400 x 200 at twice the size: the knob sits centred at (2 * 140, 2 * 120).
    EXPECT_EQ (editor.gainSlider.getBounds().getCentre(), juce::Point<int> (280, 240));
    EXPECT_EQ (editor.gainSlider.getWidth(), 160);
    if (const char* shot = std::getenv ("VANTOR_EDITOR_SCREENSHOT"))
    {
        juce::File file (juce::String (shot) + "-editor.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
} // namespace
