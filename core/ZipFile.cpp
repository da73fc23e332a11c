/*
 * Copies the caller's bytes, opens them through libzip as a read-only archive, and turns its
 * directory into a list of entries at construction. Lookups read only that list, while extraction
 * goes back to the open archive by archive index and passes the data on once it has all been
 * unpacked. The libzip handle keeps reading from the copied block, so that block has to stay in
 * place and unchanged until the handle is discarded.
 */
#include "core/ZipFile.h"

#include <cstring>
#include <limits>
#include <new>
#include <zip.h>

namespace Vantor
{
namespace
{
Result failed()
{
    return Result (false, "KO");
}

String textOf (const char* bytes, std::int64_t length)
{
    // The length must be checked before memchr, where a negative value would become a huge size_t.
    if (bytes == nullptr || length <= 0)
        return String ("");
    // Up to the first zero byte, decoded and encoded again as every outside text is.
    const void* zero = std::memchr (bytes, 0, (size_t)length);
    const std::int64_t n = zero == nullptr ? length : (const char*)zero - bytes;
    const String raw = String::fromBytes (bytes, 0, n);
    return String (raw.toUTF8());
}
} // namespace

ZipFile::ZipFile (const unsigned char* bytes, std::int64_t length) : name ("IN_MEMORY_FILE"), entries (16)
{
    if (length < 0 || (length > 0 && bytes == nullptr))
        return;

    // Running out of memory leaves archive null, the state in which the list is empty and extract
    // returns "KO".
    try
    {
        data.reallocate (length);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    if (length > 0)
        std::memcpy (data.getData(), bytes, (size_t)length);

    zip_error_t error;
    zip_error_init (&error);
    // The 0 tells libzip not to free the buffer: data keeps ownership.
    zip_source_t* source = zip_source_buffer_create (data.getData(), (zip_uint64_t)length, 0, &error);
    if (source == nullptr)
    {
        zip_error_fini (&error);
        return;
    }

    archive = zip_open_from_source (source, ZIP_RDONLY, &error);
    zip_error_fini (&error);
    if (archive == nullptr)
    {
        // A successful open takes over the source, but a failed one leaves it with the caller, so
        // it is released only here.
        zip_source_free (source);
        return;
    }

    const zip_int64_t count = zip_get_num_entries (archive, 0);
    // Positions in the list are int, so entries past that range are not listed.
    const zip_int64_t limit = std::numeric_limits<int>::max();
    for (zip_int64_t i = 0; i < count && i < limit; ++i)
    {
        zip_stat_t info;
        zip_stat_init (&info);
        // A skipped entry makes list position and archive index differ: if index 1 of three fails,
        // position 1 holds the entry with index 2.
        if (zip_stat_index (archive, (zip_uint64_t)i, ZIP_FL_ENC_RAW, &info) != 0)
            continue;

        auto* entry = new Entry();
        entry->owner = this;
        entry->index = (std::uint32_t)i;
        if ((info.valid & ZIP_STAT_NAME) != 0 && info.name != nullptr)
            entry->name = textOf (info.name, (std::int64_t)std::strlen (info.name));
        else
            entry->name = String ("");

        zip_uint32_t commentLength = 0;
        const char* comment = zip_file_get_comment (archive, (zip_uint64_t)i, &commentLength, ZIP_FL_ENC_RAW);
        entry->comment = textOf (comment, comment == nullptr ? 0 : (std::int64_t)commentLength);

        // Zero here can also mean that libzip did not report the field.
        entry->uncompressedSize = (info.valid & ZIP_STAT_SIZE) != 0 ? info.size : 0;
        entry->compressedSize = (info.valid & ZIP_STAT_COMP_SIZE) != 0 ? info.comp_size : 0;
        entry->crc32 = (info.valid & ZIP_STAT_CRC) != 0 ? info.crc : 0;
        entry->method = (info.valid & ZIP_STAT_COMP_METHOD) != 0 ? info.comp_method : 0;
        entry->time = (info.valid & ZIP_STAT_MTIME) != 0 ? (std::int64_t)info.mtime : 0;
        entries.add (entry);
    }
}

ZipFile::~ZipFile()
{
    // Runs before the members are destroyed, so data is still alive while libzip lets go of it.
    if (archive != nullptr)
        zip_discard (archive);
}

ZipFile::Entry* ZipFile::getEntry (int position) const noexcept
{
    return entries.getReference (position);
}

ZipFile::Entry* ZipFile::getEntry (const String& wanted) const noexcept
{
    if (wanted.isNull())
        return nullptr;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getReference (i)->name == wanted)
            return entries.getReference (i);
    return nullptr;
}

Result ZipFile::extract (std::uint32_t index, OutputStream& output)
{
    if (archive == nullptr || (zip_int64_t)index >= zip_get_num_entries (archive, 0))
        return failed();

    zip_stat_t info;
    zip_stat_init (&info);
    // An entry listed with size 0 because its size is unknown is refused here, since there would
    // be nothing to check the unpacked length against.
    if (zip_stat_index (archive, index, 0, &info) != 0 || (info.valid & ZIP_STAT_SIZE) == 0 ||
        info.size > (zip_uint64_t)std::numeric_limits<std::int64_t>::max())
        return failed();
    const auto expected = (std::int64_t)info.size;

    zip_file_t* entry = zip_fopen_index (archive, index, 0);
    if (entry == nullptr)
        return failed();

    // The block grows with what the data delivers, never with what the directory claims, so a
    // hostile size cannot make us allocate; more or fewer bytes than claimed is damage.
    HeapBlock<unsigned char> block;
    std::int64_t filled = 0;
    bool ok = true;
    try
    {
        constexpr std::int64_t chunk = 65536;
        for (;;)
        {
            if (block.getCount() - filled < chunk)
            {
                // The first pass allocates 131072 bytes; with 70000 filled, 61072 remain, less
                // than a chunk, so the block doubles to 262144.
                const std::int64_t grown = block.getCount() < chunk ? chunk * 2 : block.getCount() * 2;
                block.reallocate (grown);
            }
            const std::int64_t room = block.getCount() - filled;
            const zip_int64_t n = zip_fread (entry, block.getData() + filled, (zip_uint64_t)room);
            if (n < 0)
            {
                ok = false;
                break;
            }
            // Reaching the expected size does not end the loop; only a read of zero bytes does, so
            // surplus data or an error at the end is still noticed.
            if (n == 0)
                break;
            filled += n;
            if (filled > expected)
            {
                ok = false;
                break;
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
    }
    // Reached from the normal end, the breaks and the caught exception alike, so the entry handle
    // is closed once on each path.
    zip_fclose (entry);

    if (!ok || filled != expected)
        return failed();

    // A refused write is a failure even when the stream's status does not say so.
    if (filled > 0 && !output.write (static_cast<const void*> (block.getData()), filled) && output.getStatus().success)
        return failed();
    // For an empty entry nothing is written, and the status the stream already had is returned.
    return output.getStatus();
}
} // namespace Vantor
