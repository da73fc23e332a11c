#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// Terminals: a node index, or one of the known voltages below.
constexpr int ground = -1, driven = -2, supply1 = -3, supply2 = -4;

struct Element
{
    int value; // index into the circuit's values
    int p, q;
    int history; // capacitors: index into the histories; resistors: -1
};

struct Tube
{
    int grid, cathode, plate;
};

struct Netlist
{
    const Element* elements;
    int elementCount;
    Tube tubes[2];
    unsigned activeMask;  // Newton unknowns (a clear bit: held fixed in the Jacobian)
    unsigned testedMask;  // unknowns whose step enters the convergence test
    unsigned linearMask;  // unknowns recomputed from their own equation after success
    unsigned cathodeMask; // held-fixed cathodes updated from their own equation after every step
};

// The structure of a netlist's Jacobian over its unknowns (in node order), with the fill-in of an
// elimination in that order: the solve then visits only these entries.
struct SparsePattern
{
    int rows[12][12], rowCount[12]; // rows below each pivot with an entry in its column
    int cols[12][12], colCount[12]; // columns right of each pivot with an entry in its row
};

SparsePattern buildPattern (const Netlist& net, int nodes) noexcept
{
    int index[12];
    int n = 0;
    for (int k = 0; k < nodes; ++k)
        index[k] = (net.activeMask & (1u << k)) ? n++ : -1;
    auto at = [&] (int t) { return t >= 0 ? index[t] : -1; };
    bool nz[12][12]{};
    auto link = [&] (int a, int b)
    {
        a = at (a);
        b = at (b);
        if (a >= 0)
            nz[a][a] = true;
        if (b >= 0)
            nz[b][b] = true;
        if (a >= 0 && b >= 0)
            nz[a][b] = nz[b][a] = true;
    };
    for (int e = 0; e < net.elementCount; ++e)
        link (net.elements[e].p, net.elements[e].q);
    for (const Tube& t : net.tubes)
    {
        link (t.grid, t.cathode);
        link (t.grid, t.plate);
        link (t.cathode, t.plate);
    }
    for (int c = 0; c < n; ++c)
        for (int r = c + 1; r < n; ++r)
            if (nz[r][c])
                for (int k = c + 1; k < n; ++k)
                    if (nz[c][k])
                        nz[r][k] = true;
    SparsePattern p{};
    for (int c = 0; c < n; ++c)
    {
        for (int r = c + 1; r < n; ++r)
            if (nz[r][c])
                p.rows[c][p.rowCount[c]++] = r;
        for (int k = c + 1; k < n; ++k)
            if (nz[c][k])
                p.cols[c][p.colCount[c]++] = k;
    }
    return p;
}

// a · d = f over n unknowns, eliminated in node order without pivoting over the pattern's entries
// (nodal matrices keep a dominant diagonal); false when a pivot is zero or not finite.
template<int Max>
bool solveSparse (double (&a)[Max][Max], double (&f)[Max], double (&d)[Max], int n, const SparsePattern& p) noexcept
{
    double inverse[Max];
    for (int c = 0; c < n; ++c)
    {
        if (!(a[c][c] != 0.0) || !std::isfinite (a[c][c]))
            return false;
        const double inv = 1.0 / a[c][c];
        inverse[c] = inv;
        for (int ri = 0; ri < p.rowCount[c]; ++ri)
        {
            const int r = p.rows[c][ri];
            const double m = a[r][c] * inv;
            for (int ki = 0; ki < p.colCount[c]; ++ki)
            {
                const int k = p.cols[c][ki];
                a[r][k] -= m * a[c][k];
            }
            f[r] -= m * f[c];
        }
    }
    for (int r = n - 1; r >= 0; --r)
    {
        double s = f[r];
        for (int ki = 0; ki < p.colCount[r]; ++ki)
        {
            const int k = p.cols[r][ki];
            s -= a[r][k] * d[k];
        }
        d[r] = s * inverse[r];
    }
    return true;
}

template<typename Circuit>
struct Solver
{
    static constexpr int N = Circuit::nodeCount;
    Circuit& c;
    const Netlist& net;
    const SparsePattern& sparse;
    double a[N][N]{}; // conductance matrix: F = rhs - a x + tube currents
    double rhs[N]{};
    double g[Circuit::capacitorCount]{};

    double known (int t) const noexcept
    {
        return t == driven ? c.input : t == supply1 ? c.values[0] : t == supply2 ? c.values[1] : 0.0;
    }
    double knownBefore (int t) const noexcept { return t == driven ? c.previousInput : known (t); }
    double before (int t) const noexcept { return t >= 0 ? c.previous[t] : knownBefore (t); }
    double now (int t) const noexcept { return t >= 0 ? c.estimate[t] : known (t); }

