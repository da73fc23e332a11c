#pragma once

#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/triode/ClampedTransferCurve.h"

#include <memory>

namespace VantorLib
{
// The abscissae and ordinates of one tabulated stage curve while it is being built: the x
// values run from lo in equal steps (by repeated addition) over |hi - lo|, at least two points.
// Allocates with the C allocator; the curve it makes takes the arrays over. Construction only.
class CurveTable
{
public:
    CurveTable (double lo, double hi, double step);
    ~CurveTable();
    CurveTable (const CurveTable&) = delete;
    CurveTable& operator= (const CurveTable&) = delete;

    // Hands the arrays over to a new curve; the table is empty afterwards.
    std::unique_ptr<TransferCurve> makeCurve();
    std::unique_ptr<ClampedTransferCurve> makeClampedCurve();

    double* x = nullptr;
    double* y = nullptr;
    int count = 0;
};
} // namespace VantorLib
