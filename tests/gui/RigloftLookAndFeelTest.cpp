#include "gui/RigloftLookAndFeel.h"

#include "tests/gui/GuiTestEnvironment.h"

namespace
{
using juce::Colour;

RigloftLookAndFeel& lookAndFeel()
{
    return RigloftLookAndFeel::getInstance();
}

// The framework's brighter: each channel c becomes 255 - (255 - c) / (1 + x).
Colour tint (float x)
{
    auto channel = [x] (int c) { return (juce::uint8) (255.0f - (1.0f / (1.0f + x)) * (float)(255 - c)); };
    return Colour (channel (23), channel (24), channel (25));
}

juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    return image;
}
} // namespace

TEST (RigloftLookAndFeel, PaletteAndColourTable)
{
    EXPECT_EQ (RigloftLookAndFeel::getBackgroundColour(), Colour (23, 24, 25));
    EXPECT_EQ (RigloftLookAndFeel::getOutlineColour(), Colour (39, 39, 39));
    EXPECT_EQ (RigloftLookAndFeel::getPanelColour(), Colour (30, 30, 30));
    EXPECT_EQ (RigloftLookAndFeel::getAccentColour(), Colour (43, 48, 44));
    EXPECT_EQ (RigloftLookAndFeel::getTextColour(), Colour (255, 255, 255));
    EXPECT_EQ (RigloftLookAndFeel::getMeterColour(), Colour (255, 255, 255));
    EXPECT_EQ (&RigloftLookAndFeel::getMeterColour(), &RigloftLookAndFeel::getMeterColour());

    const Colour text (255, 255, 255);
    const struct
    {
        int id;
        Colour expected;
    } table[] = {
        {juce::ResizableWindow::backgroundColourId, Colour (23, 24, 25)},
        {juce::Label::backgroundColourId, juce::Colours::transparentBlack},
        {juce::Label::outlineWhenEditingColourId, Colour (39, 39, 39)},
        {juce::ListBox::backgroundColourId, tint (0.08f)},
        {juce::ComboBox::backgroundColourId, tint (0.04f)},
        {juce::ComboBox::arrowColourId, text.withAlpha (0.5f)},
        {juce::PopupMenu::highlightedBackgroundColourId, tint (0.08f)},
        {juce::TextButton::buttonOnColourId, tint (0.04f)},
        {juce::ToggleButton::tickDisabledColourId, text.withAlpha (0.5f)},
        {juce::Slider::thumbColourId, Colour (43, 48, 44)},
        {juce::TooltipWindow::backgroundColourId, tint (0.2f)},
        {juce::TextEditor::focusedOutlineColourId, Colour (43, 48, 44)},
        {juce::ProgressBar::backgroundColourId, Colour (43, 48, 44)},
        {juce::ProgressBar::foregroundColourId, Colour (39, 39, 39)},
    };
    for (const auto& entry : table)
        EXPECT_EQ (lookAndFeel().findColour (entry.id), entry.expected) << std::hex << entry.id;
}

TEST (RigloftLookAndFeel, EmbeddedTypefaces)
{
    EXPECT_EQ (RigloftLookAndFeel::getRegularTypeface()->getName(), "Inter");
    EXPECT_EQ (RigloftLookAndFeel::getRegularTypeface()->getStyle(), "Regular");
    EXPECT_EQ (RigloftLookAndFeel::getBoldTypeface()->getStyle(), "Bold");
    EXPECT_EQ (RigloftLookAndFeel::getItalicTypeface()->getStyle(), "Italic");
    EXPECT_TRUE (RigloftLookAndFeel::getDigitalTypeface()->getName().startsWith ("DSEG7"));
    EXPECT_EQ (RigloftLookAndFeel::getBoldTypeface().get(), RigloftLookAndFeel::getBoldTypeface().get());
    // The default sans-serif face of every plain font is Inter.
    EXPECT_EQ (lookAndFeel().getTypefaceForFont (juce::Font (14.0f))->getName(), "Inter");
    EXPECT_EQ (lookAndFeel().getAlertWindowTitleFont().getHeight(), 18.0f);
    EXPECT_EQ (lookAndFeel().getAlertWindowTitleFont().getTypefacePtr().get(),
               RigloftLookAndFeel::getBoldTypeface().get());
    EXPECT_EQ (lookAndFeel().getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_EQ (lookAndFeel().getAlertWindowFont().getHeight(), 14.0f);
    // A digit of the seven-segment face has outlines (the face is real, not a fallback).
    juce::Path digit;
    RigloftLookAndFeel::getDigitalTypeface()->getOutlineForGlyph ((int)'8', digit);
    EXPECT_FALSE (digit.isEmpty());
}

TEST (RigloftLookAndFeel, ButtonCornersFollowThePropertyAndLeftRightConnections)
{
    juce::TextButton button;
    button.setSize (40, 20);
    auto cornerAlpha = [&]
    {
        return draw (40, 20,
                     [&] (juce::Graphics& g) { lookAndFeel().drawButtonBackground (g, button, {}, false, false); })
            .getPixelAt (2, 2)
            .getAlpha();
    };
    EXPECT_GT (cornerAlpha(), 0); // small radius: the corner pixel is inside
    button.getProperties().set ("l&f_fully_rounded", false);
    EXPECT_EQ (cornerAlpha(), 0); // present, whatever its value: fully rounded
    button.getProperties().remove ("l&f_fully_rounded");

    button.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    auto atCorner = [&]
    {
        return draw (40, 20,
                     [&] (juce::Graphics& g) { lookAndFeel().drawButtonBackground (g, button, {}, false, false); })
            .getPixelAt (0, 0)
            .getAlpha();
    };
    EXPECT_EQ (atCorner(), 0);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft);
    EXPECT_GT (atCorner(), 0); // square on the connected side
}

