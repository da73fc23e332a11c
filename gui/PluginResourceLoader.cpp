#include "gui/PluginResourceLoader.h"

#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"

#include <juce_gui_basics/juce_gui_basics.h>

PluginResourceLoader::Archive::Archive (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (file.existsAsFile() && file.loadFileAsData (bytes))
        unpack (static_cast<const unsigned char*> (bytes.getData()), (std::int64_t)bytes.getSize());
}

juce::File PluginResourceLoader::getResourcesFolder()
{
    return juce::File (Vantor::juce_ext::toJuceString (PluginProperties::getInstance().getResourcesFolder().getPath()));
}

int PluginResourceLoader::getArchiveOpenCount()
{
    auto& loader = getInstance();
    const std::lock_guard<std::mutex> guard (loader.lock);
    return loader.openCount;
}

const PluginResourceLoader::Archive& PluginResourceLoader::archiveNamed (const juce::String& archiveName)
{
    const Vantor::String key (archiveName);
    if (const auto* entry = archives.findEntry (key))
        return *entry->value;
    const auto extension = Vantor::juce_ext::toJuceString (PluginProperties::getInstance().getResourceFileExtension());
    auto* archive = new Archive (getResourcesFolder().getChildFile (archiveName + "." + extension));
    ++openCount;
    ownedArchives.add (archive);
    archives.set (key, archive);
    return *archive;
}

juce::Image PluginResourceLoader::getImage (const juce::String& archiveName, const juce::String& imageName)
{
    auto& loader = getInstance();
    const std::lock_guard<std::mutex> guard (loader.lock);
    const auto* block = loader.archiveNamed (archiveName).findEntry (Vantor::String (imageName));
    if (block == nullptr || block->getCount() < 1)
        return {};
    // The cache keys on the bytes' address, which stays put for the process's life.
    return juce::ImageCache::getFromMemory (block->getData(), (int)block->getCount());
}

juce::Image PluginResourceLoader::getCommonsImage (const juce::String& imageName)
{
    return getImage ("Commons", imageName);
}
