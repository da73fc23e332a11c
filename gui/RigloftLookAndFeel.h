#pragma once

#include "core/common/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The one look-and-feel of the product: a dark palette, the embedded Inter faces, and its own drawing
// of buttons, combo boxes, labels, linear sliders, popup menus, table headers, text-editor outlines,
// tooltips, alert windows and title-bar buttons; everything else is LookAndFeel_V4's.
// One instance per process (getInstance); palette colours and typefaces are shared statics that views
// use when they paint by hand. Message thread only (the statics are safe to create from any thread).
class RigloftLookAndFeel : public juce::LookAndFeel_V4, public Vantor::Singleton<RigloftLookAndFeel>
{
public:
    static const juce::Colour& getBackgroundColour();
    static const juce::Colour& getOutlineColour();
    static const juce::Colour& getPanelColour();
    static const juce::Colour& getAccentColour();
    static const juce::Colour& getTextColour();
    static const juce::Colour& getMeterColour();

    static juce::Typeface::Ptr getRegularTypeface();
    static juce::Typeface::Ptr getBoldTypeface();
    static juce::Typeface::Ptr getItalicTypeface();
    static juce::Typeface::Ptr getDigitalTypeface();
    // Not a look-and-feel face: the art generator prints control names with it.
    static juce::Typeface::Ptr getSemiBoldTypeface();

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    // Text editor
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // Alert window
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    // Popup menu
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    // Combo box
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;
    // Slider
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float position, float minPosition,
                           float maxPosition, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    // Document window
    juce::Button* createDocumentWindowButton (int buttonType) override;
    // Tooltip window
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    // Table header
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    // The local bounds moved by half a pixel and one pixel smaller, where outlines fall on pixels.
    static juce::Rectangle<float> innerRectangle (const juce::Component&);
    // 0.4 x the smaller half side (integer halves).
    static float smallRadius (const juce::Component&);

private:
    friend class Vantor::Singleton<RigloftLookAndFeel>;
    RigloftLookAndFeel();
};

// The title-bar button of document windows: a white glyph on the window's widget colour, the
// accent behind it while hovered.
class RigloftLookAndFeelDocumentWindowButton : public juce::Button
{
public:
    RigloftLookAndFeelDocumentWindowButton (const juce::String& name, juce::Colour highlight, const juce::Path& normal,
                                            const juce::Path& toggled);
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    juce::Colour glyphColour{juce::Colours::white};
    juce::Colour highlightColour;
    juce::Path normalShape;
    juce::Path toggledShape;
};