TEST (RigloftLookAndFeel, PressedControlsUseTheBrightenedAccentWhateverTheirColour)
{
    const auto pressed = RigloftLookAndFeel::getAccentColour().brighter (0.4f);
    juce::TextButton button;
    button.setSize (60, 30);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    const auto image =
        draw (60, 30, [&] (juce::Graphics& g) { lookAndFeel().drawButtonBackground (g, button, {}, false, true); });
    EXPECT_EQ (image.getPixelAt (30, 15), pressed);

    juce::ComboBox box;
    box.setSize (120, 30);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    const auto boxImage =
        draw (120, 30, [&] (juce::Graphics& g) { lookAndFeel().drawComboBox (g, 120, 30, true, 0, 0, 0, 0, box); });
    EXPECT_EQ (boxImage.getPixelAt (40, 15), pressed);
}

TEST (RigloftLookAndFeel, TooltipFillIsTheOutlineColourEvenWhenTheIdentifierChanges)
{
    const auto saved = lookAndFeel().findColour (juce::TooltipWindow::backgroundColourId);
    lookAndFeel().setColour (juce::TooltipWindow::backgroundColourId, juce::Colours::red);
    const auto image = draw (120, 40, [&] (juce::Graphics& g) { lookAndFeel().drawTooltip (g, "Tip", 120, 40); });
    lookAndFeel().setColour (juce::TooltipWindow::backgroundColourId, saved);
    EXPECT_EQ (image.getPixelAt (10, 20), Colour (39, 39, 39));
}

TEST (RigloftLookAndFeel, SliderThumbSize)
{
    const struct
    {
        bool horizontal;
        int width, height, expected;
    } cases[] = {
        {true, 100, 8, 6}, {true, 100, 15, 12}, {true, 100, 40, 12}, {false, 10, 100, 8}, {false, 15, 100, 12}};
    for (const auto& c : cases)
    {
        juce::Slider slider (c.horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical,
                             juce::Slider::NoTextBox);
        slider.setSize (c.width, c.height);
        EXPECT_EQ (lookAndFeel().getSliderThumbRadius (slider), c.expected) << c.width << "x" << c.height;
    }
}

TEST (RigloftLookAndFeel, TextEditorsInAlertsHaveNoOutline)
{
    auto outlinePixels = [] (juce::TextEditor& editor)
    {
        const auto image =
            draw (80, 24, [&] (juce::Graphics& g) { lookAndFeel().drawTextEditorOutline (g, 80, 24, editor); });
        return image.getPixelAt (40, 0).getAlpha() + image.getPixelAt (0, 12).getAlpha();
    };
    juce::TextEditor plain;
    plain.setSize (80, 24);
    EXPECT_GT (outlinePixels (plain), 0);

    juce::AlertWindow alert ("Title", "Message", juce::MessageBoxIconType::NoIcon);
    alert.addTextEditor ("field", "text");
    auto* inAlert = alert.getTextEditor ("field");
    inAlert->setSize (80, 24);
    EXPECT_EQ (outlinePixels (*inAlert), 0);
}

TEST (RigloftLookAndFeel, TitleBarGlyphStaysWhiteWhenHovered)
{
    std::unique_ptr<juce::Button> close (lookAndFeel().createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "close");
    EXPECT_EQ (lookAndFeel().createDocumentWindowButton (12345), nullptr);
    close->setSize (30, 30);
    const auto image =
        draw (30, 30,
              [&] (juce::Graphics& g)
              { static_cast<RigloftLookAndFeelDocumentWindowButton*> (close.get())->paintButton (g, true, false); });
    EXPECT_EQ (image.getPixelAt (15, 15), juce::Colours::white);                // the cross
    EXPECT_EQ (image.getPixelAt (1, 1), RigloftLookAndFeel::getAccentColour()); // behind it
}

TEST (RigloftLookAndFeel, FontStyleOneDrawsButtonTextInTheBoldFace)
{
    auto ink = [] (int style)
    {
        juce::TextButton button ("AMPLIFIER");
        button.setSize (160, 30);
        button.getProperties().set ("l&f_font_style", style);
        const auto image =
            draw (160, 30, [&] (juce::Graphics& g) { lookAndFeel().drawButtonText (g, button, false, false); });
        double sum = 0.0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 160; ++x)
                sum += image.getPixelAt (x, y).getAlpha();
        return sum;
    };
    const double regular = ink (0);
    EXPECT_GT (regular, 0.0);
    EXPECT_GT (ink (1), 1.15 * regular);
    EXPECT_DOUBLE_EQ (ink (2), regular); // any other value: the regular face
}
