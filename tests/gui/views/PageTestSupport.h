#pragma once

#include "gui/PluginResourceLoader.h"
#include "processor/PluginProcessor.h"
#include "tests/gui/GuiTestEnvironment.h"
#include "tests/support/RemovedAtExit.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace PageTest
{
// The product's processor for one test suite, with private documents and data folders (banks and
// MIDI bindings go there, never into the user's own), prepared at 44.1 kHz.
class ProcessorSuite : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        // The binary's other suites may have chosen the folders already; then they are shared.
        static const bool foldersChosen = []
        {
            const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("vantor-pages-" + juce::String ((int)getpid()));
            static VantorTest::RemovedAtExit removed (home);
            if (std::getenv ("XDG_DOCUMENTS_DIR") == nullptr)
            {
                home.getChildFile ("Documents").createDirectory();
                setenv ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
            }
            if (std::getenv ("XDG_DATA_HOME") == nullptr)
            {
                home.getChildFile ("data").createDirectory();
                setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
            }
            return true;
        }();
        (void)foldersChosen;
        instance = std::make_unique<CRVSonmoraAFAudioProcessor>();
        instance->prepareToPlay (44100.0, 512);
    }
    static void TearDownTestSuite()
    {
        VantorTest::runPendingMessages();
        instance.reset();
    }

    static CRVSonmoraAFAudioProcessor& processor() { return *instance; }
    static juce::AudioProcessorParameter& parameter (int index) { return *processor().getParameters()[index]; }
    static float value (int index) { return parameter (index).getValue(); }
    static void set (int index, float v) { parameter (index).setValueNotifyingHost (v); }

    // One block of silence through the processor, so the audio thread takes its pending changes.
    static void processBlock()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        processor().processBlock (buffer, midi);
    }

private:
    static inline std::unique_ptr<CRVSonmoraAFAudioProcessor> instance;
};

// A page on the desktop (so it counts as showing) for the scope's life.
class Shown
{
public:
    Shown (juce::Component& c, int width, int height) : component (c)
    {
        component.setSize (width, height);
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        VantorTest::runPendingMessages();
    }
    ~Shown()
    {
        component.setVisible (false);
        component.removeFromDesktop();
    }

private:
    juce::Component& component;
};

// Clicks a button as the user does (the click runs from the message loop).
inline void click (juce::Button& button)
{
    button.triggerClick();
    VantorTest::runPendingMessages();
}

// A vertical mouse drag on a control from its centre, by dy pixels in steps.
inline void dragVertically (juce::Component& control, float dy, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto centre = control.getLocalBounds().getCentre().toFloat();
    control.mouseDown (VantorTest::mouseEvent (control, mods, centre, centre));
    for (int step = 1; step <= 8; ++step)
        control.mouseDrag (
            VantorTest::mouseEvent (control, mods, centre.translated (0.0f, dy * (float)step / 8.0f), centre));
    control.mouseUp (VantorTest::mouseEvent (control, mods, centre.translated (0.0f, dy), centre));
}

// A picture of the component over the editor's ground, as the editor shows its pages.
inline juce::Image pictureOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.drawImage (PluginResourceLoader::getCommonsImage ("Background.png"), image.getBounds().toFloat());
    g.drawImageAt (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), 0, 0);
    return image;
}

// Writes the image into the build tree's screenshot folder as <name>.png.
inline bool writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = VantorTest::screenshotFolder();
    folder.createDirectory();
    juce::PNGImageFormat png;
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && png.writeImageToStream (image, out);
}

inline bool screenshot (juce::Component& component, const juce::String& name)
{
    return writeScreenshot (pictureOf (component), name);
}
} // namespace PageTest
