/*
 * Checks the triode and pentode current laws in three ways: analytic derivatives against central
 * differences over many operating points, currents against stored reference numbers, and behaviour
 * at the edges such as cut-off, the exponential guard, the grid-current knee and the grid voltage
 * solve. Hand-picked cases are extended by triodeGrid and pentodeGrid; the derivative tests wrap
 * each law in a function of a voltage array, which centralDifference perturbs one entry at a time
 * and expectDerivative compares. The order of voltages in that array has to match the order of the
 * derivative arrays.
 */
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/devices/PentodeTypeModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace VantorLib;

namespace
{
// Central difference of f along one coordinate of v.
template<size_t N>
double centralDifference (const std::function<double (const double*)>& f, const double (&v)[N], size_t k)
{
    double p[N], m[N];
    for (size_t j = 0; j < N; ++j)
        p[j] = m[j] = v[j];
    // The step grows with the voltage so that it does not drown in rounding: 350 V is moved by
    // 3.5e-4 V, while anything up to 1 V is moved by 1e-6 V.
    const double h = 1e-6 * std::max (1.0, std::abs (v[k]));
    p[k] += h;
    m[k] -= h;
    return (f (p) - f (m)) / (2.0 * h);
}

// Deep in cut-off ln(1 + exp(X)) is quantised (exp(X) below the double epsilon), so the current
// is a staircase of about 1e-17 A that a difference cannot follow; 1e-12 A/V is far below any
// conductance of the stages' circuits.
void expectDerivative (double analytic, double numeric, double scale, const char* what)
{
    // The relative term governs ordinary derivatives. The term in scale, the current at the point,
    // covers derivatives that are tiny beside the current, where the difference of two nearly
    // equal currents is mostly rounding.
    EXPECT_NEAR (analytic, numeric, 2e-5 * std::abs (numeric) + 1e-9 * scale + 1e-12) << what;
}

// One operating point for one law: either plate or grid is set and the other is null, and the test
// branches on plate. Voltages are node voltages, not differences to the cathode. The first letter
// of name carries meaning: 'g' marks a generated point, which may be cut off, so a hand-picked
// case must not have a name starting with it.
struct TriodeCase
{
    const char* name;
    const TriodePlateCurrentModel* plate;
    const TriodeGridCurrentModel* grid;
    double vG, vK, vP;
};

// Operating ranges of the preamp stages: grid a few volts either side of the cathode, plate
// from a few volts to the supply.
const std::vector<TriodeCase> triodeCases = {
    {"koren rest", &korenTriodePlate, nullptr, -1.0, 0.0, 200.0},
    {"koren near cut-off", &korenTriodePlate, nullptr, -4.0, 1.5, 300.0},
    {"koren grid positive", &korenTriodePlate, nullptr, 3.0, 1.0, 60.0},
    {"koren low plate", &korenTriodePlate, nullptr, 0.0, 0.0, 5.0},
    {"cohen rest", &cohenTriodePlate, nullptr, -1.0, 0.0, 200.0},
    {"cohen low plate", &cohenTriodePlate, nullptr, -0.5, 0.2, 20.0},
    {"vantor rest", &vantorTriodePlate, nullptr, -1.0, 0.0, 200.0},
    {"vantor grid positive", &vantorTriodePlate, nullptr, 2.0, 1.0, 80.0},
    {"vantor high mu", &vantorTriodePlateHighMu, nullptr, -1.5, 0.0, 250.0},
    {"zoelzer conducting", nullptr, &zoelzerTriodeGrid, 0.5, 0.0, 200.0},
    {"zoelzer below cathode", nullptr, &zoelzerTriodeGrid, -0.8, 0.0, 200.0},
    {"zoelzer far", nullptr, &zoelzerTriodeGrid, 6.0, 1.0, 150.0},
    {"cohen grid conducting", nullptr, &cohenTriodeGrid, 0.5, 0.0, 100.0},
    {"cohen grid low plate", nullptr, &cohenTriodeGrid, 0.2, 0.0, 0.01},
    {"quadratic region", nullptr, &quadraticToLinearTriodeGrid, 2.0, 0.5, 100.0},
    {"linear region", nullptr, &quadraticToLinearTriodeGrid, 8.0, 0.5, 100.0},
};
} // namespace