    void stampConductance (int p, int q, double conductance) noexcept
    {
        if (p >= 0)
        {
            a[p][p] += conductance;
            if (q >= 0)
                a[p][q] -= conductance;
            else
                rhs[p] += conductance * known (q);
        }
        if (q >= 0)
        {
            a[q][q] += conductance;
            if (p >= 0)
                a[q][p] -= conductance;
            else
                rhs[q] += conductance * known (p);
        }
    }

    void buildLinearPart() noexcept
    {
        const double fs = (double)c.sampleRate;
        for (int e = 0; e < net.elementCount; ++e)
        {
            const Element& el = net.elements[e];
            if (el.history < 0)
            {
                stampConductance (el.p, el.q, c.values[el.value]);
                continue;
            }
            const double gc = 2.0 * c.values[el.value] * fs;
            g[el.history] = gc;
            if (gc == 0.0)
                continue;
            stampConductance (el.p, el.q, gc);
            // The companion's source: g u' + h flows into p and out of q.
            const double j = gc * (before (el.p) - before (el.q)) + c.histories[el.history];
            if (el.p >= 0)
                rhs[el.p] += j;
            if (el.q >= 0)
                rhs[el.q] -= j;
        }
    }

    // Residuals at the estimate (all nodes), Jacobian over the active unknowns, tube currents per node.
    void evaluate (double (&f)[N], double (&jac)[N][N], double (&tubeCurrent)[N]) noexcept
    {
        for (int r = 0; r < N; ++r)
        {
            double s = rhs[r];
            for (int k = 0; k < N; ++k)
            {
                s -= a[r][k] * c.estimate[k];
                jac[r][k] = -a[r][k];
            }
            f[r] = s;
            tubeCurrent[r] = 0.0;
        }
        const TriodeTubeModel* models[2] = {c.tubeA, c.tubeB};
        for (int t = 0; t < 2; ++t)
        {
            const Tube& tube = net.tubes[t];
            const double vg = now (tube.grid), vk = now (tube.cathode), vp = now (tube.plate);
            double ig, igG, igK, igP, ip, ipG, ipK, ipP;
            models[t]->gridLaw->currentAndDerivatives (vg, vk, vp, ig, igG, igK, igP);
            models[t]->plateLaw->currentAndDerivatives (vg, vk, vp, ip, ipG, ipK, ipP);
            const int terminals[3] = {tube.grid, tube.cathode, tube.plate};
            // Into each terminal: grid -ig, cathode ig + ip, plate -ip, and their derivatives.
            const double into[3] = {-ig, ig + ip, -ip};
            const double d[3][3] = {{-igG, -igK, -igP}, {igG + ipG, igK + ipK, igP + ipP}, {-ipG, -ipK, -ipP}};
            for (int r = 0; r < 3; ++r)
            {
                const int row = terminals[r];
                if (row < 0)
                    continue;
                f[row] += into[r];
                tubeCurrent[row] += into[r];
                for (int k = 0; k < 3; ++k)
                    if (terminals[k] >= 0)
                        jac[row][terminals[k]] += d[r][k];
            }
        }
    }

    // The node's own equation solved for its voltage, the others (and the tube currents) as they are.
    double ownSolution (int n, double tubeCurrent) const noexcept
    {
        double s = rhs[n] + tubeCurrent;
        for (int k = 0; k < N; ++k)
            if (k != n)
                s -= a[n][k] * c.estimate[k];
        return s / a[n][n];
    }

