#pragma once

#include <cmath>

namespace VantorLib
{
// Closed-form solves of the 3 x 3 and 4 x 4 Jacobian systems of the triode stages' Newton
// iterations. A singular or non-finite system reports false and leaves the result unspecified.
// No allocation; safe from any thread.
class SmallLinearSystem
{
public:
    // a · d = f by cofactors.
    static bool solve3 (const double a[3][3], const double f[3], double d[3]) noexcept
    {
        const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
        const double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
        const double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
        const double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
        if (det == 0.0 || !std::isfinite (det))
            return false;
        const double c10 = a[0][2] * a[2][1] - a[0][1] * a[2][2];
        const double c11 = a[0][0] * a[2][2] - a[0][2] * a[2][0];
        const double c12 = a[0][1] * a[2][0] - a[0][0] * a[2][1];
        const double c20 = a[0][1] * a[1][2] - a[0][2] * a[1][1];
        const double c21 = a[0][2] * a[1][0] - a[0][0] * a[1][2];
        const double c22 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
        const double r = 1.0 / det;
        d[0] = (c00 * f[0] + c10 * f[1] + c20 * f[2]) * r;
        d[1] = (c01 * f[0] + c11 * f[1] + c21 * f[2]) * r;
        d[2] = (c02 * f[0] + c12 * f[1] + c22 * f[2]) * r;
        return std::isfinite (d[0]) && std::isfinite (d[1]) && std::isfinite (d[2]);
    }

    // a · d = f by elimination with partial pivoting (a and f are consumed).
    static bool solve4 (double a[4][4], double f[4], double d[4]) noexcept
    {
        for (int c = 0; c < 4; ++c)
        {
            int pivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::abs (a[r][c]) > std::abs (a[pivot][c]))
                    pivot = r;
            if (a[pivot][c] == 0.0 || !std::isfinite (a[pivot][c]))
                return false;
            if (pivot != c)
            {
                for (int k = 0; k < 4; ++k)
                {
                    const double t = a[c][k];
                    a[c][k] = a[pivot][k];
                    a[pivot][k] = t;
                }
                const double t = f[c];
                f[c] = f[pivot];
                f[pivot] = t;
            }
            const double inv = 1.0 / a[c][c];
            for (int r = c + 1; r < 4; ++r)
            {
                const double m = a[r][c] * inv;
                if (m == 0.0)
                    continue;
                for (int k = c; k < 4; ++k)
                    a[r][k] -= m * a[c][k];
                f[r] -= m * f[c];
            }
        }
        for (int r = 3; r >= 0; --r)
        {
            double s = f[r];
            for (int k = r + 1; k < 4; ++k)
                s -= a[r][k] * d[k];
            d[r] = s / a[r][r];
            if (!std::isfinite (d[r]))
                return false;
        }
        return true;
    }
};
} // namespace VantorLib
