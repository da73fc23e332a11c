#pragma once

#include "core/File.h"
#include "core/OutputStream.h"
#include "core/common/HeapBlock.h"
#include "core/common/Uncopyable.h"

#include <memory>

namespace Vantor
{
class FileHandle;

/**
    Writes a file through a write buffer. Opening keeps the contents and new writes append; call
    clear() first to replace them in place, or use AtomicFileOutputStream to replace a file so that
    a failure cannot leave it half written.

    While the stream is open no other stream of the program may read or write the file. Blocking
    file I/O: never on the audio thread.
*/
class FileOutputStream : public OutputStream, private Uncopyable
{
public:
    /** Opens (or creates) the file at once; getStatus() tells whether that worked. */
    FileOutputStream (const File& file, std::int64_t bufferSize = 16384);
    ~FileOutputStream() override;

    using OutputStream::write;
    /** Written as text, so line feeds become CR LF. */
    bool write (const char* text) override;
    bool write (const void* data, std::int64_t numBytes) override;
    void flush() override;
    std::int64_t getPosition() override;
    bool setPosition (std::int64_t newPosition) override;
    /** Writes the buffer out, syncs the file to the disk and closes it. */
    void close() override;

    /** Empties the file: setPosition (0), then truncate. */
    Result clear();
    /** Cuts the file at the current file pointer, after writing the buffer out. */
    Result truncate();

    const File& getFile() const noexcept { return file; }
    bool isOpen() const noexcept;

private:
    bool writeBuffer();
    std::int64_t writeDirect (const void* data, std::int64_t numBytes);
    void recordSystemFailure();

    File file;
    std::unique_ptr<FileHandle> handle;
    HeapBlock<char> buffer;
    std::int64_t bufferSize;
    std::int64_t position = 0;
    std::int64_t bytesInBuffer = 0;
};
} // namespace Vantor
