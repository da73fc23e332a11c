// Feeds arbitrary key, IV and cipher text to the AES decryption and its padding removal: 16 bytes of
// key, 16 of IV, a mode byte (ECB or CBC), then the data. A refused decryption leaves nothing; an
// accepted one removed 1 to 16 bytes of padding and encrypts back to the same cipher text. The
// data encrypted as plain text decrypts back to itself.
#include "core/AES128.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Vantor::AES128;

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}

void fill (AES128::Bytes& block, const std::uint8_t* bytes, std::int64_t count)
{
    block.reallocate (count);
    if (count > 0)
        std::memcpy (block.getData(), bytes, (std::size_t)count);
}

bool equal (const AES128::Bytes& a, const AES128::Bytes& b)
{
    return a.getCount() == b.getCount() &&
           (a.getCount() == 0 || std::memcmp (a.getData(), b.getData(), (std::size_t)a.getCount()) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 33)
        return 0;
    AES128::Bytes key, iv, input, output;
    fill (key, data, 16);
    fill (iv, data + 16, 16);
    const bool cbc = (data[32] & 1) != 0;
    fill (input, data + 33, (std::int64_t)size - 33);

    const bool accepted =
        cbc ? AES128::decryptCBC (input, output, key, iv) : AES128::decryptECB (input, output, key);
    if (!accepted)
    {
        if (output.getCount() != 0)
            fail ("a refused decryption left output");
    }
    else
    {
        const auto removed = input.getCount() - output.getCount();
        if (removed < 1 || removed > AES128::blockSize)
            fail ("padding of an impossible length was removed");
        AES128::Bytes back;
        if (cbc)
        {
            if (!AES128::encryptCBC (output, back, key, iv))
                fail ("re-encryption refused");
        }
        else
            AES128::encryptECB (output, back, key);
        if (!equal (back, input))
            fail ("an accepted decryption does not encrypt back to its input");
    }

    AES128::Bytes cipher, plain;
    if (cbc)
    {
        if (!AES128::encryptCBC (input, cipher, key, iv) || !AES128::decryptCBC (cipher, plain, key, iv))
            fail ("CBC encryption does not decrypt");
    }
    else
    {
        AES128::encryptECB (input, cipher, key);
        if (!AES128::decryptECB (cipher, plain, key))
            fail ("ECB encryption does not decrypt");
    }
    if (!equal (plain, input))
        fail ("decrypted text differs from the plain text");
    return 0;
}
