#pragma once

#include "dsp-library/devices/TransferCurve.h"

#include <memory>

namespace VantorLib
{
// The curves and cathode capacitor of a stage that integrates its cathode voltage per sample.
struct TriodeModelODESolver
{
    std::unique_ptr<TransferCurve> outputCurve;
    std::unique_ptr<TransferCurve> plateCurrentCurve; // plate current (A) over grid-cathode voltage (V)
    double cathodeCapacitance = 0.0;
    double cathodeCapacitanceReciprocal = 0.0;
};
} // namespace VantorLib
