"""The two-channel high-gain model's knob networks: parts lists, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

Each network is driven by the open-circuit voltage of the stage before it behind its output
resistance rs. Pot parts are symbols (the C++ computes them from the knobs with the models' taper
and clamp); fixed parts are exact. The generated header is
dsp-library/models/uberschall/UberschallCoefficients.h.
"""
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


def interstage12_clean():
    """Plate to the clean second grid: coupling capacitor into the gain pot with its bright
    capacitor, the bass control as a series RC beside the coupling capacitor, the 499 kΩ grid leak,
    the 100 kΩ grid stopper into the next grid's Miller capacitance."""
    bass, up, low = sp.symbols("bass gainUpper gainLower")
    n = nodal.Network()
    n.R("in", "p", rs)
    n.C("p", "a", p(22, 10**9))
    n.C("p", "b", p(1, 10**9))
    n.R("b", "a", bass)
    n.R("a", "0", 499000)
    n.R("a", "w", up).R("w", "0", low).C("a", "w", p(22, 10**12))
    n.R("w", "g", 100000).C("g", "0", p(120, 10**12))
    num, den = nodal.transfer_function(n, "in", "g")
    return "interstage12Clean", [("rs", rs), ("bass", bass), ("gainUpper", up), ("gainLower", low)], num, den, 7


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
    """Treble capacitor into the treble pot, 100 kΩ slope resistor to the bass and mid
    capacitors, 220 kΩ fixed bass leg above the mid control, the presence control as a shelf
    (series RC) from the treble wiper to ground, the volume pot after it loaded by 1 MΩ."""
    mids, tu, tl, pres, vu, vl = sp.symbols("mids trebleUpper trebleLower presence volumeUpper volumeLower")
    n = nodal.Network()
    n.R("in", "A", rs)
    n.C("A", "T", p(470, 10**12))
    n.R("A", "X", 100000)
    n.C("X", "Y", p(22, 10**9))
    n.C("X", "M", p(47, 10**9))
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "M", 220000).R("M", "0", mids)
    n.R("O", "q", pres).C("q", "0", p(1, 10**9))
    n.R("O", "0", 470000)
    n.R("O", "V", vu).R("V", "0", vl)
    num, den = nodal.transfer_function(n, "in", "V")
    args = [("rs", rs), ("mids", mids), ("trebleUpper", tu), ("trebleLower", tl), ("presence", pres),
            ("volumeUpper", vu), ("volumeLower", vl)]
    return "tonestackClean", args, num, den, 6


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
