#pragma once

#include <cstdint>

namespace VantorLib::LeadSectionLanes
{
// Up to four independent cascades of up to eight sections, one cascade per lane of a four-double
// vector, run over a block of interleaved samples in place. Every lane runs the knob networks' section
// steps in their order: (((b1 x1 + b0 x) + b2 x2) - a1 y1) - a2 y2 where some lane has a second-order
// section there, (b0 x + b1 x1) - a1 y1 elsewhere. A first-order section (b2 = a2 = 0) in the former
// and a gain (b0 only) or an idle pass (b0 = 1) in either add only zeros, so a lane gives its
// cascade's values (to the sign of an exact zero). One vector step stands for up to four sections,
// where each section had its own.
typedef double Lanes __attribute__ ((vector_size (32), aligned (32)));

constexpr int laneCount = 4;
constexpr int most = 8;

struct Cascades
{
    Lanes b0[most], b1[most], b2[most], a1[most], a2[most];
    Lanes x1[most], x2[most], y1[most], y2[most];
    bool second[most]; // a second-order section in some lane (the others: a2 = b2 = 0)
    int sections = 0;  // the longest cascade's count
};

// The builds (the same operations, so the same bits).
enum class Build
{
    baseline, // SSE2
    avx,
    avx512 // F and VL
};

// Every section of every lane, count samples of buffer; the memory stays in c.
void run (Cascades& c, Lanes* buffer, int count, Build build) noexcept;
} // namespace VantorLib::LeadSectionLanes
