#pragma once

// The project's synthetic test phrase: a plucked-string DI signal as a pickup into an interface
// would give it (peaks at -6 dBFS, RMS near -20 dBFS, a -80 dBFS noise floor), shared by the model
// renders, the chain benchmarks and the factory banks' loudness check.
//
// Each note is a Karplus-Strong string: a delay loop of one period with a damping filter, a small
// dispersion all-pass (slight inharmonicity of a stiff string) and a per-note decay, excited by the
// plucked shape (a triangle peaking at the pick position, a little seeded noise, low-passed by the
// brightness). Palm-muted notes are darker and die fast; a bend moves the loop length smoothly.
// Everything is seeded and uses its own random generator, so the same seed and rate give the same
// samples on every run.
//
// Real time: none of this is for the audio thread (it allocates); call it while preparing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vantor::TestPhrase
{
// splitmix64: fixed across platforms, unlike the standard distributions.
class Random
{
public:
    explicit Random (std::uint64_t seed) noexcept : state (seed) {}

    std::uint64_t next() noexcept
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [-1, 1).
    double bipolar() noexcept { return static_cast<double> (next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

private:
    std::uint64_t state;
};

struct Note
{
    double start;        // s
    double end;          // s; the string is damped from here (a new note on the string, or a release)
    double frequency;    // Hz
    double velocity;     // 0..1
    double decay;        // T60 of the ringing string, s
    double brightness;   // 0 dark (finger, palm) .. 1 bright (pick)
    double pickPosition; // fraction of the string from the bridge
    double bendStart = 0.0, bendTime = 0.0, bendSemitones = 0.0; // s, s, semitones
    // 1: the plucked shape with a little noise (the phrase); 0: a plain noise burst, the textbook
    // excitation some checks want.
    double pluckShape = 1.0;
};

// One plucked string added into out (which is long enough for the note and its damped tail).
inline void renderString (const Note& note, double rate, Random& random, std::vector<double>& out)
{
    const double period = rate / note.frequency;
    // Dispersion all-pass (a + z^-1) / (1 + a z^-1): a little more delay for the low partials.
    const double a = -0.12;
    const double allpassDelay = (1.0 - a) / (1.0 + a);
    // Loop and excitation low-passes set in hertz, so the tone does not depend on the rate.
    const double loopCutoff = 700.0 + 5000.0 * note.brightness * note.brightness;
    const double loopCoefficient = 1.0 - std::exp (-2.0 * M_PI * loopCutoff / rate);
    const double dampingDelay = (1.0 - loopCoefficient) / loopCoefficient;
    const double maxBend = std::pow (2.0, std::max (0.0, note.bendSemitones) / 12.0);
    const int size = static_cast<int> (period) + 8;
    std::vector<double> line (static_cast<size_t> (size), 0.0);

    const int burst = std::max (2, static_cast<int> (period));
    std::vector<double> shaped (static_cast<size_t> (burst));
    double energy = 1e-24;
    if (note.pluckShape > 0.0)
    {
        // Excitation: the plucked string's shape, a triangle over one period peaking at the pick
        // position, with a little seeded noise for the pick's scrape, low-passed by the brightness
        // and with its mean removed (a string at rest has no offset).
        const int pick = std::clamp (static_cast<int> (note.pickPosition * period), 1, burst - 1);
        double lp = 0.0, mean = 0.0;
        const double smooth = std::exp (-2.0 * M_PI * (300.0 + 3000.0 * note.brightness) / rate);
        for (int i = 0; i < burst; ++i)
        {
            const double triangle = i < pick ? (double)i / pick : (double)(burst - i) / (burst - pick);
            lp = (1.0 - smooth) * (note.pluckShape * triangle + 0.15 * random.bipolar()) + smooth * lp;
            shaped[(size_t)i] = lp;
            mean += lp;
        }
        // The offset comes out as a raised cosine of the same area, so the burst still starts and
        // ends at zero (no click at the pluck).
        const double hannMean = 0.5;
        for (int i = 0; i < burst; ++i)
        {
            const double hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / burst);
            double& v = shaped[(size_t)i];
            v -= mean / burst / hannMean * hann;
            energy += v * v;
        }
    }
    else
    {
        // The textbook excitation: one period of noise, low-passed by the brightness, its mean
        // removed, combed by the pick position.
        std::vector<double> excitation (static_cast<size_t> (burst));
        double lp = 0.0, mean = 0.0;
        const double smooth = std::exp (-2.0 * M_PI * (200.0 + 2000.0 * note.brightness) / rate);
        for (auto& e : excitation)
        {
            lp = (1.0 - smooth) * random.bipolar() + smooth * lp;
            e = lp;
            mean += lp;
        }
        mean /= burst;
        const int pick = std::max (1, static_cast<int> (note.pickPosition * period));
        for (int i = 0; i < burst; ++i)
        {
            shaped[(size_t)i] = (excitation[(size_t)i] - mean) - (i >= pick ? excitation[(size_t)(i - pick)] - mean : 0.0);
            energy += shaped[(size_t)i] * shaped[(size_t)i];
        }
    }
    // Same energy per pluck whatever the burst's shape.
    const double peak = std::sqrt (energy / burst);

    const int first = static_cast<int> (note.start * rate);
    const int release = static_cast<int> (note.end * rate);
    const int last = std::min (static_cast<int> (out.size()), release + static_cast<int> (0.25 * rate));
    // Decays are those of the fundamental: the loop low-pass's own loss there is made up.
    const double w0 = 2.0 * M_PI * note.frequency / rate, pole = 1.0 - loopCoefficient;
    const double loopLoss = loopCoefficient / std::sqrt (1.0 - 2.0 * pole * std::cos (w0) + pole * pole);
    const double ringGain = std::min (0.99999, std::pow (10.0, -3.0 / (note.decay * note.frequency)) / loopLoss);
    const double mutedGain = std::pow (10.0, -3.0 / (0.05 * note.frequency)) / loopLoss;

    double apIn = 0.0, apOut = 0.0, dampPrevious = 0.0;
    int write = 0;
    for (int n = first; n < last; ++n)
    {
        const double t = (n - first) / rate;
        double ratio = 1.0;
        if (note.bendTime > 0.0 && t > note.bendStart)
        {
            const double p = std::min (1.0, (t - note.bendStart) / note.bendTime);
            ratio = std::pow (2.0, note.bendSemitones * (0.5 - 0.5 * std::cos (M_PI * p)) / 12.0);
        }
        const double loopDelay = std::clamp (period / std::min (ratio, maxBend) - allpassDelay - dampingDelay, 2.0,
                                             static_cast<double> (size - 2));
        double readPos = write - loopDelay;
        while (readPos < 0.0)
            readPos += size;
        const int i0 = static_cast<int> (readPos);
        const double frac = readPos - i0;
        const double delayed = line[(size_t)(i0 % size)] * (1.0 - frac) + line[(size_t)((i0 + 1) % size)] * frac;

        // One-pole damping (brighter picks keep more top), then the all-pass.
        dampPrevious += loopCoefficient * (delayed - dampPrevious);
        const double damped = dampPrevious;
        const double dispersed = a * damped + apIn - a * apOut;
        apIn = damped;
        apOut = dispersed;

        const double gain = n < release ? ringGain : mutedGain;
        const int k = n - first;
        const double x = k < burst ? note.velocity * shaped[(size_t)k] / peak : 0.0;
        const double y = x + gain * dispersed;
        line[(size_t)write] = y;
        write = (write + 1) % size;
        out[(size_t)n] += y;
    }
}

// The interface's input coupling (a 5 Hz high-pass), the scale to the target peak and the pickup's
// noise floor (-80 dBFS).
inline void finish (std::vector<double>& out, double rate, double peakTarget, Random& random)
{
    const double r = std::exp (-2.0 * M_PI * 5.0 / rate);
    double previousIn = 0.0, previousOut = 0.0;
    for (auto& v : out)
    {
        const double y = v - previousIn + r * previousOut;
        previousIn = v;
        previousOut = y;
        v = y;
    }
    double peak = 1e-12;
    for (double v : out)
        peak = std::max (peak, std::abs (v));
    const double scale = peakTarget / peak;
    const double noise = std::pow (10.0, -80.0 / 20.0);
    for (auto& v : out)
        v = v * scale + noise * random.bipolar();
}

inline double secondsPerBeat() noexcept { return 0.5; } // 120 bpm

// About 8 s: four bars of open-E power chords, palm-muted eighths on the low E, a single-note line
// ending in a whole-tone bend. rate in Hz (any rate), seed picks the noise of every pluck.
inline std::vector<double> guitar (double rate, std::uint64_t seed = 1)
{
    const double beat = secondsPerBeat();
    const double e2 = 82.4069, b2 = 123.4708, e3 = 164.8138;
    std::vector<Note> notes;
    auto chord = [&] (double start, double length, double velocity) {
        const double strum = 0.009;
        notes.push_back ({start, start + length, e2, velocity, 8.0, 0.6, 0.14});
        notes.push_back ({start + strum, start + length, b2, velocity * 0.9, 7.0, 0.6, 0.13});
        notes.push_back ({start + 2 * strum, start + length, e3, velocity * 0.8, 6.0, 0.6, 0.12});
    };
    // Bar 1: two ringing chords; bar 2: chords on the beats.
    chord (0.0, 2 * beat, 1.0);
    chord (2 * beat, 2 * beat, 0.9);
    for (int i = 0; i < 4; ++i)
        chord ((4 + i) * beat, beat * 0.95, i == 0 ? 1.0 : 0.8);
    // Bar 3: palm-muted eighths.
    for (int i = 0; i < 8; ++i)
        notes.push_back ({(8 + 0.5 * i) * beat, (8.5 + 0.5 * i) * beat, e2, i % 2 == 0 ? 1.0 : 0.85, 0.3, 0.3, 0.1});
    // Bar 4: E minor pentatonic line, the last note bent up a whole tone.
    const double line[] = {329.6276, 391.9954, 440.0, 493.8833, 587.3295, 493.8833};
    for (int i = 0; i < 6; ++i)
    {
        const double start = (12 + 0.5 * i) * beat;
        const bool bend = i == 5;
        Note n{start, bend ? start + 2.5 * beat : start + 0.5 * beat, line[i], 1.2, 4.0, 0.7, 0.18};
        if (bend)
        {
            n.bendStart = 0.15;
            n.bendTime = 0.25;
            n.bendSemitones = 2.0;
        }
        notes.push_back (n);
    }

    const double length = 16 * beat;
    std::vector<double> out (static_cast<size_t> (length * rate), 0.0);
    Random random (seed);
    for (const auto& n : notes)
        renderString (n, rate, random, out);
    finish (out, rate, 0.5, random);
    return out;
}

// About 8 s of bass on four strings (E1 A1 D2 G2): two bars played with the fingers (dark, round),
// two with a pick (bright, with more attack).
inline std::vector<double> bass (double rate, std::uint64_t seed = 1)
{
    const double beat = secondsPerBeat();
    const double strings[] = {41.2034, 55.0, 73.4162, 97.9989};
    std::vector<Note> notes;
    const int fingerLine[] = {0, 0, 1, 0, 2, 1, 0, 3};
    for (int i = 0; i < 8; ++i)
    {
        const double start = i * beat;
        notes.push_back ({start, start + 0.9 * beat, strings[fingerLine[i]], i % 2 == 0 ? 1.0 : 0.8, 3.0, 0.15, 0.25});
    }
    const int pickLine[] = {0, 0, 0, 0, 1, 1, 2, 2, 0, 0, 0, 0, 3, 2, 1, 0};
    for (int i = 0; i < 16; ++i)
    {
        const double start = (8 + 0.5 * i) * beat;
        notes.push_back ({start, start + 0.45 * beat, strings[pickLine[i]], i % 4 == 0 ? 1.0 : 0.8, 2.0, 0.75, 0.1});
    }
    const double length = 16 * beat + 0.5;
    std::vector<double> out (static_cast<size_t> (length * rate), 0.0);
    Random random (seed + 0x5bd1e995ull);
    for (const auto& n : notes)
        renderString (n, rate, random, out);
    finish (out, rate, 0.5, random);
    return out;
}

// Peak and RMS in dBFS, for checks and reports.
inline double peakDb (const std::vector<double>& x)
{
    double p = 1e-300;
    for (double v : x)
        p = std::max (p, std::abs (v));
    return 20.0 * std::log10 (p);
}

inline double rmsDb (const std::vector<double>& x)
{
    double s = 0.0;
    for (double v : x)
        s += v * v;
    return 10.0 * std::log10 (std::max (1e-300, s / std::max<size_t> (1, x.size())));
}
} // namespace Vantor::TestPhrase
