/*
 * Runs one set of checks over two second-order coupling filters through a template, with the
 * expected figures held in a table. The check covers the analog coefficients, the digital ones at
 * 176.4 kHz and a later change of sample rate. Table entries are matched to filter types by index
 * in the test at the end, so their order matters.
 */
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage45Lead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage56Lead.h"

#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"

#include <memory>

using namespace VantorLib;
using namespace VantorTest;

namespace
{
// Entries are filled by position, and the digital pair lists the numerator first while the analog
// pair lists the denominator first. Swapping them would still compile.
struct Case
{
    const char* name;
    double rs;
    double den[3], num[3];
    double atZero[3];
    double digitalNum[3], digitalDen[3];
    double bandGain;
};

const Case cases[] = {
    {"4-5",
     48672.566371681416,
     {482898.198198198, 12208.2301548421, 0.115838264191342},
     {0, 1062.37603603604, 0.000297934702702703},
     {482898.198198198, 11691.1444735856, 0.110475632864865},
     {0.0219959672, -0.00396068703, -0.0180352802},
     {1, -1.53988018, 0.539983334},
     0.0870213},
    {"5-6",
     121561.19070282056,
     {21158.5, 801.777467116684, 0.0102180996982544},
     {0, 279.2922, 0.000024803064},
     {21158.5, 745.19231314, 0.009113292144},
     {0.0653634908, -0.00397138727, -0.0613921035},
     {1, -1.63606222, 0.636116657},
     0.3483413},
};

template<typename Filter>
void check (const Case& c)
{
    SCOPED_TRACE (c.name);
    const Filter f (c.rs, 176400.0f), zero (0.0, 176400.0f);
    for (int k = 0; k < 3; ++k)
    {
        expectDigits (f.analogDenominator[k], c.den[k], 15, "den");
        expectDigits (f.analogNumerator[k], c.num[k], 15, "num");
        expectDigits (zero.analogDenominator[k], c.atZero[k], 15, "den at Rs = 0");
        // With K = 2 * 176400, the 4-5 case gives b0 = (1062.376 K + 0.000297935 K^2) / (482898.2
        // + 12208.23 K + 0.115838 K^2) = 0.021996.
        expectDigits (f.digitalNumerator[k], c.digitalNum[k], 9, "digital num");
        expectDigits (f.digitalDenominator[k], c.digitalDen[k], 9, "digital den");
    }
    // Where the s^0 and s^2 denominator terms cancel, near 325 Hz for 4-5, the s^1 terms dominate
    // and their ratio is the gain.
    expectDigits (f.analogNumerator[1] / f.analogDenominator[1], c.bandGain, 7, "band gain");
    expectFilterMatchesPrototype (f);

    // Built at 44.1 kHz and moved: the same digital side; the same rate again changes nothing.
    Filter moved (c.rs, 44100.0f);
    moved.setSampleRate (176400.0f);
    moved.setSampleRate (176400.0f);
    for (int k = 0; k < 3; ++k)
    {
        // Exact equality requires the digital side to depend on the analog coefficients and the
        // current rate, with nothing carried over from 44.1 kHz.
        EXPECT_EQ (moved.digitalNumerator[k], f.digitalNumerator[k]);
        EXPECT_EQ (moved.digitalDenominator[k], f.digitalDenominator[k]);
    }
}
} // namespace

TEST (Peavey5150IIInterstage45Lead, ReproducesBothLaterCouplingNetworks)
{
    check<Peavey5150IIInterstage45Lead> (cases[0]);
    check<Peavey5150IIInterstage56Lead> (cases[1]);
}
