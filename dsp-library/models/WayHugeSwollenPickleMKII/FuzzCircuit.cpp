/*
 * Solves a circuit of three transistors and three diode pairs one sample at a time. Capacitors
 * become a conductance plus a history source by the trapezoidal rule, and seven nodes that join
 * one capacitor to one resistor are eliminated, which leaves 13 unknown voltages. initialise must
 * run first; solveSample then refreshes the cached linear matrix if a component or the rate
 * changed, iterates Newton steps over the banded system and recovers the eliminated nodes. The
 * voltages and capacitor currents it stores are the starting point of the next sample. A sample
 * that does not converge puts the state back to the operating point and outputs zero.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/FuzzCircuit.h"

#include "dsp-library/models/WayHugeSwollenPickleMKII/FuzzDeviceConstants.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <tuple>

namespace VantorLib
{
namespace
{
// Terminals beyond the 20 nodes: ground, the three stage supplies and the input.
constexpr int GND = 20, S1 = 21, S2 = 22, S3 = 23, IN = 24, numTerminals = 25;

// The position in this list is the matrix row, so node 4 is row 3. The order keeps coupled nodes
// close together, which sets the bandwidth below.
constexpr int unknownNodes[FuzzCircuit::numUnknowns]{0, 1, 2, 4, 6, 9, 10, 11, 12, 14, 16, 17, 18};
constexpr int clampedNodes[4]{1, 11, 17, 18};
constexpr double clampLow = 0.0, clampHigh = 9.0;

struct Resistor
{
    int component, a, b;
};
constexpr Resistor resistors[]{
    {3, IN, 0},   {4, 0, 1},    {5, 0, GND},   {7, S1, 1},   {10, 2, GND},  {12, 4, GND}, {17, 6, 11},
    {18, 6, GND}, {22, S2, 11}, {25, 12, GND}, {28, 14, 17}, {29, 14, GND}, {32, S3, 17}, {35, 18, GND},
};

// Capacitors in table order; current positive from plus to minus.
struct Capacitor
{
    int component, plus, minus;
};
constexpr Capacitor capacitors[FuzzCircuit::numCapacitors]{
    {6, 0, 1},     {8, GND, 1},  {9, 1, 3},    {13, 4, 5},   {19, 6, 11},   {20, 7, 9},   {21, 8, 10},
    {23, GND, 11}, {24, 11, 13}, {30, 14, 17}, {31, 15, 16}, {33, GND, 17}, {34, 17, 19},
};
// Capacitors between two solved (or fixed) terminals.
constexpr int directCapacitors[]{0, 1, 4, 7, 9, 11};

// A node joining one capacitor and one resistor: the branch from p to q (in the capacitor's
// direction) carries gs (vp - vq) - J G / (G + gc), with gs the series conductance.
struct SeriesBranch
{
    // capacitor indexes the capacitors array, but resistor indexes the component table directly.
    int node, capacitor, resistor, p, q;
    bool nodeIsMinus; // the internal node is the capacitor's minus terminal
};
// In {3, 2, 11, 1, 4, true} capacitors[2] runs from node 1 to node 3 and component 11 from node 3
// to node 4, so node 3 drops out and the pair becomes one branch from 1 to 4.
constexpr SeriesBranch seriesBranches[FuzzCircuit::numInternal]{
    {3, 2, 11, 1, 4, true},    {5, 3, 14, 4, 6, true},      {7, 5, 16, 6, 9, false},     {8, 6, 15, 6, 10, false},
    {13, 8, 26, 11, 14, true}, {15, 10, 27, 14, 16, false}, {19, 12, 36, 17, GND, true},
};

struct Transistor
{
    int base, emitter, collector;
};
constexpr Transistor transistorNodes[3]{{0, 2, 1}, {6, 12, 11}, {14, 18, 17}};
struct DiodePair
{
    int a, b;
};
constexpr DiodePair diodeNodes[3]{{11, 9}, {11, 10}, {17, 16}};

constexpr int N = FuzzCircuit::numUnknowns;

struct UnknownIndex
{
    int of[numTerminals];
    constexpr UnknownIndex() : of{}
    {
        // -1 marks terminals without a matrix row: the fixed ones and the eliminated nodes.
        for (int& i : of)
            i = -1;
        for (int k = 0; k < N; ++k)
            of[unknownNodes[k]] = k;
    }
};
constexpr UnknownIndex unknownIndex;

// Widest distance between two coupled unknowns: every part and device stays within it.
constexpr int bandwidth()
{
    // Works from the tables at compile time. The widest pair is the second transistor's base and
    // emitter, nodes 6 and 12, which are rows 4 and 8.
    int w = 0;
    auto couple = [&w] (int a, int b)
    {
        const int i = unknownIndex.of[a], j = unknownIndex.of[b];
        if (i >= 0 && j >= 0)
            w = std::max (w, i > j ? i - j : j - i);
    };
    for (const Resistor& r : resistors)
        couple (r.a, r.b);
    for (int k : directCapacitors)
        couple (capacitors[k].plus, capacitors[k].minus);
    // Eliminating the internal node couples the two outer ends directly, so those count here.
    for (const SeriesBranch& s : seriesBranches)
        couple (s.p, s.q);
    for (const Transistor& t : transistorNodes)
    {
        couple (t.base, t.emitter);
        couple (t.base, t.collector);
        couple (t.emitter, t.collector);
    }
    for (const DiodePair& d : diodeNodes)
        couple (d.a, d.b);
    return w;
}
constexpr int band = bandwidth();
// Reordering the nodes or adding a part in a way that changes the width stops the build here.
static_assert (band == 4);

// Nine entries a row with the diagonal at index 4, and four extra rows below the 13 real ones.
constexpr int width = 2 * band + 1;
constexpr int paddedRows = N + band;
// A banded matrix: Band[r][d] holds entry (r, r - band + d); rows past N and entries past the last
// column are zero, so every loop below has a fixed length.
using Band = double[paddedRows][width];

// Banded Gaussian elimination in the node order (every diagonal holds a node's own grounded and
// device conductances, so no pivoting is needed; a zero or non-finite pivot gives a NaN step, which
// the iteration treats as not converged). Solves J x = f in place in f (padded to paddedRows, zero
// past N); J is destroyed.
void solveLinear (Band& J, double (&f)[paddedRows]) noexcept
{
    double inverse[N];
    for (int c = 0; c < N; ++c)
    {
        inverse[c] = 1.0 / J[c][band];
        for (int i = 1; i <= band; ++i)
        {
            double* row = J[c + i];
            // row[band - i] is column c of row c + i. It is not cleared after elimination because
            // the back substitution reads just the entries right of the diagonal. Rows past N hold
            // zero there, so with a finite pivot their m is zero and they stay zero.
            const double m = row[band - i] * inverse[c];
            for (int k = 1; k <= band; ++k)
                row[band - i + k] -= m * J[c][band + k];
            f[c + i] -= m * f[c];
        }
    }
    // The nearest unknown last, so each row waits on its neighbour for one multiply only.
    for (int r = N - 1; r >= 0; --r)
    {
        double sum = f[r];
        for (int k = band; k >= 1; --k)
            sum -= J[r][band + k] * f[r + k];
        f[r] = sum * inverse[r];
    }
}

// The pedal's own laws are called directly, so they inline into the iteration; any other law
// goes through its interface. Both give the same values.
inline void evaluateBase (const BJTBaseCurrentModel& law, double vB, double vE, double vC, double& i, double& dB,
                          double& dE, double& dC) noexcept
{
    if (&law == &ebersMollBJTBase)
    {
        const auto r = ebersMollBJTBase.evaluate (vB, vE, vC);
        i = r.i;
        dB = r.dB;
        dE = r.dE;
        dC = r.dC;
    }
    else
        law.currentAndDerivatives (vB, vE, vC, i, dB, dE, dC);
}

inline void evaluateCollector (const BJTCollectorCurrentModel& law, double vB, double vE, double vC, double& i,
                               double& dB, double& dE, double& dC) noexcept
{
    if (&law == &ebersMollBJTCollector)
    {
        const auto r = ebersMollBJTCollector.evaluate (vB, vE, vC);
        i = r.i;
        dB = r.dB;
        dE = r.dE;
        dC = r.dC;
    }
    else
        law.currentAndDerivatives (vB, vE, vC, i, dB, dE, dC);
}
} // namespace

// clang-format off
const double FuzzCircuit::componentTable[numComponents]{
    9.0, 7.88, 7.86, 33e3, 470e3, 100e3, 470e-12, 10e3, 3.3e-9, 100e-9,
    100.0, 90e3, 11e3, 1e-6, 10e3, 250e3, 250e3, 470e3, 100e3, 470e-12,
    100e-9, 47e-9, 10e3, 3.3e-9, 1e-6, 100.0, 10e3, 47e3, 470e3, 100e3,
    470e-12, 100e-9, 10e3, 3.3e-9, 1e-6, 100.0, 33e3,
};
// Must match the table above entry by entry: initialise converts a true entry to a conductance and
// copies a false one, a supply voltage or a capacitance, as it stands.
const bool FuzzCircuit::isResistance[numComponents]{
    false, false, false, true, true, true, false, true, false, false,
    true, true, true, false, true, true, true, true, true, false,
    false, false, true, false, false, true, true, true, true, true,
    false, false, true, false, false, true, true,
};
const double FuzzCircuit::restVoltages[numNodes]{
    0.255763418656971, 5.100542611378563, 0.037963769804968, 7.396e-12, 4.282e-12,
    0.308779208437337, 0.308779208436904, 0.308779208435937, 0.308779208436393, 1.76004152348601,
    1.760041523485698, 1.760041523486162, 0.060890805556715, 0.308423648569948, 0.308423648570201,
    0.308423648570658, 1.758014832004442, 1.758014832009604, 0.060711428031332, 0.0,
};
// clang-format on

void FuzzCircuit::initialise (float rate) noexcept
{
    for (auto& t : transistors)
        t = &fuzzTransistor;
    diodePairs[0] = &fuzzDiodePair1;
    diodePairs[1] = &fuzzDiodePair2;
    diodePairs[2] = &fuzzDiodePair3;
    sampleRate = rate;
    for (int i = 0; i < numComponents; ++i)
        components[i] = isResistance[i] ? conductanceOf (componentTable[i]) : componentTable[i];
    for (int n = 0; n < numNodes; ++n)
    {
        operatingPoint[n] = restVoltages[n];
        // Slot 1 is the previous sample and slot 2 the one before it; filling both alike makes the
        // first extrapolated guess the rest voltage itself.
        nodeHistory[n][0] = 0.0;
        nodeHistory[n][1] = nodeHistory[n][2] = restVoltages[n];
        nodeVoltages[n] = 0.0;
    }
    for (double& v : inputHistory)
        v = 0.0;
    for (double& i : capacitorHistory)
        i = 0.0;
    // Node 19 lies behind the capacitor from node 17 and has a resistor to ground, so it rests at
    // 0 V.
    outputNode = 19;
    iterationCount = 0.0;
    stepScale = 0.72;
    iterationBudget = 20;
    tolerance = 0.001f;
}

// Zero capacitor currents fit this state, since at a steady operating point no capacitor carries
// current.
void FuzzCircuit::resetToOperatingPoint() noexcept
{
    inputHistory[1] = inputHistory[2] = 0.0;
    for (int n = 0; n < numNodes; ++n)
    {
        nodeHistory[n][1] = nodeHistory[n][2] = operatingPoint[n];
        nodeVoltages[n] = 0.0;
    }
    for (double& i : capacitorHistory)
        i = 0.0;
}

bool FuzzCircuit::linearPartIsCurrent() const noexcept
{
    // Bit equality: equal bits make the same linear part, and one compare of the block is cheap.
    return std::memcmp (&linear.sampleRate, &sampleRate, sizeof sampleRate) == 0 &&
           std::memcmp (linear.components, components, sizeof components) == 0;
}

// The conductances of resistors, companion capacitors and series branches only change with a
// component or the rate, so their matrix is kept between samples.
void FuzzCircuit::prepareLinearPart() noexcept
{
    linear.sampleRate = sampleRate;
    for (int i = 0; i < numComponents; ++i)
        linear.components[i] = components[i];
    const double twoFs = 2.0 * (double)sampleRate;
    // Trapezoidal companion conductance 2 fs C: 100e-9 at a rate of 48000 gives 0.0096.
    for (int k = 0; k < numCapacitors; ++k)
        linear.gc[k] = twoFs * components[capacitors[k].component];
    double fixed[numTerminals]{};
    fixed[S1] = components[0];
    fixed[S2] = components[1];
    fixed[S3] = components[2];
    fixed[IN] = 1.0;
    for (auto& row : linear.J0)
        for (double& e : row)
            e = 0.0;
    for (int r = 0; r < N; ++r)
        linear.supplyCurrent[r] = linear.inputConductance[r] = 0.0;
    // Adds g between two terminals. An unknown end gets g on its diagonal and -g towards another
    // unknown. A fixed other end goes into the row's constant instead, with the input kept apart
    // because it changes from sample to sample. A resistor from a 9 V supply thus adds g to the
    // diagonal and -9 g to supplyCurrent.
    auto stampConductance = [&] (int a, int b, double g)
    {
        const int ia = unknownIndex.of[a], ib = unknownIndex.of[b];
        for (auto [i, j, other] : {std::tuple{ia, ib, b}, std::tuple{ib, ia, a}})
        {
            if (i < 0)
                continue;
            linear.J0[i][i] += g;
            if (j >= 0)
                linear.J0[i][j] -= g;
            else if (other == IN)
                linear.inputConductance[i] -= g;
            else
                linear.supplyCurrent[i] -= g * fixed[other];
        }
    };
    for (const Resistor& r : resistors)
        stampConductance (r.a, r.b, components[r.component]);
    for (int k : directCapacitors)
        stampConductance (capacitors[k].plus, capacitors[k].minus, linear.gc[k]);
    for (int k = 0; k < numInternal; ++k)
    {
        const SeriesBranch& s = seriesBranches[k];
        const double G = components[s.resistor], g = linear.gc[s.capacitor];
        // g times this share is the series conductance g G / (G + g); the share also scales the
        // capacitor's history source in solveSample.
        linear.seriesShare[k] = G / (G + g);
        stampConductance (s.p, s.q, g * linear.seriesShare[k]);
    }
    for (int r = 0; r < N; ++r)
        for (int d = 0; d < width; ++d)
        {
            // Index d stands for column r - 4 + d; entries that fall outside the matrix are zero,
            // so the solver can use fixed loop lengths.
            const int c = r - band + d;
            linear.J0band[r][d] = c >= 0 && c < N ? linear.J0[r][c] : 0.0;
        }
}

double FuzzCircuit::solveSample (double x) noexcept
{
    inputHistory[0] = x;

    // Previous voltages of every terminal, and the fixed ones.
    double previous[numTerminals];
    for (int n = 0; n < numNodes; ++n)
        previous[n] = nodeHistory[n][1];
    previous[GND] = 0.0;
    previous[S1] = components[0];
    previous[S2] = components[1];
    previous[S3] = components[2];
    previous[IN] = inputHistory[1];

    if (!linearPartIsCurrent())
        prepareLinearPart();

    // History sources of the capacitors, and the linear part's constant: J0 u + f0 is the current
    // leaving each unknown node through the linear parts.
    double source[numCapacitors];
    for (int k = 0; k < numCapacitors; ++k)
    {
        const Capacitor& c = capacitors[k];
        // The trapezoidal current is gc times the new voltage minus this source, which gathers the
        // previous voltage and current.
        source[k] = linear.gc[k] * (previous[c.plus] - previous[c.minus]) + capacitorHistory[k];
    }
    double f0[N];
    for (int r = 0; r < N; ++r)
        f0[r] = linear.supplyCurrent[r] + linear.inputConductance[r] * x;
    auto stampCurrent = [&] (int a, int b, double j)
    {
        if (unknownIndex.of[a] >= 0)
            f0[unknownIndex.of[a]] += j;
        if (unknownIndex.of[b] >= 0)
            f0[unknownIndex.of[b]] -= j;
    };
    // The source is negated because f0 counts current leaving the plus node.
    for (int k : directCapacitors)
        stampCurrent (capacitors[k].plus, capacitors[k].minus, -source[k]);
    for (int k = 0; k < numInternal; ++k)
    {
        const SeriesBranch& s = seriesBranches[k];
        stampCurrent (s.p, s.q, -source[s.capacitor] * linear.seriesShare[k]);
    }
    const double (&J0)[N][width] = linear.J0band;
    const double* gc = linear.gc;
    double fixed[numTerminals]{};
    fixed[S1] = components[0];
    fixed[S2] = components[1];
    fixed[S3] = components[2];
    fixed[IN] = x;

    double v[numTerminals];
    for (int t = 0; t < numTerminals; ++t)
        v[t] = fixed[t];
    // Balances the resistor and capacitor currents at each eliminated node. It reads the outer
    // nodes from v, so it must run after the solved voltages are copied there.
    auto internalNodes = [&]
    {
        for (const SeriesBranch& s : seriesBranches)
        {
            const double G = components[s.resistor], g = gc[s.capacitor], J = source[s.capacitor];
            v[s.node] =
                s.nodeIsMinus ? (g * v[s.p] - J + G * v[s.q]) / (g + G) : (G * v[s.p] + g * v[s.q] + J) / (G + g);
        }
    };

    double u[N];
    // Straight-line extrapolation from the last two samples: 1.0 after 0.9 starts at 1.1.
    for (int k = 0; k < N; ++k)
        u[k] = 2.0 * nodeHistory[unknownNodes[k]][1] - nodeHistory[unknownNodes[k]][2];

    const double tol = (double)tolerance;
    int i = 0, budget = iterationBudget;
    double scale = 1.0;
    bool converged = false;
    for (;;)
    {
        // Too many iterations: start again from the last sample's voltages with a smaller step and
        // twice the budget. With the values from initialise, 21, 41, 81 and 161 solves run at
        // scales 1, 0.72, 0.518 and 0.373; the next doubling reaches 320, past the limit of 199
        // below, which ends the attempt after one more solve.
        if (i > budget)
        {
            scale *= stepScale;
            for (int k = 0; k < N; ++k)
                u[k] = nodeHistory[unknownNodes[k]][1];
            budget *= 2;
            i = 0;
        }
        iterationCount += 1.0;
        ++totalIterations;
        for (int k = 0; k < N; ++k)
            v[unknownNodes[k]] = u[k];
        for (int n : clampedNodes)
        {
            if (v[n] < clampLow)
                v[n] = clampLow;
            else if (v[n] > clampHigh)
                v[n] = clampHigh;
            // Written back so that the step is subtracted from the same voltages at which the
            // device currents were evaluated.
            u[unknownIndex.of[n]] = v[n];
        }

        // Only the band is ever read: nothing couples unknowns further apart.
        double padded[N + 2 * band]{};
        // The offset by band lines up padded[r + d] with the column of J0[r][d], and the zeros at
        // both ends replace range checks.
        for (int k = 0; k < N; ++k)
            padded[band + k] = u[k];
        Band J;
        double F[paddedRows];
        for (int r = 0; r < N; ++r)
        {
            double sum = f0[r];
            for (int d = 0; d < width; ++d)
            {
                J[r][d] = J0[r][d];
                sum += J0[r][d] * padded[r + d];
            }
            F[r] = sum;
        }
        for (int r = N; r < paddedRows; ++r)
        {
            F[r] = 0.0;
            for (double& e : J[r])
                e = 0.0;
        }
        auto addCurrent = [&] (int node, double current)
        {
            const int r = unknownIndex.of[node];
            if (r >= 0)
                F[r] += current;
        };
        auto addDerivative = [&] (int node, int wrt, double d)
        {
            const int r = unknownIndex.of[node], c = unknownIndex.of[wrt];
            if (r >= 0 && c >= 0)
                J[r][c - r + band] += d;
        };
        for (int t = 0; t < 3; ++t)
        {
            const Transistor& q = transistorNodes[t];
            const double vB = v[q.base], vE = v[q.emitter], vC = v[q.collector];
            double iB, bB, bE, bC, iC, cB, cE, cC;
            evaluateBase (*transistors[t]->baseLaw, vB, vE, vC, iB, bB, bE, bC);
            evaluateCollector (*transistors[t]->collectorLaw, vB, vE, vC, iC, cB, cE, cC);
            addCurrent (q.base, iB);
            addCurrent (q.collector, iC);
            // What enters at base and collector leaves at the emitter, so the three add up to
            // zero; the derivatives below follow the same rule.
            addCurrent (q.emitter, -(iB + iC));
            const int terminals[3]{q.base, q.emitter, q.collector};
            const double dBase[3]{bB, bE, bC}, dCollector[3]{cB, cE, cC};
            for (int k = 0; k < 3; ++k)
            {
                addDerivative (q.base, terminals[k], dBase[k]);
                addDerivative (q.collector, terminals[k], dCollector[k]);
                addDerivative (q.emitter, terminals[k], -(dBase[k] + dCollector[k]));
            }
        }
        for (int d = 0; d < 3; ++d)
        {
            const DiodePair& p = diodeNodes[d];
            double current, dA, dB;
            diodePairs[d]->symmetricCurrentAndDerivatives (v[p.a], v[p.b], current, dA, dB);
            // From B into A.
            addCurrent (p.b, current);
            addCurrent (p.a, -current);
            addDerivative (p.b, p.a, dA);
            addDerivative (p.b, p.b, dB);
            addDerivative (p.a, p.a, -dA);
            addDerivative (p.a, p.b, -dB);
        }

        solveLinear (J, F);
        converged = true;
        for (int k = 0; k < N; ++k)
        {
            // F now holds the Newton step. The test below uses it before scaling, so a small scale
            // cannot pass for convergence.
            u[k] -= scale * F[k];
            // NaN fails the comparison, so it never counts as converged.
            converged = converged && std::fabs (F[k]) <= tol;
        }
        if (budget > 199)
        {
            converged = false;
            break;
        }
        ++i;
        if (converged)
            break;
    }

    // Nothing from the failed iteration reaches the histories; they go back to the operating
    // point, so the next sample starts from a known state.
    if (!converged)
    {
        ++failedSamples;
        resetToOperatingPoint();
        return 0.0;
    }

    for (int k = 0; k < N; ++k)
        v[unknownNodes[k]] = u[k];
    internalNodes();
    // Needs the internal nodes first, since seven of the capacitors end on one. The result feeds
    // the next sample's source.
    for (int k = 0; k < numCapacitors; ++k)
        capacitorHistory[k] = gc[k] * (v[capacitors[k].plus] - v[capacitors[k].minus]) - source[k];

    const double out = v[outputNode];
    const double live = 1e-9, silent = 1e-6;
    // Catches a dead output: the input was above 1e-9 in size for three samples in a row and one
    // solve was enough, yet the output stayed below 1e-6 for the same three. The circuit restarts
    // from the operating point and this solution is left out of the histories.
    if (std::fabs (x) > live && iterationCount == 1.0 && std::fabs (inputHistory[1]) > live &&
        std::fabs (inputHistory[2]) > live && std::fabs (out) < silent && std::fabs (nodeHistory[19][1]) < silent &&
        std::fabs (nodeHistory[19][2]) < silent)
    {
        resetToOperatingPoint();
        iterationCount = 0.0;
        return 0.0;
    }

    // Oldest slot first; in the other order slot 2 would receive the newest value too.
    inputHistory[2] = inputHistory[1];
    inputHistory[1] = inputHistory[0];
    for (int n = 0; n < numNodes; ++n)
    {
        nodeHistory[n][0] = v[n];
        nodeHistory[n][2] = nodeHistory[n][1];
        nodeHistory[n][1] = v[n];
        nodeVoltages[n] = v[n];
    }
    iterationCount = 0.0;
    return nodeVoltages[outputNode];
}
} // namespace VantorLib
