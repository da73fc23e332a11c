#pragma once

#include "core/common/HeapBlock.h"

#include <cstdint>

namespace Vantor
{
/**
    AES-128 (FIPS-197) in the ECB and CBC modes with PKCS#7 padding, over byte blocks.

    Each call expands the key afresh into a local schedule and wipes it afterwards; the tables are
    constant, so calls may run on several threads at once. Not for the audio thread (resizes blocks).

    The key is the first 16 bytes of the key block, zero-padded when shorter. The output block is
    resized to the result and may be the input block itself. A decryption checks the padding it
    removes: a wrong key or damaged data answers false with an empty output rather than bytes of
    some plausible length.
*/
class AES128
{
public:
    using Bytes = HeapBlock<unsigned char>;
    using int64 = std::int64_t;

    static constexpr int blockSize = 16;
    static constexpr int keySize = 16;

    static void encryptECB (const Bytes& input, Bytes& output, const Bytes& key);

    /** False, with an empty output, when the input is not a whole non-zero number of blocks or the
        padding is not valid. */
    static bool decryptECB (const Bytes& input, Bytes& output, const Bytes& key);

    /** False, with an empty output, when the IV block holds fewer than 16 bytes. */
    static bool encryptCBC (const Bytes& input, Bytes& output, const Bytes& key, const Bytes& iv);

    /** False, with an empty output, for an input that is not a whole non-zero number of blocks, a
        short IV or invalid padding. */
    static bool decryptCBC (const Bytes& input, Bytes& output, const Bytes& key, const Bytes& iv);

    // The single-block steps on one 16-byte state (byte i at row i % 4, column i / 4).
    static constexpr int scheduleSize = 176;
    static void expandKey (const unsigned char* key, unsigned char* schedule);
    static void encryptBlock (unsigned char* state, const unsigned char* schedule);
    static void decryptBlock (unsigned char* state, const unsigned char* schedule);
    static void shiftRows (unsigned char* state);
    static void invShiftRows (unsigned char* state);
    static void mixColumns (unsigned char* state);
    static void invMixColumns (unsigned char* state);

private:
    static void loadKey (const Bytes& key, unsigned char* key16);
    static void pad (const Bytes& input, Bytes& output);
    static bool unpad (Bytes& output);
};
} // namespace Vantor
