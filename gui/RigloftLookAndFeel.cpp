#include "gui/RigloftLookAndFeel.h"

#include "gui/EmbeddedFonts.h"

#include <algorithm>

namespace
{
juce::Typeface::Ptr makeTypeface (const unsigned char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
}

juce::Colour tint (float amount)
{
    return RigloftLookAndFeel::getBackgroundColour().brighter (amount);
}

juce::Font face (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}
} // namespace

const juce::Colour& RigloftLookAndFeel::getBackgroundColour()
{
    static const juce::Colour colour (23, 24, 25);
    return colour;
}

const juce::Colour& RigloftLookAndFeel::getOutlineColour()
{
    static const juce::Colour colour (39, 39, 39);
    return colour;
}

const juce::Colour& RigloftLookAndFeel::getPanelColour()
{
    static const juce::Colour colour (30, 30, 30);
    return colour;
}

const juce::Colour& RigloftLookAndFeel::getAccentColour()
{
    static const juce::Colour colour (43, 48, 44);
    return colour;
}

const juce::Colour& RigloftLookAndFeel::getTextColour()
{
    static const juce::Colour colour (255, 255, 255);
    return colour;
}

const juce::Colour& RigloftLookAndFeel::getMeterColour()
{
    static const juce::Colour colour (255, 255, 255);
    return colour;
}

juce::Typeface::Ptr RigloftLookAndFeel::getRegularTypeface()
{
    static const juce::Typeface::Ptr typeface = makeTypeface (VantorFonts::interRegular, VantorFonts::interRegularSize);
    return typeface;
}

juce::Typeface::Ptr RigloftLookAndFeel::getBoldTypeface()
{
    static const juce::Typeface::Ptr typeface = makeTypeface (VantorFonts::interBold, VantorFonts::interBoldSize);
    return typeface;
}

juce::Typeface::Ptr RigloftLookAndFeel::getItalicTypeface()
{
    static const juce::Typeface::Ptr typeface = makeTypeface (VantorFonts::interItalic, VantorFonts::interItalicSize);
    return typeface;
}

juce::Typeface::Ptr RigloftLookAndFeel::getDigitalTypeface()
{
    static const juce::Typeface::Ptr typeface = makeTypeface (VantorFonts::digital, VantorFonts::digitalSize);
    return typeface;
}

juce::Typeface::Ptr RigloftLookAndFeel::getSemiBoldTypeface()
{
    static const juce::Typeface::Ptr typeface =
        makeTypeface (VantorFonts::interSemiBold, VantorFonts::interSemiBoldSize);
    return typeface;
}

RigloftLookAndFeel::RigloftLookAndFeel()
{
    setDefaultSansSerifTypeface (getRegularTypeface());
    getCurrentColourScheme().setUIColour (ColourScheme::widgetBackground, juce::Colours::black);

    const auto background = getBackgroundColour();
    const auto outline = getOutlineColour();
    const auto accent = getAccentColour();
    const auto text = getTextColour();
    using namespace juce;
    setColour (ResizableWindow::backgroundColourId, background);
    setColour (AlertWindow::backgroundColourId, background);
    setColour (AlertWindow::textColourId, text);
    setColour (Label::backgroundColourId, Colours::transparentBlack);
    setColour (Label::textColourId, text);
    setColour (Label::outlineWhenEditingColourId, outline);
    setColour (ListBox::backgroundColourId, tint (0.08f));
    setColour (ListBox::outlineColourId, text);
    setColour (ListBox::textColourId, text);
    setColour (ComboBox::backgroundColourId, tint (0.04f));
    setColour (ComboBox::outlineColourId, outline);
    setColour (ComboBox::buttonColourId, tint (0.08f));
    setColour (ComboBox::textColourId, text);
    setColour (ComboBox::arrowColourId, text.withAlpha (0.5f));
    setColour (PopupMenu::backgroundColourId, tint (0.04f));
    setColour (PopupMenu::highlightedBackgroundColourId, findColour (ComboBox::buttonColourId));
    setColour (PopupMenu::textColourId, text);
    setColour (PopupMenu::headerTextColourId, text);
    setColour (PopupMenu::highlightedTextColourId, text);
    setColour (TextButton::buttonColourId, tint (0.04f));
    setColour (TextButton::buttonOnColourId, tint (0.04f));
    setColour (TextButton::textColourOffId, text);
    setColour (TextButton::textColourOnId, text);
    setColour (ToggleButton::textColourId, text);
    setColour (ToggleButton::tickColourId, text);
    setColour (ToggleButton::tickDisabledColourId, text.withAlpha (0.5f));
    setColour (Slider::backgroundColourId, outline);
    setColour (Slider::trackColourId, outline);
    setColour (Slider::thumbColourId, accent);
    setColour (Slider::textBoxTextColourId, text);
    setColour (Slider::textBoxBackgroundColourId, background);
    setColour (Slider::textBoxHighlightColourId, accent);
    setColour (Slider::textBoxOutlineColourId, outline);
    setColour (TooltipWindow::backgroundColourId, tint (0.2f));
    setColour (TooltipWindow::textColourId, text);
    setColour (TooltipWindow::outlineColourId, text);
    setColour (TextEditor::backgroundColourId, tint (0.04f));
    setColour (TextEditor::textColourId, text);
    setColour (TextEditor::highlightColourId, accent);
    setColour (TextEditor::highlightedTextColourId, text);
    setColour (TextEditor::outlineColourId, outline);
    setColour (TextEditor::focusedOutlineColourId, accent);
    setColour (CaretComponent::caretColourId, text);
    setColour (ScrollBar::thumbColourId, outline);
    setColour (ProgressBar::backgroundColourId, accent);
    setColour (ProgressBar::foregroundColourId, outline);
}

