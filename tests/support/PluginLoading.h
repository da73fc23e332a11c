#pragma once

#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace VantorTest
{
// A plug-in as a host finds it in its bundle. The format object that scanned the bundle is the one
// that can instantiate it, so the two travel together.
struct FoundPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description; // empty when the bundle holds no plug-in
};

// kind "VST3": bundle is the <name>.vst3 folder. "LV2": the <name>.lv2 folder; a host scans the folder
// that holds it and picks the plug-in by its URI.
inline FoundPlugin findPlugin (const juce::String& kind, const juce::File& bundle, const juce::String& lv2Uri)
{
    FoundPlugin found;
    juce::OwnedArray<juce::PluginDescription> types;
    if (kind == "VST3")
    {
        found.format = std::make_unique<juce::VST3PluginFormat>();
        EXPECT_EQ (bundle.getFileExtension(), ".vst3");
        found.format->findAllTypesForFile (types, bundle.getFullPathName());
    }
    else
    {
        found.format = std::make_unique<juce::LV2PluginFormat>();
        const auto uris = found.format->searchPathsForPlugins (
            juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        EXPECT_TRUE (uris.contains (lv2Uri)) << uris.joinIntoString (", ");
        found.format->findAllTypesForFile (types, lv2Uri);
    }
    if (!types.isEmpty())
        found.description = *types[0];
    return found;
}

// The plug-in's editor in a window of its own, as a host shows it, after the message loop ran for a
// while; null when the plug-in has none.
inline std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& plugin, int settleMilliseconds = 300)
{
    // Before the plug-in's windowing starts, and again once both copies of JUCE have set theirs.
    installLenientXErrorHandler();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return editor;
    installLenientXErrorHandler();
    // Plain window flags: with no window manager running, the atoms of the special window types do
    // not exist on the server.
    editor->addToDesktop (0);
    editor->setVisible (true);
    installLenientXErrorHandler();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMilliseconds);
    return editor;
}
} // namespace VantorTest
