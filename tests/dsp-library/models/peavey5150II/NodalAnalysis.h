#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace VantorTest
{
// A linear circuit's nodal equations Y(s) v = i at one complex frequency, solved by elimination with
// partial pivoting: an independent check of the networks' closed forms and expansions. Node -1 is ground.
class NodalCircuit
{
public:
    using Complex = std::complex<double>;

    NodalCircuit (int nodes, Complex frequency) : n (nodes), s (frequency), y ((size_t)(nodes * nodes), 0.0) {}

    void admittance (int a, int b, Complex value)
    {
        if (a >= 0)
            at (a, a) += value;
        if (b >= 0)
            at (b, b) += value;
        if (a >= 0 && b >= 0)
        {
            at (a, b) -= value;
            at (b, a) -= value;
        }
    }
    void conductance (int a, int b, double g) { admittance (a, b, g); }
    void resistance (int a, int b, double r) { admittance (a, b, 1.0 / r); }
    void capacitance (int a, int b, double c) { admittance (a, b, s * c); }

    // A current gm (v(c) - v(d)) flowing from node a to node b.
    void transconductance (int a, int b, int c, int d, double gm)
    {
        stamp (a, c, gm);
        stamp (a, d, -gm);
        stamp (b, c, -gm);
        stamp (b, d, gm);
    }

    // v(out) with the current `current` injected into node `in`.
    Complex voltageTransfer (int in, Complex current, int out) const
    {
        std::vector<Complex> a = y, f ((size_t)n, 0.0);
        f[(size_t)in] = current;
        for (int c = 0; c < n; ++c)
        {
            int p = c;
            for (int r = c + 1; r < n; ++r)
                if (std::abs (a[idx (r, c)]) > std::abs (a[idx (p, c)]))
                    p = r;
            for (int k = 0; k < n; ++k)
                std::swap (a[idx (c, k)], a[idx (p, k)]);
            std::swap (f[(size_t)c], f[(size_t)p]);
            for (int r = c + 1; r < n; ++r)
            {
                const Complex m = a[idx (r, c)] / a[idx (c, c)];
                for (int k = c; k < n; ++k)
                    a[idx (r, k)] -= m * a[idx (c, k)];
                f[(size_t)r] -= m * f[(size_t)c];
            }
        }
        std::vector<Complex> v ((size_t)n, 0.0);
        for (int r = n - 1; r >= 0; --r)
        {
            Complex sum = f[(size_t)r];
            for (int k = r + 1; k < n; ++k)
                sum -= a[idx (r, k)] * v[(size_t)k];
            v[(size_t)r] = sum / a[idx (r, r)];
        }
        return v[(size_t)out];
    }

private:
    size_t idx (int r, int c) const { return (size_t)(r * n + c); }
    Complex& at (int r, int c) { return y[idx (r, c)]; }
    void stamp (int r, int c, double g)
    {
        if (r >= 0 && c >= 0)
            at (r, c) += g;
    }

    int n;
    Complex s;
    std::vector<Complex> y;
};
} // namespace VantorTest