// Every triode law over a grid spanning the preamp stages' range.
std::vector<TriodeCase> triodeGrid()
{
    // The 16 hand-picked cases are followed by 8 x 4 voltage pairs for each of six laws, 192 more,
    // which makes 208.
    std::vector<TriodeCase> cases = triodeCases;
    const TriodePlateCurrentModel* plates[] = {&korenTriodePlate, &cohenTriodePlate, &vantorTriodePlate};
    const TriodeGridCurrentModel* grids[] = {&zoelzerTriodeGrid, &cohenTriodeGrid, &quadraticToLinearTriodeGrid};
    for (double x : {-6.0, -3.0, -1.5, -0.5, 0.3, 1.5, 3.5, 7.0})
        for (double y : {2.0, 30.0, 150.0, 350.0})
        {
            // x and y are voltages relative to the cathode. The cathode sits at 0.8 V so that a
            // law which ignored vK, or used it in only one of the differences, would show up.
            for (const auto* p : plates)
                cases.push_back ({"grid", p, nullptr, x + 0.8, 0.8, y + 0.8});
            for (const auto* g : grids)
                cases.push_back ({"grid", nullptr, g, x + 0.8, 0.8, y + 0.8});
        }
    return cases;
}

TEST (TubeLaws, TriodeDerivativesMatchFiniteDifferences)
{
    for (const auto& c : triodeGrid())
    {
        SCOPED_TRACE (testing::Message() << c.name << " " << c.vG << " " << c.vK << " " << c.vP);
        // Grid, cathode, plate: the same order as single, and as combined after its leading
        // current. The loop over k relies on it.
        const double v[3] = {c.vG, c.vK, c.vP};
        std::function<double (const double*)> f;
        double single[3], combined[4];
        if (c.plate != nullptr)
        {
            f = [&] (const double* a) { return c.plate->current (a[0], a[1], a[2]); };
            single[0] = c.plate->currentDerivativeGrid (c.vG, c.vK, c.vP);
            single[1] = c.plate->currentDerivativeCathode (c.vG, c.vK, c.vP);
            single[2] = c.plate->currentDerivativePlate (c.vG, c.vK, c.vP);
            c.plate->currentAndDerivatives (c.vG, c.vK, c.vP, combined[0], combined[1], combined[2], combined[3]);
        }
        else
        {
            f = [&] (const double* a) { return c.grid->current (a[0], a[1], a[2]); };
            single[0] = c.grid->currentDerivativeGrid (c.vG, c.vK, c.vP);
            single[1] = c.grid->currentDerivativeCathode (c.vG, c.vK, c.vP);
            single[2] = c.grid->currentDerivativePlate (c.vG, c.vK, c.vP);
            c.grid->currentAndDerivatives (c.vG, c.vK, c.vP, combined[0], combined[1], combined[2], combined[3]);
        }
        const double i = f (v);
        // Generated points may be in cut-off with zero current, so only the hand-picked ones have
        // to conduct.
        if (c.name[0] != 'g')
        {
            ASSERT_GT (i, 0.0);
        }
        // The tolerance is relative to the current, so in cut-off, where i is 0, the combined
        // current has to be exactly 0 as well.
        EXPECT_NEAR (combined[0], i, 1e-12 * std::abs (i));
        const double scale = std::abs (i);
        for (size_t k = 0; k < 3; ++k)
        {
            const double numeric = centralDifference (f, v, k);
            expectDerivative (single[k], numeric, scale, "single");
            expectDerivative (combined[k + 1], numeric, scale, "combined");
        }
        // The current depends only on voltage differences. Raising all three nodes together
        // changes nothing, so the three derivatives sum to zero and the cathode's is minus the sum
        // of the other two.
        EXPECT_NEAR (single[1], -(single[0] + single[2]), 1e-12 * (std::abs (single[0]) + std::abs (single[2])));
    }
}

