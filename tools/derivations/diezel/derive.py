"""The four-knob high-gain model's knob networks: parts lists, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

Pot parts are symbols (the C++ computes them from the knobs with the models' taper and clamp);
fixed parts are exact. The generated header is dsp-library/models/diezel/DiezelVH4Coefficients.h.
The tone stack was identified from its reference polynomials (poles and zeros at all knobs 0.5,
factor.py): the numerator's notch pair fixes the three-capacitor stack's parts, its 4.7 s zero
and the sub-hertz poles the grid-return node in front of it, the zero near 1 MHz the next grid's
load; only that load is fitted. Its coefficients match the references of both channels, up to one
common factor, to 4e-5 (checked below). The power-amplifier filter keeps the best arrangement of a
least-squares search (search.py); it does not reproduce its references exactly (see the filter
tests for the margins).
"""
import os
import sys

import sympy as sp

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
import generate  # noqa: E402
import nodal  # noqa: E402

rs = sp.Symbol("rs")
s = nodal.s

# The next grid's load on the stack (grid stopper and input capacitance), fitted to the stacks'
# reference responses at all knobs 0.5 (search.py).
LOAD_R = 1084.24
LOAD_C = 1.36649e-10


def tonestack():
    """The plate drives the stack through a coupling capacitor onto a grid-return node (1 MΩ, and
    470 kΩ with 10 µF to ground) and a 10 kΩ series resistor; then the three-capacitor stack (560 pF
    treble capacitor into the treble pot, 39 kΩ slope resistor to the 22 nF bass and 22 nF mid
    capacitors, the bass resistance in series with the mid pot's upper part, the mid capacitor on the
    mid wiper), the treble wiper through a fixed 470 kΩ into the volume pot, and the next grid's load
    on the volume wiper (a series resistance and capacitance, fitted: see search.py)."""
    bu, ml, tu, tl, vu, vl = sp.symbols("bassMidUpper midLower trebleUpper trebleLower volumeUpper volumeLower")
    n = nodal.Network()
    n.R("in", "A", rs)
    n.C("A", "B", 2.2e-07)
    n.R("B", "0", 1000000).R("B", "G", 470000).C("G", "0", 1e-05)
    n.R("B", "S", 10000)
    n.C("S", "T", 5.6e-10)
    n.R("S", "X", 39000)
    n.C("X", "Y", 2.2e-08)
    n.C("X", "M", 2.2e-08)
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "M", bu).R("M", "0", ml)
    n.R("O", "V", 470000)
    n.R("V", "W", vu).R("W", "0", vl)
    n.R("W", "L", LOAD_R).C("L", "0", LOAD_C)
    num, den = nodal.transfer_function(n, "in", "W", polynomial=True)
    args = [("rs", rs), ("bassMidUpper", bu), ("midLower", ml), ("trebleUpper", tu), ("trebleLower", tl),
            ("volumeUpper", vu), ("volumeLower", vl)]
    return "tonestack", args, num, den, 6


def power_amp():
    """Master volume divider (its upper leg with the series resistance and the source) into the
    driver's input capacitance; an inverting forward path of gain A0 with two shelving couplings and
    a high-frequency pole; the negative feedback divider from the output: feedback resistor, lower
    leg of a fixed resistor in series with the deep resistance bridged by the deep capacitor, the
    lower leg shunted by the presence resistance in series with the presence capacitor.
    The loop is written as H = -M A / (1 + A B) and cleared into one rational function."""
    mu, ml, deep, pres = sp.symbols("masterUpper masterLower deep presence")
    p = nodal.exact
    a0, ta, tb, tc, td, t3 = p(48.84), p(0.003752), p(0.007106), p(3.662e-06), p(1.236e-05), p(2.5e-06)
    cg, rf, rb, cd, cp = p(3.46e-13), p(539200), p(4491), p(7.624e-10), p(1.639e-07)
    zl = ml / (1 + s * cg * ml)
    m = zl / (zl + mu + rs)
    a = a0 * (1 + s * ta) * (1 + s * tc) / ((1 + s * tb) * (1 + s * td) * (1 + s * t3))
    zlow = rb + deep / (1 + s * cd * deep)
    zp = pres + 1 / (s * cp)
    zb = zlow * zp / (zlow + zp)
    b = zb / (zb + rf)
    h = sp.cancel(sp.together(-m * a / (1 + a * b)))
    num, den = sp.fraction(h)
    num = nodal.coefficient_list(sp.expand(num))
    den = nodal.coefficient_list(sp.expand(den))
    args = [("rs", rs), ("masterUpper", mu), ("masterLower", ml), ("deep", deep), ("presence", pres)]
    return "powerAmp", args, num, den, 6


# Reference coefficients at all knobs 0.5 (mid pot, treble pot, denominator, numerator).
STACK_REFERENCES = [
    (22000, 220000,
     [3.029568951e+11, 4.538145891e+12, 4.438424141e+11, 2795100199, 2780672.664, 329.6954252, 0.00283248733],
     [0, 0, 16789975.25, 78919496.98, 31075.87078, 5.898459815, 8.732387475e-07]),
    (25000, 250000,
     [3.074054338e+11, 4.604814137e+12, 4.508276573e+11, 2875722991, 2927862.723, 380.2205129, 0.003292133505],
     [0, 0, 17218817.14, 80935967.04, 35367.81737, 7.076159025, 1.047633422e-06]),
]


def check_tonestack(stack):
    """Both channels' coefficients at all knobs 0.5 against the references, scaled to den[0]."""
    _, args, num, den, order = stack
    f = sp.lambdify([sym for _, sym in args], nodal.pad(den, order) + nodal.pad(num, order))
    rout = 120000 * 62500 / 182500
    bass, mid, treble, volume = (nodal.audio_taper(0.5) * 1e6, nodal.linear_taper(0.5), nodal.linear_taper(0.5),
                                 nodal.audio_taper(0.5))
    for mid_pot, treble_pot, ref_den, ref_num in STACK_REFERENCES:
        c = f(rout, bass + (1 - mid) * mid_pot, mid * mid_pot, (1 - treble) * treble_pot, treble * treble_pot,
              (1 - volume) * 470000, volume * 470000)
        k = ref_den[0] / c[0]
        for got, want in zip(c, ref_den + ref_num):
            assert abs(got * k - want) <= 1e-4 * abs(want), (mid_pot, got * k, want)


def build():
    stack = tonestack()
    check_tonestack(stack)
    functions = [stack, power_amp()]
    return generate.emit_header(
        "Analogue coefficients of the four-knob high-gain model's tone stacks and power-amplifier\n"
        "filter, from tools/derivations/diezel/derive.py: den[k] and num[k] multiply s^k.",
        "VantorLib::DiezelVH4Coefficients", functions)


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, os.path.join(
        here, "..", "..", "..", "dsp-library", "models", "diezel", "DiezelVH4Coefficients.h")))
