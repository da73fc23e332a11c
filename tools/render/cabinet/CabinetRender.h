#pragma once

// The guitar test phrase through the cabinet stage with one built-in cabinet at a few microphone
// positions, and through a drag of the microphone from the centre to the edge, with the numbers to
// listen by: level, the share of energy above 4 kHz and the largest fourth difference against the
// peak (a click shows there; a settled cabinet output keeps it far below 1e-3).
#include "simulation/cabinet/CabSimulator.h"
#include "tools/testphrase/TestPhrase.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace Vantor::CabinetRender
{
struct Position
{
    std::string name;
    float x, y, z, w;
    bool drag = false; // from the centre to (x, y) over the phrase
};

inline std::vector<Position> positions()
{
    return {{"centre", 0.5f, 0.5f, 0, 0},    {"reference", 0.3f, 0.5f, 0, 0}, {"off-centre", 0.75f, 0.5f, 0, 0},
            {"edge", 1.0f, 0.5f, 0, 0},      {"far", 0.5f, 0.5f, 1, 0},       {"turned", 0.75f, 0.5f, 0, 1},
            {"drag", 1.0f, 0.5f, 0, 0, true}};
}

inline std::vector<double> render (const Position& p, double rate, double seconds, const char* cabinet = "Cab 1")
{
    const auto phrase = TestPhrase::guitar (rate);
    const std::size_t length = std::min (phrase.size(), (std::size_t) (seconds * rate));
    CabSimulator sim (44100.0f);
    sim.setSampleRate ((float)rate);
    constexpr int block = 256;
    sim.setMaximumBlockSize (block);
    sim.setMetadata ("InternalCabinet", Variant (String (cabinet)));
    sim.setParameter (CabSimulator::CabMicZ, p.z);
    sim.setParameter (CabSimulator::CabMicW, p.w);
    if (!p.drag)
    {
        sim.setParameter (CabSimulator::CabMicX, p.x);
        sim.setParameter (CabSimulator::CabMicY, p.y);
    }
    else
        sim.setParameter (CabSimulator::CabMicX, 0.5f);
    sim.reset();
    std::vector<float> in (block), out (block);
    std::vector<double> y (length);
    for (std::size_t at = 0; at < length; at += block)
    {
        const int n = (int)std::min<std::size_t> (block, length - at);
        if (p.drag)
        {
            const float t = float (at) / float (length);
            sim.setParameter (CabSimulator::CabMicX, 0.5f + (p.x - 0.5f) * t);
        }
        for (int i = 0; i < n; ++i)
            in[(std::size_t)i] = (float)phrase[at + (std::size_t)i];
        sim.processMono (in.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            y[at + (std::size_t)i] = out[(std::size_t)i];
    }
    return y;
}

struct Numbers
{
    bool finite = true;
    double peakDb = 0, rmsDb = 0, highShareDb = 0, clickRatio = 0;
};

inline Numbers measure (const std::vector<double>& y, double rate)
{
    Numbers n;
    double peak = 0, energy = 0, click = 0;
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        n.finite = n.finite && std::isfinite (y[i]);
        peak = std::max (peak, std::fabs (y[i]));
        energy += y[i] * y[i];
        if (i >= 4)
            click = std::max (click, std::fabs (y[i] - 4 * y[i - 1] + 6 * y[i - 2] - 4 * y[i - 3] + y[i - 4]));
    }
    n.peakDb = 20 * std::log10 (peak + 1e-30);
    n.rmsDb = 10 * std::log10 (energy / (double)std::max<std::size_t> (y.size(), 1) + 1e-30);
    n.clickRatio = click / (peak + 1e-30);
    // Energy above 4 kHz over all of it, by a Goertzel sweep of 100 Hz steps over frames of 4096.
    double high = 0, total = 0;
    const int frame = 4096;
    const double pi = 3.14159265358979323846;
    for (std::size_t start = 0; start + frame <= y.size(); start += (std::size_t)frame * 4)
        for (double f = 50; f < 0.5 * rate - 100; f += 100)
        {
            std::complex<double> s = 0;
            for (int i = 0; i < frame; ++i)
            {
                const double hann = 0.5 - 0.5 * std::cos (2 * pi * i / frame);
                s += hann * y[start + (std::size_t)i] * std::polar (1.0, -2 * pi * f * i / rate);
            }
            const double e = std::norm (s);
            total += e;
            if (f >= 4000)
                high += e;
        }
    n.highShareDb = 10 * std::log10 (high / (total + 1e-30) + 1e-30);
    return n;
}
} // namespace Vantor::CabinetRender
