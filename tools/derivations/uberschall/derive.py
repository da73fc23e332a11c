"""The two-channel high-gain model's knob networks: parts lists, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

Each network is driven by the open-circuit voltage of the stage before it behind its output
resistance rs. Pot parts are symbols (the C++ computes them from the knobs with the models' taper
and clamp); fixed parts are exact. The generated header is
dsp-library/models/uberschall/UberschallCoefficients.h.
"""
import cmath
import os
import sys

import sympy as sp

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
import generate  # noqa: E402
import nodal  # noqa: E402

rs = sp.Symbol("rs")
p = sp.Rational

# The lead stack's load (the driven stage's input) and scale, from fit_loads.py.
LEAD_LOAD_LEAK = 10503936
LEAD_LOAD_STOPPER = p("18790.622")
LEAD_LOAD_CAPACITANCE = p("1.2236608e-11")
LEAD_STACK_SCALE = p("231969.17113")

# The clean stack's fitted parts: treble, bass and mid capacitors and the load's stopper (fit_loads.py);
# the load's time constant is the reference's zero at 5.30737e6 rad/s.
CLEAN_STACK_PARTS = (p("1.34627051e-10"), p("1.66112028e-8"), p("2.04167847e-8"), p("3723.53648"))
CLEAN_STACK_LOAD_TIME_CONSTANT = p("1.88418e-7")


def interstage12_clean():
    """Plate to the clean second grid: Rs into the plate node, then 499 kOhm to the bass node, bridged
    by 220 pF and by a further 499 kOhm in series with 3.3 nF; the bass control from there to
    ground; another 499 kOhm to the 100 kOhm (470 pF across it), whose top is the gain pot's top (47
    pF across its upper part), and 47 pF from the plate node to the junction of the second 499 kOhm
    and the 100 kOhm; the wiper is the grid, loaded by the second triode (1.5 kOhm bypassed by 10
    uF, plate load 180 k || 125 k, identify_loads.py). Two of the three 499 kOhm and all capacitors
    but the load's are not in the parts list. The reference fixes the structure: at high frequency
    it is Rs straight into the grid with the bass control and the lower gain part beside the triode
    (every node between joined by capacitors), its s^0 terms are the 499 k ladder and its part zeros
    are the 470 pF and 47 pF corners (identify_loads.py); a fit of the three other capacitors and
    the branch resistor (search_interstage12_clean.py) landed on these standard values. Every
    reference coefficient to 3e-9, no normalisation."""
    bass, up, low = sp.symbols("bass gainUpper gainLower")
    num, den = interstage12_clean_network()
    t = nodal.audio_taper(0.5)
    values = {rs: nodal.exact(46391.75257731959), bass: nodal.exact(t * 200000.0),
              up: nodal.exact((1 - t) * 1000000.0), low: nodal.exact(t * 1000000.0)}
    reference = ([2.69946764e17, 2.44959074e15, 3.85111193e12, 414790299, 16146.4463, 0.261339119, 1.48473459e-6,
                  4.88208919e-13],
                 [1.36222728e15, 1.50123138e13, 3.96204874e10, 12317714.6, 891.221374, 0.0203819024, 7.83289321e-8,
                  6.22658144e-15])
    assert len(num) == len(den) == 8
    for got, want in zip(nodal.evaluate(den, values) + nodal.evaluate(num, values), reference[0] + reference[1]):
        assert abs(got - want) <= 5e-9 * abs(want), ("interstage12Clean", got, want)
    return "interstage12Clean", [("rs", rs), ("bass", bass), ("gainUpper", up), ("gainLower", low)], num, den, 7


def interstage12_clean_network():
    bass, up, low = sp.symbols("bass gainUpper gainLower")
    n = nodal.Network()
    n.R("in", "N", rs).R("N", "A", 499000).C("N", "A", p(22, 10**11)).R("A", "0", bass)
    n.R("N", "X", 499000).C("X", "A", p(33, 10**10)).C("N", "B", p(47, 10**12))
    n.R("A", "B", 499000).R("B", "T", 100000).C("B", "T", p(47, 10**11))
    n.R("T", "W", up).C("T", "W", p(47, 10**12)).R("W", "0", low)
    triode_input(n, "W", parallel(p(180000), p(125000)), 1500, p(1, 10**5))
    return nodal.transfer_function(n, "in", "W", polynomial=True)


