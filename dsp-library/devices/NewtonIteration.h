#pragma once

#include <cmath>

namespace VantorLib
{
// The guarded update shared by the tube stages' Newton solves of their node balances: a step that
// would leave a node voltage non-finite is not taken, so the solve ends at the last finite iterate
// and no NaN reaches a table or a rest point. No allocation; safe from any thread.
class NewtonIteration
{
public:
    enum class Step
    {
        stopped,  // not taken: some new value would not be finite; v is unchanged
        moved,    // taken, not yet converged
        converged // taken, and every |d| is within the tolerance
    };

    // v -= d, guarded as above.
    template<int N>
    static Step update (double (&v)[N], const double (&d)[N], double tolerance = 1e-6) noexcept
    {
        double next[N];
        for (int k = 0; k < N; ++k)
        {
            next[k] = v[k] - d[k];
            if (!std::isfinite (next[k]))
                return Step::stopped;
        }
        bool converged = true;
        for (int k = 0; k < N; ++k)
        {
            v[k] = next[k];
            converged = converged && std::abs (d[k]) <= tolerance;
        }
        return converged ? Step::converged : Step::moved;
    }
};
} // namespace VantorLib
