"""The three-channel high-gain model's tone stacks: parts list, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

The stack hangs behind the cathode follower's output resistance rs through the gain-dependent
coupling capacitor; the treble capacitor, the slope resistor and the bass and mid capacitors feed
the treble pot (upper part to the treble capacitor), the bass leg (bass pot plus the mid pot's upper
part) and the mid pot's lower part; the presence branch (series R with 3 nF) shunts the treble
wiper, which also drives the volume pot. A systematic search over where the coupling capacitor, the
presence branch and the volume pot sit (tools/derivations/mesa-triple-crown/search.py) found this
arrangement the only one within 0.01 dB of every orange reference response (the next is 3 dB off);
it reproduces the reference coefficients of both stacks to ten digits. The input network (built,
not run by the model) is the jack's source into 1 MΩ, the 68 kΩ stopper with the source once more
and triode 1's grid; it reproduces its printed coefficients to the last bit. The generated header is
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
    subs = dict(zip([a[1] for a in function[1]], values))
    for got, want in zip(nodal.evaluate(den, subs) + nodal.evaluate(num, subs), reference_den + reference_num):
        assert abs(got - want) <= 1e-9 * abs(want) + 1e-30, (function[0], got, want)


def defaults(red):
    t = nodal.linear_taper(0.5)
    bass = nodal.audio_taper(0.5)
    vol = nodal.audio_taper(0.5)
    return [2885.450165, (20e-9 if red else 10e-9), (1 - t) * 25000 + bass * 1e6, t * 25000, (1 - t) * 220000,
            t * 220000, 22000 + t * (25000 if red else 100000) + 1e8, (1 - vol) * 1e6, vol * 1e6]


t, b, ru, rl = sp.symbols("t b ru rl")


def parallel(x, y):
    return x * y / (x + y)


def interstage12(name, coupling, series, bright):
    """Stage 1's plate (source rs) through the coupling capacitor onto the 2.2 M leak and the series
    resistor (bright capacitor b x `bright` across it) to the gain pot (b x 1 nF from its top to the
    wiper); the wiper feeds triode 2's grid through 470 k with 20 pF to ground. Triode 2: gm, rp, the
    grid-to-plate capacitance, the plate load and the cathode, 1.8 k bypassed by 1 uF (fitted by
    fit_interstage12.py; the only value that reproduces every printed coefficient)."""
    n = nodal.Network()
    n.R("in", "A", rs).C("A", "B", coupling).R("B", "0", 2200000).R("B", "D", series).C("B", "D", b * bright)
    n.R("D", "W", ru).C("D", "W", b * p(1, 10**9)).R("W", "0", rl)
    n.R("W", "G", 470000).C("G", "0", p(20, 10**12))
    n.C("G", "P", p(24, 10**13)).R("P", "0", parallel(p(100000), p(1470000))).R("P", "K", 62500)
    n.VCCS("P", "K", "G", "K", p(16, 10**4)).R("K", "0", 1800).C("K", "0", p(1, 10**6))
    num, den = nodal.transfer_function(n, "in", "G", polynomial=True)
    pot = {ru: (1 - t) * 10**6, rl: t * 10**6}
    num = [sp.expand(c.subs(pot)) for c in num]
    den = [sp.expand(c.subs(pot)) for c in den]
    assert len(den) == 7 and num[0] == 0 and len(num) == 6
    assert all(sp.Poly(c, t).degree() <= 2 for c in den + num)
    return name, [("rs", rs), ("t", t), ("b", b)], num, den, 6


def input_filter():
    """The jack: source rs into the 1 MΩ input resistor; the 68 kΩ grid stopper, in series with rs
    once more (triode 1's own grid resistor is the same 5 kΩ source, so the coefficients come out
    quadratic in rs), to triode 1's grid: gm, rp, the grid-to-plate capacitance, the cathode's
    1.8 kΩ with its 1 µF bypass and a plate load of 8.4 MΩ / 47 = 178.72 kΩ. The load is not in the
    parts list: with the stopper alone no load and bypass fit (6.7 % off); with rs beside it the
    table's four ratios leave two unknowns, and the fit lands on exactly 1 µF and 8.4 MΩ / 47."""
    n = nodal.Network()
    n.R("in", "A", rs).R("A", "0", 1000000).R("A", "S", 68000).R("S", "G", rs)
    n.C("G", "P", p(24, 10**13)).R("P", "0", p(8400000, 47)).R("P", "K", 62500)
    n.VCCS("P", "K", "G", "K", p(16, 10**4)).R("K", "0", 1800).C("K", "0", p(1, 10**6))
    num, den = nodal.transfer_function(n, "in", "G", polynomial=True)
    assert len(den) == 3 and len(num) == 3 and all(sp.Poly(c, rs).degree() <= 2 for c in den + num)
    assert all(c.free_symbols == set() for c in num)
    return "inputFilter", [("rs", rs)], num, den, 2


INPUT_REFERENCE = ([425138521276.59576, 439919370.1974383, 6180.604531276597],
                   [423023404255.31915, 434306916.7659574, 48.255319148936174])


def check_quadratic(function, source, bright, table_den, table_num):
    """The printed c0 + c1 t + c2 t^2 per power of s at the model's source (bright in single precision)."""
    _, _, num, den, _ = function
    for got, want in zip(den + num + [sp.Integer(0)], table_den + table_num):
        poly = sp.Poly(got.subs({rs: source, b: bright}), t)
        for k in range(3):
            g = float(poly.coeff_monomial(t**k))
            assert abs(g - want[k]) <= 5e-8 * abs(want[k]) + 1e-300, (function[0], k, g, want[k])