def band_error(num, den, reference_num, reference_den):
    """Largest |log(H / H_reference)| (nepers, complex) from 20 Hz to 20 kHz."""
    worst = 0.0
    for k in range(201):
        s = 2j * cmath.pi * 20.0 * 1000.0 ** (k / 200.0)
        h = sum(c * s**i for i, c in enumerate(num)) / sum(c * s**i for i, c in enumerate(den))
        r = sum(c * s**i for i, c in enumerate(reference_num)) / sum(c * s**i for i, c in enumerate(reference_den))
        worst = max(worst, abs(cmath.log(h / r)))
    return worst


def parallel(a, b):
    return a * b / (a + b)


def triode_input(n, grid, load, cathode, bypass):
    """The driven triode as its grid sees it: gm and rp, the grid-to-plate capacitance into the
    plate load, the cathode resistor with its bypass capacitor."""
    n.C(grid, "P", p(24, 10**13)).R("P", "0", load).R("P", "K", 62500)
    n.VCCS("P", "K", grid, "K", p(16, 10**4)).R("K", "0", cathode).C("K", "0", bypass)


def interstage12_lead():
    """Plate to the lead second grid: 2.2 nF and 100 nF in series into the gain pot's top, 2.2 nF
    from there to ground, 1.1 nF across the pot's upper part; the wiper through 22 nF and the
    68 kOhm stopper to the grid, which returns to ground through another 68 kOhm; the grid loaded by
    the second triode (2.4 kOhm bypassed by 0.47 uF, plate load 100 k || 275 k). The capacitors and
    the plate load were found by fitting (the load's two poles are roots of the reference numerator,
    identify_loads.py); the result reproduces every reference coefficient to 3e-9, its s^0 term of
    the denominator being the triode's rp + RL + (mu + 1) Rk alone."""
    up, low = sp.symbols("gainUpper gainLower")
    n = nodal.Network()
    n.R("in", "A", rs).C("A", "B", parallel(p(22, 10**10), p(1, 10**7)))
    n.R("B", "W", up).C("B", "W", p(11, 10**10)).R("W", "0", low).C("B", "0", p(22, 10**10))
    n.C("W", "Y", p(22, 10**9)).R("Y", "G", 68000).R("G", "0", 68000)
    triode_input(n, "G", parallel(p(100000), p(275000)), 2400, p(47, 10**8))
    num, den = nodal.transfer_function(n, "in", "G", polynomial=True)
    assert den[0] == p(1134700, 3) and num[0] == num[1] == 0 and len(num) == 6 and len(den) == 7
    t = nodal.audio_taper(0.5)
    values = {rs: nodal.exact(46391.75257731959), up: nodal.exact((1 - t) * 500000.0), low: nodal.exact(t * 500000.0)}
    reference = ([378233.333, 2963.24683, 5.90820128, 0.00239378609, 2.021399e-7, 4.61364466e-12, 1.64704401e-17],
                 [0, 0, 0.0936957394, 8.1573417e-5, 1.76731977e-8, 1.43045384e-15])
    for got, want in zip(nodal.evaluate(den, values) + nodal.evaluate(num, values), reference[0] + reference[1]):
        assert abs(got - want) <= 5e-9 * abs(want), ("interstage12Lead", got, want)
    return "interstage12Lead", [("rs", rs), ("gainUpper", up), ("gainLower", low)], num, den, 6


