/*
 * Checks the loop filter against fixed figures and then against a circuit solved node by node.
 * Coefficients are indexed by ascending power of s, so index 5 governs the highest frequencies and
 * index 0 governs DC. The first test goes from the analog coefficients to the digital ones at
 * several rates. The second evaluates the analog coefficients at s = jw and compares them with
 * NodalCircuit, which needs no closed form.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIFXLoop.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"
#include "tests/dsp-library/models/peavey5150II/NodalAnalysis.h"

using namespace VantorLib;
using namespace VantorTest;

TEST (Peavey5150IIFXLoop, ReproducesTheCathodyneDrivenNetwork)
{
    const double rs = 654.128835219043;
    const Peavey5150IIFXLoop f (rs, 44100.0f);
    const double den[6] = {459470.41198501876,    63946.63874668172,     2369.499533546576,
                           16.464542558896962,    7.2788043986465e-05,   1.0862968446054634e-11};
    for (int k = 0; k < 6; ++k)
        expectRelative (f.analogDenominator[k], den[k], 1e-13, "den");
    expectDigits (f.analogNumerator[3] / f.analogDenominator[3], 0.98199, 5, "mid-band gain");
    expectDigits (analogMagnitude (f.analogDenominator, f.analogNumerator, 5, 1000.0), 0.98246, 5);
    // At infinite frequency the capacitors of the nodal circuit below short S, A, B, G and P
    // together and K to ground. The conductances left, 0.0016 of them from the transconductance,
    // sum to 0.00165725 S or 603.4 ohm, and 603.4 / (603.4 + 654.1) = 0.4798.
    expectDigits (f.analogNumerator[5] / f.analogDenominator[5], 0.47983, 5, "gain at infinity");

    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        const Peavey5150IIFXLoop g (rs, rate);
        const double w = 2.0 * 3.141592653589793 * 1000.0 / rate;
        expectDigits (std::abs (digitalResponse (g.digitalDenominator, g.digitalNumerator, 5, w)), 0.98246, 5);
        // The bilinear transform maps infinite frequency to z = -1, so the Nyquist gain is the
        // analog gain at infinity whatever the rate.
        expectRelative (std::abs (digitalResponse (g.digitalDenominator, g.digitalNumerator, 5, 3.141592653589793)),
                        0.47983, 1e-4, "Nyquist");
    }
    expectFilterMatchesPrototype (Peavey5150IIFXLoop (rs, 176400.0f));
}

TEST (Peavey5150IIFXLoop, TableIsTheCircuitsNodalSolution)
{
    // The parts list solved numerically at a few frequencies and source resistances.
    for (double rs : {0.0, 654.128835219043, 47000.0})
    {
        const Peavey5150IIFXLoop f (rs, 44100.0f);
        for (double hz : {5.0, 100.0, 3000.0, 40000.0})
        {
            const double w = 2.0 * 3.141592653589793 * hz;
            const Complex s (0.0, w);
            // The circuit fixes s when built and turns capacitances into admittances as they are
            // added, so a new one is needed per frequency.
            NodalCircuit c (6, s); // S A B G P K
            const int S = 0, A = 1, B = 2, G = 3, P = 4, K = 5;
            // A 1 V source behind rs is entered as a current 1 / rs into a conductance 1 / rs. For
            // rs = 0 both become 1e12, which still gives 1 V and avoids dividing by zero.
            c.conductance (S, -1, rs > 0.0 ? 1.0 / rs : 1e12);
            c.capacitance (S, A, 330e-9);
            c.conductance (A, -1, 1.0 / 100000.0);
            c.capacitance (A, B, 330e-9);
            c.conductance (B, -1, 1.0 / 68750.0);
            c.capacitance (B, G, 47e-9);
            c.conductance (G, -1, 1e-6);
            c.capacitance (G, P, 2.4e-12);
            c.conductance (P, -1, 1.0 / 63670.41198501873);
            c.conductance (P, K, 1.0 / 62500.0);
            c.transconductance (P, K, G, K, 0.0016);
            c.conductance (K, -1, 1.0 / 3300.0);
            c.capacitance (K, -1, 4.7e-9);
            const Complex h = c.voltageTransfer (S, rs > 0.0 ? 1.0 / rs : 1e12, G);
            const Complex table = analogResponse (f.analogDenominator, f.analogNumerator, 5, w);
            EXPECT_LT (std::abs (h - table), 1e-9 * std::abs (table) + 1e-12) << rs << " ohm, " << hz << " Hz";
        }
    }
}
