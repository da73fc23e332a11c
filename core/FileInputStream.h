#pragma once

#include "core/File.h"
#include "core/InputStream.h"
#include "core/common/Result.h"
#include "core/common/Uncopyable.h"

#include <memory>

namespace Vantor
{
class FileHandle;

/**
    Reads a file sequentially, without a buffer of its own. Opening fails while a file output stream
    of the program holds the file. Blocking file I/O: never on the audio thread.
*/
class FileInputStream : public InputStream, private Uncopyable
{
public:
    /** Opens the file at once; getStatus() tells whether that worked. */
    explicit FileInputStream (const File& file);
    ~FileInputStream() override;

    int read (void* destination, int numBytes) override;
    std::int64_t getPosition() override { return position; }
    /** Clamped to [0, total length]. */
    bool setPosition (std::int64_t newPosition) override;
    bool isExhausted() override;
    std::int64_t getTotalLength() override;

    void close();

    /** "OK", or the system's message of the last failure. */
    const Result& getStatus() const noexcept { return status; }
    const File& getFile() const noexcept { return file; }

private:
    File file;
    std::unique_ptr<FileHandle> handle;
    std::int64_t position = 0;
    bool needsSeek = true;
    Result status;
};
} // namespace Vantor
