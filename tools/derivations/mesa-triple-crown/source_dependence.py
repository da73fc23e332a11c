"""Why the power-amplifier table at its one source resistance cannot fix its source dependence.

    python3 source_dependence.py        (ten seconds; exits 1 if a claim below stops holding)

1. What the filter is given. The filter is built with 100 k, stores it once and never changes it;
   no figure at another source is given for it; its parts are the 47 k, the source, the presence
   pot (25 k or 10.025 M) and, read off the table, 0.1 uF in series with the pot. Those alone are
   passive and give a DC gain of at most 1; the table's DC gain is 15.209, so the network also holds
   active parts whose values are not given (the search records in search_power_amp.py and
   reduced_model.py tried the triode values of the other stages: nothing physical fits).

2. The identity. Let a source V drive node A of any linear network (resistors, capacitors, the
   presence branch, controlled sources) through rs. With Y(s) the nodal matrix without rs,
   det(Y + e_A e_A' / rs) = (rs det Y + cof_AA Y) / rs (the determinant lemma), so
       H(s; rs) = cof_AO(s) / (rs Q(s) + cof_AA(s)),    Q = det Y, the network with A left open.
   At the printed source H = N / D with N = cof_AO, D = rs0 Q + cof_AA, so at any other source
       H(s; rs) = N(s) / (D(s) + (rs - rs0) Q(s)):
   the numerator is fixed and the denominator moves along Q, which cancels out at rs0. Q is the
   polynomial of the network seen with its input node floating; the table holds no trace of it.
   With the presence branch Q = Q0 + l Q1 like D: (1 + s l C) Qopen + s C Qgnd, Qopen of degree
   4 and Qgnd of degree 3, 9 numbers, all free. Every choice reproduces the table to its last
   digit at 100 k. A second printed source would fix all 9 (D + (rs1 - rs0) Q read off directly).
   A source that enters twice (as in the input filter: once in series with a listed part) only
   adds freedom.

3. Where the source enters. Not at the presence node X: with A = X both cofactors lose X's row
   and so the branch, and N would not depend on l (N1 is not 0). At the output O itself
   cof_AA = cof_AO = N, so Q = (D - N) / rs0 is pinned: the one placement the table fixes. It is
   not physical: the output then looks into rs0 H / (1 - H), -107 k at DC, and the filter turns
   unstable for every source above rs0 x 15.209 / 14.209 = 107.04 k (the script finds it). For
   any other node cof_AA is a polynomial of its own, absent from the table.

4. Physical members that disagree. Q = D / (rs0 + R) makes the input node a resistance R to
   ground (Z_A = cof_AA / Q = R, positive real, the source into R and a buffer); D is stable, so
   every source from 0 to infinity is stable. R = infinity is the printed table at every source.
   A second kind keeps the high-frequency reading of the table (H -> 1 / (s rs 432 pF), a
   capacitor at A): Q = (D - P) / rs0 with P = D's terms below the top ones, scaled by R/(rs0 + R).
   The script checks each member: exact at 100 k, Q and every denominator from 1 k to 10 M
   stable, Z_A(j w) with a non-negative real part (a passive-looking input), and prints its gain
   at 1 kHz (presence switch on, presence 0.5) at 50 k and 200 k: 16.6 to 30.5 at 50 k and 16.6
   to 8.7 at 200 k (16.61 at 100 k for all), so members with a passive input, stable at every
   source and exact at 100 k still disagree by nearly a factor of two. Choosing by fewest fitted values does not single one out either: the
   rs-independent reading (R = infinity) has none, and so has R = 47 k (the one listed resistor).
   The capacitive members keep the 432 pF asymptote at every source yet match the resistive ones
   in the audio band: that reading constrains nothing audible. 239 of 400 members drawn around
   them (the 9 numbers log-normal) pass every check and span 16.7 to 31.9 at 1 kHz with a 50 k
   source, the 10 kHz / 100 Hz ratio 0.62 to 1.00 (0.85 printed): level and tilt both open.
   These members make the input node physical; a network of positive parts behind it realising
   N / D itself is still not known (search_power_amp.py).

5. The model runs the filter only at 100 k, so the sound does not depend on the choice; the
   filter keeps the printed table (analogCoefficients) and takes no source dependence that the
   table cannot back.
"""
import sys

import numpy as np

import search_power_amp as record

P = np.polynomial.polynomial
RS0 = 1e5
DRAWS = 400
C_PRESENCE = record.C_PRESENCE
# The printed table with the common sign taken out: den = D0 + l D1, num = N0 + l N1.
D0, D1, N0, N1 = (np.asarray(a, float) for a in (record.D0, record.D1, record.N0, record.N1))


def determinant_identity(seed=1):
    """H(rs) of a random active network equals cof_AO / (rs det Y + cof_AA) at every rs."""
    rng = np.random.default_rng(seed)
    n, s = 5, 2j * np.pi * 1000.0
    Y = rng.normal(size=(n, n)) * 1e-4 + s * np.diag(rng.uniform(1e-10, 1e-9, n))
    worst = 0.0
    for rs in (1e3, 1e5, 3e6):
        Yd = Y.copy()
        Yd[0, 0] += 1 / rs
        rhs = np.zeros(n, complex)
        rhs[0] = 1 / rs
        direct = np.linalg.solve(Yd, rhs)[3]
        minor_aa = np.linalg.det(np.delete(np.delete(Y, 0, 0), 0, 1))
        minor_ao = (-1) ** (0 + 3) * np.linalg.det(np.delete(np.delete(Y, 0, 0), 3, 1))
        worst = max(worst, abs(direct / (minor_ao / (rs * np.linalg.det(Y) + minor_aa)) - 1))
    print("determinant identity on a random active network: largest relative difference %.1e" % worst)
    return worst < 1e-9


