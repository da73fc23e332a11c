"""Tone and volume network of the fuzz pedal, derived by nodal analysis.

Signal path (the circuit's output node drives `in` as an ideal source):

    in -Rd- P0 =Cin= P -Ra- A =Clp= gnd                 low-pass leg
                     P =Cv1= E1 -Rv1- B                  high-pass leg, Voice pot
                     P =Cv2= E2 -Rv2- B                  blending 33 nF and 3.3 nF
    A -Rf2- W -Rf1- B -Rs- gnd                           Filter pot, Scoop resistor
    W =Cout= Q -Rq- gnd                                  recovery stage input
    X = -G v(Q) behind Ro; X =C6= O -Rl1- T -Rl2- gnd    inverting gain, Loudness pot, out at T

The recovery stage is an ideal inverting gain G with input resistance Rq and output resistance Ro,
so the determinant is the product of the tone section's and the output section's. Rq and G are the
values that give the reference s^1 constant and s^3 numerator below; every other part is a
standard value. The whole is scaled so that D s^0 is the reference constant.

Run with Debian's python3 (sympy): `python3 derive.py --write` regenerates the header.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))

import sympy as sp  # noqa: E402

import generate  # noqa: E402
import nodal  # noqa: E402

s = nodal.s
Rv1, Rv2, Rf1, Rf2, Rs, Rl1, Rl2, Rd = sp.symbols("Rv1 Rv2 Rf1 Rf2 Rs Rl1 Rl2 Rd", positive=True)
knob_symbols = [Rv1, Rv2, Rf1, Rf2, Rs, Rl1, Rl2, Rd]

R = sp.Rational
Cin, Clp, Cv1, Cv2, Cout, C6 = R(1, 10**6), R(1, 10**7), R(33, 10**9), R(33, 10**10), R(1, 10**6), R(47, 10**6)
# Ra carries 10 milliohm beyond its 33 k in every Ra term of the reference numerator.
Ra, Ro = R("33000.01"), 10000

# Reference figures of the network.
D0 = R("91175297.9500103")
D1_CONSTANT = R("49612961.9672621")
N3_COEFFICIENT = R("-0.00110450123845014")  # times Rl2 (Rf1 + Rs)

# Rq from the s^1 constant (open-circuit time constants of the fixed resistors), G from the s^3
# numerator (at low frequencies the three coupling capacitors in series into Rq and the pot tap).
Rq = (D1_CONSTANT / D0 - Ra * (Cin + Cv1 + Cv2) - Ro * C6) / Cout
GAIN = -(N3_COEFFICIENT / D0) / (Cin * Cout * C6 * Rq)


def tone_section():
    net = nodal.Network()
    net.R("in", "P0", Rd).C("P0", "P", Cin).R("P", "A", Ra).C("A", "0", Clp)
    net.R("A", "W", Rf2).R("W", "B", Rf1).R("B", "0", Rs)
    net.C("P", "E1", Cv1).R("E1", "B", Rv1).C("P", "E2", Cv2).R("E2", "B", Rv2)
    net.C("W", "Q", Cout).R("Q", "0", Rq)
    return nodal.transfer_function(net, "in", "Q")


def output_section():
    net = nodal.Network()
    net.R("in", "O", Ro).C("O", "X", C6).R("X", "T", Rl1).R("T", "0", Rl2)
    return nodal.transfer_function(net, "in", "T")


def poly(coefficients):
    return sum(c * s**k for k, c in enumerate(coefficients))


def derive():
    nt, dt = tone_section()
    no, do = output_section()
    num = sp.expand(-GAIN * poly(nt) * poly(no))
    den = sp.expand(poly(dt) * poly(do))
    scale = D0 / sp.Poly(den, s).coeff_monomial(1)
    num = nodal.pad(nodal.coefficient_list(sp.expand(num * scale)), 6)
    den = nodal.pad(nodal.coefficient_list(sp.expand(den * scale)), 6)
    return num, den


def parts(voice, filt, scoop, loudness):
    return {Rv1: 500000 * (1 - voice) + 1, Rv2: 500000 * voice + 1, Rf1: 100000 * (1 - filt) + 1,
            Rf2: 100000 * filt + 1, Rs: 50000 * scoop + 1500, Rl1: 100000 * (1 - loudness) + 150,
            Rl2: 100000 * loudness + 1, Rd: 10000}


def gain_db(num, den, values, f):
    import cmath
    import math
    jw = 2j * math.pi * f
    n = sum(complex(c.subs(values)) * jw**k for k, c in enumerate(num))
    d = sum(complex(c.subs(values)) * jw**k for k, c in enumerate(den))
    return 20 * math.log10(abs(n / d)) if d != 0 else cmath.inf


def close(a, b, relative=2e-13):
    return abs(a - b) <= relative * abs(b)


def check(num, den):
    """The reference terms to rounding, the term counts and every response figure within 0.5 dB."""
    counts = [len(sp.Add.make_args(c)) for c in den]
    assert counts == [1, 9, 36, 86, 137, 148, 90], counts
    d1 = sp.Poly(den[1], *knob_symbols)
    reference_d1 = {(): "49612961.9672621", (Rd,): "91.1752979500103", (Rf1,): "194.777789010608",
                    (Rf2,): "103.602491060597", (Rl1,): "4285.23900365048", (Rl2,): "4285.23900365048",
                    (Rs,): "191.468125695022", (Rv1,): "3.00878483235034", (Rv2,): "0.300878483235034"}
    for monomial, value in reference_d1.items():
        assert close(float(d1.coeff_monomial(sp.Mul(*monomial))), float(value)), (monomial, value)
    reference_num = [
        (3, -0.00110450123845014, [(Rf1, Rl2), (Rl2, Rs)]),
        (4, -1.32308243447337e-6, [(Rl2, Rs)]),
        (4, -4.009339495574e-11, [(Rf1, Rl2, Rs), (Rf2, Rl2, Rs)]),
        (4, -3.64485408688545e-11, [(Rf1, Rl2, Rv1), (Rl2, Rs, Rv1)]),
        (4, -3.64485408688545e-12, [(Rf1, Rl2, Rv2), (Rl2, Rs, Rv2)]),
        (5, -1.32308243447337e-13, [(Rf2, Rl2, Rs)]),
        (5, -3.9692473034201e-15, [(Rl2, Rs, Rv1), (Rl2, Rs, Rv2)]),
        (5, -1.2028018486722e-19, [(Rf1, Rl2, Rs, Rv1), (Rf1, Rl2, Rs, Rv2), (Rf1, Rl2, Rv1, Rv2),
                                    (Rf2, Rl2, Rs, Rv1), (Rf2, Rl2, Rs, Rv2), (Rl2, Rs, Rv1, Rv2)]),
        (6, -3.96924730342011e-22, [(Rf2, Rl2, Rs, Rv1), (Rf2, Rl2, Rs, Rv2)]),
    ]
    listed = 0
    for power, value, monomials in reference_num:
        p = sp.Poly(num[power], *knob_symbols)
        for m in monomials:
            assert close(float(p.coeff_monomial(sp.Mul(*m))), value, 1e-12), (power, m)
            listed += 1
    assert listed == sum(len(sp.Add.make_args(c)) for c in num if c != 0), "unlisted numerator terms"
    assert all(c == 0 for c in num[:3])

    f = [50, 100, 300, 1000, 3000, 10000]
    figures = [
        ((0, 0.5, 0.5, 0.5), f, [-6.4, -10.2, -22.6, -13.8, -7.7, -6.3]),
        ((0, 0.0, 0.5, 0.5), f, [0.2, -2.0, -9.3, -19.4, -29.0, -39.5]),
        ((0, 1.0, 0.5, 0.5), f, [-12.8, -17.5, -16.1, -5.1, 1.1, 2.9]),
        ((0, 0.5, 0.0, 0.5), [1000], [-37.6]),
        ((1, 0.5, 0.5, 0.5), [300, 1000], [-8.1, -6.3]),
    ]
    for knobs, frequencies, levels in figures:
        for fr, level in zip(frequencies, levels):
            got = gain_db(num, den, parts(*knobs), fr)
            assert abs(got - level) < 0.5, (knobs, fr, got, level)
    for loudness, shift in ((1.0, 6.0), (0.1, -14.0)):
        for fr in f:
            got = gain_db(num, den, parts(0, 0.5, 0.5, loudness), fr) - gain_db(num, den, parts(0, 0.5, 0.5, 0.5), fr)
            assert abs(got - shift) < 0.5, (loudness, fr, got)


def build():
    num, den = derive()
    check(num, den)
    arguments = [(str(x).lower(), x) for x in knob_symbols]
    comment = ("Tone and volume network of the fuzz pedal: D(s) and N(s), ascending powers of s, from the\n"
               "potentiometer parts and Rd (ohm). From tools/derivations/WayHugeSwollenPickleMKII/derive.py.")
    return generate.emit_header(comment, "VantorLib::WayHugeSwollenPickleMKIIToneVolume",
                                [("coefficients", arguments, num, den, 6)])


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, "../../../dsp-library/models/WayHugeSwollenPickleMKII/"
                                            "WayHugeSwollenPickleMKIIToneVolumeCoefficients.h"))