TEST (TubeLaws, TriodeCurrentsMatchReferenceValues)
{
    struct Case
    {
        double got, expected;
    };
    // The second Koren point has its cathode at 1 V, so it stands for -2.5 V grid to cathode and
    // 250 V plate to cathode.
    const Case cases[] = {
        {korenTriodePlate.current (-1.0, 0.0, 200.0), 0.0020941326646957926},
        {korenTriodePlate.current (-1.5, 1.0, 251.0), 0.0006405925540768616},
        {cohenTriodePlate.current (-1.0, 0.0, 200.0), 0.0023265527002631283},
        {vantorTriodePlate.current (-1.0, 0.0, 200.0), 0.0021081857435996916},
        {zoelzerTriodeGrid.current (0.5, 0.0, 200.0), 0.00014649901912801294},
        {cohenTriodeGrid.current (0.5, 0.0, 100.0), 0.0002528459566410947},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.got, c.expected, 1e-12 * c.expected);
    EXPECT_EQ (korenTriodePlate.getParameters()[0], 94.08);
    EXPECT_EQ (vantorTriodePlateHighMu.getParameters()[0], 110.0);
    // Compares addresses: the tube has to point at the shared law object, not at an equal copy.
    EXPECT_EQ (triodeTubeKoren.plateLaw, &korenTriodePlate);
    EXPECT_EQ (triodeTubeVantorIdeal.cGK, 1e-15);
}

TEST (TubeLaws, KorenTriodeCutOffAndZeroPlate)
{
    double i, g, k, p;
    EXPECT_EQ (korenTriodePlate.current (-1.0, 0.0, 0.0), 0.0);
    korenTriodePlate.currentAndDerivatives (-1.0, 0.0, 0.0, i, g, k, p);
    EXPECT_EQ (i, 0.0);
    EXPECT_EQ (korenTriodePlate.current (-2000.0, 0.0, 100.0), 0.0);
    korenTriodePlate.currentAndDerivatives (-2000.0, 0.0, 100.0, i, g, k, p);
    EXPECT_EQ (i, 0.0);
    EXPECT_EQ (g, 0.0);
    EXPECT_EQ (k, 0.0);
    EXPECT_EQ (p, 0.0);
    EXPECT_EQ (korenTriodePlate.currentDerivativeGrid (-1.0, 0.0, -5.0), 0.0);
}

