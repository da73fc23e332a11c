"""Lead and crunch tone stacks of the custom amp: their networks, derived into the expanded
coefficient sums that FenwrightPurpleNightmareToneStackCoefficients.h holds.

    /usr/bin/python3 derive.py [--check | --write]

Each stack's network is built with the shared nodal tooling; the source drives IN through Rs, so the
derived numerator and denominator carry the product of every resistance (Rs included), the scale of
the tree expansion. The crunch stack's polynomials are multiplied by its fixed factor. Fixed part
values are folded into the constants; the knob-derived resistances, the switched capacitor and Rs
stay symbolic. The script checks its results against reference figures before it emits anything.
"""
import struct
import sys

import sympy as sp

sys.path.insert(0, __file__.rsplit("/", 1)[0] + "/../common")
import generate  # noqa: E402
import nodal  # noqa: E402

SOURCE = 2720.9246327955693


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# ---------------------------------------------------------------------------------------------
# Lead stack: lumped resistances Ra..Rf, treble capacitor C1 switched.
Rs, Ra, Rb, Rc, Rd, Re, Rf, C1 = sp.symbols("Rs Ra Rb Rc Rd Re Rf C1", positive=True)


def lead_network():
    net = nodal.Network()
    net.R("src", "in", Rs)
    net.C("in", "n1", C1)
    net.R("n1", "n2", Ra)
    net.R("n2", "n3", Rb)
    net.R("in", "n4", 47000.01)
    net.C("n4", "n3", 47e-9)
    net.C("n4", "n5", 22e-9)
    net.R("n3", "n5", Rc)
    net.R("n5", "0", Rd)
    net.R("n2", "n8", Re)
    net.R("n8", "0", Rf)
    net.C("n8", "out", 47e-9)
    net.R("out", "0", 1100000)
    return net


# Crunch stack: pot segments and variable resistors, C_SW switched.
Csw, Vb, Vm, Vta, Vtb, Vva, Vvb = sp.symbols("Csw Vb Vm Vta Vtb Vva Vvb", positive=True)
CRUNCH_FACTOR = 405219.812320161


def crunch_network():
    net = nodal.Network()
    net.R("src", "in", Rs)
    net.C("in", "tt", Csw)
    net.R("tt", "tw", Vta)
    net.R("tw", "tb", Vtb)
    net.R("tb", "0", Vb)
    net.C("tb", "0", 4.7e-9)
    net.R("in", "sl", 68000.01)
    net.C("sl", "tb", 22e-9)
    net.C("sl", "md", 39e-9)
    net.R("md", "0", Vm)
    net.R("tw", "out", Vva)
    net.R("out", "0", Vvb)
    net.R("out", "0", 10000)
    net.C("out", "0", 1.5e-9)
    net.R("out", "sr", 2090.62388411676)
    net.C("sr", "0", 1.158458592031029e-10)
    return net


def derive(net, factor, order):
    num, den = nodal.transfer_function(net, "src", "out")
    f = nodal.exact(factor)
    num = [sp.expand(f * c) for c in nodal.pad(num, order)]
    den = [sp.expand(f * c) for c in nodal.pad(den, order)]
    return num, den


def lead_values(knobs):
    """Knob values (bass, mid, treble, volume, shift) to the lead stack's symbol values."""
    def clamp(t):
        t = f32(t)
        t = t if t < f32(0.995) else f32(0.995)
        return t if t > f32(0.005) else f32(0.005)

    def taper(x):
        x = f32(x)
        return f32(x / f32(f32(5.5) - f32(f32(4.5) * x)))

    p0, p1, p2, p3 = clamp(taper(knobs[0])), clamp(knobs[1]), clamp(knobs[2]), clamp(taper(knobs[3]))
    x = p3 * 500000.0
    return {Rs: SOURCE, C1: 7.5e-10 if f32(knobs[4]) >= 0.5 else 5e-10,
            Ra: (1 - p2) * 250000.0, Rb: p2 * 250000.0, Rc: (1 - p1) * 25000.0 + p0 * 1000000.0,
            Rd: p1 * 25000.0, Re: (1 - p3) * 500000.0 + 470000.0, Rf: x * 1000000.0 / (x + 1000000.0)}


