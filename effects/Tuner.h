#pragma once

#include "core/common/Array.h"
#include "core/common/String.h"
#include "effects/PitchAccumulator.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

namespace Vantor
{
// A note table of 88 notes (note 0 is the reference / 16, "A0") and the pitch accumulator that the
// tuner block feeds. Note names run "A0", "A0#", "B0", "C1", ... "C8": the octave digit rises at every C
// and the sharp sign follows it, so 440 Hz reads "A5".
// Real time: construction allocates. The table's frequencies may be rewritten by one thread while
// another reads them: every value is a relaxed atomic, so a reading never sees a torn number.
template<typename T>
class Tuner
{
public:
    static constexpr int numNotes = 88;

    // A double that may be stored and read from different threads.
    struct SharedValue
    {
        std::atomic<double> value;
        SharedValue (double v = 0.0) noexcept : value (v) {}
        SharedValue (const SharedValue& other) noexcept : value (double (other)) {}
        SharedValue& operator= (const SharedValue& other) noexcept { return *this = double (other); }
        SharedValue& operator= (double v) noexcept
        {
            value.store (v, std::memory_order_relaxed);
            return *this;
        }
        operator double() const noexcept { return value.load (std::memory_order_relaxed); }
    };

    // [lower, upper): the lower bound belongs to the band, the upper one to the next.
    struct Range
    {
        SharedValue lower, upper;
        double reserved = 0.0;
        std::int32_t reservedFlags = 0;
        bool lowerIncluded = true;
        bool upperIncluded = false;

        bool contains (double x) const noexcept
        {
            const double lo = lower, hi = upper;
            return (x == lo && lowerIncluded) || (x == hi && upperIncluded) || (lo < x && x < hi);
        }
    };

    struct TunerRange
    {
        String name;
        SharedValue frequency; // Hz, computed in single precision
        SharedValue base;      // frequency of note 0, Hz
        Range frequencyRange;  // Hz
        Range exponentRange;   // octaves above note 0
    };

    Tuner (int method, int frameSize, float rate, int hop, float reference)
        : accumulator (frameSize, hop, rate, method), sampleRate (rate)
    {
        static const char* const letters[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
        for (int i = 0; i < numNotes; ++i)
        {
            const char* letter = letters[i % 12];
            const int octave = i < 3 ? 0 : 1 + (i - 3) / 12;
            std::string name (1, letter[0]);
            name += std::to_string (octave);
            if (letter[1] == '#')
                name += '#';
            TunerRange note;
            note.name = String (name.c_str());
            note.exponentRange.lower = (i - 0.5) / 12.0;
            note.exponentRange.upper = (i + 0.5) / 12.0;
            notes.add (note);
        }
        setBase (reference / 16.0f);
    }

    // Every note's base, frequency and band for note 0 at b Hz; names and exponent bands stay.
    void setBase (float b) noexcept
    {
        for (int i = 0; i < notes.size(); ++i)
        {
            TunerRange& note = notes.getReference (i);
            note.base = b;
            note.frequency = std::pow (2.0f, static_cast<float> (i) / 12.0f) * b;
            note.frequencyRange.lower = std::pow (2.0, (i - 0.5) / 12.0) * b;
            note.frequencyRange.upper = std::pow (2.0, (i + 0.5) / 12.0) * b;
        }
    }

    // The first note whose band holds hz, 0 below the table, the last note above it; -1 for none.
    int findNote (double hz) const noexcept
    {
        if (notes.isEmpty() || hz < notes.getReference (0).frequencyRange.lower)
            return 0;
        if (hz >= notes.getReference (notes.size() - 1).frequencyRange.upper)
            return notes.size() - 1;
        for (int i = 0; i < notes.size(); ++i)
            if (notes.getReference (i).frequencyRange.contains (hz))
                return i;
        return -1;
    }

    float getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    void setSampleRate (float rate) noexcept { sampleRate.store (rate, std::memory_order_relaxed); }

    Array<TunerRange> notes;
    PitchAccumulator<T> accumulator;
    std::atomic<float> sampleRate;
};
} // namespace Vantor