def tonestack_clean():
    """Treble capacitor into the treble pot, 220 kOhm slope resistor to the bass and mid
    capacitors, the 220 kOhm bass leg above the mid control; the treble wiper carries the presence
    control in series with 2.2 nF, 470 kOhm in series with 100 pF, and the volume pot loaded by
    1 MOhm, whose wiper is loaded by the next stage's input (a stopper into a capacitance). The
    reference's zeros at 1 / (presence x 2.2 nF), 1 / (470 kOhm x 100 pF) and 5.30737e6 rad/s (the
    load's time constant) are these parts' own, each to 3e-9. The three capacitors of the core and
    the stopper are fitted to the reference response (fit_loads.py clean): within 1.7e-2 nepers
    from 20 Hz to 20 kHz; no core with the listed 100 kOhm (or any slope resistor) reproduces its
    complex zero pair and poles exactly (search_tonestack_clean.py records what was tried)."""
    mids, tu, tl, pres, vu, vl = sp.symbols("mids trebleUpper trebleLower presence volumeUpper volumeLower")
    num, den = tonestack_clean_network(CLEAN_STACK_PARTS)
    t, m = nodal.audio_taper(0.5), nodal.linear_taper(0.5)
    values = {rs: nodal.exact(46391.75257731959), mids: nodal.exact(m * 25000.0),
              tu: nodal.exact((1 - t) * 220000.0), tl: nodal.exact(t * 220000.0),
              pres: nodal.exact(t * 220000.0 + 22000.0), vu: nodal.exact((1 - t) * 1000000.0),
              vl: nodal.exact(t * 1000000.0 * 1000000.0 / (t * 1000000.0 + 1000000.0))}
    reference = ([1.45486659e11, 1.99682885e9, 3750733.68, 966.059592, 0.0651667052, 1.41415006e-6, 6.27242375e-12],
                 [0, 64404946.1, 33762.2465, 6.60873637, 0.000533137673, 1.37043314e-8, 2.56325155e-15])
    assert num[0] == 0 and len(num) == len(den) == 7
    assert band_error(nodal.evaluate(num, values), nodal.evaluate(den, values), reference[1], reference[0]) < 1.7e-2
    args = [("rs", rs), ("mids", mids), ("trebleUpper", tu), ("trebleLower", tl), ("presence", pres),
            ("volumeUpper", vu), ("volumeLower", vl)]
    return "tonestackClean", args, num, den, 6


def tonestack_clean_network(parts):
    """The clean stack with its fitted parts (CLEAN_STACK_PARTS' order)."""
    mids, tu, tl, pres, vu, vl = sp.symbols("mids trebleUpper trebleLower presence volumeUpper volumeLower")
    treble, bassCap, midCap, stopper = parts
    n = nodal.Network()
    n.R("in", "A", rs)
    n.C("A", "T", treble)
    n.R("A", "X", 220000)
    n.C("X", "Y", bassCap)
    n.C("X", "M", midCap)
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "M", 220000).R("M", "0", mids)
    n.R("O", "q", pres).C("q", "0", p(22, 10**10))
    n.R("O", "h", 470000).C("h", "0", p(1, 10**10))
    n.R("O", "V", vu).R("V", "0", vl)
    n.R("V", "g", stopper).C("g", "0", CLEAN_STACK_LOAD_TIME_CONSTANT / stopper)
    return nodal.transfer_function(n, "in", "V", polynomial=True)


def tonestack_lead():
    """Three-knob stack behind the cathode follower: the shape capacitor as the treble capacitor,
    33 kΩ slope resistor, 44 nF bass and 22 nF mid capacitors, bass pot in series with the mid
    pot's upper part, the mid wiper taking the mid capacitor, the volume pot on the treble wiper.
    The volume wiper is loaded by the input of the stage it drives: a leak resistance and a
    stopper into the grid's capacitance (values fitted once by fit_loads.py). The result is
    scaled by LEAD_STACK_SCALE to the magnitude of the stack's reference coefficient set."""
    bass, ml, tu, tl, vu, vl, shape = sp.symbols(
        "bass midLower trebleUpper trebleLower volumeUpper volumeLower shape")
    n = nodal.Network()
    n.R("in", "A", rs)
    n.C("A", "T", shape)
    n.R("A", "X", 33000)
    n.C("X", "Y", p(44, 10**9))
    n.C("X", "W", p(22, 10**9))
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "W", bass).R("W", "0", ml)
    n.R("O", "V", vu).R("V", "0", vl)
    n.R("V", "0", LEAD_LOAD_LEAK)
    n.R("V", "g", LEAD_LOAD_STOPPER).C("g", "0", LEAD_LOAD_CAPACITANCE)
    num, den = nodal.transfer_function(n, "in", "V")
    num = [c * LEAD_STACK_SCALE for c in num]
    den = [c * LEAD_STACK_SCALE for c in den]
    args = [("rs", rs), ("bass", bass), ("midLower", ml), ("trebleUpper", tu), ("trebleLower", tl),
            ("volumeUpper", vu), ("volumeLower", vl), ("shape", shape)]
    return "tonestackLead", args, num, den, 5


def build():
    functions = [interstage12_clean(), interstage12_lead(), tonestack_clean(), tonestack_lead()]
    return generate.emit_header(
        "Analogue coefficients of the two-channel high-gain model's knob networks, from\n"
        "tools/derivations/uberschall/derive.py: den[k] and num[k] multiply s^k.",
        "VantorLib::UberschallCoefficients", functions)


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, os.path.join(
        here, "..", "..", "..", "dsp-library", "models", "uberschall", "UberschallCoefficients.h")))
