#pragma once

#include "core/common/HashMap.h"
#include "core/common/HeapBlock.h"
#include "core/common/OwnedPointersArray.h"
#include "core/common/Singleton.h"
#include "core/common/String.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

// The loader's header names JUCE's types only, so the archive reader builds (and is fuzzed) without JUCE.
namespace juce
{
class File;
class Image;
class String;
} // namespace juce

// Every bitmap of the editor: PNG entries of the zip archives "<name>.rsc" in the product's
// resources folder. An archive is read and unpacked whole at its first request and stays for the
// process's life; a missing or damaged archive is remembered as one with no entries, so it is not
// looked for again and every image of it is a null image. Decoded images live in JUCE's image cache.
// Thread-safe (one lock for finding, loading and looking up); meant for the message thread.
class PluginResourceLoader : private Vantor::Singleton<PluginResourceLoader>
{
public:
    // The unpacked entries of one archive, by their full names inside the zip.
    class Archive
    {
    public:
        // The whole file; a missing or unreadable file gives no entries.
        explicit Archive (const juce::File& file);
        // Untrusted bytes of a zip archive: what cannot be read gives fewer or no entries.
        Archive (const unsigned char* bytes, std::int64_t length);
        int getNumEntries() const noexcept { return entries.size(); }
        // Null when the archive holds no entry of that name.
        const Vantor::HeapBlock<unsigned char>* findEntry (const Vantor::String& name) const;

    private:
        void unpack (const unsigned char* bytes, std::int64_t length);

        Vantor::HashMap<Vantor::String, Vantor::HeapBlock<unsigned char>*> entries{16, 0.75f};
        Vantor::OwnedPointersArray<Vantor::HeapBlock<unsigned char>> blocks{16};
    };

    static juce::Image getImage (const juce::String& archiveName, const juce::String& imageName);
    static juce::Image getCommonsImage (const juce::String& imageName);

    // The folder the archives are read from, and how many archive files the loader has tried to open.
    static juce::File getResourcesFolder();
    // Whether the archive was read and holds images (it is read now if it was not yet).
    static bool isArchiveFound (const juce::String& archiveName);
    static int getArchiveOpenCount();

private:
    friend class Vantor::Singleton<PluginResourceLoader>;
    PluginResourceLoader() = default;
    ~PluginResourceLoader() = default;

    const Archive& archiveNamed (const juce::String& archiveName);
    // The first block seen with the same bytes as this one, so that images drawn alike in several
    // entries or archives decode once.
    const Vantor::HeapBlock<unsigned char>* sharedBytes (const Vantor::HeapBlock<unsigned char>* block);

    Vantor::HashMap<Vantor::String, Archive*> archives{16, 0.75f};
    Vantor::OwnedPointersArray<Archive> ownedArchives{16};
    std::unordered_map<const void*, const Vantor::HeapBlock<unsigned char>*> sharedByBlock;
    std::unordered_multimap<std::size_t, const Vantor::HeapBlock<unsigned char>*> blocksByContent;
    std::mutex lock;
    int openCount = 0;
};
