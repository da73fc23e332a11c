// Opens arbitrary bytes as an archive and extracts every entry: no input may crash, hang or leak.
#include "core/MemoryOutputStream.h"
#include "core/ZipFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Vantor::ZipFile zip (data, (std::int64_t)size);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        zip.getEntry (entry->name);
        Vantor::HeapBlock<unsigned char> block;
        Vantor::MemoryOutputStream out (&block);
        const auto result = zip.extract (entry->index, out);
        if (result.success && (std::uint64_t)block.getCount() != entry->uncompressedSize)
            __builtin_trap(); // a success must deliver exactly the entry's bytes
    }
    return 0;
}