TEST (TubeLaws, KorenTriodeGuardedExponentialEdges)
{
    // Above 400 the guard continues as the tangent of the exponential, so 401 gives exp(400) (1 +
    // 1), twice the edge value. On the low side it falls more slowly than exp: at -1e6, where
    // std::exp underflows to 0, the result is still positive.
    EXPECT_EQ (KorenTriodePlateCurrentModel::guardedExp (400.0), std::exp (400.0));
    EXPECT_NEAR (KorenTriodePlateCurrentModel::guardedExp (400.0 + 1e-9), std::exp (400.0), 1e-8 * std::exp (400.0));
    EXPECT_DOUBLE_EQ (KorenTriodePlateCurrentModel::guardedExp (401.0), 2.0 * std::exp (400.0));
    EXPECT_DOUBLE_EQ (KorenTriodePlateCurrentModel::guardedExp (-402.0), 0.5 * std::exp (-401.0));
    EXPECT_TRUE (std::isfinite (KorenTriodePlateCurrentModel::guardedExp (1e6)));
    EXPECT_GT (KorenTriodePlateCurrentModel::guardedExp (-1e6), 0.0);

    // Grid voltages that put X = kp ((x + vOffset) / S + 1/mu) at 400 (S = sqrt(216 + 100^2)).
    const double s = std::sqrt (216.0 + 100.0 * 100.0);
    // The X formula solved for the grid voltage, with kp = 630, mu = 94.08 and vOffset = 0.424. S
    // is about 101.07, so the edge lies near 62.7 V. It holds only for the cathode at 0 and the
    // plate at 100 V, which the lambda below fixes.
    const double xAt400 = (400.0 / 630.0 - 1.0 / 94.08) * s - 0.424;
    const auto combined = [] (double vG, double& i, double& g, double& k, double& p)
    { korenTriodePlate.currentAndDerivatives (vG, 0.0, 100.0, i, g, k, p); };

    // Up to the edge the combined derivatives are those of the combined current.
    for (double vG : {xAt400 - 0.5, xAt400 - 0.01})
    {
        double i, g, k, p, iUp, iDown, dummy;
        combined (vG, i, g, k, p);
        // Much smaller than the 0.01 V margin, so both samples stay below the edge, on the plain
        // exponential.
        const double h = 1e-5;
        combined (vG + h, iUp, dummy, dummy, dummy);
        combined (vG - h, iDown, dummy, dummy, dummy);
        EXPECT_NEAR (g, (iUp - iDown) / (2.0 * h), 1e-5 * std::abs (g));
    }

    // Continuous through the edge, finite far beyond it, where the single operation overflows.
    double below, above, g, k, p;
    combined (xAt400 - 1e-9, below, g, k, p);
    combined (xAt400 + 1e-9, above, g, k, p);
    EXPECT_NEAR (above, below, 1e-9 * below);
    double far;
    // X is about 623000 here, while std::exp overflows a double a little above 709.
    combined (1e5, far, g, k, p);
    EXPECT_TRUE (std::isfinite (far) && std::isfinite (g) && std::isfinite (k) && std::isfinite (p));
    EXPECT_FALSE (std::isfinite (korenTriodePlate.currentDerivativeGrid (1e5, 0.0, 100.0)));
}

TEST (TubeLaws, VantorTriodeNegativeCurrentRegion)
{
    // -vKnee < y < 0 inside the conducting region: the single current is negative, the
    // combined operation reports nothing.
    const double i = vantorTriodePlate.current (0.0, 0.0, -2.0);
    EXPECT_LT (i, 0.0);
    double c, g, k, p;
    // The two operations differ in this region. The derivative cases keep the plate above the
    // cathode, so their comparison of single and combined results does not enter it.
    vantorTriodePlate.currentAndDerivatives (0.0, 0.0, -2.0, c, g, k, p);
    EXPECT_EQ (c, 0.0);
    EXPECT_EQ (g, 0.0);
    EXPECT_EQ (k, 0.0);
    EXPECT_EQ (p, 0.0);
    // D <= 0: cut off.
    EXPECT_EQ (vantorTriodePlate.current (-5.0, 0.0, 100.0), 0.0);
    EXPECT_EQ (vantorTriodePlate.currentDerivativePlate (-5.0, 0.0, 100.0), 0.0);
}

TEST (TubeLaws, QuadraticToLinearKneeAndBelowZero)
{
    const auto& law = quadraticToLinearTriodeGrid;
    const double a2 = 0.0002152147111422227;
    // The law is a2 u^2 up to 5 V and its tangent beyond, so the knee current is a2 * 25, about
    // 5.38 mA, and the slope there is 2 * a2 * 5, about 2.15 mA/V.
    EXPECT_DOUBLE_EQ (law.getKneeCurrent(), a2 * 25.0);
    EXPECT_DOUBLE_EQ (law.getSlope(), 2.0 * a2 * 5.0);
    EXPECT_DOUBLE_EQ (law.current (5.0, 0.0, 0.0), law.getKneeCurrent());
    // Over 1e-9 V the current moves by about 2.2e-12 A, well inside the tolerance, so a jump
    // between the two branches would be caught.
    EXPECT_NEAR (law.current (5.0 - 1e-9, 0.0, 0.0), law.getKneeCurrent(), 1e-11);
    EXPECT_DOUBLE_EQ (law.currentDerivativeGrid (5.0, 0.0, 0.0), law.getSlope());
    EXPECT_NEAR (law.currentDerivativeGrid (5.0 - 1e-9, 0.0, 0.0), law.getSlope(), 1e-11);
    EXPECT_EQ (law.current (-1.0, 0.0, 0.0), 0.0);
    EXPECT_EQ (law.currentDerivativeGrid (-1.0, 0.0, 0.0), 0.0);
}

