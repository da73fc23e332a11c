/*
 * Finds the roots of a real polynomial one at a time, dividing each out of the coefficients before
 * looking for the next. The polynomial still to be solved is the window c[e] to c[top]: trimming
 * lowers top and each root found raises e, so no coefficients are moved. iterateRoot searches that
 * window until at most two roots remain for the closed form. The searches of one call share one
 * iteration budget, while the restart generator's state is shared between calls.
 */
#include "dsp-library/filters/PolynomialRootFinder.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace VantorLib
{
namespace
{
// A linear congruential generator with a 15-bit output (range 0 .. 32767, as the restart formula
// assumes), unseeded: every process starts from the same state.
std::atomic<std::uint32_t> generatorState{1u};

constexpr double initialTolerance = 5.9604644775390625e-14; // 2^-24 * 1e-6
constexpr int iterationsBeforeRestart = 1000;

struct Point
{
    double x = 0.0, y = 0.0;
};

void writeRoot (double* roots, int& written, double re, double im) noexcept
{
    roots[2 * written] = re;
    roots[2 * written + 1] = im;
    ++written;
}

// One root (or conjugate pair) of c[e] + c[e+1] s + ... + c[top] s^m. Returns false when the
// budget runs out.
bool iterateRoot (const double* c, int e, int top, int& budget, Point& root, bool& isPair) noexcept
{
    const int m = top - e;
    const double radius = 1.0 + std::fabs (c[e]) / std::fabs (c[top]);
    // The moduli of the roots multiply to |c[e] / c[top]|, so at least one root lies within
    // radius. A point escapes beyond twice that: for a ratio of 3, radius is 4 and the squared
    // limit 64, so |z| > 8.
    const double escape = 4.0 * radius * radius;

    double x = 0.0, y = 0.0, eps = initialTolerance;
    int steps = 0;

    auto restart = [&]
    {
        x = 2.0 * nextRootFinderRandom() / 32767.0 - 1.0;
        y = 0.0;
        steps = 0;
        eps = initialTolerance;
    };

    for (;;)
    {
        // Horner: P = p(z), Q = p'(z), S = p''(z) / 2, and P2 = p at x (1 + eps) + i y.
        double pr = c[top], pi = 0.0, qr = 0.0, qi = 0.0, sr = 0.0, si = 0.0;
        double p2r = c[top], p2i = 0.0;
        const double x2 = x * (1.0 + eps);
        for (int k = top - 1; k >= e; --k)
        {
            // Each new value needs the previous P, Q and S, so all are computed before any is
            // stored.
            const double nsr = (sr * x - si * y) + qr, nsi = (sr * y + si * x) + qi;
            const double nqr = (qr * x - qi * y) + pr, nqi = (qr * y + qi * x) + pi;
            const double npr = (pr * x - pi * y) + c[k], npi = pr * y + pi * x;
            const double np2r = (p2r * x2 - p2i * y) + c[k], np2i = p2r * y + p2i * x2;
            sr = nsr, si = nsi, qr = nqr, qi = nqi, pr = npr, pi = npi, p2r = np2r, p2i = np2i;
        }

        const double dr = p2r - pr, di = p2i - pi;
        // Converged once |P| is no larger than the change caused by shifting x by the relative
        // amount eps. At x = 0 the shift vanishes, so only an exact zero passes.
        if (pr * pr + pi * pi <= dr * dr + di * di)
            break;

        // Checked after convergence, so a root reached by the last budgeted step still counts.
        if (budget <= 0)
            return false;

        if (steps >= iterationsBeforeRestart)
        {
            restart();
            continue;
        }

        // H = (m - 1) ((m - 1) Q^2 - m P p''), p'' = 2 S.
        const double md = m, m1 = m - 1;
        const double q2r = qr * qr - qi * qi, q2i = 2.0 * qr * qi;
        const double ppr = pr * (2.0 * sr) - pi * (2.0 * si), ppi = pr * (2.0 * si) + pi * (2.0 * sr);
        const double hr0 = m1 * (m1 * q2r - md * ppr), hi0 = m1 * (m1 * q2i - md * ppi);
        const double habs = std::sqrt (hr0 * hr0 + hi0 * hi0);
        double hr = std::sqrt ((habs + hr0) / 2.0);
        double hi = std::sqrt ((habs - hr0) / 2.0);
        if (hi0 < 0.0)
            hi = -hi;
        // Of the two square roots, take the one that does not oppose Q; this gives the larger
        // denominator and avoids cancellation.
        if (qr * hr + qi * hi < 0.0)
        {
            hr = -hr;
            hi = -hi;
        }
        const double gr = qr + hr, gi = qi + hi;
        const double g2 = gr * gr + gi * gi;

        // Also true for NaN. For s^3 + 1 at z = 0, Q and H are both 0, so no step exists and a
        // random real start is needed.
        if (!(g2 > 0.0))
        {
            restart();
        }
        else
        {
            // The tolerance doubles every two steps, so slow convergence ends with a looser test.
            eps = eps * 1.4142135;
            // z -= m P / g
            const double nr = md * pr, ni = md * pi;
            x = x - (nr * gr + ni * gi) / g2;
            y = y - (ni * gr - nr * gi) / g2;
            if (x * x + y * y > escape)
                restart();
            else
                ++steps;
        }
        --budget;
    }

    root = {x, y};
    // With eps = 1e-8, y counts only if |y| > 1e-6 |x|; otherwise the root is taken as real.
    isPair = eps * std::sqrt (eps) * (x * x) < y * y;
    if (!isPair)
        root.y = 0.0;
    return true;
}
} // namespace

int nextRootFinderRandom() noexcept
{
    std::uint32_t state = generatorState.load (std::memory_order_relaxed);
    std::uint32_t next;
    // A failed exchange reloads state, so next is recomputed and concurrent callers never consume
    // the same step.
    do
        next = state * 214013u + 2531011u;
    while (!generatorState.compare_exchange_weak (state, next, std::memory_order_relaxed));
    return static_cast<int> ((next >> 16) & 0x7fffu);
}

int findPolynomialRoots (double* c, double* roots, int degree) noexcept
{
    int budget = 1000 * degree;

    int top = degree;
    while (top > 0 && c[top] == 0.0)
        --top;
    if (top == 0)
        return 0;

    int written = 0;
    int e = 0;
    if (c[0] == 0.0)
        while (c[e] == 0.0)
        {
            writeRoot (roots, written, 0.0, 0.0);
            ++e;
        }

    while (top - e >= 3)
    {
        Point z;
        bool isPair = false;
        if (!iterateRoot (c, e, top, budget, z, isPair))
            return -1;

        if (isPair)
        {
            writeRoot (roots, written, z.x, z.y);
            writeRoot (roots, written, z.x, -z.y);
            const double t = 2.0 * z.x, q = z.x * z.x + z.y * z.y;
            // Divides by s^2 - t s + q. For -15, 11, -5, 1 and z = 1 + 2i (t = 2, q = 5) the upper
            // entries become -3, 1, that is s - 3; the remainder stays below the new e.
            for (int k = top; k >= e + 2; --k)
            {
                c[k - 1] = c[k - 1] + t * c[k];
                c[k - 2] = c[k - 2] - q * c[k];
            }
            e += 2;
        }
        else
        {
            writeRoot (roots, written, z.x, 0.0);
            // Synthetic division: -6, 11, -6, 1 with root 1 leaves 6, -5, 1 above the remainder.
            for (int k = top; k >= e + 1; --k)
                c[k - 1] = c[k - 1] + z.x * c[k];
            e += 1;
        }
    }

    // Can be 0 when every root was zero, as for s^3; then nothing more is written.
    const int m = top - e;
    const double a = c[top];
    const double k = c[e];
    if (m == 2)
    {
        const double b = c[top - 1];
        const double d = a * -4.0 * k + b * b;
        const double scale = -0.5 / a;
        if (!(d < 0.0))
        {
            const double root = std::sqrt (d);
            writeRoot (roots, written, (b - root) * scale, 0.0);
            writeRoot (roots, written, (root + b) * scale, 0.0);
        }
        else
        {
            const double w = std::sqrt (-d);
            // Negative when a > 0, so s^2 + 1 yields -i before +i.
            const double im = scale * w;
            writeRoot (roots, written, b * scale, im);
            writeRoot (roots, written, b * scale, -im);
        }
    }
    else if (m == 1)
    {
        writeRoot (roots, written, -k / a, 0.0);
    }
    return top;
}
} // namespace VantorLib
