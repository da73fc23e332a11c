"""The three-channel high-gain model's tone stacks: parts list, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

The stack hangs behind the cathode follower's output resistance rs through the gain-dependent
coupling capacitor; the treble capacitor, the slope resistor and the bass and mid capacitors feed
the treble pot (upper part to the treble capacitor), the bass leg (bass pot plus the mid pot's upper
part) and the mid pot's lower part; the presence branch (series R with 3 nF) shunts the treble
wiper, which also drives the volume pot. A systematic search over where the coupling capacitor, the
presence branch and the volume pot sit (tools/derivations/mesa-triple-crown/search.py) found this
arrangement the only one within 0.01 dB of every orange reference response (the next is 3 dB off);
it reproduces the reference coefficients of both stacks to ten digits. The generated header is
dsp-library/models/mesa-triple-crown/MesaTripleCrownCoefficients.h.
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
names = ["gainCap", "bassLeg", "midLower", "trebleUpper", "trebleLower", "presence", "volumeUpper", "volumeLower"]
symbols = sp.symbols(" ".join(names))


def network(slope, treble_cap):
    cg, bass, ml, tu, tl, pres, vu, vl = symbols
    n = nodal.Network()
    n.R("in", "g", rs)
    n.C("g", "A", cg)
    n.C("A", "T", treble_cap)
    n.R("A", "X", slope)
    n.C("X", "Y", p(20, 10**9))
    n.C("X", "M", p(20, 10**9))
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "M", bass).R("M", "0", ml)
    n.R("O", "q", pres).C("q", "0", p(3, 10**9))
    n.R("O", "V", vu).R("V", "0", vl)
    return n


def tonestack(name, slope, treble_cap):
    num, den = nodal.transfer_function(network(slope, treble_cap), "in", "V", polynomial=True)
    # The coupling capacitor leaves a factor s in both (no current at DC anywhere): cancelled.
    assert den[0] == 0 and num[0] == 0
    num, den = num[1:], den[1:]
    assert len(den) == 5 and num[0] == 0
    return name, [("rs", rs)] + [(a, s) for a, s in zip(names, symbols)], num, den, 4


def check(function, values, reference_den, reference_num):
    _, _, num, den, _ = function
    subs = dict(zip([rs] + list(symbols), values))
    for got, want in zip(nodal.evaluate(den, subs) + nodal.evaluate(num, subs), reference_den + reference_num):
        assert abs(got - want) <= 1e-9 * abs(want) + 1e-30, (function[0], got, want)


def defaults(red):
    t = nodal.linear_taper(0.5)
    bass = nodal.audio_taper(0.5)
    vol = nodal.audio_taper(0.5)
    return [2885.450165, (20e-9 if red else 10e-9), (1 - t) * 25000 + bass * 1e6, t * 25000, (1 - t) * 220000,
            t * 220000, 22000 + t * (25000 if red else 100000) + 1e8, (1 - vol) * 1e6, vol * 1e6]


def build():
    orange = tonestack("tonestackOrange", 47000, p(500, 10**12))
    red = tonestack("tonestackRed", 33000, p(510, 10**12))
    check(orange, defaults(False), [0.06508673106, 0.01973745365, 4.624234275e-05, 1.95422516e-08, 1.528195821e-12],
          [0, 6.109763722e-06, 1.83662575e-06, 7.140262741e-10, 1.307269793e-13])
    check(red, defaults(True), [0.07798808112, 0.02366677656, 6.31539817e-05, 2.917091976e-08, 2.405326411e-12],
          [0, 1.222841502e-05, 3.67433406e-06, 1.364353687e-09, 2.128434594e-13])
    return generate.emit_header(
        "Analogue coefficients of the three-channel high-gain model's tone stacks, from\n"
        "tools/derivations/mesa-triple-crown/derive.py: den[k] and num[k] multiply s^k.",
        "VantorLib::MesaTripleCrownCoefficients", [orange, red])


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, os.path.join(
        here, "..", "..", "..", "dsp-library", "models", "mesa-triple-crown", "MesaTripleCrownCoefficients.h")))