TEST (TubeLaws, SolveGridVoltageSatisfiesItsLaw)
{
    // The solver takes both the resistance and its reciprocal, so the two have to agree.
    const double r = 68000.0, g = 1.0 / r;
    // Quadratic-to-linear law: each region's solution satisfies vSource - vG = r I(vG - vK).
    const auto& q = quadraticToLinearTriodeGrid;
    for (double vSource : {-3.0, 1.5, 3.0})
    {
        // The first argument goes in as the source voltage and comes back as the grid voltage; the
        // return value is the grid current. With 3 V in and the cathode at 0.5 V, the grid settles
        // near 0.88 V and about 31 uA flows through 68 kOhm.
        double v = vSource;
        const double i = q.solveGridVoltage (v, 0.5, r, g);
        EXPECT_NEAR (i, (vSource - v) * g, 1e-15);
        // With the source at or below the cathode no current flows, nothing drops across the
        // resistor and the voltage comes back unchanged.
        if (vSource - 0.5 > 0.0)
            EXPECT_NEAR (vSource - v, r * q.current (v, 0.5, 0.0), 1e-9);
        else
            EXPECT_EQ (v, vSource);
    }
    // Above the knee the linear solution is used even where the solved voltage is below it.
    double v = 6.0;
    q.solveGridVoltage (v, 0.0, r, g);
    EXPECT_LT (v, 5.0);
    // Solves (6 - v) / r = kneeCurrent + slope (v - 5) for v, which gives about 2.52 V. The region
    // is chosen by the source voltage, not by this result.
    const double expected = ((5.0 * q.getSlope() - q.getKneeCurrent()) * r + 6.0) / (q.getSlope() * r + 1.0);
    EXPECT_DOUBLE_EQ (v, expected);

    // The Zoelzer and Cohen laws solve the fixed quadratic 7.693e-6 u^2 + 3.88e-4 u.
    const TriodeGridCurrentModel* quadraticLaws[] = {&zoelzerTriodeGrid, &cohenTriodeGrid};
    for (const TriodeGridCurrentModel* law : quadraticLaws)
    {
        // The grid ends about 0.055 V above the cathode, with some 21 uA flowing. The returned
        // current is compared with the fixed quadratic and not with law->current, since that
        // quadratic is what the solver uses.
        double vs = 2.0;
        const double i = law->solveGridVoltage (vs, 0.5, r, g);
        const double u = vs - 0.5;
        EXPECT_NEAR (i, 7.693e-6 * u * u + 3.88e-4 * u, 1e-12);
        // A source exactly at the cathode may leave rounding residue, hence the tolerances; one
        // below it has to give exactly zero current and an untouched voltage.
        double same = 0.7;
        EXPECT_NEAR (law->solveGridVoltage (same, 0.7, r, g), 0.0, 1e-15);
        EXPECT_NEAR (same, 0.7, 1e-12);
        double below = 0.2;
        EXPECT_EQ (law->solveGridVoltage (below, 0.7, r, g), 0.0);
        EXPECT_EQ (below, 0.2);
    }
}

