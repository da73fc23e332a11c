#pragma once

#include <string>
#include <vector>
#include <zip.h>

namespace VantorTest
{
struct Member
{
    std::string name, data;
    bool deflate;
    std::string comment;
};

// Builds an archive in memory with libzip's writer.
inline std::vector<unsigned char> makeArchive (const std::vector<Member>& members)
{
    zip_error_t error;
    zip_error_init (&error);
    zip_source_t* target = zip_source_buffer_create (nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source (target, ZIP_TRUNCATE, &error);
    zip_source_keep (target);
    for (const auto& m : members)
    {
        zip_source_t* s = zip_source_buffer_create (m.data.data(), m.data.size(), 0, &error);
        const zip_int64_t index = zip_file_add (archive, m.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression (archive, (zip_uint64_t)index, m.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
        if (!m.comment.empty())
            zip_file_set_comment (archive, (zip_uint64_t)index, m.comment.data(), (zip_uint16_t)m.comment.size(),
                                  ZIP_FL_ENC_UTF_8);
    }
    zip_close (archive);

    std::vector<unsigned char> bytes;
    zip_source_open (target);
    zip_source_seek (target, 0, SEEK_END);
    bytes.resize ((size_t)zip_source_tell (target));
    zip_source_seek (target, 0, SEEK_SET);
    zip_source_read (target, bytes.data(), bytes.size());
    zip_source_close (target);
    zip_source_free (target);
    zip_error_fini (&error);
    return bytes;
}

} // namespace VantorTest