juce::Rectangle<float> RigloftLookAndFeel::innerRectangle (const juce::Component& component)
{
    return {0.5f, 0.5f, (float)std::max (0, component.getWidth() - 1), (float)std::max (0, component.getHeight() - 1)};
}

float RigloftLookAndFeel::smallRadius (const juce::Component& component)
{
    return 0.4f * (float)std::min (component.getWidth() / 2, component.getHeight() / 2);
}

void RigloftLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    const auto bounds = innerRectangle (button);
    // Only the presence of the property counts, whatever its value.
    const bool fullyRounded = button.getProperties().contains ("l&f_fully_rounded");
    const float radius =
        fullyRounded ? (float)std::min (button.getWidth() / 2, button.getHeight() / 2) : smallRadius (button);

    const auto base = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                 : juce::TextButton::buttonColourId);
    auto fill = base;
    if (down)
        fill = getAccentColour().brighter (0.4f);
    else if (highlighted)
        fill = base.brighter (0.2f);

    const auto outline = button.findColour (juce::ComboBox::outlineColourId);
    const bool left = button.isConnectedOnLeft();
    const bool right = button.isConnectedOnRight();
    if (left || right)
    {
        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), radius, radius,
                                  !left, !right, !left, !right);
        g.setColour (fill);
        g.fillPath (path);
        g.setColour (outline);
        g.strokePath (path, juce::PathStrokeType (1.0f));
        return;
    }
    g.setColour (fill);
    g.fillRoundedRectangle (bounds, radius);
    g.setColour (outline);
    g.drawRoundedRectangle (bounds, radius, 1.0f);
}

void RigloftLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int style = (int)button.getProperties().getWithDefault ("l&f_font_style", 0);
    const float height = std::min (0.6f * (float)button.getHeight(), 16.0f);
    auto font = face (style == 1 ? getBoldTypeface() : getRegularTypeface(), height);
    // JUCE's style flags would drop the embedded face for a system one: the bold face already is
    // bold, and underlining is the one flag that keeps the face.
    font.setUnderline ((style & juce::Font::underlined) != 0);
    g.setFont (font);
    g.setColour (
        button
            .findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const int y = std::min (4, button.proportionOfHeight (0.3f));
    const int x =
        std::min (std::min (button.getWidth(), button.getHeight()) / 4, juce::roundToInt (0.6f * font.getHeight()));
    const int width = button.getWidth() - 2 * x;
    if (width > 0)
        g.drawFittedText (button.getButtonText(), x, y, width, button.getHeight() - 2 * y, juce::Justification::centred,
                          2);
}

void RigloftLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) != nullptr || !editor.isEnabled())
        return;
    const bool focused = editor.hasKeyboardFocus (true) && !editor.isReadOnly();
    g.setColour (
        editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (innerRectangle (editor), smallRadius (editor), 1.0f);
}

juce::AlertWindow* RigloftLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                          const juce::String& button1, const juce::String& button2,
                                                          const juce::String& button3,
                                                          juce::MessageBoxIconType iconType, int numButtons,
                                                          juce::Component* associatedComponent)
{
    auto* window = LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                      associatedComponent);
    window->setLookAndFeel (this);
    return window;
}

void RigloftLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea, juce::TextLayout& layout)
{
    const auto bounds = alert.getLocalBounds();
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.toFloat(), 8.0f, 2.0f);

    const auto inner = bounds.reduced (1);
    g.reduceClipRegion (inner);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (inner.toFloat(), 8.0f);

    int iconSize = std::min (inner.getHeight() + 20, 130);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = std::min (iconSize, textArea.getHeight() + 50);

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const juce::Rectangle<float> iconArea ((float)(iconSize / -10), (float)(iconSize / -10), (float)iconSize,
                                               (float)iconSize);
        juce::Path icon;
        juce::String glyph;
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle (iconArea.getCentreX(), iconArea.getY(), iconArea.getRight(), iconArea.getBottom(),
                              iconArea.getX(), iconArea.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
            glyph = "!";
        }
        else
        {
            icon.addEllipse (iconArea);
            glyph = alert.getAlertType() == juce::MessageBoxIconType::QuestionIcon ? "?" : "i";
        }
        juce::GlyphArrangement arrangement;
        arrangement.addFittedText (face (getBoldTypeface(), 0.9f * iconArea.getHeight()), glyph, iconArea.getX(),
                                   iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(),
                                   juce::Justification::centred, 1);
        arrangement.createPath (icon);
        icon.setUsingNonZeroWinding (false);
        g.setColour (getBackgroundColour().brighter (0.15f));
        g.fillPath (icon);
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    const int buttonHeight = getAlertWindowButtonHeight();
    const juce::Rectangle<int> area (
        (int)((float)inner.getX() + (float)inner.getWidth() / 2.0f - layout.getWidth() / 2.0f), 30,
        inner.getWidth() - 27, inner.getHeight() - buttonHeight - 20);
    layout.draw (g, area.toFloat());
}

juce::Font RigloftLookAndFeel::getAlertWindowTitleFont()
{
    return face (getBoldTypeface(), 18.0f);
}

juce::Font RigloftLookAndFeel::getAlertWindowMessageFont()
{
    return face (getRegularTypeface(), 16.0f);
}

juce::Font RigloftLookAndFeel::getAlertWindowFont()
{
    return face (getRegularTypeface(), 14.0f);
}

void RigloftLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void RigloftLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                            const juce::String& text, const juce::String& shortcutKeyText,
                                            const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto line = area.reduced (5, 0);
        line.removeFromTop (juce::roundToInt ((float)line.getHeight() * 0.5f - 0.5f));
        g.setColour (getTextColour().withAlpha (0.3f));
        g.fillRect (line.removeFromTop (1));
        return;
    }

    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else if (!isActive)
        colour = getTextColour().withAlpha (0.5f);
    g.setColour (colour);

    r.reduce (std::min (5, area.getWidth() / 20), 0);
    auto font = getPopupMenuFont();
    const float maxFontHeight = (float)r.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();
    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick,
                    tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0).toFloat(), true));
    }

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float)r.removeFromRight ((int)arrowH).getX();
        const auto halfH = (float)r.getCentreY();
        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);
    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font;
        small.setHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void RigloftLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     const juce::String& sectionName)
{
    g.setFont (face (getBoldTypeface(), 16.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                      (int)(0.8f * (float)area.getHeight()), juce::Justification::bottomLeft, 1);
}

juce::Font RigloftLookAndFeel::getPopupMenuFont()
{
    return face (getRegularTypeface(), 16.0f);
}

void RigloftLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool down, int, int, int, int,
                                       juce::ComboBox& box)
{
    auto colour = box.findColour (juce::ComboBox::backgroundColourId);
    if (down)
        colour = getAccentColour().brighter (0.4f);
    else if (box.isMouseOver (true))
        colour = colour.brighter (0.2f);

    const float radius = 0.4f * (float)std::min (box.getWidth() / 2, box.getHeight() / 2);
    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, radius);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float)width - 1.0f, (float)height - 1.0f, radius, 1.0f);

    const float h = (float)(height / 2);
    juce::Path arrow;
    arrow.startNewSubPath ((float)width - 17.0f, h - 2.0f);
    arrow.lineTo ((float)width - 13.0f, h + 3.0f);
    arrow.lineTo ((float)width - 9.0f, h - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.5f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

void RigloftLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (20, 1, box.getWidth() - 40, box.getHeight() - 2);
    label.setFont (face (getRegularTypeface(), std::min (0.6f * (float)box.getHeight(), 16.0f)));
    label.setJustificationType (juce::Justification::centred);
}

void RigloftLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto inner = innerRectangle (label);
    const float radius = smallRadius (label);
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (inner, radius);

    juce::Colour outline;
    if (!label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          std::max (1, (int)((float)textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
        outline = label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha);
    }
    else
        outline = label.findColour (juce::Label::outlineWhenEditingColourId);
    g.setColour (outline);
    g.drawRoundedRectangle (inner, radius, 1.0f);
}

void RigloftLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                           float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                           juce::Slider& slider)
{
    if (slider.isBar() || slider.isTwoValue() || slider.isThreeValue())
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, position, minPosition, maxPosition, style, slider);
        return;
    }
    const bool horizontal = slider.isHorizontal();
    const float trackWidth = std::min (6.0f, horizontal ? 0.25f * (float)height : 0.25f * (float)width);
    const juce::Point<float> start = horizontal
                                         ? juce::Point<float> ((float)x, (float)y + (float)height * 0.5f)
                                         : juce::Point<float> ((float)x + (float)width * 0.5f, (float)(y + height));
    const juce::Point<float> end =
        horizontal ? juce::Point<float> ((float)(x + width), start.y) : juce::Point<float> (start.x, (float)y);
    const juce::Point<float> thumb = horizontal ? juce::Point<float> (position, (float)y + (float)height * 0.5f)
                                                : juce::Point<float> ((float)x + (float)width * 0.5f, position);
    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path background;
    background.startNewSubPath (start);
    background.lineTo (end);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.strokePath (background, stroke);

    juce::Path value;
    value.startNewSubPath (start);
    value.lineTo (thumb);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (value, stroke);

    const float size = (float)getSliderThumbRadius (slider);
    const auto circle = juce::Rectangle<float> (size, size).withCentre (thumb);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (circle);
    g.setColour (juce::Colours::white);
    g.drawEllipse (circle, 0.1f * size);
}

int RigloftLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return std::min (12, (int)(0.85f * (float)(slider.isHorizontal() ? slider.getHeight() : slider.getWidth())));
}

juce::Button* RigloftLookAndFeel::createDocumentWindowButton (int buttonType)
{
    juce::Path shape;
    const float thickness = 0.15f;
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({0.0f, 0.0f, 1.0f, 1.0f}, thickness);
        shape.addLineSegment ({1.0f, 0.0f, 0.0f, 1.0f}, thickness);
        return new RigloftLookAndFeelDocumentWindowButton ("close", getAccentColour(), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({0.0f, 0.5f, 1.0f, 0.5f}, thickness);
        return new RigloftLookAndFeelDocumentWindowButton ("minimise", getAccentColour(), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({0.5f, 0.0f, 0.5f, 1.0f}, thickness);
        shape.addLineSegment ({0.0f, 0.5f, 1.0f, 0.5f}, thickness);
        juce::Path outline;
        outline.startNewSubPath (45.0f, 100.0f);
        outline.lineTo (0.0f, 100.0f);
        outline.lineTo (0.0f, 0.0f);
        outline.lineTo (100.0f, 0.0f);
        outline.lineTo (100.0f, 45.0f);
        outline.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        juce::Path toggled;
        juce::PathStrokeType (30.0f).createStrokedPath (toggled, outline);
        return new RigloftLookAndFeelDocumentWindowButton ("maximise", getAccentColour(), shape, toggled);
    }
    return nullptr;
}

void RigloftLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float)width, (float)height);
    // The fill is the outline colour itself, not the tooltip background identifier.
    g.setColour (getOutlineColour());
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (getAccentColour());
    g.drawRoundedRectangle (0.5f, 0.5f, (float)std::max (0, width - 1), (float)std::max (0, height - 1), 4.0f, 1.0f);

    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, face (getBoldTypeface(), 13.0f), findColour (juce::TooltipWindow::textColourId));
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, 400.0f);
    layout.draw (g, bounds);
}

void RigloftLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                const juce::String& columnName, int, int width, int height,
                                                bool isMouseOver, bool isMouseDown, int columnFlags)
{
    const auto highlight = header.findColour (juce::TableHeaderComponent::highlightColourId);
    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    juce::Rectangle<int> area (4, 0, width < 9 ? 0 : width - 8, height);
    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        juce::Path arrow;
        const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
        arrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (juce::Colour (0x99000000));
        const auto arrowArea = area.removeFromRight (std::min (area.getWidth(), height / 2));
        g.fillPath (arrow, arrow.getTransformToScaleToFit (arrowArea.reduced (2).toFloat(), true));
    }
    g.setColour (header.findColour (juce::TableHeaderComponent::textColourId));
    g.setFont (face (getBoldTypeface(), 0.75f * (float)height));
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1);
}

RigloftLookAndFeelDocumentWindowButton::RigloftLookAndFeelDocumentWindowButton (const juce::String& name,
                                                                                juce::Colour highlight,
                                                                                const juce::Path& normal,
                                                                                const juce::Path& toggled)
    : juce::Button (name), highlightColour (highlight), normalShape (normal), toggledShape (toggled)
{
}

void RigloftLookAndFeelDocumentWindowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::Colour background (128, 128, 128);
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()))
            background =
                v4->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    g.fillAll (background);

    if (highlighted)
    {
        g.setColour (highlightColour.withAlpha (!isEnabled() || down ? 0.6f : 1.0f));
        g.fillAll();
    }
    const auto& shape = getToggleState() ? toggledShape : normalShape;
    const float side = (float)getHeight();
    const auto square =
        juce::Rectangle<float> (side, side).withCentre (getLocalBounds().toFloat().getCentre()).reduced (0.3f * side);
    g.setColour (glyphColour);
    g.fillPath (shape, shape.getTransformToScaleToFit (square, true));
}