namespace
{
// One operating point of one tube type; push picks which half's scaled models are used. As with
// the triodes, a name starting with 'g' marks a generated point that may be cut off.
struct PentodeCase
{
    const char* name;
    int type;
    bool push;
    double vG, vK, vS, vP;
};

// Operating ranges of the power stage: grid from deep cut-off to well into grid current,
// screen and plate anywhere between a few volts and the supply.
const std::vector<PentodeCase> pentodeCases = {
    {"type 0 push rest", 0, true, -45.0, 0.05, 500.0, 420.0},
    {"type 0 pull near cut-off", 0, false, -80.0, 0.0, 505.0, 520.0},
    {"type 0 push screen conducting", 0, true, -30.0, 0.05, 480.0, 350.0},
    {"type 1 grid positive", 1, true, 10.0, 0.2, 350.0, 30.0},
    {"type 2 low plate", 2, false, -5.0, 0.3, 420.0, 4.0},
    {"type 3", 3, true, -20.0, 0.1, 480.0, 200.0},
    {"type 4", 4, false, -10.0, 0.1, 450.0, 300.0},
    {"type 5", 5, true, -30.0, 0.1, 500.0, 150.0},
    {"type 6 grid far positive", 6, false, 40.0, 0.4, 300.0, 10.0},
};
} // namespace

// Every type and half over a grid spanning the power stage's range.
std::vector<PentodeCase> pentodeGrid()
{
    std::vector<PentodeCase> cases = pentodeCases;
    // 7 types x 2 halves x 8 grid x 3 screen x 4 plate voltages add 1344 points to the nine above,
    // all with the cathode at 0.25 V.
    for (int type = 0; type < 7; ++type)
        for (bool push : {true, false})
            for (double vG : {-150.0, -60.0, -33.0, -12.0, -1.5, 3.0, 25.0, 55.0})
                for (double vS : {120.0, 330.0, 505.0})
                    for (double vP : {3.0, 60.0, 290.0, 520.0})
                        cases.push_back ({"grid", type, push, vG, 0.25, vS, vP});
    return cases;
}

TEST (TubeLaws, PentodeDerivativesMatchFiniteDifferences)
{
    for (const auto& c : pentodeGrid())
    {
        SCOPED_TRACE (testing::Message() << c.name << " type " << c.type << (c.push ? " push " : " pull ") << c.vG
                                         << " " << c.vS << " " << c.vP);
        const PentodeTypeModels models (c.type);
        // m refers into models, so models has to stay alive for the whole iteration.
        const PentodeTubeModel& m = c.push ? models.getPush() : models.getPull();
        const double v[4] = {c.vG, c.vK, c.vS, c.vP};

        // Plate law: numeric derivatives in the order grid, cathode, screen, plate.
        {
            const auto f = [&] (const double* a) { return m.plateLaw->current (a[0], a[1], a[2], a[3]); };
            double i, g, k, p, s;
            // This call takes the plate voltage before the screen voltage and returns its
            // derivatives in that order too, unlike the single operations and the screen and grid
            // laws. All are doubles, so a swap would compile; combined below restores the order of
            // v.
            m.plateLaw->currentAndDerivatives (c.vG, c.vK, c.vP, c.vS, i, g, k, p, s);
            const double combined[4] = {g, k, s, p};
            const double single[4] = {m.plateLaw->currentDerivativeGrid (c.vG, c.vK, c.vS, c.vP),
                                      m.plateLaw->currentDerivativeCathode (c.vG, c.vK, c.vS, c.vP),
                                      m.plateLaw->currentDerivativeScreen (c.vG, c.vK, c.vS, c.vP),
                                      m.plateLaw->currentDerivativePlate (c.vG, c.vK, c.vS, c.vP)};
            if (c.name[0] != 'g')
            {
                ASSERT_GT (i, 0.0);
            }
            for (size_t n = 0; n < 4; ++n)
            {
                const double numeric = centralDifference (std::function<double (const double*)> (f), v, n);
                expectDerivative (single[n], numeric, i, "plate");
                // Exact equality: the single and combined plate operations have to yield the same
                // bits, so rearranging the arithmetic in just one of them can fail here.
                EXPECT_EQ (combined[n], single[n]);
            }
        }
        // Screen law.
        {
            const auto f = [&] (const double* a) { return m.screenLaw->current (a[0], a[1], a[2], a[3]); };
            double i, g, k, s, p;
            // Here the screen comes before the plate, in the voltages and in the derivatives.
            m.screenLaw->currentAndDerivatives (c.vG, c.vK, c.vS, c.vP, i, g, k, s, p);
            const double combined[4] = {g, k, s, p};
            for (size_t n = 0; n < 4; ++n)
                expectDerivative (combined[n], centralDifference (std::function<double (const double*)> (f), v, n), i,
                                  "screen");
            EXPECT_EQ (m.screenLaw->currentDerivativeCathode (c.vG, c.vK, c.vS, c.vP), k);
        }
        // Grid law (conducting only with the grid above about -2 V).
        {
            const auto f = [&] (const double* a) { return m.gridLaw->current (a[0], a[1], a[2], a[3]); };
            double i, g, k, s, p;
            m.gridLaw->currentAndDerivatives (c.vG, c.vK, c.vS, c.vP, i, g, k, s, p);
            const double combined[4] = {g, k, s, p};
            for (size_t n = 0; n < 4; ++n)
                expectDerivative (combined[n], centralDifference (std::function<double (const double*)> (f), v, n), i,
                                  "grid");
        }
    }
}