def source_at_output():
    """A = O pins Q = (D - N) / rs0; the DC denominator changes sign at rs0 N(0) / (N(0) - D(0))."""
    edge = RS0 * N0[0] / (N0[0] - D0[0])
    unstable = []
    for rs in np.geomspace(1e3, 1e7, 201):
        den = N0 + 12500.0 * N1 + rs / RS0 * (D0 + 12500.0 * D1 - N0 - 12500.0 * N1)
        if np.any(P.polyroots(np.trim_zeros(den, "b")).real >= 0):
            unstable.append(rs)
    print("source at the output node: input %.0f ohm at DC; unstable from %.0f ohm (DC edge %.2f ohm)" % (
        RS0 * N0[0] / (D0[0] - N0[0]), min(unstable), edge))
    return abs(edge - 107037.78) < 1 and min(unstable) > edge and max(unstable) == 1e7


def member_resistive(r):
    """Q of the input node as a resistance r to ground (r = inf: no source dependence)."""
    k = 0.0 if np.isinf(r) else 1 / (RS0 + r)
    return k * D0, k * D1


def member_capacitive(r):
    """Q keeping the top terms (the capacitor at A); the rest weighted by r / (rs0 + r)."""
    w = r / (RS0 + r)
    p0, p1 = D0.copy(), D1.copy()
    p0[4], p1[5] = 0.0, 0.0
    return (D0 - w * p0) / RS0, (D1 - w * p1) / RS0


def member_random(rng):
    """Q in the presence branch's form, (1 + s l C) Qopen + s C Qgnd, its 9 numbers drawn around
    those of an input resistance R (log-normal, sigma 0.5), R from 10 k to 3 M."""
    k = 1 / (RS0 + 10 ** rng.uniform(4, 6.5))
    dopen = D1[1:] / C_PRESENCE
    dgnd = (D0[1:5] - dopen[1:]) / C_PRESENCE
    qo = dopen * k * np.exp(rng.normal(0, 0.5, 5))
    qg = dgnd * k * np.exp(rng.normal(0, 0.5, 4))
    q1 = np.concatenate([[0.0], C_PRESENCE * qo])
    q0 = np.concatenate([qo, [0.0]]) + np.concatenate([[0.0], C_PRESENCE * qg, [0.0]])
    return q0, q1


def response(q, l, rs, f):
    q0, q1 = q
    den = D0 + l * D1 + (rs - RS0) * (q0 + l * q1)
    num = N0 + l * N1
    s = 2j * np.pi * np.asarray(f)
    return P.polyval(s, num) / P.polyval(s, den), den


def check(name, q, quiet=False):
    ok = True
    ls = (12500.0, 125.0, 24875.0, 10.025e6 * 0.5)
    for l in ls:
        h, den = response(q, l, RS0, [100.0, 1e3, 1e4])
        h0 = P.polyval(2j * np.pi * np.array([100.0, 1e3, 1e4]), N0 + l * N1) / P.polyval(
            2j * np.pi * np.array([100.0, 1e3, 1e4]), D0 + l * D1)
        ok &= bool(np.all(np.abs(h / h0 - 1) < 1e-12))
        for rs in np.geomspace(1e3, 1e7, 41):
            _, den = response(q, l, rs, [1.0])
            ok &= bool(np.all(P.polyroots(np.trim_zeros(den, "b")).real < 0))
        qq = q[0] + l * q[1]
        if np.any(qq):
            ok &= bool(np.all(P.polyroots(np.trim_zeros(qq, "b")).real < 0))
            w = 1j * np.geomspace(1, 1e9, 400)
            za = P.polyval(w, D0 + l * D1 - RS0 * qq) / P.polyval(w, qq)
            ok &= bool(np.all(za.real > -1e-9 * np.abs(za)))
    g = [abs(response(q, 12500.0, rs, [1e3])[0][0]) for rs in (5e4, 1e5, 2e5)]
    shape = np.abs(response(q, 12500.0, 5e4, [1e4, 100.0])[0])
    if quiet:
        return ok, g[0], shape[0] / shape[1]
    print("  %-34s exact, stable, passive input: %-5s |H(1 kHz)| at 50 k %6.2f, 100 k %6.2f, 200 k %6.2f" % (
        name, ok, g[0], g[1], g[2]))
    return ok, g[0], shape[0] / shape[1]


def main():
    ok = determinant_identity()
    ok &= source_at_output()
    print("members (presence switch on, presence 0.5):")
    gains = []
    for r in (np.inf, 1e6, 47e3, 1e4):
        good, g, _ = check("input node R = %g" % r, member_resistive(r))
        ok &= good
        gains.append(g)
    for r in (1e6, 47e3, 1e4):
        good, g, _ = check("capacitor at A, R = %g" % r, member_capacitive(r))
        ok &= good
        gains.append(g)
    rng = np.random.default_rng(3)
    kept = [m[1:] for m in (check("", member_random(rng), True) for _ in range(DRAWS)) if m[0]]
    g, tilt = np.array(kept).T
    print("%d of %d drawn members exact, stable and passive at the input; with a 50 k source their gain" % (
        len(kept), DRAWS))
    printed = np.abs(response(member_resistive(np.inf), 12500.0, RS0, [1e4, 100.0])[0])
    print("  at 1 kHz spans %.2f to %.2f and |H(10 kHz)| / |H(100 Hz)| %.3f to %.3f (printed, 100 k: %.3f)" % (
        g.min(), g.max(), tilt.min(), tilt.max(), printed[0] / printed[1]))
    return 0 if ok and len(kept) > DRAWS // 4 and g.max() / g.min() > 1.5 else 1


if __name__ == "__main__":
    sys.exit(main())
