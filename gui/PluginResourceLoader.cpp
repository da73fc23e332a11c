#include "gui/PluginResourceLoader.h"

#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <string_view>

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

bool PluginResourceLoader::isArchiveFound (const juce::String& archiveName)
{
    auto& loader = getInstance();
    const std::lock_guard<std::mutex> guard (loader.lock);
    return loader.archiveNamed (archiveName).getNumEntries() > 0;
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

const Vantor::HeapBlock<unsigned char>* PluginResourceLoader::sharedBytes (const Vantor::HeapBlock<unsigned char>* block)
{
    if (const auto known = sharedByBlock.find (block); known != sharedByBlock.end())
        return known->second;
    const auto size = (std::size_t)block->getCount();
    const auto hash = std::hash<std::string_view>() (std::string_view (reinterpret_cast<const char*> (block->getData()), size));
    const Vantor::HeapBlock<unsigned char>* shared = block;
    for (auto [it, end] = blocksByContent.equal_range (hash); it != end; ++it)
        if ((std::size_t)it->second->getCount() == size && std::memcmp (it->second->getData(), block->getData(), size) == 0)
        {
            shared = it->second;
            break;
        }
    if (shared == block)
        blocksByContent.emplace (hash, block);
    sharedByBlock.emplace (block, shared);
    return shared;
}

juce::Image PluginResourceLoader::getImage (const juce::String& archiveName, const juce::String& imageName)
{
    auto& loader = getInstance();
    const std::lock_guard<std::mutex> guard (loader.lock);
    const auto* block = loader.archiveNamed (archiveName).findEntry (Vantor::String (imageName));
    if (block == nullptr || block->getCount() < 1)
        return {};
    // The cache keys on the bytes' address, which stays put for the process's life.
    block = loader.sharedBytes (block);
    return juce::ImageCache::getFromMemory (block->getData(), (int)block->getCount());
}

juce::Image PluginResourceLoader::getCommonsImage (const juce::String& imageName)
{
    return getImage ("Commons", imageName);
}