    double run (double x) noexcept
    {
        c.input = x;
        buildLinearPart();
        for (int n = 0; n < N; ++n)
            c.estimate[n] = 2.0 * c.previous[n] - c.beforePrevious[n];

        int active[N], activeCount = 0;
        for (int n = 0; n < N; ++n)
            if (net.activeMask & (1u << n))
                active[activeCount++] = n;

        int limit = c.iterationLimit, i = 0, total = 0;
        double scale = 1.0;
        bool failed = false;
        for (;;)
        {
            if (i > limit)
            {
                scale = scale * c.stepFactor;
                for (int n = 0; n < N; ++n)
                    c.estimate[n] = c.previous[n];
                limit = 2 * limit;
                i = 0;
            }
            double f[N], jac[N][N], tubeCurrent[N];
            evaluate (f, jac, tubeCurrent);
            double m[N][N], v[N], delta[N];
            for (int r = 0; r < activeCount; ++r)
            {
                v[r] = f[active[r]];
                for (int k = 0; k < activeCount; ++k)
                    m[r][k] = jac[active[r]][active[k]];
            }
            if (!solveSparse (m, v, delta, activeCount, sparse))
                for (int r = 0; r < activeCount; ++r)
                    delta[r] = std::nan ("");
            ++total;
            bool converged = true;
            for (int r = 0; r < activeCount; ++r)
            {
                const int n = active[r];
                c.estimate[n] = c.estimate[n] - scale * delta[r];
                if ((net.testedMask & (1u << n)) && !(std::abs (delta[r]) <= (double)c.tolerance))
                    converged = false;
            }
            for (int n = 0; n < N; ++n)
                if (net.cathodeMask & (1u << n))
                    c.estimate[n] = ownSolution (n, tubeCurrent[n]);
            if (limit > 39)
            {
                failed = true;
                break;
            }
            ++i;
            if (converged)
                break;
        }
        c.lastIterations = total;

        if (failed)
        {
            c.reset();
            // The rest voltage, not 0 V: the stage behind sees no step.
            return c.restState[c.outputTap];
        }

        for (int n = 0; n < N; ++n)
            if (net.linearMask & (1u << n))
                c.estimate[n] = ownSolution (n, 0.0);
        for (int e = 0; e < net.elementCount; ++e)
        {
            const Element& el = net.elements[e];
            if (el.history < 0)
                continue;
            const double gc = g[el.history];
            if (gc == 0.0)
            {
                c.histories[el.history] = 0.0;
                continue;
            }
            c.histories[el.history] =
                gc * ((now (el.p) - before (el.p)) - (now (el.q) - before (el.q))) - c.histories[el.history];
        }
        for (int n = 0; n < N; ++n)
        {
            c.beforePrevious[n] = c.previous[n];
            c.previous[n] = c.estimate[n];
            c.solution[n] = c.estimate[n];
        }
        c.previousInput = c.input;
        return c.solution[c.outputTap];
    }
};

using In = CleanInputCircuit;
using Out = CleanOutputCircuit;

// Input circuit nodes.
enum
{
    plate1,
    cathode1,
    stackInput,
    trebleTop,
    trebleWiper,
    bassTop,
    slopeNode,
    midTop,
    grid2,
    plate2i,
    cathode2i,
    loadNode
};

constexpr Element inputElements[] = {
    {In::plateConductance1, supply1, plate1, -1},       {In::plateCapacitance1, plate1, ground, 0},
    {In::gridPlateCapacitance1, driven, plate1, 1},     {In::couplingCapacitance, plate1, stackInput, 2},
    {In::cathodeConductance1, cathode1, ground, -1},    {In::cathodeCapacitance1, cathode1, ground, 3},
    {In::slopeConductance, stackInput, slopeNode, -1},  {In::leakConductance, stackInput, ground, -1},
    {In::trebleCapacitance, stackInput, trebleTop, 4},  {In::trebleUpperConductance, trebleTop, trebleWiper, -1},
    {In::gainUpperConductance, trebleWiper, grid2, -1}, {In::trebleLowerConductance, trebleWiper, bassTop, -1},
    {In::brightCapacitance, trebleWiper, grid2, 5},     {In::bassCapacitance, slopeNode, bassTop, 6},
    {In::bassConductance, bassTop, midTop, -1},         {In::midCapacitance, slopeNode, midTop, 7},
    {In::midConductance, midTop, ground, -1},           {In::gainLowerConductance, grid2, ground, -1},
    {In::gridPlateCapacitance2, grid2, plate2i, 8},     {In::plateConductance2, supply2, plate2i, -1},
    {In::plateCapacitance2, plate2i, ground, 9},        {In::outputCapacitance, plate2i, loadNode, 10},
    {In::cathodeConductance2, cathode2i, ground, -1},   {In::cathodeCapacitance2, cathode2i, ground, 11},
    {In::loadConductance, loadNode, ground, -1},
};

constexpr unsigned bit (int n)
{
    return 1u << n;
}

constexpr Netlist inputNetlist{
    inputElements,
    (int)(sizeof (inputElements) / sizeof (inputElements[0])),
    {{driven, cathode1, plate1}, {grid2, cathode2i, plate2i}},
    0xfffu & ~(bit (cathode1) | bit (cathode2i)),
    bit (plate1) | bit (stackInput) | bit (trebleWiper) | bit (bassTop) | bit (slopeNode) | bit (grid2) | bit (plate2i),
    bit (trebleTop) | bit (midTop) | bit (loadNode),
    bit (cathode1) | bit (cathode2i),
};

enum
{
    plate2o,
    cathode2o,
    coupled2,
    volumeTop,
    volumeWiper,
    followerGrid,
    followerCathode,
    followerLoad
};

