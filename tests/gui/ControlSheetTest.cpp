// Draws the kit's controls in their states over the editor's ground and writes the picture to the
// build tree (screenshots/controls.png), to be looked at.
#include "gui/PluginResourceLoader.h"
#include "gui/alerts/AlertWindows.h"
#include "gui/controls/ComboBoxWithClickCallback.h"
#include "gui/controls/FilmStripIconButton.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/controls/IconButton.h"
#include "gui/controls/MidiLearnAlertWindow.h"
#include "gui/controls/TextButtonMidiAware.h"
#include "gui/meters/KnobListeningValueLabel.h"
#include "gui/meters/VectorSimpleTunerMeterV2.h"
#include "gui/meters/VectorVerticalMeter.h"
#include "tests/gui/GuiTestEnvironment.h"

#include <memory>
#include <vector>

namespace
{
// The surface that gets photographed. It owns the controls it shows and paints the background and
// captions itself, beneath them, because a component's children are drawn after its own paint.
class Sheet : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        g.drawImage (PluginResourceLoader::getCommonsImage ("Background.png"), getLocalBounds().toFloat(),
                     juce::RectanglePlacement::stretchToFit);
        g.setColour (RigloftLookAndFeel::getTextColour());
        g.setFont (juce::Font (RigloftLookAndFeel::getBoldTypeface()).withHeight (13.0f));
        // x is the middle of a 120 pixel wide box and y its top edge: a caption at x = 120 spans
        // 60 to 180.
        for (const auto& [text, x, y] : captions)
            g.drawText (text, x - 60, y, 120, 16, juce::Justification::centred);
    }

    // Takes ownership of a control and centres it on (x, y), given in sheet pixels whatever the
    // scale. The control needs its size by now: one that is still 0 by 0 gets its top-left corner
    // at that point, and a later setSize extends it to the right and downwards.
    template<typename T>
    T& add (std::unique_ptr<T> component, int x, int y, float scale = 1.0f)
    {
        auto& ref = *component;
        addAndMakeVisible (ref);
        ref.setTransform (juce::AffineTransform::scale (scale));
        const auto size = ref.getBounds();
        // The transform also scales the position, measured from the sheet's origin, so the point
        // is divided by the scale first. With x = 120, scale 0.5 and a width of 100, left becomes
        // 240 - 50 = 190; drawn at half size the control covers 95 to 145, with its centre at 120.
        ref.setTopLeftPosition ((int)((float)x / scale) - size.getWidth() / 2,
                                (int)((float)y / scale) - size.getHeight() / 2);
        // ref was taken before this move and stays valid: the control lives on the heap, and a
        // growing vector moves only the pointers. Callers can therefore keep the returned
        // reference while adding more controls.
        owned.push_back (std::move (component));
        return ref;
    }

    void caption (const juce::String& text, int x, int y) { captions.push_back ({text, x, y}); }

private:
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::tuple<juce::String, int, int>> captions;
};
} // namespace

