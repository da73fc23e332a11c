/*
 * Checks a ring-buffer delay line, a mixer with a delay and a low-frequency oscillator, mostly
 * against values worked out by hand. The line is driven one sample at a time with write, an
 * optional read, then advance. Its tests follow the ring as the delay changes: within the capacity
 * the contents stay, beyond it the ring doubles until the delay fits. residentPages asks the
 * system how much of a large reserved storage is really held in memory.
 */
#include "effects/DelayLine.h"
#include "effects/DelayMixer.h"
#include "effects/LowFrequencyOscillator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using Vantor::DelayLine;
using Vantor::DelayMixer;
using Vantor::LowFrequencyOscillator;

TEST (DelayLine, GrowsOnlyWhenALongerDelayNeedsIt)
{
    DelayLine<float> line (441, 44100.0f);
    // The ring starts at twice the delay, so a later, longer delay can often be set without
    // growing.
    EXPECT_EQ (line.getCapacity(), 882);
    for (int i = 0; i < 100; ++i)
    {
        line.write (float (i + 1));
        line.advance();
    }
    const int write = line.getWriteIndex(), read = line.getReadIndex();
    // Setting the delay already in force must leave the read position alone.
    line.setDelay (441, DelayLine<float>::samples);
    EXPECT_EQ (line.getReadIndex(), read);

    line.setDelay (300, DelayLine<float>::samples);
    EXPECT_EQ (line.getWriteIndex(), write);
    // After 100 writes the read index is 100 - 300 + 882 = 682; adding the capacity keeps the
    // difference from going negative.
    EXPECT_EQ (line.getReadIndex(), (write - 300 + 882) % 882);
    EXPECT_EQ (line.getBuffer()[(std::size_t) (write - 1)], 100.0f); // contents stay

    line.setDelay (1000, DelayLine<float>::samples);
    // 1000 does not fit in 882, so the ring doubles to 1764 and is cleared. The write index
    // restarts at the former delay, 300, and the read index lies 1000 behind it, at 1064.
    EXPECT_EQ (line.getCapacity(), 1764);
    EXPECT_EQ (line.getWriteIndex(), 300);
    EXPECT_EQ (line.getReadIndex(), 1764 - 700);
    for (int i = 0; i < 1764; ++i)
        ASSERT_EQ (line.getBuffer()[i], 0.0f);
}

