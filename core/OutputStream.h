#pragma once

#include "core/common/Result.h"
#include "core/common/String.h"

#include <cstdint>

namespace Vantor
{
/**
    Base of the output streams: binary writes of the basic types (little-endian), text writes with
    CR LF line ends in UTF-8 or UTF-16, and operator<< writing values as text (numbers in the C
    locale).

    Not synchronised; one thread at a time. File streams touch the disk: never on the audio thread.
*/
class OutputStream
{
public:
    OutputStream();
    virtual ~OutputStream();

    /** The text's bytes up to its terminator, as they are. */
    virtual bool write (const char* text);
    /** A UTF-16 unit, 2 bytes. */
    virtual bool write (char16_t value);
    virtual bool write (char value);
    virtual bool write (unsigned char value);
    virtual bool write (double value);
    virtual bool write (float value);
    virtual bool write (std::uint64_t value);
    virtual bool write (std::int64_t value);
    virtual bool write (std::uint32_t value);
    virtual bool write (std::int32_t value);
    virtual bool write (std::uint16_t value);
    virtual bool write (std::int16_t value);
    /** One byte, 0 or 1. */
    virtual bool write (bool value);

    /** UTF-8 without a byte-order mark. */
    virtual bool writeText (const String& text);
    /** Lone line feeds become CR LF (CR LF and lone CRs stay); UTF-16 is little-endian with an
        optional FF FE mark first. A null text writes nothing and succeeds. */
    virtual bool writeText (const String& text, bool asUTF16, bool writeByteOrderMark);

    virtual bool write (const void* data, std::int64_t numBytes) = 0;
    virtual void flush() = 0;
    virtual std::int64_t getPosition() = 0;
    virtual bool setPosition (std::int64_t newPosition) = 0;
    virtual void close();

    virtual OutputStream& operator<< (const String& text);
    virtual OutputStream& operator<< (const char* text);
    /** The unit's code as a decimal number. */
    virtual OutputStream& operator<< (char16_t value);
    /** The character whose code is the byte's value (0 to 255), in UTF-8. */
    virtual OutputStream& operator<< (char value);
    virtual OutputStream& operator<< (unsigned char value);
    /** "%f", but exactly zero is written "0". */
    virtual OutputStream& operator<< (double value);
    virtual OutputStream& operator<< (float value);
    virtual OutputStream& operator<< (std::uint64_t value);
    virtual OutputStream& operator<< (std::int64_t value);
    virtual OutputStream& operator<< (std::uint32_t value);
    virtual OutputStream& operator<< (std::int32_t value);
    virtual OutputStream& operator<< (std::uint16_t value);
    virtual OutputStream& operator<< (std::int16_t value);
    virtual OutputStream& operator<< (bool value);

    /** "OK" until an operation of a file stream fails; then that failure. */
    const Result& getStatus() const noexcept { return status; }

protected:
    Result status;
};
} // namespace Vantor
