// Unpacks arbitrary bytes as a resource archive: no input may crash, hang or leak, and every entry
// found holds a block (empty when it could not be unpacked).
#include "gui/PluginResourceLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    PluginResourceLoader::Archive archive (data, (std::int64_t)size);
    for (const char* name : {"Background.png", "KnobDefault.png", "", "a"})
        if (const auto* block = archive.findEntry (Vantor::String (name)); block != nullptr && block->getCount() < 0)
            __builtin_trap();
    return 0;
}
