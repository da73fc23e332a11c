/*
 * Builds a tenth-order transfer function as the product of sixth-order knob polynomials and the
 * fourth-order polynomials of a load impedance Z = P / Q. currentInputs turns knobs into component
 * values, and one of the two coefficient functions, picked by mode, combines them into numerator
 * and denominator. computeCoefficients then applies a gain correction, normalises both sets and
 * converts them to digital form. The helpers store polynomials in ascending powers of s.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmarePowerAmpReactive.h"

#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmarePowerAmpReactiveTerms.h"

#include <cmath>

namespace VantorLib
{
namespace
{
using namespace FenwrightPurpleNightmarePowerAmpReactiveTerms;

// Sums a term table into one polynomial per column, indexed polys[column][power]. Terms may share
// a power, hence the clearing first and the += below; a power must lie in 0 to 6.
template<int Columns, int Count>
void knobPolynomials (const KnobTerm<Columns> (&terms)[Count], const FenwrightPurpleNightmareReactiveInputs& in,
                      double (&polys)[Columns][7]) noexcept
{
    for (auto& p : polys)
        for (auto& c : p)
            c = 0.0;
    for (const auto& t : terms)
    {
        // product is a bit mask of the factors in a term: 5 (1 + 4) gives rRumble * sharpCap, and
        // 0 leaves the bare constant.
        double f = 1.0;
        if (t.product & 1)
            f *= in.rRumble;
        if (t.product & 2)
            f *= in.rSharp;
        if (t.product & 4)
            f *= in.sharpCap;
        for (int c = 0; c < Columns; ++c)
            polys[c][t.power] += t.constants[c] * f;
    }
}

// out = a (degree da) * b (degree db), out has da + db + 1 entries.
void multiply (const double* a, int da, const double* b, int db, double* out) noexcept
{
    // out is cleared before a and b are read, so it must not overlap either of them.
    for (int k = 0; k <= da + db; ++k)
        out[k] = 0.0;
    // For example (1 + 2s)(3 + 4s) gives 3, then 4 + 6 = 10, then 8.
    for (int i = 0; i <= da; ++i)
        for (int j = 0; j <= db; ++j)
            out[i + j] += a[i] * b[j];
}

// Z(s) = P(s) / Q(s), both of fourth order.
void loadPolynomials (const LoadModel& l, double (&p)[5], double (&q)[5]) noexcept
{
    // Denominators of the three parallel groups: d3 for R3 || L2 || C1, a for R2 || L1 and c for
    // R4 || L3. Their product is Q, the common denominator of the whole series chain.
    const double d3[3] = {l.R3, l.L2, l.C1 * l.L2 * l.R3};
    const double a[2] = {l.R2, l.L1}, c[2] = {l.R4, l.L3};
    double ad3[4], ac[3], d3c[4];
    multiply (a, 1, d3, 2, ad3);
    multiply (ad3, 3, c, 1, q);
    multiply (d3, 2, c, 1, d3c);
    multiply (a, 1, c, 1, ac);
    for (int k = 0; k < 5; ++k)
        p[k] = l.R1 * q[k];
    // s L1 R2 D3 (R4 + s L3) + s L2 R3 (R2 + s L1)(R4 + s L3) + s L3 R4 (R2 + s L1) D3
    for (int k = 0; k < 4; ++k)
        p[k + 1] += l.L1 * l.R2 * d3c[k] + l.L3 * l.R4 * ad3[k];
    // The k + 1 index carries the factor s in each group's numerator. Nothing is added to p[0], so
    // Z at s = 0 is exactly R1.
    for (int k = 0; k < 3; ++k)
        p[k + 1] += l.L2 * l.R3 * ac[k];
}

// t2 / t1 is the lower master leg in parallel with the upper leg plus (a || 1 MOhm); both are
// multiplied by 1 + 1e-6 * a to clear the inner fraction. With m = u = 500000 and a = 0, t1 = 1e6
// and t2 = 2.5e11, a ratio of 250 kOhm.
void masterTerms (const FenwrightPurpleNightmareReactiveInputs& in, double& t1, double& t2) noexcept
{
    const double m = in.rMasterLower, u = in.rMasterUpper, a = in.auxComponent;
    t1 = (m + u) * (1.0 + 1e-6 * a) + a;
    t2 = m * (u * (1.0 + 1e-6 * a) + a);
}
} // namespace

void fenwrightPurpleNightmarePreStageCoefficients (const FenwrightPurpleNightmareReactiveInputs& in, double* den,
                                                   double* num) noexcept
{
    double k[8][7];
    knobPolynomials (preStage, in, k);
    double t1, t2;
    masterTerms (in, t1, t2);
    const LoadModel& l = in.load;
    double g[7], loadPart[7];
    for (int j = 0; j < 7; ++j)
    {
        // Columns 2 to 7 come in pairs, the first weighted by t1 and the second by t2, so a master
        // change needs no table of its own.
        g[j] = t1 * k[2][j] + t2 * k[3][j];
        const double gl = t1 * k[4][j] + t2 * k[5][j];
        const double gx = t1 * k[6][j] + t2 * k[7][j];
        loadPart[j] = gl + l.RX * gx;
    }
    double p[5], q[5], series[5];
    loadPolynomials (l, p, q);
    // series / Q equals Z + RP / 625; for RP = 14382 the added term is 23.0112 Ohm.
    for (int i = 0; i < 5; ++i)
        series[i] = p[i] + (l.RP / 625.0) * q[i];

    double f1[11], f2[11], g1[11], g2[11];
    multiply (k[0], 6, series, 4, f1);
    multiply (k[1], 6, p, 4, f2);
    multiply (g, 6, series, 4, g1);
    multiply (loadPart, 6, p, 4, g2);
    // Numerator and denominator are both multiplied through by Q, which therefore cancels. Degree
    // 6 times degree 4 fills all eleven entries.
    for (int i = 0; i <= 10; ++i)
    {
        num[i] = in.rMasterLower * (f1[i] + l.RP * f2[i]);
        den[i] = g1[i] + l.RP * g2[i];
    }
}

// Works out RP * Z * drive / (Z * shunt + RP * kk), multiplied through by Q. With kf and kl at
// zero it reduces to 25 * RX * RP * Z / (625 * Z + RP).
void fenwrightPurpleNightmarePostStageCoefficients (const FenwrightPurpleNightmareReactiveInputs& in, double* den,
                                                    double* num) noexcept
{
    double k[6][7];
    knobPolynomials (postStage, in, k);
    double t1, t2;
    masterTerms (in, t1, t2);
    const LoadModel& l = in.load;
    double drive[7], shunt[7], kk[7];
    for (int j = 0; j < 7; ++j)
    {
        kk[j] = t1 * k[0][j] + t2 * k[1][j];
        const double kl = t1 * k[2][j] + t2 * k[3][j];
        const double kf = t1 * k[4][j] + t2 * k[5][j];
        drive[j] = 25.0 * l.RX * kk[j] + kf;
        shunt[j] = 625.0 * kk[j] + l.RP * kl;
    }
    double p[5], q[5];
    loadPolynomials (l, p, q);
    double b[11], a1[11], a2[11];
    multiply (p, 4, drive, 6, b);
    multiply (p, 4, shunt, 6, a1);
    multiply (q, 4, kk, 6, a2);
    for (int i = 0; i <= 10; ++i)
    {
        num[i] = l.RP * b[i];
        den[i] = a1[i] + l.RP * a2[i];
    }
}

// The load values are positional and follow LoadModel's field order, so reordering that struct
// would silently reassign them: 14382.0 is RP and 0.0105 is RX.
FenwrightPurpleNightmarePowerAmpReactive::FenwrightPurpleNightmarePowerAmpReactive (double aux, int modeToUse,
                                                                                    float rate)
    : PowerAmpFilter<double, 10, 6, TDFII, 0> (rate),
      mode (modeToUse), loadModel{32.0, 0.9425, 63.685, 8.84, 3.75, 14382.0, 0.0105, 4.4e-4, 4.875e-4, 0.00275, 0.003},
      auxComponent (aux)
{
    initialiseParameters();
}

FenwrightPurpleNightmareReactiveInputs FenwrightPurpleNightmarePowerAmpReactive::currentInputs() const noexcept
{
    const float master1 = clampPotPosition (kneePotTaper (parameterValues[1], 0.1f, 1.8f));
    const float master2 = clampPotPosition (kneePotTaper (parameterValues[2], 0.1f, 1.8f));
    const double master = parameterValues[0] >= 0.5f ? master2 : master1;
    // With the comparison this way round a NaN fails it and takes the upper limit; rumble below
    // works alike. The limits keep rSharp within about 25 to 4975 Ohm and rRumble within about 100
    // to 900 Ohm.
    const float s = parameterValues[3] < 0.995f ? parameterValues[3] : 0.995f;
    const double sharp = s > 0.005f ? s : 0.005f;
    const float r = parameterValues[4] < 0.9f ? parameterValues[4] : 0.9f;
    const double rumble = r > 0.1f ? r : 0.1f;
    // Truncation toward zero: 0 is position 0, 1 position 1, every other count position 2. Compared
    // rather than converted, as int() of a NaN or huge value is undefined.
    const float x3 = 3.0f * parameterValues[5];
    const int n = (x3 > -1.0f && x3 < 1.0f) ? 0 : ((x3 >= 1.0f && x3 < 2.0f) ? 1 : 2);
    // Indexed by switch position, not in ascending order: a knob at 0.2 gives 0.6 and 10 nF, 0.5
    // gives 1.5 and 1 pF, 1.0 gives 3.0 and 22 nF.
    static constexpr double sharpCaps[3] = {1e-8, 1e-12, 2.2e-8};

    FenwrightPurpleNightmareReactiveInputs in;
    in.rMasterLower = master * 1000000.0;
    in.rMasterUpper = (1.0 - master) * 1000000.0;
    in.rSharp = (1.0 - sharp) * 5000.0;
    in.rRumble = (1.0 - rumble) * 1000.0;
    in.sharpCap = sharpCaps[n];
    in.auxComponent = auxComponent;
    in.load = loadModel;
    return in;
}

double FenwrightPurpleNightmarePowerAmpReactive::sharpScale() const noexcept
{
    // Must stay the same clamp as in currentInputs, so that gain and resistance follow one
    // position.
    const float s = parameterValues[3] < 0.995f ? parameterValues[3] : 0.995f;
    const double sharp = s > 0.005f ? s : 0.005f;
    // The two branches meet at 0.9, so the gain has no step there; 0.95 gives 1 - 0.05 = 0.95.
    return sharp < 0.9 ? 1.0 : 1.0 - (sharp + (-0.9));
}

void FenwrightPurpleNightmarePowerAmpReactive::computeCoefficients()
{
    const auto in = currentInputs();
    if (mode == 2)
        fenwrightPurpleNightmarePostStageCoefficients (in, analogDenominator, analogNumerator);
    else
        fenwrightPurpleNightmarePreStageCoefficients (in, analogDenominator, analogNumerator);

    const double scale = sharpScale();
    // Only the numerator is scaled, which makes this a plain gain that leaves the poles alone.
    for (auto& b : analogNumerator)
        b = b * scale;
    const double a0 = analogDenominator[0];
    // A zero, negative, NaN or infinite a0 skips the division and leaves both sets as computed.
    if (a0 > 0.0 && std::isfinite (a0))
    {
        const double r = 1.0 / a0;
        for (int k = 0; k <= 10; ++k)
        {
            analogNumerator[k] *= r;
            analogDenominator[k] *= r;
        }
    }
    updateDigitalCoefficients();
}
} // namespace VantorLib
