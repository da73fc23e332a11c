"""Knob-network tables of the custom amp's two reactive power-amp circuits, turned into the C++ term
tables that FenwrightPurpleNightmarePowerAmpReactiveTerms.h holds.

    /usr/bin/python3 derive.py [--check | --write]

pre-stage.tsv and post-stage.tsv are the only copies of the constants: one row per power of s and
product of knob inputs (rRumble, rSharp, sharpCap), one column per knob polynomial, "-" for 0. The
script assembles both circuits from the tables (the same factored form the C++ evaluates) and checks
the reference figures before it emits anything: the s^1 rows against each column's time constant, the
DC gains and end coefficients in the construction and operating load states.
"""
import csv
import os
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0] + "/../common")
import generate  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PRODUCT_BITS = {"rRumble": 1, "rSharp": 2, "sharpCap": 4}


def read_table(name):
    with open(os.path.join(HERE, name)) as f:
        rows = list(csv.reader(f, delimiter="\t"))
    header, body = rows[0], rows[1:]
    terms = []
    for r in body:
        mask = 0
        if r[1] != "1":
            for p in r[1].split("*"):
                mask |= PRODUCT_BITS[p]
        terms.append((int(r[0]), mask, r[2:]))
    return header[2:], terms


def value(text):
    return 0.0 if text == "-" else float(text)


def literal(text):
    if text == "-":
        return "0.0"
    return text if ("." in text or "e" in text) else text + ".0"


def knob_polynomials(terms, columns, rs, rr, cs):
    polys = [[0.0] * 7 for _ in range(columns)]
    for power, mask, consts in terms:
        f = (rr if mask & 1 else 1.0) * (rs if mask & 2 else 1.0) * (cs if mask & 4 else 1.0)
        for c in range(columns):
            polys[c][power] += value(consts[c]) * f
    return polys


def mul(p, q):
    out = [0.0] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            out[i + j] += a * b
    return out


def add(*ps):
    out = [0.0] * max(len(p) for p in ps)
    for p in ps:
        for i, a in enumerate(p):
            out[i] += a
    return out


def scale(k, p):
    return [k * a for a in p]


def load_pq(L):
    d3 = [L["R3"], L["L2"], L["C1"] * L["L2"] * L["R3"]]
    a, c = [L["R2"], L["L1"]], [L["R4"], L["L3"]]
    q = mul(mul(a, d3), c)
    p = add(scale(L["R1"], q), mul([0.0, L["L1"] * L["R2"]], mul(d3, c)),
            mul([0.0, L["L2"] * L["R3"]], mul(a, c)), mul([0.0, L["L3"] * L["R4"]], mul(a, d3)))
    return p, q


def master_terms(M, U, A):
    return (M + U) * (1 + 1e-6 * A) + A, M * (U * (1 + 1e-6 * A) + A)


def pre_stage(terms, k, L, A=1.0):
    t1, t2 = master_terms(k["M"], k["U"], A)
    F, FL, aG, dG, aGL, dGL, aGX, dGX = knob_polynomials(terms, 8, k["rs"], k["rr"], k["cs"])
    G, GL, GX = add(scale(t1, aG), scale(t2, dG)), add(scale(t1, aGL), scale(t2, dGL)), add(scale(t1, aGX), scale(t2, dGX))
    p, q = load_pq(L)
    series = add(p, scale(L["RP"] / 625.0, q))
    b = scale(k["M"], add(mul(F, series), scale(L["RP"], mul(FL, p))))
    a = add(mul(G, series), scale(L["RP"], mul(add(GL, scale(L["RX"], GX)), p)))
    return b, a


def post_stage(terms, k, L, A=1.0):
    t1, t2 = master_terms(k["M"], k["U"], A)
    aK, dK, aKL, dKL, aKF, dKF = knob_polynomials(terms, 6, k["rs"], k["rr"], k["cs"])
    K, KL, KF = add(scale(t1, aK), scale(t2, dK)), add(scale(t1, aKL), scale(t2, dKL)), add(scale(t1, aKF), scale(t2, dKF))
    p, q = load_pq(L)
    b = scale(L["RP"], mul(p, add(scale(25.0 * L["RX"], K), KF)))
    a = add(mul(p, add(scale(625.0, K), scale(L["RP"], KL))), scale(L["RP"], mul(q, K)))
    return b, a


