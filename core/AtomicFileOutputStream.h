#pragma once

#include "core/File.h"
#include "core/FileOutputStream.h"
#include "core/OutputStream.h"
#include "core/common/Uncopyable.h"

#include <memory>

namespace Vantor
{
/**
    Replaces a file's contents as one step: everything is written to a new temporary file beside
    the target, and commit() syncs it to the disk and renames it over the target. Until commit()
    succeeds the old file stays whole; a stream dropped without commit() removes its temporary file.

        AtomicFileOutputStream out (bankFile);
        out.writeText (json);
        const Result saved = out.commit();

    Writes go through a FileOutputStream (buffered, text with CR LF). The replacement keeps the
    target's permission bits. Blocking file I/O: never on the audio thread.
*/
class AtomicFileOutputStream : public OutputStream, private Uncopyable
{
public:
    explicit AtomicFileOutputStream (const File& target, std::int64_t bufferSize = 16384);
    /** Without a successful commit(), removes the temporary file and leaves the target as it was. */
    ~AtomicFileOutputStream() override;

    using OutputStream::write;
    bool write (const char* text) override;
    bool write (const void* data, std::int64_t numBytes) override;
    void flush() override;
    std::int64_t getPosition() override;
    bool setPosition (std::int64_t newPosition) override;

    /** Writes the buffer out, syncs and closes the temporary file, then renames it over the target.
        "OK", or the first failure of the whole save (nothing is replaced then). Later writes fail. */
    Result commit();

    const File& getTargetFile() const noexcept { return target; }

private:
    void fail (const Result& failure);
    void discard();

    File target;
    File temporary;
    std::unique_ptr<FileOutputStream> stream;
    bool failed = false;
    bool finished = false;
};
} // namespace Vantor
