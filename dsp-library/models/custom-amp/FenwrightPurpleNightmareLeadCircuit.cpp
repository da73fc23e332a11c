/*
 * Solves four coupled-by-hand-over circuits of two triodes each, one per lane, sample by sample.
 * Capacitors become trapezoidal companion conductances with a history current, and Newton's method
 * finds the node voltages from the element and tube currents. The public solve functions first
 * check the tube laws through refreshLaws: known laws go to the inline kernel in the build chosen
 * for the processor, others to the reference solve here. Each solve starts from the two previous
 * solutions, so samples must run in order on one circuit, and a solve that fails puts the circuit
 * back to rest.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadCircuit.h"
#include "dsp-library/devices/VectorizedQuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VectorizedVantorTriodePlateCurrentModelV2.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadKernel.h"

#include <cmath>
#include <typeinfo>

// Four-lane values cross only between this file's own internal functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib
{
namespace
{
using namespace FenwrightLeadKernel;
using C = LeadPreampCircuit;

// Component order of setLaneComponents, and which entries are resistances.
constexpr Field componentOrder[27] = {&C::supplyA,
                                      &C::plateLoadConductanceA,
                                      &C::cathodeConductanceA,
                                      &C::plateShuntCapacitanceA,
                                      &C::gridPlateCapacitanceA,
                                      &C::cathodeCapacitanceA,
                                      &C::couplingConductanceA,
                                      &C::couplingCapacitanceA,
                                      &C::coupledLeakConductance,
                                      &C::seriesConductance,
                                      &C::potTopLeakConductance,
                                      &C::gainUpperConductance,
                                      &C::gainLowerConductance,
                                      &C::seriesCapacitance,
                                      &C::gainUpperCapacitance,
                                      &C::gridShuntCapacitanceB,
                                      &C::gridStopperConductanceB,
                                      &C::supplyB,
                                      &C::plateLoadConductanceB,
                                      &C::cathodeConductanceB,
                                      &C::plateShuntCapacitanceB,
                                      &C::gridPlateCapacitanceB,
                                      &C::cathodeCapacitanceB,
                                      &C::outputCapacitanceB,
                                      &C::loadConductanceB,
                                      &C::bypassConductanceB,
                                      &C::bypassCapacitanceB};
// Matches componentOrder position by position, as do the columns in the constructor; a new
// component has to be inserted at the same index in all three.
constexpr bool isResistance[27] = {false, true, true,  false, false, false, true,  false, true,
                                   true,  true, true,  true,  false, false, false, true,  false,
                                   true,  true, false, false, false, false, true,  true,  false};

const Pattern& structure() noexcept
{
    return FenwrightLeadKernel::pattern;
}

// Per-sample tables: the conductance matrix (Jacobian of the linear part), the companion conductances,
// and for every element where its terminals' present and previous voltages live, so the residual
// loops run over the lanes without branching on terminal kinds. Row N collects what flows into
// ground, the supplies and the driven grids.
struct Work
{
    double a[N][N][L];
    double g[LeadPreampCircuit::capacitorCount][L];
    alignas (32) double known[4][L], knownBefore[4][L]; // ground, gridA, supplyA, supplyB
    // These point into the live estimate and previous arrays or into the known tables, so after
    // one set-up per sample the residuals follow every Newton update without being rebuilt.
    const double* pNow[elementCount];
    const double* qNow[elementCount];
    const double* pBefore[elementCount];
    const double* qBefore[elementCount];
    int pRow[elementCount], qRow[elementCount];
};

inline double now (const C& c, int t, int l) noexcept
{
    // Negative terminals are driven, not solved for. The final 0.0 is ground.
    return t >= 0 ? c.estimate[t].v[l]
                  : (t == gridA     ? c.laneInputs[l]
                     : t == supplyA ? c.supplyA.v[l]
                     : t == supplyB ? c.supplyB.v[l]
                                    : 0.0);
}

void stamp (Work& w, int p, int q, const double* conductance) noexcept
{
    // Standard nodal stamp: the conductance is added on the diagonal of each solved terminal and
    // subtracted where the two meet. A driven terminal has no row or column, so a resistor from a
    // node to a supply changes only that node's diagonal; the supply's voltage enters through
    // elementResiduals.
    for (int l = 0; l < L; ++l)
    {
        const double gv = conductance[l];
        if (p >= 0)
        {
            w.a[p][p][l] += gv;
            if (q >= 0)
                w.a[p][q][l] -= gv;
        }
        if (q >= 0)
        {
            w.a[q][q][l] += gv;
            if (p >= 0)
                w.a[q][p][l] -= gv;
        }
    }
}

void buildLinearPart (Work& w, const C& c) noexcept
{
    // The caller leaves Work uninitialised, so only the entries listed in the pattern are cleared.
    // Every position that stamp, addTriode or the elimination touches has to be among them, or it
    // would start from an undefined value.
    const Pattern& pt = structure();
    for (int e = 0; e < pt.entryCount; ++e)
        for (int l = 0; l < L; ++l)
            w.a[pt.entries[e][0]][pt.entries[e][1]][l] = 0.0;
    for (int l = 0; l < L; ++l)
    {
        w.known[0][l] = w.knownBefore[0][l] = 0.0;
        w.known[1][l] = c.laneInputs[l];
        w.knownBefore[1][l] = c.previousInput.v[l];
        // Supplies are constant in time, so present and previous values are equal and a capacitor
        // tied to one sees only its other terminal move.
        w.known[2][l] = w.knownBefore[2][l] = c.supplyA.v[l];
        w.known[3][l] = w.knownBefore[3][l] = c.supplyB.v[l];
    }
    // The trapezoidal rule gives a capacitor the conductance 2 fs C: 10 nF at 48 kHz becomes 96000
    // * 1e-8 = 9.6e-4 S.
    const double twoFs = 2.0 * (double)c.sampleRate;
    for (int e = 0; e < elementCount; ++e)
    {
        const Element& el = elements[e];
        // Negative terminal codes map to the known table through -p - 1: code -1 reads known[0],
        // the zero of ground, and code -2 reads known[1], the driven grid.
        w.pNow[e] = el.p >= 0 ? c.estimate[el.p].v : w.known[-el.p - 1];
        w.qNow[e] = el.q >= 0 ? c.estimate[el.q].v : w.known[-el.q - 1];
        w.pBefore[e] = el.p >= 0 ? c.previous[el.p].v : w.knownBefore[-el.p - 1];
        w.qBefore[e] = el.q >= 0 ? c.previous[el.q].v : w.knownBefore[-el.q - 1];
        w.pRow[e] = el.p >= 0 ? el.p : N;
        w.qRow[e] = el.q >= 0 ? el.q : N;
        const LeadLanes& value = c.*(el.value);
        if (el.history < 0)
        {
            stamp (w, el.p, el.q, value.v);
            continue;
        }
        double* g = w.g[el.history];
        for (int l = 0; l < L; ++l)
            g[l] = value.v[l] * twoFs;
        stamp (w, el.p, el.q, g);
    }
}

// The sum of the element currents into every node, each current formed from voltage differences
// (G (vp - vq), g ((vp - vp') - (vq - vq')) - h): the 1 Ohm links then add no rounding of the 188 V
// node voltages, which the 48 kOhm around them would turn into nanovolt noise.
void elementResiduals (const Work& w, const C& c, double (*f)[L]) noexcept
{
    // Row N is cleared too: it takes the currents of driven terminals, which keeps the loops below
    // free of branches, and solveLanes never reads it.
    for (int r = 0; r <= N; ++r)
        for (int l = 0; l < L; ++l)
            f[r][l] = 0.0;
    for (int e = 0; e < elementCount; ++e)
    {
        const Element& el = elements[e];
        const double* pn = w.pNow[e];
        const double* qn = w.qNow[e];
        double i[L];
        if (el.history < 0)
        {
            const double* value = (c.*(el.value)).v;
            for (int l = 0; l < L; ++l)
                i[l] = value[l] * (pn[l] - qn[l]);
        }
        else
        {
            const double* pb = w.pBefore[e];
            const double* qb = w.qBefore[e];
            const double* g = w.g[el.history];
            const double* h = c.histories[el.history].v;
            for (int l = 0; l < L; ++l)
            {
                const double x = g[l] * ((pn[l] - pb[l]) - (qn[l] - qb[l])) - h[l];
                // A zero conductance means the lane has no such capacitor. The selection returns
                // exactly zero there, so a leftover history current h cannot flow into the nodes.
                i[l] = g[l] == 0.0 ? 0.0 : x;
            }
        }
        double* fp = f[w.pRow[e]];
        double* fq = f[w.qRow[e]];
        for (int l = 0; l < L; ++l)
        {
            // Positive i flows from p to q, so it leaves the node at p and enters the one at q; f
            // holds the net current into each node.
            fp[l] -= i[l];
            fq[l] += i[l];
        }
    }
}

// Adds one triode's currents and derivatives into f and jac (grid terminal may be the driven input).
void addTriode (const VectorizedTriodeTubeModel& tube, int grid, int cathode, int plate, const C& c, double (*f)[L],
                double (&jac)[N][N][L]) noexcept
{
    alignas (32) double vg[L], vk[L], vp[L];
    for (int l = 0; l < L; ++l)
    {
        // Only the grid may be a driven terminal. Cathode and plate index the estimate directly
        // and have to be solved nodes.
        vg[l] = now (c, grid, l);
        vk[l] = c.estimate[cathode].v[l];
        vp[l] = c.estimate[plate].v[l];
    }
    alignas (32) double ig[L], igG[L], igK[L], igP[L], ip[L], ipG[L], ipK[L], ipP[L];
    tube.gridLaw->currentAndDerivatives (vg, vk, vp, ig, igG, igK, igP);
    tube.plateLaw->currentAndDerivatives (vg, vk, vp, ip, ipG, ipK, ipP);
    for (int l = 0; l < L; ++l)
    {
        // Grid and plate currents both leave the tube at the cathode, hence the plus sign there
        // and the minus signs at plate and grid. The derivatives take the same signs, because jac
        // is the derivative of f with respect to the node voltages.
        f[cathode][l] += ig[l] + ip[l];
        f[plate][l] -= ip[l];
        jac[cathode][cathode][l] += igK[l] + ipK[l];
        jac[cathode][plate][l] += igP[l] + ipP[l];
        jac[plate][cathode][l] -= ipK[l];
        jac[plate][plate][l] -= ipP[l];
    }
    // A driven grid has a fixed voltage during the solve, so it needs neither an equation nor a
    // column, and its negative code must not be used as an index. Its current still reaches the
    // cathode through the terms above.
    if (grid < 0)
        return;
    for (int l = 0; l < L; ++l)
    {
        f[grid][l] -= ig[l];
        jac[grid][grid][l] -= igG[l];
        jac[grid][cathode][l] -= igK[l];
        jac[grid][plate][l] -= igP[l];
        jac[cathode][grid][l] += igG[l] + ipG[l];
        jac[plate][grid][l] -= ipG[l];
    }
}

// jac · d = f per lane, eliminated in node order without pivoting (the nodal matrix keeps its
// diagonal dominant enough), over the structural entries only.
void solveLanes (double (&jac)[N][N][L], double (*f)[L], double (&d)[N][L]) noexcept
{
    // Works in place: jac and f are overwritten, so the caller has to form both again for each
    // Newton step. The pivot reciprocals are kept for the back substitution, which saves dividing
    // a second time.
    const Pattern& p = structure();
    double inverse[N][L];
    for (int c = 0; c < N; ++c)
    {
        double* inv = inverse[c];
        for (int l = 0; l < L; ++l)
            inv[l] = 1.0 / jac[c][c][l];
        for (int ri = 0; ri < p.rowCount[c]; ++ri)
        {
            const int r = p.rows[c][ri];
            double m[L];
            for (int l = 0; l < L; ++l)
                m[l] = jac[r][c][l] * inv[l];
            // Elimination can fill entries that were zero in the circuit itself, so the pattern
            // has to list these fill-in positions as well.
            for (int ki = 0; ki < p.colCount[c]; ++ki)
            {
                const int k = p.cols[c][ki];
                for (int l = 0; l < L; ++l)
                    jac[r][k][l] -= m[l] * jac[c][k][l];
            }
            for (int l = 0; l < L; ++l)
                f[r][l] -= m[l] * f[c][l];
        }
    }
    // Back substitution runs from the last node up, since row r needs the d values of the later
    // nodes in its columns.
    for (int r = N - 1; r >= 0; --r)
    {
        double s[L];
        for (int l = 0; l < L; ++l)
            s[l] = f[r][l];
        for (int ki = 0; ki < p.colCount[r]; ++ki)
        {
            const int k = p.cols[r][ki];
            for (int l = 0; l < L; ++l)
                s[l] -= jac[r][k][l] * d[k][l];
        }
        for (int l = 0; l < L; ++l)
            d[r][l] = s[l] * inverse[r][l];
    }
}
} // namespace

LeadPreampCircuit::LeadPreampCircuit (const VectorizedTriodeTubeModel* tube, float rate) noexcept
{
    // Both triodes share one model through a plain pointer, which has to stay valid as long as the
    // circuit uses it.
    tubeA = tubeB = tube;
    sampleRate = rate;
    // Above the 1e8 limit in setLaneComponents, so an open resistor becomes a conductance of
    // exactly 0.
    constexpr double open = 999e6;
    // Neighbouring lanes overlap: the second triode's supply, plate load, cathode parts and
    // capacitances in one row return as the first triode's in the next, so a change to one needs
    // the same change in the other. The load also agrees: lane 0 ends in 1.47 MOhm, equal to the
    // 470 kOhm plus 1 MOhm given to lane 1.
    const double columns[4][27] = {
        {348,    220e3,  1.8e3, 120e-12, 2.4e-12, 1e-6,  open,    10e-9,   2.2e6, 560e3, open,   450e3, 50e3, 2.2e-9,
         1.1e-9, 20e-12, 470e3, 348,     100e3,   1.8e3, 120e-12, 2.4e-12, 1e-6,  10e-9, 1.47e6, 1,     0},
        {348, 100e3, 1.8e3, 120e-12, 2.4e-12, 1e-6, open, 10e-9,   open, 470e3, 1e6,   1, open, 0,
         0,   0,     1,     358,     100e3,   39e3, 1e-9, 2.4e-12, 0,    22e-9, 330e3, 1, 0},
        {358, 100e3, 39e3,  1e-9, 2.4e-12, 0,     open,    22e-9,   330e3, 1,     open, 1, open, 0,
         0,   0,     220e3, 381,  220e3,   1.8e3, 120e-12, 2.4e-12, 1e-6,  22e-9, open, 1, 0},
        {381, 220e3, 1.8e3, 120e-12, 2.4e-12, 1e-6,  1, 0,       open,   1,     open, 1,    open,   0,
         0,   0,     1,     381,     1,       100e3, 0, 2.4e-12, 220e-9, 22e-9, open, 60e3, 500e-12},
    };
    // Node voltages with no signal. Entries 6 and 7 of a row agree with entries 0 and 1 of the
    // next to within rounding, 237.6697 V and 1.98595 V for lanes 0 and 1, as both describe the
    // same triode. Changed components need new values here, because nothing in this constructor
    // computes them.
    const double rest[4][10] = {
        {171.726331167565, 1.442239108628846, 3.6005e-11, 1.6984e-11, 7.08e-13, 7.08e-13, 237.6696921507281,
         1.985945541286867, 0, 3.152e-12},
        {237.66969215072692, 1.985945541286844, -1.859e-12, -1.258e-12, -1.258e-12, -1.258e-12, 347.3136908576136,
         4.16766056552232, 0, 6.766e-11},
        {347.3136908576329, 4.167660565522535, 5.172e-12, 5.172e-12, 5.172e-12, 5.17e-12, 188.11692576497282,
         1.578134243741172, 0, 19.86512364036384},
        {188.11692576497268, 1.578134243741169, 188.11692576497268, 188.11692576497268, 188.11692576497268,
         188.11692576497268, 380.99810798439694, 189.20156030899943, 5.668e-12, 94.88601296031216},
    };
    for (int l = 0; l < 4; ++l)
        setLaneComponents (l, columns[l]);
    for (int l = 0; l < 4; ++l)
        setLaneRestState (l, rest[l], true);
}

void LeadPreampCircuit::setLaneComponents (int lane, const double (&components)[componentCount]) noexcept
{
    if (lane < 0 || lane >= 4)
        return;
    for (int k = 0; k < componentCount; ++k)
    {
        // Resistances are stored as conductances: 1.8 kOhm becomes about 5.56e-4 S, while anything
        // above 100 MOhm becomes 0. A resistance must not be 0, which is why direct links are
        // given as 1 Ohm. Supplies and capacitances pass unchanged.
        const double x = components[k];
        (this->*componentOrder[k]).v[lane] = isResistance[k] ? (x > 1e8 ? 0.0 : 1.0 / x) : x;
    }
}

void LeadPreampCircuit::setLaneRestState (int lane, const double (&rest)[nodeCount], bool resetNow) noexcept
{
    if (lane < 0 || lane >= 4)
        return;
    for (int n = 0; n < nodeCount; ++n)
        restState[n].v[lane] = rest[n];
    // This resets all four lanes, not just the one given, so the signal state of the others is
    // lost as well.
    if (resetNow)
        reset();
}

void LeadPreampCircuit::reset() noexcept
{
    for (int n = 0; n < nodeCount; ++n)
        for (int l = 0; l < 4; ++l)
        {
            // With both past solutions equal, the first extrapolation 2 v - v lands on the rest
            // voltage itself.
            previous[n].v[l] = beforePrevious[n].v[l] = restState[n].v[l];
            solution[n].v[l] = 0.0;
        }
    for (int l = 0; l < 4; ++l)
    {
        previousInput.v[l] = 0.0;
        laneInputs[l] = 0.0;
    }
    // At rest no current flows through a capacitor, so the trapezoidal histories start from zero.
    for (auto& h : histories)
        for (double& v : h.v)
            v = 0.0;
}

void solveLeadPreampSampleReference (LeadPreampCircuit& c, double sample) noexcept
{
    // Only lane 0 takes the sample. The inputs of lanes 1 to 3 are used as they stand in
    // laneInputs and must be in place before the call.
    c.laneInputs[0] = sample;
    Work w;
    buildLinearPart (w, c);
    // The first guess continues the line through the last two solutions: 4.9 V then 5.0 V gives
    // 5.1 V. This saves iterations on smooth signals.
    for (int n = 0; n < N; ++n)
        for (int l = 0; l < L; ++l)
            c.estimate[n].v[l] = 2.0 * c.previous[n].v[l] - c.beforePrevious[n].v[l];

    // i counts steps within an attempt, total over all attempts. With iterationLimit 10 the first
    // attempt takes up to 11 steps and the second up to 21; then limit reaches 40, one more step
    // is made and the sample ends in returnToRest, 33 steps in total. iterationLimit has to lie
    // between 1 and 39 for this scheme to work.
    int limit = c.iterationLimit, i = 0, total = 0;
    double scale[L] = {1.0, 1.0, 1.0, 1.0};
    const double tolerance = (double)c.tolerance;
    for (;;)
    {
        if (i > limit)
        {
            // A retry shortens each lane's steps by its stepFactor and starts from the last
            // accepted solution instead of the extrapolation, which may have been the poor guess.
            for (int l = 0; l < L; ++l)
                scale[l] = scale[l] * c.stepFactor.v[l];
            for (int n = 0; n < N; ++n)
                c.estimate[n] = c.previous[n];
            limit = 2 * limit;
            i = 0;
        }
        double f[N + 1][L], jac[N][N][L], d[N][L];
        elementResiduals (w, c, f);
        // The linear part stays the same during the sample, so it is copied from w.a, negated to
        // match the sign of f. The copy is needed in each pass because solveLanes destroys jac,
        // and it has to precede addTriode, which adds to it.
        const Pattern& p = structure();
        for (int e = 0; e < p.entryCount; ++e)
        {
            const int r = p.entries[e][0], k = p.entries[e][1];
            for (int l = 0; l < L; ++l)
                jac[r][k][l] = -w.a[r][k][l];
        }
        addTriode (*c.tubeA, gridA, cathodeA, plateA, c, f, jac);
        addTriode (*c.tubeB, gridB, cathodeB, plateB, c, f, jac);
        solveLanes (jac, f, d);
        ++total;
        bool converged = true;
        for (int n = 0; n < N; ++n)
            for (int l = 0; l < L; ++l)
            {
                // The test uses the full step d, not the scaled one, so damping cannot pass for
                // convergence. All nodes of all lanes have to meet the tolerance together, and a
                // NaN fails the comparison, so it leads to a retry and finally to rest.
                c.estimate[n].v[l] = c.estimate[n].v[l] - scale[l] * d[n][l];
                converged = converged && std::abs (d[n][l]) <= tolerance;
            }
        if (converged)
            break;
        ++i;
        if (!(limit < 40))
            break;
    }
    c.lastIterations = total;

    // Leaves before the failed estimate can enter the histories or the past solutions.
    if (!(limit < 40))
    {
        returnToRest (c);
        return;
    }

    for (const Element& el : elements)
    {
        if (el.history < 0)
            continue;
        const int e = (int)(&el - elements);
        const double* g = w.g[el.history];
        double* h = c.histories[el.history].v;
        // New capacitor current by the trapezoidal rule, g times the change in voltage minus the
        // old current: 1e-3 S, 2 mV and 0.5 uA give 2 - 0.5 = 1.5 uA. This has to run before
        // previous is overwritten below, because pBefore and qBefore point into it.
        for (int l = 0; l < L; ++l)
            h[l] =
                g[l] == 0.0 ? 0.0 : g[l] * ((w.pNow[e][l] - w.pBefore[e][l]) - (w.qNow[e][l] - w.qBefore[e][l])) - h[l];
    }
    for (int n = 0; n < N; ++n)
    {
        // beforePrevious takes the old previous first; the other order would make both equal and
        // flatten the next extrapolation.
        c.beforePrevious[n] = c.previous[n];
        c.previous[n] = c.estimate[n];
        c.solution[n] = c.estimate[n];
    }
    for (int l = 0; l < L; ++l)
        c.previousInput.v[l] = c.laneInputs[l];
}

// The AVX build of the inline solve (FenwrightPurpleNightmareLeadKernelAvx.cpp).
bool solveLeadPreampSampleAvx (LeadPreampCircuit& circuit, double sample) noexcept;
std::int64_t solveLeadPreampBlockAvx (LeadPreampCircuit& circuit, const double* in, double* out, int count) noexcept;
std::int64_t solveLeadPreampBlockAvx (LeadPreampCircuit& circuit, const double* in, double* out, int count,
                                      const LeadSideClip& side) noexcept;
// The AVX-512 build (FenwrightPurpleNightmareLeadKernelAvx512.cpp).
bool solveLeadPreampSampleAvx512 (LeadPreampCircuit& circuit, double sample) noexcept;
std::int64_t solveLeadPreampBlockAvx512 (LeadPreampCircuit& circuit, const double* in, double* out, int count) noexcept;
std::int64_t solveLeadPreampBlockAvx512 (LeadPreampCircuit& circuit, const double* in, double* out, int count,
                                         const LeadSideClip& side) noexcept;

namespace
{
using Build = LeadPreampCircuit::Build;

// Chosen once when the library loads: the widest build the processor (and its system) runs.
const Build processorBuild = __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0
                                 ? Build::avx512
                             : __builtin_cpu_supports ("avx") != 0 ? Build::avx
                                                                   : Build::baseline;

Build buildFor (const LeadPreampCircuit& c) noexcept
{
    // An explicit build bypasses the processor check, so whoever sets it has to choose one that
    // the processor can run.
    return c.build == Build::automatic ? processorBuild : c.build;
}

// Reads the laws' constants again when a tube's law pointers change; false for laws the inline solve
// does not know.
bool refreshLaws (LeadPreampCircuit& c) noexcept
{
    const VectorizedTriodeTubeModel* tubes[2] = {c.tubeA, c.tubeB};
    if (tubes[0] == nullptr || tubes[1] == nullptr)
        return false;
    const void* keys[4] = {tubes[0]->gridLaw, tubes[0]->plateLaw, tubes[1]->gridLaw, tubes[1]->plateLaw};
    // Only the pointers are compared, so constants altered inside the same law object are not read
    // again. A negative result is remembered too, and unknown laws then go straight to the
    // reference solve.
    if (keys[0] == c.lawKeys[0] && keys[1] == c.lawKeys[1] && keys[2] == c.lawKeys[2] && keys[3] == c.lawKeys[3])
        return c.lawsInline;
    for (int k = 0; k < 4; ++k)
        c.lawKeys[k] = keys[k];
    c.lawsInline = false;
    for (int t = 0; t < 2; ++t)
    {
        const auto* grid = tubes[t]->gridLaw;
        const auto* plate = tubes[t]->plateLaw;
        // The null tests come first because typeid of a dereferenced null pointer throws, which
        // would end the program in a noexcept function. The types must match exactly: a derived
        // class could override the law that the inline solve has built in.
        if (grid == nullptr || plate == nullptr ||
            typeid (*grid) != typeid (VectorizedQuadraticToLinearTriodeGridCurrentModel) ||
            typeid (*plate) != typeid (VectorizedVantorTriodePlateCurrentModelV2))
            return false;
        LeadLawLanes& law = c.laws[t];
        for (int l = 0; l < 4; ++l)
        {
            const double* p = plate->getParameters (l);
            law.mu.v[l] = p[0];
            law.k1.v[l] = p[1];
            law.vKnee.v[l] = p[2];
            law.k0.v[l] = p[3];
            law.c0.v[l] = p[4];
            const double* q = grid->getParameters (l);
            const double a2 = q[0], a1 = q[1], i0 = q[2], uKnee = q[3];
            law.a2.v[l] = a2;
            law.a1.v[l] = a1;
            law.i0.v[l] = i0;
            law.uKnee.v[l] = uKnee;
            // Slope and value of a2 u^2 + a1 u + i0 at the knee, so a straight line from there
            // joins without a jump or a kink. With a2 = 2, a1 = 1, i0 = 0 and uKnee = 0.5 the
            // slope is 3 and the current 1.
            law.slope.v[l] = 2.0 * a2 * uKnee + a1;
            law.iKnee.v[l] = a2 * uKnee * uKnee + a1 * uKnee + i0;
        }
    }
    c.lawsInline = true;
    return true;
}
} // namespace

void solveLeadPreampSample (LeadPreampCircuit& c, double sample) noexcept
{
    if (!refreshLaws (c))
    {
        // The reference solve returns to rest by itself on failure, so the check of solved below
        // is not needed on this path.
        solveLeadPreampSampleReference (c, sample);
        return;
    }
    const Build build = buildFor (c);
    const bool solved = build == Build::avx512 ? solveLeadPreampSampleAvx512 (c, sample)
                        : build == Build::avx  ? solveLeadPreampSampleAvx (c, sample)
                                               : FenwrightLeadKernel::solveSample (c, sample);
    if (!solved)
        returnToRest (c);
}

std::int64_t solveLeadPreampBlock (LeadPreampCircuit& c, const double* in, double* out, int count) noexcept
{
    if (!refreshLaws (c))
    {
        std::int64_t iterations = 0;
        for (int i = 0; i < count; ++i)
        {
            // The input is read before out[i] is written, so on this path both may be the same
            // buffer. handOver follows each solve and supplies the output sample.
            solveLeadPreampSampleReference (c, in[i]);
            iterations += c.lastIterations;
            out[i] = handOver (c);
        }
        return iterations;
    }
    const Build build = buildFor (c);
    return build == Build::avx512 ? solveLeadPreampBlockAvx512 (c, in, out, count)
           : build == Build::avx  ? solveLeadPreampBlockAvx (c, in, out, count)
                                  : FenwrightLeadKernel::solveBlock (c, in, out, count);
}

std::int64_t solveLeadPreampBlock (LeadPreampCircuit& c, const double* in, double* out, int count,
                                   const LeadSideClip& side) noexcept
{
    if (!refreshLaws (c))
    {
        // The call reaches the overload without a side clip, where refreshLaws answers from its
        // stored result and the reference loop runs. The side samples are then clipped in place as
        // a separate pass with their own count, while the inline builds receive side along with
        // the block.
        const std::int64_t iterations = solveLeadPreampBlock (c, in, out, count);
        side.clipper->processBlock (side.samples, side.samples, side.count);
        return iterations;
    }
    const Build build = buildFor (c);
    return build == Build::avx512 ? solveLeadPreampBlockAvx512 (c, in, out, count, side)
           : build == Build::avx  ? solveLeadPreampBlockAvx (c, in, out, count, side)
                                  : FenwrightLeadKernel::solveBlock (c, in, out, count, side);
}

double handOverLeadLanes (LeadPreampCircuit& c) noexcept
{
    // Gives callers of the single-sample solve the step that the block loop performs after each
    // sample.
    return handOver (c);
}
} // namespace VantorLib
