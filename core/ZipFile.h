#pragma once

#include "core/OutputStream.h"
#include "core/common/HeapBlock.h"
#include "core/common/OwnedPointersArray.h"
#include "core/common/Result.h"
#include "core/common/String.h"

#include <cstdint>

struct zip;

namespace Vantor
{
/**
    A read-only zip archive held in memory: lists its entries and extracts one, whole, into an
    output stream. The bytes are copied, so the caller's block need not outlive the archive.

    The bytes are untrusted: a damaged, truncated or hostile archive lists no (or fewer) entries and
    its extractions fail with "KO"; nothing it claims is believed beyond what its data delivers.
    Not synchronised; one thread at a time. Allocates: not for the audio thread.
*/
class ZipFile
{
public:
    struct Entry
    {
        ZipFile* owner = nullptr;
        /** Index in the archive's central directory: what extract takes. */
        std::uint32_t index = 0;
        /** The path inside the archive, with the separators the archive uses. */
        String name;
        String comment;
        std::uint64_t uncompressedSize = 0;
        std::uint64_t compressedSize = 0;
        std::uint32_t crc32 = 0;
        /** 0 stored, 8 deflated. */
        std::uint16_t method = 0;
        /** Modification time in seconds since 1970. */
        std::int64_t time = 0;
    };

    /** Opens the archive; bytes that are not a readable archive give one without entries. */
    ZipFile (const unsigned char* bytes, std::int64_t length);
    virtual ~ZipFile();

    ZipFile (const ZipFile&) = delete;
    ZipFile& operator= (const ZipFile&) = delete;

    int getNumEntries() const noexcept { return entries.size(); }
    /** position in [0, getNumEntries()). */
    Entry* getEntry (int position) const noexcept;
    /** The first entry whose name is exactly this one; null when none is. */
    Entry* getEntry (const String& name) const noexcept;

    /** Writes the whole uncompressed entry with that archive index to the stream: the stream's
        status then, or failure "KO" for an unknown index or data that cannot be extracted (in which
        case nothing is written), and for a write the stream refuses without a failing status. */
    Result extract (std::uint32_t index, OutputStream& output);

    const String& getName() const noexcept { return name; }

private:
    String name;
    OwnedPointersArray<Entry> entries;
    HeapBlock<unsigned char> data;
    zip* archive = nullptr;
};
} // namespace Vantor
