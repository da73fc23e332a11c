#pragma once

#include <cmath>

namespace VantorLib
{
// The plate current 2 E1^ex / kg1 and its grid derivative that Koren's triode law and Cohen's variant
// of it share. Each law forms its own terms t: y = vP - vK, S, e = exp(X), l = log(1 + e) and
// E1 = y / kp * l; p is the law's parameter block (mu, ex, kg1, kp, ...). No current, and no slope,
// where E1 is not positive. Pure; wait-free, any thread.
class KorenPlateCurrentFormula
{
public:
    template<typename Terms>
    static double current (const double* p, const Terms& t) noexcept
    {
        if (!(t.e1 > 0.0))
            return 0.0;
        return 2.0 * std::pow (t.e1, p[1]) / p[2];
    }

    template<typename Terms>
    static double derivativeGrid (const double* p, const Terms& t) noexcept
    {
        if (!(t.e1 > 0.0))
            return 0.0;
        const double ex = p[1], kp = p[3];
        const double sigma = t.e / (1.0 + t.e);
        return 2.0 * ex * kp * std::pow (t.y / kp, ex) * std::pow (t.l, ex - 1.0) * sigma / (p[2] * t.s);
    }
};
} // namespace VantorLib