def knee(x, m, slope):
    x = f32(x)
    return f32(f32(x + x) * f32(m)) if 0.5 >= x else f32(f32(f32(x - 0.5) * f32(slope)) + f32(m))


def crunch_values(knobs):
    p1 = knee(knobs[1], 0.1, 1.8)
    p2 = knee(knobs[2], 0.55, 0.9)
    p3 = knee(knobs[3], 0.45, 1.1)
    p4 = knee(knobs[4], 0.1, 1.8)
    return {Rs: SOURCE, Csw: 5e-10 if f32(knobs[0]) >= 0.5 else 2.5e-10, Vb: p1 * 1000000.0 + 10000.0,
            Vm: p2 * 25000.0 + 1.0, Vta: (1 - p3) * 250000.0 + 1.0, Vtb: 250000.0 * p3 + 1.0,
            Vva: (1 - p4) * 500000.0, Vvb: p4 * 500000.0}


def check(name, got, expected):
    for k, (g, e) in enumerate(zip(got, expected)):
        if e == 0.0:
            assert g == 0.0, (name, k, g)
        else:
            assert abs(g - e) <= 1e-9 * abs(e), (name, k, g, e)


def build():
    lead_num, lead_den = derive(lead_network(), 1, 4)
    crunch_num, crunch_den = derive(crunch_network(), CRUNCH_FACTOR, 6)

    # Reference figures, ten significant digits.
    v = lead_values([0.5] * 5)
    check("lead den", nodal.evaluate(lead_den, v), [1.268351654e6, 8.378819636e4, 7.932503936e2, 8.045057014e-1, 1.185680429e-4])
    check("lead num", nodal.evaluate(lead_num, v), [0, 0, 3.289838814e1, 1.680622028e-2, 4.567331589e-6])
    v = lead_values([0.0] * 5)
    check("lead den 0", nodal.evaluate(lead_den, v), [1.001243765e6, 5.682962946e4, 2.585529214e2, 1.115455076e-1, 9.791678349e-6])
    v = lead_values([0.5] * 5)
    v = crunch_values([0.5] * 5)
    check("crunch den", nodal.evaluate(crunch_den, v), [1.655325380e16, 1.236741956e14, 1.771967224e11, 2.708230728e7, 1.023894097e3, 9.381096631e-3, 2.055001528e-9])
    check("crunch num", nodal.evaluate(crunch_num, v), [0, 5.128564404e11, 4.358434878e8, 1.518029462e5, 4.763985174, 1.144892170e-6, 0])
    v = crunch_values([0.0] * 5)
    check("crunch num 0", nodal.evaluate(crunch_num, v), [0] * 7)
    check("crunch den 0", nodal.evaluate(crunch_den, v), [2.066625095e15, 9.592559922e12, 2.261161769e9, 1.041495440e5, 2.545641747e-2, 8.838037030e-11, 0])

    lead_args = [("rs", Rs), ("c1", C1), ("ra", Ra), ("rb", Rb), ("rc", Rc), ("rd", Rd), ("re", Re), ("rf", Rf)]
    crunch_args = [("rs", Rs), ("cSw", Csw), ("rBass", Vb), ("rMid", Vm), ("rTrebleA", Vta), ("rTrebleB", Vtb),
                   ("rVolumeA", Vva), ("rVolumeB", Vvb)]
    return generate.emit_header(
        "Analogue coefficients of the custom amp's lead and crunch tone stacks, expanded from their networks\n"
        "by tools/derivations/custom-amp/derive.py (ascending powers of s, Rs = source resistance).",
        "VantorLib::FenwrightPurpleNightmareToneStackCoefficients",
        [("lead", lead_args, lead_num, lead_den, 4), ("crunch", crunch_args, crunch_num, crunch_den, 6)])


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build,
                           "../../../dsp-library/models/custom-amp/FenwrightPurpleNightmareToneStackCoefficients.h"))
