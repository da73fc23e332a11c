#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/views/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/gui/GuiTestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace VantorTest
{
// The product's folders (banks, the global MIDI bindings file, private data) in a folder of this
// run, set before anything asks for them, so the tests neither read nor change the user's own.
inline std::filesystem::path popupTestFolder()
{
    // Removed again when the binary exits.
    struct Folder
    {
        Folder() : path (std::filesystem::temp_directory_path() / ("vantor-gui-views-" + std::to_string (::getpid())))
        {
            // The product's own folder exists once the factory banks are installed.
            std::filesystem::create_directories (path / "documents" / "CRV" / "Sonmora" / "Ansel Fenwright");
            std::filesystem::create_directories (path / "data");
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all (path, ignored);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

inline const bool popupTestFoldersSet = [] {
    if (std::getenv ("XDG_DOCUMENTS_DIR") == nullptr)
        ::setenv ("XDG_DOCUMENTS_DIR", (popupTestFolder() / "documents").c_str(), 1);
    if (std::getenv ("XDG_DATA_HOME") == nullptr)
        ::setenv ("XDG_DATA_HOME", (popupTestFolder() / "data").c_str(), 1);
    return true;
}();

// The product's processor, prepared for mono blocks of 256 samples at 44100 Hz, with helpers that
// play audio and MIDI through its block processing as a host would.
class PopupProcessor
{
public:
    PopupProcessor()
    {
        processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
        processor->setPlayConfigDetails (2, 2, rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        if (auto* handler = processor->getMidiLearnHandler())
        {
            globalFile = juce::File (handler->getGlobalBindingsFile().getPath().toUTF8());
            hadGlobalFile = globalFile.existsAsFile();
            globalFileText = globalFile.loadFileAsString();
        }
        clearGlobalBindings();
    }

    // The global bindings file is as the test found it: other tests share the folder.
    ~PopupProcessor()
    {
        processor->releaseResources();
        processor.reset();
        if (globalFile == juce::File())
            return;
        if (hadGlobalFile)
            globalFile.replaceWithText (globalFileText);
        else
            globalFile.deleteFile();
    }

    CRVSonmoraAFAudioProcessor& operator*() { return *processor; }
    CRVSonmoraAFAudioProcessor* operator->() { return processor.get(); }

    // Starts each test without global bindings left by another.
    void clearGlobalBindings()
    {
        auto* handler = processor->getMidiLearnHandler();
        if (handler == nullptr)
            return;
        Vantor::Variant empty (Vantor::Variant::Type::Object);
        Vantor::NamedVariant::set (empty.getMembers(), Vantor::String ("CC"), Vantor::Variant (Vantor::Variant::Type::Array));
        handler->readBindings (empty, false);
        handler->clearPresetBindings();
        handler->saveGlobalBindings();
    }

    // One block carrying the MIDI messages, then the message thread's share of the work (the
    // learnt bindings, posted actions) as its timer would do it.
    void sendMidi (const std::vector<juce::MidiMessage>& messages)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        int at = 0;
        for (const auto& m : messages)
            midi.addEvent (m, at++);
        processor->processBlock (buffer, midi);
        processor->handlePendingMidiMessages();
    }

    void sendController (int number, int value) { sendMidi ({juce::MidiMessage::controllerEvent (1, number, value)}); }

    // Plays mono samples on both inputs, block by block; after each block, tick() (when given).
    template<typename Tick>
    void play (const std::vector<float>& samples, Tick tick)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (std::size_t at = 0; at + blockSize <= samples.size(); at += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, samples.data() + at, blockSize);
            processor->processBlock (buffer, midi);
            tick();
        }
    }

    void play (const std::vector<float>& samples)
    {
        play (samples, [] {});
    }

    static constexpr double rate = 44100.0;
    static constexpr int blockSize = 256;

private:
    std::unique_ptr<CRVSonmoraAFAudioProcessor> processor;
    juce::File globalFile;
    bool hadGlobalFile = false;
    juce::String globalFileText;
};

// The product's editor of the processor, open on the desktop as a host shows it; tick() is one of
// its refresh ticks, which reach the footer and the pop-ups it shows.
class OpenEditor
{
public:
    explicit OpenEditor (PopupProcessor& p) : processor (p)
    {
        // The single-chain footer: "Mixer Mode" (216) off.
        processor->getParameters()[216]->setValueNotifyingHost (0.0f);
        editor = dynamic_cast<CRVSonmoraAFAudioProcessorEditor*> (processor->createEditorIfNeeded());
        if (editor == nullptr)
            return;
        editor->addToDesktop (0);
        editor->setVisible (true);
        runMessageLoopUntil ([this] { return editor->isShowing(); });
        tick();
    }

    ~OpenEditor()
    {
        if (editor == nullptr)
            return;
        while (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
            if (auto* c = juce::ModalComponentManager::getInstance()->getModalComponent (0))
                c->exitModalState (0);
        runPendingMessages();
        processor->editorBeingDeleted (editor);
        delete editor;
    }

    CRVSonmoraAFAudioProcessorEditor* operator->() { return editor; }
    explicit operator bool() const { return editor != nullptr; }
    FooterComponent& footer() { return editor->getFooter(); }

    void tick()
    {
        editor->refresh (false);
        runPendingMessages();
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        runPendingMessages();
        tick();
    }

private:
    PopupProcessor& processor;
    CRVSonmoraAFAudioProcessorEditor* editor = nullptr;
};

// A component painted into a PNG of the build tree; true when the file was written.
inline bool writeScreenshot (juce::Component& component, const juce::String& name)
{
    auto folder = screenshotFolder();
    folder.createDirectory();
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

// The outermost component the pop-ups sit in: an editor as large as the main window.
class HostEditor : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    explicit HostEditor (Vantor::juce_ext::AudioApplication& processor)
        : AudioApplicationEditor (processor, "HostEditor")
    {
        setSize (1600, 900);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
};
} // namespace VantorTest
