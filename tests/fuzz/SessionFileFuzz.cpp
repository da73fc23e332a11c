// The stored-session reader over arbitrary file bytes: decryption, padding and splitting.
#include "online/SessionFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    // The plain text itself, as a file written without encryption would give it.
    (void) SessionFile::split (bytes);
    if (const auto plain = SessionFile::decrypt (bytes, "fuzzing-key-0123"))
        (void) SessionFile::split (*plain);
    // Round trip: whatever the text, encrypting and decrypting gives it back.
    const auto again = SessionFile::decrypt (SessionFile::encrypt (bytes, "fuzzing-key-0123"), "fuzzing-key-0123");
    if (!again || *again != bytes)
        __builtin_trap();
    return 0;
}
