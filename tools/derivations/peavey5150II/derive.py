#!/usr/bin/env python3
"""The lead channel's networks given as parts lists, derived by nodal analysis.

- The effects-loop network: checked against its table of P_k + Q_k Rs and N_k (the C++ keeps the table).
- The tone stack: D(s) = K0 prod(R) det Y(s) and N(s) = D(s) H(s), written as
  dsp-library/models/peavey5150II/Peavey5150IITonestackLeadCoefficients.h.

    python3 derive.py --write | --check
"""
import sys

import sympy as sp

sys.path.insert(0, __file__.rsplit("/", 1)[0] + "/../common")
import generate  # noqa: E402
import nodal  # noqa: E402

COMMITTED = "../../../dsp-library/models/peavey5150II/Peavey5150IITonestackLeadCoefficients.h"


def fx_loop_check():
    rs = sp.Symbol("Rs")
    net = (nodal.Network().R("in", "S", rs).C("S", "A", 330e-9).R("A", "0", 100000).C("A", "B", 330e-9)
           .R("B", "0", 68750).C("B", "G", 47e-9).R("G", "0", 1000000).C("G", "P", 2.4e-12)
           .R("P", "0", sp.Rational(1, 1) / (sp.Rational(1, 68000) + sp.Rational(1, 1000000)))
           .R("P", "K", 62500).VCCS("P", "K", "G", "K", 0.0016).R("K", "0", 3300).C("K", "0", 4.7e-9))
    num, den = nodal.transfer_function(net, "in", "G")
    # The nodal solution carries R_s R_A R_B R_G R_P r_p R_K; compare with the table's coefficients.
    p = [459470.41198501876, 63847.45630769664, 2358.9902814984216, 16.194120623938574, 7.122163629890037e-05,
         5.212417054424158e-12]
    q = [0, 0.1516252359550562, 0.016066027795023037, 0.0004134077576137753, 2.3946470530382473e-09,
         8.638285131916436e-15]
    n = [0, 0, 0, 16.167988441432588, 7.098836985906955e-05, 5.212417054424158e-12]
    den = nodal.pad(den, 5)
    num = nodal.pad(num, 5)
    for k in range(6):
        dk = sp.Poly(den[k], rs)
        pk, qk = float(dk.coeff_monomial(1)), float(dk.coeff_monomial(rs))
        nk = float(num[k])
        assert abs(pk - p[k]) <= 1e-14 * abs(p[k]) and abs(qk - q[k]) <= 1e-14 * abs(q[k] or 1), (k, pk, qk)
        assert abs(nk - n[k]) <= 1e-14 * abs(n[k] or 1), (k, nk)


def tonestack():
    Ri, Rb, Rm1, Rm2, Cm, Rt1, Rt2, Rv1, Rv2 = sp.symbols("Ri Rb Rm1 Rm2 Cm Rt1 Rt2 Rv1 Rv2")
    net = (nodal.Network().R("in", "IN", Ri).R("IN", "0", 47000.01).R("IN", "RC", 33000.01).C("RC", "0", 10e-9)
           .C("IN", "TTOP", Cm).R("IN", "SLOPE", 47000.01).C("SLOPE", "TBOT", 22e-9).C("SLOPE", "MWIPER", 22e-9)
           .R("TTOP", "TWIPER", Rt1).R("TWIPER", "TBOT", Rt2).R("TBOT", "MTOP", Rb).R("MTOP", "MWIPER", Rm1)
           .R("MWIPER", "0", Rm2).R("MTOP", "0", 47000.01).R("TWIPER", "0", 1000000.01).R("TWIPER", "VWIPER", Rv1)
           .R("VWIPER", "0", Rv2).C("VWIPER", "OUT", 22e-9).R("OUT", "0", 39012573.232306).C("OUT", "0", 2.4e-12))
    num, den = nodal.transfer_function(net, "in", "OUT", polynomial=True)
    k0 = sp.Rational("263501.04600016")
    num = [sp.expand(k0 * c) for c in nodal.pad(num, 6)]
    den = [sp.expand(k0 * c) for c in nodal.pad(den, 6)]
    terms = [len(sp.Add.make_args(c)) if c != 0 else 0 for c in den]
    assert terms == [52, 200, 319, 356, 338, 231, 72], terms
    arguments = [(str(x), x) for x in (Ri, Rb, Rm1, Rm2, Cm, Rt1, Rt2, Rv1, Rv2)]
    return [("tonestackLead", arguments, num, den, 6)]


def build():
    fx_loop_check()
    return generate.emit_header(
        "The lead tone stack's D(s) = K0 prod(R) det Y(s) and N(s) = D(s) H(s), from\n"
        "tools/derivations/peavey5150II/derive.py.", "VantorLib::Peavey5150IICoefficients", tonestack())


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, COMMITTED))