// Builds the sheet row by row, opens an alert on top, then writes the snapshots. No pixels are
// compared: the assertions cover only that the alert exists and that the pictures can be written.
TEST (ControlSheet, DrawsEveryControlInItsStates)
{
    Sheet sheet;
    sheet.setSize (1600, 900);
    auto image = [] (const char* name) { return PluginResourceLoader::getCommonsImage (name); };

    const double values[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (int i = 0; i < 5; ++i)
    {
        auto& knob = sheet.add (std::make_unique<FilmStripKnob> (image ("KnobDefault.png"), 111, false, "k"),
                                120 + 130 * i, 190, 0.5f);
        knob.setValue (values[i]);
        sheet.caption (juce::String (values[i], 2), 120 + 130 * i, 250);
    }
    auto& tuner =
        sheet.add (std::make_unique<FilmStripKnob> (image ("KnobTuner.png"), 111, false, "t"), 820, 190, 0.666f);
    tuner.setValue (0.6);
    sheet.caption ("TUNER 0.6", 820, 265);
    auto& labelled =
        sheet.add (std::make_unique<FilmStripKnob> (image ("KnobDefault.png"), 111, false, "g"), 1000, 190, 0.36f);
    labelled.setValue (0.3);
    auto& label = sheet.add (std::make_unique<KnobListeningValueLabel> (nullptr), 1000, 130);
    // A still picture has no mouse movement or dragging, so the label is told to stay visible.
    label.setAlwaysVisible (true);
    labelled.setValueLabel (&label, Vantor::ParameterTextToValueMapper (-60.0f, 0.0f, 0, 1, Vantor::String ("dB")));
    sheet.caption ("GATE", 1000, 240);
    for (int i = 0; i < 3; ++i)
    {
        auto& mic = sheet.add (std::make_unique<FilmStripKnob> (image ("KnobMicrophone.png"), 45, false, "m"),
                               1150 + 140 * i, 190, 0.5f);
        mic.setValue (0.5 * i);
    }

    const char* modules[] = {"ButtonTunerModule.png", "ButtonStompModule.png", "ButtonAmpModule.png",
                             "ButtonCabModule.png",   "ButtonEqModule.png",    "ButtonMidiSettingsModule.png"};
    // Runs parallel to modules: index i picks both the picture and the caption, so the two lists
    // must keep the same order and length.
    const char* names[] = {"TUNER", "STOMP BOXES", "AMPLIFIER", "CABINET", "EQ", "MIDI"};
    for (int i = 0; i < 6; ++i)
    {
        auto& button = sheet.add (std::make_unique<FilmStripToggleButton> (image (modules[i]), false, names[i]),
                                  120 + 160 * i, 380, 0.5f);
        // Even indexes are switched on, so TUNER, AMPLIFIER and EQ show the on state and the three
        // between them the off state.
        button.setToggleState (i % 2 == 0, juce::dontSendNotification);
        sheet.caption (names[i], 120 + 160 * i, 420);
    }
    auto& lock =
        sheet.add (std::make_unique<FilmStripToggleButton> (image ("ButtonLock.png"), false, "lock"), 1060, 360, 0.5f);
    // The left button of the pair is switched on; the right one keeps the state it was built with.
    // The solo pair below follows the same pattern.
    lock.setToggleState (true, juce::dontSendNotification);
    sheet.add (std::make_unique<FilmStripToggleButton> (image ("ButtonLock.png"), false, "lock"), 1110, 360, 0.5f);
    auto& solo =
        sheet.add (std::make_unique<FilmStripToggleButton> (image ("ButtonSolo.png"), false, "solo"), 1060, 400, 0.5f);
    solo.setToggleState (true, juce::dontSendNotification);
    sheet.add (std::make_unique<FilmStripToggleButton> (image ("ButtonSolo.png"), false, "solo"), 1110, 400, 0.5f);

    const char* round[] = {"ButtonPower.png", "ButtonPhase.png", "ButtonLink.png"};
    for (int i = 0; i < 3; ++i)
        for (int on = 0; on < 2; ++on)
        {
            // Each picture gives a pair, off on the left and on 50 pixels to its right:
            // ButtonLink.png (i = 2) lands at 1420 and 1470.
            auto& b = sheet.add (std::make_unique<FilmStripIconButton> (image (round[i]), 0.75f, round[i]),
                                 1200 + 110 * i + 50 * on, 380, 0.5f);
            b.setToggleState (on != 0, juce::dontSendNotification);
        }
    for (int on = 0; on < 2; ++on)
    {
        auto& mute = sheet.add (std::make_unique<FilmStripIconButton> (image ("ButtonMute.png"), 0.75f, "mute"),
                                120 + 100 * on, 560, 0.5f);
        mute.setToggleState (on != 0, juce::dontSendNotification);
    }
    const char* icons[] = {"IconPrev.png", "IconNext.png", "IconResize.png", "IconGear.png", "IconClose.png"};
    for (int i = 0; i < 5; ++i)
    {
        auto& b = sheet.add (std::make_unique<IconButton> (image (icons[i]), 0.75f, icons[i]), 340 + 50 * i, 560);
        b.setSize (36, 36);
        // setSize keeps the top-left corner, which would shift the middle away from the point
        // given to add, so the button is centred again. The sheet's coordinates can be used
        // directly because the scale here is 1.
        b.setCentrePosition (340 + 50 * i, 560);
    }
    // A new ImageComponent has no size, so (620, 560) becomes its top-left corner and the 32 pixel
    // icon spans 620 to 652.
    auto& warning = sheet.add (std::make_unique<juce::ImageComponent>(), 620, 560);
    warning.setImage (image ("IconWarning.png"));
    warning.setSize (32, 32);
    auto& info = sheet.add (std::make_unique<juce::ImageComponent>(), 670, 560);
    info.setImage (image ("IconInfo.png"));
    info.setSize (28, 28);
    auto& tap = sheet.add (std::make_unique<TextButtonMidiAware> ("tap"), 750, 560);
    tap.setButtonText ("TAP");
    tap.setSize (50, 30);
    auto& combo = sheet.add (std::make_unique<ComboBoxWithClickCallback> ("presets"), 920, 560);
    combo.setSize (240, 36);
    combo.addItem ("Clean Chime", 1);
    // Selects by item id, not by index; ids start at 1 because a combo box uses 0 for no
    // selection.
    combo.setSelectedId (1);
    auto& slider = sheet.add (std::make_unique<SliderMidiAware> (juce::Slider::LinearHorizontal, "blend"), 1200, 560);
    slider.setSize (240, 30);
    slider.setValue (0.7);

    const float levels[] = {0.0f, 0.3f, 0.7f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        // Bars 8 pixels wide at steps of 14 leave gaps of 6 between the four levels.
        auto& meter = sheet.add (std::make_unique<VectorVerticalMeter> (
                                     RigloftLookAndFeel::getMeterColour(),
                                     RigloftLookAndFeel::getAccentColour().withBrightness (0.2f), 48, "m"),
                                 1400 + 14 * i, 560);
        meter.setSize (8, 112);
        meter.setLevel (levels[i]);
    }
    auto& needle =
        sheet.add (std::make_unique<VectorSimpleTunerMeterV2> (juce::Colour (255, 255, 0), 400, "needle"), 400, 680);
    needle.setSize (440, 24);
    needle.setValue (0.62f);
    auto& inTune =
        sheet.add (std::make_unique<VectorSimpleTunerMeterV2> (juce::Colour (255, 255, 0), 400, "needle"), 400, 720);
    inTune.setSize (440, 24);
    inTune.setValue (0.5f);

    // Must come after the last add: the alert is looked up below as the sheet's last child, and a
    // control added in between would make the cast give null.
    showTwoButtonAlert (juce::MessageBoxIconType::WarningIcon, "Warning",
                        "Current preset is not saved and will be discarded, do you wish to continue?", "Yes", "No",
                        sheet, nullptr, nullptr, false);
    auto* alert = dynamic_cast<juce::AlertWindow*> (sheet.getChildren().getLast());
    ASSERT_NE (alert, nullptr);
    alert->setCentrePosition (1100, 720);

    // At 100 % and at the editor's smallest usual scale.
    for (const auto& [name, scale] :
         {std::pair<const char*, float> ("controls.png", 1.0f), {"controls-0.75.png", 0.75f}})
    {
        // The scale changes the size of the picture, not the layout: 1600 by 900 becomes 1200 by
        // 675 at 0.75.
        const auto shot = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, scale);
        const auto file = VantorTest::screenshotFolder().getChildFile (name);
        // The stream does not create missing folders, so the folder has to exist before the file
        // is opened.
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        // FileOutputStream opens an existing file at its end. Without going back to 0 and
        // truncating, a repeated run would append the new picture to the old one.
        out.setPosition (0);
        out.truncate();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
    }
    // Ending the modal state is only completed by the message loop, so pending messages are run
    // here, while the sheet that holds the alert still exists.
    alert->exitModalState (0);
    VantorTest::runPendingMessages();
}
