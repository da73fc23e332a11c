// The archive reader of the loader, free of JUCE so that the fuzzer builds it.
#include "core/MemoryOutputStream.h"
#include "core/ZipFile.h"
#include "gui/PluginResourceLoader.h"

PluginResourceLoader::Archive::Archive (const unsigned char* bytes, std::int64_t length)
{
    unpack (bytes, length);
}

void PluginResourceLoader::Archive::unpack (const unsigned char* bytes, std::int64_t length)
{
    if (bytes == nullptr || length < 1)
        return;
    Vantor::ZipFile zip (bytes, length);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        auto* block = new Vantor::HeapBlock<unsigned char>();
        blocks.add (block);
        Vantor::MemoryOutputStream output (block);
        // An entry that cannot be unpacked keeps no bytes, so its image is a null image.
        if (!zip.extract (entry->index, output).success)
            block->reallocate (0);
        // A later entry of the same name takes the name; the earlier bytes stay owned.
        entries.set (entry->name, block);
    }
}

const Vantor::HeapBlock<unsigned char>* PluginResourceLoader::Archive::findEntry (const Vantor::String& name) const
{
    const auto* entry = entries.findEntry (name);
    return entry != nullptr ? entry->value : nullptr;
}
