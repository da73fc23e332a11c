#pragma once

#include "dsp-library/devices/PentodeCurveTableView.h"

#include <cstdio>
#include <vector>

namespace VantorLib
{
// The curve tables that a pentode stage's sweep produces, owned. Writing them as C++ source
// (exact hexadecimal literals) lets a model compile in the very tables it would otherwise
// generate at construction (the build-time generator is tools/derivations/pentode-curves,
// CMake function vantor_add_pentode_curve_tables). Built off the audio thread.
struct PentodeCurveTables
{
    std::vector<double> x, transfer, secondary;
    std::vector<double> gridX, gridCurrent;

    PentodeCurveTableView view() const noexcept;

    // Puts the grid-current curve on the transfer grid from `low` up (step apart, the same x values):
    // the sweep's currents where it found any, 0 below them, and 0 at or below 0 V drive unless
    // keepBelowZero.
    void fixGridCurrentGrid (double low, double step, bool keepBelowZero = false);

    // Source defining `const VantorLib::PentodeCurveTableView <name>` in namespace
    // VantorLib::PentodeCurveData; returns false when writing fails.
    bool writeSource (std::FILE* out, const char* name) const;
    // The matching declaration.
    static bool writeHeader (std::FILE* out, const char* name);
};
} // namespace VantorLib