TEST (TubeLaws, PentodeCurrentsAndHalfConstants)
{
    const KorenPentodePlateCurrentModel plate{11.0, 1.35, 650.0, 4200.0, 60.0, 24.0, 0.0};
    const KorenPentodeScreenCurrentModel screen{11.0, 1.35, 4200.0};
    EXPECT_NEAR (plate.current (-30.0, 0.0, 400.0, 300.0), 0.08292833657394375, 1e-15);
    // The drive is -30 + 400 / 11 = 6.364 V, and 6.364^1.35 / 4200 gives 2.896 mA. At -50 V,
    // below, the drive is -13.6 V and the current has to be exactly 0.
    EXPECT_NEAR (screen.current (-30.0, 0.0, 400.0, 300.0), 0.0028956958163020284, 1e-16);
    EXPECT_EQ (screen.current (-50.0, 0.0, 400.0, 300.0), 0.0);
    EXPECT_EQ (plate.current (-1000.0, 0.0, 400.0, 300.0), 0.0);
    EXPECT_EQ (plate.getParameters().mu, 11.0);

    // The push half scales by 1.025 and the pull half by 0.975. 24 * 1.025 rounds to the double
    // just below 24.6, so the literal spells out that rounding for the exact comparison.
    EXPECT_EQ (PentodeType::get (0).scaled (PentodeType::pushFactor).kvb, 24.599999999999998);
    EXPECT_EQ (PentodeType::get (0).scaled (PentodeType::pullFactor).kvb, 23.4);
    const PentodeTypeModels models (0);
    EXPECT_EQ (models.getPush().plateLaw->getParameters().mu, 11.0 * 1.025);
    // gridLaw is a base pointer and the cast is unchecked, so it holds only while type 0 uses this
    // grid law class. The values already carry the push factor: 12.28975 is 11.99 * 1.025.
    const auto* grid = static_cast<const ZoelzerPentodeGridCurrentModel*> (models.getPush().gridLaw);
    EXPECT_DOUBLE_EQ (grid->getParameterBlock()[0], 0.0003344575);
    EXPECT_DOUBLE_EQ (grid->getParameterBlock()[1], 12.28975);
    EXPECT_DOUBLE_EQ (grid->getParameterBlock()[2], 1.1849);
    // The pair holds the address of the half inside models, so it must not be used after models is
    // gone.
    EXPECT_EQ (models.getPair().pull, &models.getPull());
    EXPECT_EQ (models.getPull().rp, 4700.0 * 0.975);
}