# The first interstages' printed tables at the model's source: per power of s, c0, c1, c2 in t.
FIRST_INTERSTAGE = {
    "orange off": ([[2196548726000.0, 0, 0], [9197832687.0, 187662948.0, -31730635.25], [6532087.126, 924650.3223, -206063.7746], [500.2963013, 991.9463025, -242.7133934], [0.001981462962, 0.002942068494, -0.004740911658], [5.640024645e-11, 8.071764946e-10, -8.617492641e-10], [3.78709927e-19, 8.379964342e-18, -8.758674269e-18]],
                   [[0, 0, 0], [0, 1635583975.0, 0], [0, 1370866.123, -8177.91969], [0, 8.776520279, -6.813440863], [0, 9.980945111e-06, -9.81539686e-06], [0, 8.277412331e-13, -8.277412331e-13], [0, 0, 0]]),
    "orange on": ([[2196548726000.0, 0, 0], [11327559300.0, -1317817763.0, -366281904.4], [14601403.89, -4195247.082, -2415523.172], [6084.150159, -1322.103378, -3054.347168], [0.4247348881, 0.9763265649, -1.367390012], [1.392527058e-06, 3.07193991e-05, -3.211156249e-05], [1.499729263e-14, 3.318549859e-13, -3.468522785e-13]],
                   [[0, 0, 0], [0, 1635583975.0, 0], [0, 3428257.401, -1627406.062], [0, 2158.27333, -1791.84709], [0, 0.3646270546, -0.3645941105], [0, 3.277938235e-08, -3.277938235e-08], [0, 0, 0]]),
    "red off": ([[1256913993000.0, 0, 0], [24924537370.0, 108830501.0, -31730635.25], [21025376.11, 2322318.166, -1475836.971], [1663.716901, 3336.255219, -2181.208775], [0.008443616913, 0.02039241076, -0.02266129602], [1.364438416e-09, 2.839467865e-08, -2.969271964e-08], [1.375960741e-17, 3.044679087e-16, -3.182275161e-16]],
                   [[0, 0, 0], [0, 14868945220.0, 0], [0, 12522704.2, -74344.72445], [0, 130.2328219, -62.24179596], [0, 0.0003459699603, -0.0003399551221], [0, 3.007419028e-11, -3.007419028e-11], [0, 0, 0]]),
    "red on": ([[1256913993000.0, 0, 0], [26992128150.0, -466411820.1, -366281904.4], [49206331.88, 8083357.117, -17288872.68], [25613.58529, 26737.66394, -34386.43139], [2.402025326, 17.67123571, -18.85035851], [5.045369364e-05, 0.001115930366, -0.001166370847], [5.448942427e-13, 1.205723431e-11, -1.260212855e-11]],
                   [[0, 0, 0], [0, 14868945220.0, 0], [0, 43162671.4, -14794600.57], [0, 41536.20355, -28226.23061], [0, 13.24462009, -13.24342314], [0, 1.190968074e-06, -1.190968074e-06], [0, 0, 0]]),
}
FIRST_SOURCE = 48672.566371681416


def build():
    orange = tonestack("tonestackOrange", 47000, p(500, 10**12))
    red = tonestack("tonestackRed", 33000, p(510, 10**12))
    check(orange, defaults(False), [0.06508673106, 0.01973745365, 4.624234275e-05, 1.95422516e-08, 1.528195821e-12],
          [0, 6.109763722e-06, 1.83662575e-06, 7.140262741e-10, 1.307269793e-13])
    check(red, defaults(True), [0.07798808112, 0.02366677656, 6.31539817e-05, 2.917091976e-08, 2.405326411e-12],
          [0, 1.222841502e-05, 3.67433406e-06, 1.364353687e-09, 2.128434594e-13])
    inputs = input_filter()
    check(inputs, [5000], *INPUT_REFERENCE)
    first = []
    for colour, coupling, series, bright in (("Orange", p(22, 10**10), p(3300000), p(82, 10**12)),
                                             ("Red", p(2, 10**8), parallel(p(680000), p(2200000)), p(2082, 10**12))):
        f = interstage12("interstage12" + colour, coupling, series, bright)
        for state, value in (("off", nodal.linear_taper(0.0)), ("on", nodal.linear_taper(1.0))):
            table_den, table_num = FIRST_INTERSTAGE[colour.lower() + " " + state]
            check_quadratic(f, FIRST_SOURCE, value, table_den, table_num)
        first.append(f)
    text = generate.emit_header(
        "Analogue coefficients of the three-channel high-gain model's input network, first interstages and\n"
        "tone stacks, from "
        "tools/derivations/mesa-triple-crown/derive.py: den[k] and num[k] multiply s^k.",
        "VantorLib::MesaTripleCrownCoefficients", [inputs] + first + [orange, red])
    # The bright scale enters squared; plain products keep the header free of <cmath>.
    text = text.replace("pow(b, 2)", "(b*b)")
    assert "pow(" not in text
    return text


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, os.path.join(
        here, "..", "..", "..", "dsp-library", "models", "mesa-triple-crown", "MesaTripleCrownCoefficients.h")))
