"""The four-knob high-gain model's knob networks: parts lists, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

Pot parts are symbols (the C++ computes them from the knobs with the models' taper and clamp);
fixed parts are exact. The generated header is dsp-library/models/diezel/DiezelVH4Coefficients.h.
The fixed part values were chosen by a least-squares search over candidate arrangements of the
given pots and series resistors (scored on the reference responses at all knobs 0.5 and on the
listed magnitudes with one knob moved; search.py); the best-scoring arrangement of each network is
kept here. Neither reproduces its reference set exactly (see the filter tests for the margins).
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


def tonestack():
    """Coupling capacitor with its grid return (a decoupled leg), then the three-capacitor stack:
    treble capacitor into the treble pot, slope resistor to the bass and mid capacitors, the bass
    resistance in series with the mid pot's upper part, the mid capacitor on the mid wiper; the
    treble wiper through a fixed 470 kΩ into the volume pot, with a bright capacitor from the
    treble wiper to the volume wiper and the next grid's capacitance."""
    bu, ml, tu, tl, vu, vl = sp.symbols("bassMidUpper midLower trebleUpper trebleLower volumeUpper volumeLower")
    n = nodal.Network()
    n.R("in", "A", rs)
    n.C("A", "B", 5.154e-07)
    n.R("B", "G", 121000).R("G", "0", 260100).C("G", "0", 5.628e-05)
    n.C("B", "T", 5.543e-10)
    n.R("B", "X", 37070)
    n.C("X", "Y", 2.49e-08)
    n.C("X", "M", 2.21e-08)
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "M", bu).R("M", "0", ml)
    n.R("O", "V", 470000)
    n.R("V", "W", vu).R("W", "0", vl)
    n.C("O", "W", 1.681e-13)
    n.C("W", "0", 1.375e-10)
    num, den = nodal.transfer_function(n, "in", "W")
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


def build():
    functions = [tonestack(), power_amp()]
    return generate.emit_header(
        "Analogue coefficients of the four-knob high-gain model's tone stacks and power-amplifier\n"
        "filter, from tools/derivations/diezel/derive.py: den[k] and num[k] multiply s^k.",
        "VantorLib::DiezelVH4Coefficients", functions)


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, os.path.join(
        here, "..", "..", "..", "dsp-library", "models", "diezel", "DiezelVH4Coefficients.h")))