TEST (DelayLine, DelaysByItsLengthAndKeepsTimeAcrossRates)
{
    DelayLine<double> line (3, 44100.0f);
    double out[8];
    for (int i = 0; i < 8; ++i)
    {
        line.write (i == 0 ? 1.0 : 0.0);
        // Reading after the write and before the advance makes a delay of 3 return the impulse on
        // step 3.
        out[i] = line.read();
        line.advance();
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (out[i], i == 3 ? 1.0 : 0.0) << i;

    DelayLine<float> ten (441, 44100.0f);
    // 441 samples at 44100 Hz are 10 ms, which is 480 samples at 48000 Hz.
    ten.setSampleRate (48000.0f);
    EXPECT_EQ (ten.getDelaySamples(), 480);

    EXPECT_EQ (DelayLine<float>::toSamples (10, DelayLine<float>::milliseconds, 44100.0f), 441);
    EXPECT_EQ (DelayLine<float>::toSamples (2, DelayLine<float>::seconds, 48000.0f), 96000);
    // A negative time and an unknown unit both give 0 instead of an unusable length.
    EXPECT_EQ (DelayLine<float>::toSamples (-5, DelayLine<float>::samples, 48000.0f), 0);
    EXPECT_EQ (DelayLine<float>::toSamples (1, 7, 48000.0f), 0);
}

TEST (DelayLine, TapsInterpolateTowardsTheOlderSample)
{
    DelayLine<float> line (8, 1000.0f);
    for (int i = 0; i < 5; ++i)
    {
        line.write (float (i));
        line.advance();
    }
    // Written so far: 0 1 2 3 4; one step back from writeIndex is 4, two steps back 3.
    EXPECT_FLOAT_EQ (line.tap (1.0), 4.0f);
    // 1.25 steps back lies a quarter of the way from 4 to 3, so 3.75; 2.5 lies halfway between 3
    // and 2.
    EXPECT_FLOAT_EQ (line.tap (1.25), 3.75f);
    EXPECT_FLOAT_EQ (line.tap (2.5), 2.5f);
}

namespace
{
// Resident pages of [begin, begin + bytes), by mincore over the whole pages it covers.
std::size_t residentPages (const void* begin, std::size_t bytes)
{
    const auto page = std::size_t (sysconf (_SC_PAGESIZE));
    // mincore wants a start on a page boundary, so the start is rounded down and the end up to
    // whole pages.
    const auto first = reinterpret_cast<std::uintptr_t> (begin) / page * page;
    const auto last = (reinterpret_cast<std::uintptr_t> (begin) + bytes + page - 1) / page * page;
    std::vector<unsigned char> in ((last - first) / page);
    if (mincore (reinterpret_cast<void*> (first), last - first, in.data()) != 0)
        return std::size_t (-1);
    // On failure the function has returned the largest size_t, which breaks the upper bounds
    // checked below. Only the lowest bit of each entry tells whether the page is resident.
    std::size_t n = 0;
    for (auto b : in)
        n += b & 1u;
    return n;
}
} // namespace

// A line reserved for a long delay (24 s at 48 kHz, in a process whose heap has blocks of that size
// to reuse) holds resident only what its ring has written, also after it grows within the storage.
TEST (DelayLine, ReservedStorageStaysOffResidentMemory)
{
    constexpr std::int64_t longest = 24 * 48000 + 2;
    for (int k = 0; k < 3; ++k)
        std::make_unique<std::vector<double>> (std::size_t (longest), 1.0).reset();
    DelayLine<double> line (4800, 48000.0f);
    line.reserveStorage (longest);
    // One sample of the storage is not usable as delay, so the longest delay is one less than what
    // was reserved.
    ASSERT_EQ (line.getLongestReservedDelay(), longest - 1);
    // Two laps of the 9600-sample ring, so that it is written throughout and has wrapped.
    for (int i = 0; i < 2 * 9600; ++i)
    {
        line.write (double (i));
        line.advance();
    }
    const auto page = std::size_t (sysconf (_SC_PAGESIZE));
    const auto ring = std::size_t (line.getCapacity()) * sizeof (double);
    // The two extra pages allow for a ring that begins and ends inside a page.
    EXPECT_LE (residentPages (line.getBuffer(), std::size_t (longest) * sizeof (double)), ring / page + 2);

    line.setDelay (9000, DelayLine<double>::samples);
    // 9000 still fits in 9600, so the contents stay: the next value would be 19200, and 9000 steps
    // back lies 10200.
    EXPECT_EQ (line.getBuffer()[line.getReadIndex()], double (2 * 9600 - 9000));
    line.setDelay (48000, DelayLine<double>::samples);
    // 9600 doubles three times, through 19200 and 38400, before 48000 fits.
    EXPECT_EQ (line.getCapacity(), 76800);
    const auto grown = std::size_t (line.getCapacity()) * sizeof (double);
    EXPECT_LE (residentPages (line.getBuffer(), std::size_t (longest) * sizeof (double)), grown / page + 2);
}

TEST (DelayMixer, ParametersAndZeroDelay)
{
    DelayMixer<float> mixer (441, 44100.0f);
    mixer.setParameter (1, 441.0f);
    EXPECT_EQ (mixer.getParameter (1), 441.0f);
    EXPECT_EQ (mixer.getParameter (5), 0.0f);

    mixer.setParameter (0, 0.0f);
    // A delay of zero is accepted and passes the sample straight through, yet parameter 0 reads
    // back as one sample in milliseconds.
    EXPECT_EQ (mixer.getDelaySamples(), 0);
    EXPECT_FLOAT_EQ (mixer.getParameter (0), 1000.0f / 44100.0f);
    EXPECT_EQ (mixer.processSample (0.7f), 0.7f);

    mixer.setParameter (1, 2.0f);
    mixer.setParameter (2, 0.5f);
    // Clears the line so that nothing of the 0.7 above can mix into the impulse. With 2 samples of
    // delay and a mix of 0.5, half comes at once and half two samples later.
    mixer.clear();
    EXPECT_FLOAT_EQ (mixer.processSample (1.0f), 0.5f);
    EXPECT_FLOAT_EQ (mixer.processSample (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (mixer.processSample (0.0f), 0.5f);
}

TEST (LowFrequencyOscillator, ShapesAndPhase)
{
    LowFrequencyOscillator lfo;
    const double expected[5] = {1.0, 1.0, -0.5, 0.5, 0.0}; // at phase 0.25
    for (int shape = 0; shape < 5; ++shape)
    {
        lfo.shape = shape;
        // step() moves the phase on, so it is set again for each shape.
        lfo.phase = 0.25;
        EXPECT_NEAR (lfo.step(), expected[shape], 1e-12) << shape;
    }
    lfo.shape = 4;
    lfo.phase = 0.25;
    lfo.amplitude = 0.5;
    lfo.offset = 0.5;
    EXPECT_NEAR (lfo.step(), 0.5, 1e-12);
    // An unknown shape contributes nothing and leaves the offset, 0.5.
    lfo.shape = 9;
    EXPECT_EQ (lfo.step(), 0.5);

    lfo.phase = 0.999;
    lfo.increment = 0.002;
    lfo.step();
    // 0.999 + 0.002 passes 1 and wraps to 0.001, so the excess is kept and the pitch does not
    // drift.
    EXPECT_NEAR (lfo.phase, 0.001, 1e-12);

    lfo.frequency = 2.0;
    lfo.sampleRate = 48000.0f;
    lfo.updateIncrement();
    EXPECT_EQ (lfo.periodSamples, 24000);
    EXPECT_DOUBLE_EQ (lfo.increment, 1.0 / 24000.0);
}
