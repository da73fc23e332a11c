#include "gui/PluginResourceLoader.h"

#include "core/MemoryOutputStream.h"
#include "core/ZipFile.h"
#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"

PluginResourceLoader::Archive::Archive (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (!file.existsAsFile() || !file.loadFileAsData (bytes))
        return;
    Vantor::ZipFile zip (static_cast<const unsigned char*> (bytes.getData()), (std::int64_t)bytes.getSize());
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        auto* block = new Vantor::HeapBlock<unsigned char>();
        blocks.add (block);
        Vantor::MemoryOutputStream output (block);
        // An entry that cannot be unpacked keeps no bytes, so its image is a null image.
        if (!zip.extract (entry->index, output).success)
            block->reallocate (0);
        entries.set (entry->name, block);
    }
}

const Vantor::HeapBlock<unsigned char>* PluginResourceLoader::Archive::findEntry (const Vantor::String& name) const
{
    const auto* entry = entries.findEntry (name);
    return entry != nullptr ? entry->value : nullptr;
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
