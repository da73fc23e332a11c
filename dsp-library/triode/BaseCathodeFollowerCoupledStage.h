#pragma once

#include "dsp-library/triode/BaseCoupledStages.h"

namespace VantorLib
{
// A gain triode driving a cathode follower directly: the joint rest point and the Newton
// solves of the pair (the follower's grid current loads the first plate). Construction solves;
// everything else as BaseCoupledStages.
class BaseCathodeFollowerCoupledStage : public BaseCoupledStages
{
protected:
    BaseCathodeFollowerCoupledStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    // Unknowns vG1, vK1, vP1, vK2 of p; the other fields stay. The loaded solve hangs the
    // follower's load on a capacitor holding the rest cathode voltage. At most 100 and 10000
    // iterations; a step that cannot be taken ends at the last finite iterate.
    void solveOperatingPoint (double input, CoupledOperatingPoint& p) const noexcept;
    void solveLoadedOperatingPoint (double input, CoupledOperatingPoint& p) const noexcept;

    // Both laws of both triodes at p's four unknowns, with derivatives.
    struct Currents
    {
        double ig1, ig1G, ig1K, ig1P, ip1, ip1G, ip1K, ip1P;
        double ig2, ig2G, ig2K, ig2P, ip2, ip2G, ip2K, ip2P;
    };
    Currents evaluateLaws (double vG1, double vK1, double vP1, double vK2) const noexcept;

    // One Newton step v -= d with the finiteness guard; returns false when the iteration must
    // end without moving, and sets converged when every |d| is within 1e-6 V.
    static bool step (double (&v)[4], double j[4][4], double f[4], bool& converged) noexcept;

private:
    void solve (double input, CoupledOperatingPoint& p, bool loaded) const noexcept;
};
} // namespace VantorLib