CONSTRUCTION = dict(R1=0.9425, R2=63.685, R3=8.84, R4=3.75, RP=14382.0, RX=0.0105, C1=4.4e-4, L1=4.875e-4,
                    L2=0.00275, L3=0.003)
OPERATING = dict(R1=4.0, R2=0.001, R3=0.001, R4=0.001, RP=14382.0, RX=0.0105, C1=1e-12, L1=1e-12, L2=1e-12, L3=1e-12)
DEFAULT_KNOBS = dict(M=100000.0015, U=899999.9985, rs=2500.0, rr=500.0, cs=1e-12)


def close(x, ref, rel):
    return abs(x - ref) <= rel * abs(ref)


def check(pre, post):
    # The s^1 rows: c0 (tau + sharpCap (470.01 + rSharp) + 1e-6 rSharp + 3.3e-6 rRumble).
    for (columns, terms), taus in ((pre, [0.0153363609683, 0.0201204849235, 0.0131801242865, 0.0154194681541,
                                          0.0165631731574, 0.0201764573206, -3.88437333099e-8, 0.000274688699826]),
                                   (post, [0.013809181666, 0.0154370995308, 0.0175697086481, 0.0202067655235,
                                           3.1959186178e-6, 0.000124158303131])):
        for rs, rr, cs in ((2500.0, 500.0, 1e-12), (25.0, 900.0, 2.2e-8), (4975.0, 100.0, 1e-8)):
            polys = knob_polynomials(terms, len(columns), rs, rr, cs)
            for c, tau in enumerate(taus):
                expected = polys[c][0] * (tau + cs * (470.01 + rs) + 1e-6 * rs + 3.3e-6 * rr)
                assert close(polys[c][1], expected, 1e-9), (columns[c], polys[c][1], expected)
    figures = (
        (pre_stage, pre[1], CONSTRUCTION, 6.98364e44, 9.00354e44, 4.389691, 326.6642, 0.775655),
        (pre_stage, pre[1], OPERATING, 3.731151e32, 1.304302e33, 8.279506e-41, 6.582289e-39, 0.286065),
        (post_stage, post[1], CONSTRUCTION, 3.710042e48, 1.561142e49, 1.781546e7, 3.950731e6, 0.237649285),
        (post_stage, post[1], OPERATING, 7.458248e36, 8.340779e36, 6.665417e-35, 7.451571e-35, 0.894190878))
    for formula, terms, load, b0, a0, b10, a10, dc in figures:
        b, a = formula(terms, DEFAULT_KNOBS, load)
        assert len(b) == 11 and len(a) == 11
        for got, ref in ((b[0], b0), (a[0], a0), (b[10], b10), (a[10], a10)):
            assert close(got, ref, 1e-6), (formula.__name__, got, ref)
        assert close(b[0] / a[0], dc, 2e-6), (formula.__name__, b[0] / a[0], dc)


def emit_table(name, columns, terms):
    out = ["// power of s, product of knob inputs (bit 1 rRumble, 2 rSharp, 4 sharpCap), then: " + ", ".join(columns),
           "inline constexpr KnobTerm<%d> %s[%d] = {" % (len(columns), name, len(terms))]
    for power, mask, consts in terms:
        out.append("    {%d, %d, {%s}}," % (power, mask, ", ".join(literal(c) for c in consts)))
    out.append("};")
    return out


def build():
    pre, post = read_table("pre-stage.tsv"), read_table("post-stage.tsv")
    check(pre, post)
    lines = ["#pragma once", "",
             "// Knob-network terms of the custom amp's reactive power-amp circuits, from the tables in",
             "// tools/derivations/custom-amp-reactive/ (derive.py). Generated: do not edit.", "",
             "namespace VantorLib::FenwrightPurpleNightmarePowerAmpReactiveTerms", "{",
             "template<int Columns>", "struct KnobTerm", "{", "    int power;", "    int product;",
             "    double constants[Columns];", "};", ""]
    lines += emit_table("preStage", *pre)
    lines.append("")
    lines += emit_table("postStage", *post)
    lines += ["} // namespace VantorLib::FenwrightPurpleNightmarePowerAmpReactiveTerms", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build,
                           "../../../dsp-library/models/custom-amp/FenwrightPurpleNightmarePowerAmpReactiveTerms.h"))