constexpr Element outputElements[] = {
    {Out::plateConductance, supply1, plate2o, -1},
    {Out::plateCapacitance, plate2o, ground, 0},
    {Out::gridPlateCapacitance, driven, plate2o, 1},
    {Out::couplingCapacitance, plate2o, coupled2, 2},
    {Out::cathodeConductance, cathode2o, ground, -1},
    {Out::cathodeCapacitance, cathode2o, ground, 3},
    {Out::brightConductance, coupled2, volumeTop, -1},
    {Out::brightCapacitance, coupled2, volumeTop, 4},
    {Out::volumeUpperConductance, volumeTop, volumeWiper, -1},
    {Out::volumeLowerConductance, volumeWiper, ground, -1},
    {Out::followerCouplingCapacitance, volumeWiper, followerGrid, 5},
    {Out::dividerUpperConductance, supply2, followerGrid, -1},
    {Out::dividerLowerConductance, followerGrid, ground, -1},
    {Out::followerCathodeConductance, followerCathode, ground, -1},
    {Out::followerOutputCapacitance, followerCathode, followerLoad, 6},
    {Out::loadConductance, followerLoad, ground, -1},
};

constexpr Netlist outputNetlist{
    outputElements,
    (int)(sizeof (outputElements) / sizeof (outputElements[0])),
    {{driven, cathode2o, plate2o}, {followerGrid, followerCathode, supply2}},
    0xffu,
    0xffu,
    0u,
    0u,
};
// Built when the library loads, so the audio thread never meets a guarded first use.
const SparsePattern inputPattern = buildPattern (inputNetlist, 12);
const SparsePattern outputPattern = buildPattern (outputNetlist, 8);
} // namespace

CleanInputCircuit::CleanInputCircuit (const TriodeTubeModel* tube, float rate) noexcept
{
    tubeA = tubeB = tube;
    sampleRate = rate;
    const double v[27] = {348.0,        358.0,          1.0 / 220000.0, 120e-12,        2.4e-12,
                          100.0 * 1e-9, 1.0 / 1800.0,   2.3e-5,         1.0 / 100000.0, 1.0 / 2.2e6,
                          220e-12,      1.0 / 125000.0, 1.0 / 900000.0, 1.0 / 125000.0, 0.0,
                          100.0 * 1e-9, 1.0 / 225000.0, 47.0 * 1e-9,    1.0 / 5000.0,   1.0 / 100000.0,
                          2.4e-12,      1.0 / 100000.0, 120e-12,        47.0 * 1e-9,    1.0 / 1800.0,
                          10.0 * 1e-6,  1.0 / 1.47e6};
    const double rest[12] = {
        168.7470996992045,  1.466614638828678, -1.095337e-9, -1e-15, -0.0, 0, -1.095337e-9, -0.0, 1e-15,
        244.11860525240536, 2.049865105458545, 2.26115e-10};
    for (int k = 0; k < 27; ++k)
        values[k] = v[k];
    for (int k = 0; k < 12; ++k)
        restState[k] = rest[k];
    outputTap = 8;
    reset();
}

CleanOutputCircuit::CleanOutputCircuit (const TriodeTubeModel* tube, float rate) noexcept
{
    tubeA = tubeB = tube;
    sampleRate = rate;
    const double v[18] = {358.0,        381.0,       1.0 / 100000.0, 120e-12,        2.4e-12,        47.0 * 1e-9,
                          1.0 / 1800.0, 10.0 * 1e-6, 1.0 / 470000.0, 220e-12,        1.0 / 900000.0, 1.0 / 100000.0,
                          47.0 * 1e-9,  1.0 / 2.2e6, 1.0 / 2.2e6,    1.0 / 100000.0, 47.0 * 1e-9,    1.0 / 55000.0};
    const double rest[8] = {244.11860525229986, 2.049865105456786, 2.60632e-10,       1.84351e-10,
                            4.7022e-11,         190.4999999997906, 191.4935004452024, 3.787e-12};
    for (int k = 0; k < 18; ++k)
        values[k] = v[k];
    for (int k = 0; k < 8; ++k)
        restState[k] = rest[k];
    outputTap = 6;
    reset();
}

double solveCleanInputSample (CleanInputCircuit& circuit, double grid) noexcept
{
    Solver<CleanInputCircuit> s{circuit, inputNetlist, inputPattern};
    return s.run (grid);
}

double solveCleanOutputSample (CleanOutputCircuit& circuit, double grid) noexcept
{
    Solver<CleanOutputCircuit> s{circuit, outputNetlist, outputPattern};
    return s.run (grid);
}
} // namespace VantorLib
