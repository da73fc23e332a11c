"""What network is behind the power-amplifier filter (and the input filter)? A record of the search.

    python3 search_power_amp.py        (a one-off: a second)

Neither filter is derived yet: both still carry their printed coefficients at this model's source
resistance. This script prints what the printed polynomials reveal and the best candidate networks
found so far, with their largest error (nepers of magnitude or radians of phase, whichever is larger,
over 10 rad/s to 3e9 rad/s).

Power amplifier. The printed coefficients are affine in l with D1[1] = 1e-7 D0[0] and N1[1] = 1e-7 N0[0]
exactly: l sits in series with 0.1 uF, and D = (1 + s l C) X + s C Y (the same for N). The branch sees
2796 ohm at DC with the input grounded and 4255 ohm with the output nulled; towards high frequency
the nulled impedance is exactly 1 / (s 2.4 pF), so the node the branch hangs on has a grid-to-plate
capacitance to the output; grounded input, it is 2.4 pF in series with 166.1538 pF = 2160/13 pF
(to eight digits), the output's own capacitance. With l = 0 the order falls to 4: the 0.1 uF closes
a loop of capacitors. At high frequency H -> 1 / (s rs 432 pF) for every l > 0 (to ten digits): the
output takes 5/13 = 62.5 k / (62.5 k + 100 k) of the source current V / rs through no capacitor of
its own (the 13 of both figures is the plate resistance beside this model's 100 k source).
Tried (every arrangement fitted from several starts, gm 1.6 mS, rp 62.5 k, 47 k feedback resistor):
one triode with the cathode as the feedback node and the output stage as a transconductance, a
free capacitor on every pair of nodes (best 0.17); a long-tailed pair with the feedback and the
presence branch at grid 2 (0.10), at the cathodes (0.33) or at the tail's foot (0.018 with seven
free capacitors, order above 5; 0.038 with the order held at 5); the same pair with the presence
branch at grid 2 (whose grid-to-plate capacitance then meets the output, as the nulled impedance
asks), both grid-to-plate capacitances, a capacitance on plate 2 and every pair of further
capacitors off grid 2 and plate 2, feedback at grid 2 or the tail's foot (best 0.042); two
cascaded triodes with plate-to-grid feedback through 47 k and the presence branch at grid 2 (2.3).
No arrangement is exact. N0 and N1 share no factor (their roots near 1.4198e5 rad/s differ in the
fifth digit), so a forward path with finite zeros that the feedback network does not load is ruled
out as well.
At high frequency only the capacitors and the current V / rs into the input node A count (resistor
and transconductance currents fall as 1 / s). Both asymptotes, 1 / (s rs 432 pF) for l > 0 and
1 / (s rs 438.24 pF) for l = 0 (438.24 = 432 + 2.4 x 13/5, to ten digits), and the 166.15 pF at O fit
one capacitor family: C(A, 0) = 1.6 C(A, O), C(O, 0) = (2160 pF - 8 C(A, O)) / 13, so 5/13 of the
input current reaches O (C(A, O) = 270 pF leaves O without a capacitor to ground and gives 432 pF
at A; C(A, O) = 2.4 pF gives 3.84 pF and 164.68 pF). The DC gain is 15.209 with the branch open and
23.145 with X grounded (the ratio is 4255.4 / 2796.3, as it must be).
A general four-node model (free conductance matrix with controlled sources, free input injection,
the capacitors above and X to O 2.4 pF, one further capacitor) fits to 7e-6 only when that capacitor
joins X to a node with no other capacitor (4e-4 to ground, 1.4e-3 to O, 1.5e-2 to A; reduced_model.py,
40 starts each; with it fixed at 2.3 pF, a grid-to-cathode capacitance, 6e-5): X looks like a grid
with its cathode and plate (O). With tight solver tolerances that structure is exact (below 3e-12, also
with the input injected at A alone), but its exact fits disagree in their parts and in their gain at
any other source, so the printed table at one source does not fix the source dependence (see
reduced_model.py; why no single source can: source_dependence.py). Tried after the input network showed its source twice: the input
into the cathode of a grounded-grid triode (grid X, plate O, 47 k from O to X, free resistors at A,
K, O and X, the capacitors above): no fit (3.9 nepers). One triode on X, K, O with 47 k plate-to-grid feedback, free resistors on every edge of
A, X, K, O and ground and the two capacitors at A free is 0.84 off: the resistive part is still open.

Input filter (order 2, all values printed but the plate load): 68 k into the grid, 1 M to ground,
triode 1 with 1.8 k cathode resistor; every pair of nodes for its two capacitors, with and without
a plate load: best 0.0012 with a 14.7 pF grid-to-plate capacitance (not 2.4 pF), 3.2 uF across the
cathode resistor and an 8.6 k plate load, so not the printed network either. Solved since (derive.py):
the table is (N + R Y)(1 + rs / 1 M) + rs Y over N, Y the grid's admittance; with R = 68 k no plate
load and bypass fit, with R = 68 k + rs they come out exactly as 8.4 M / 47 and 1 uF.
"""
import itertools
import sys

import numpy as np
from scipy.optimize import least_squares

P = np.polynomial.polynomial
C_PRESENCE = 1e-7

# Printed power-amplifier coefficients at the 100 k source: den = D0 + l D1, num = N0 + l N1.
D0 = np.array([2.861706105e+29, 8.519741701e+25, 1.773026683e+21, 8.849112896e+15, 1122579656, 0])
D1 = np.array([0, 2.861706105e+22, 5.174819062e+17, 2.357972973e+12, 343729.2739, 0.002655766367])
N0 = np.array([4.35237557e+30, 1.88282804e+27, 1.304898063e+22, 2.56156453e+13, 0, 0])
N1 = np.array([0, 4.35237557e+23, 3.071536929e+18, 4.165151998e+10, 61.4760733, 0])
INPUT_DEN = np.array([425138521276.59576, 439919370.1974383, 6180.604531276597])
INPUT_NUM = np.array([423023404255.31915, 434306916.7659574, 48.255319148936174])


def solve(parts, s, out):
    """V(out) / V(in) of a parts list at the complex frequencies s (nodal analysis, numbers)."""
    nodes = sorted({n for k, a, b, _ in parts for n in (a if k == "VCCS" else (a, b))} - {"0", "in"})
    at = {n: i for i, n in enumerate(nodes)}
    Y = np.zeros((len(s), len(nodes), len(nodes)), complex)
    rhs = np.zeros((len(s), len(nodes)), complex)
    for kind, a, b, v in parts:
        if kind == "VCCS":
            op, om, cp, cm = a
            for o, sign in ((op, 1), (om, -1)):
                for c, csign in ((cp, 1), (cm, -1)):
                    if o in at and c in at:
                        Y[:, at[o], at[c]] += sign * csign * v
            continue
        y = np.full(len(s), 1 / v, complex) if kind == "R" else s * v
        for n, o in ((a, b), (b, a)):
            if n in at:
                Y[:, at[n], at[n]] += y
                if o in at:
                    Y[:, at[n], at[o]] -= y
                elif o == "in":
                    rhs[:, at[n]] += y
    return np.linalg.solve(Y, rhs[..., None])[..., 0][:, at[out]]


def presence_split():
    """D = (1 + s l C) X + s C Y: X with the branch open, Y its weight (likewise for N)."""
    assert abs(D1[1] - C_PRESENCE * D0[0]) < 1e-9 * D1[1] and abs(N1[1] - C_PRESENCE * N0[0]) < 1e-9 * N1[1]
    xd, xn = D1[1:] / C_PRESENCE, N1[1:5] / C_PRESENCE
    yd, yn = (D0[1:5] - xd[1:]) / C_PRESENCE, (N0[1:4] - xn[1:]) / C_PRESENCE
    print("presence branch: l in series with %.3g F" % C_PRESENCE)
    print("  impedance at DC, input grounded: %.1f ohm; output nulled: %.1f ohm" % (yd[0] / xd[0], yn[0] / xn[0]))
    print("  nulled impedance at high frequency: 1 / (s %.6g F)" % (xn[3] / yn[2]))
    print("  order with l = 0: %d (a capacitor loop)" % (len(np.trim_zeros(D0, "b")) - 1))
    print("  output capacitance %.6g F; at high frequency H -> 1 / (s rs %.6g F)" % (
        1 / (yd[3] / xd[4] - 1 / 2.4e-12), 1 / (1e5 * N1[4] / D1[5])))


def high_frequency_network():
    """The capacitors that the asymptotes imply (input current V / rs into node A)."""
    series = 2.4e-12 * C_PRESENCE / (2.4e-12 + C_PRESENCE)
    print("high frequency, l = 0: printed %.10g, from 432 pF + 2.4 pF x 13/5: %.10g" % (
        N0[3] / D0[4], 1 / (1e5 * (432e-12 + series * 13 / 5))))
    for c in (2.4e-12, 100e-12, 270e-12):
        ca, co = 1.6 * c, (2160e-12 - 8 * c) / 13
        print("  C(A,O) %.4g F: C(A,0) %.4g F, C(O,0) %.4g F; at O %.6g F, transfer %.6g F" % (
            c, ca, co, co + c * ca / (c + ca), ca * co / c + ca + co))


def long_tailed_pair(x, caps, sign):
    """Input to grid 1; plates loaded, cathodes through the tail to its foot T, grid 2 returned to T;
    the output stage a transconductance from the plates' difference into the speaker node O; the
    47 k feedback resistor from O to T, the foot to ground. Output: plate 2."""
    rl1, rl2, tail, foot, g2, ro, leak = np.exp(x[:7])
    parts = [("R", "in", "G1", 1e5), ("VCCS", ("P1", "K", "G1", "K"), None, 1.6e-3), ("R", "P1", "K", 62500.0),
             ("R", "P1", "0", rl1), ("C", "G1", "P1", 2.4e-12), ("VCCS", ("P2", "K", "G2", "K"), None, 1.6e-3),
             ("R", "P2", "K", 62500.0), ("R", "P2", "0", rl2), ("C", "G2", "P2", 2.4e-12), ("R", "K", "T", tail),
             ("R", "T", "0", foot), ("R", "G2", "T", leak), ("R", "O", "T", 47000.0), ("R", "O", "0", ro),
             ("VCCS", ("O", "0", "P2", "P1"), None, sign * g2)]
    return parts + [("C", a, b, c) for (a, b), c in zip(caps, np.exp(x[7:]))]


def power_amp_fit():
    s = 1j * np.logspace(1, 9.5, 20)
    settings = [None, 125.0, 24875.0]
    want = {l: (P.polyval(s, N1) / P.polyval(s, D1) if l is None else
                P.polyval(s, N0 + l * N1) / P.polyval(s, D0 + l * D1)) for l in settings}

    def residual(x, caps, sign):
        r = []
        for l in settings:
            parts = long_tailed_pair(x, caps, sign)
            if l is not None:
                parts += [("R", "T", "q", l), ("C", "q", "0", C_PRESENCE)]
            q = solve(parts, s, "P2") / want[l]
            r += [np.log(np.abs(q)), np.angle(q)]
        return np.concatenate(r)

    caps = (("P1", "0"), ("O", "P2"))  # the best pair at order 5
    start = np.log([97640.0, 74924.5, 8549.6, 4579.2, 0.008511, 7.36, 1699.6, 2.365e-10, 3.111e-10])
    fit = least_squares(residual, start, args=(caps, -1), method="lm", max_nfev=2000)
    print("power amplifier, long-tailed pair, capacitors %s: largest error %.4f" % (caps, np.max(np.abs(fit.fun))))


def input_fit():
    s = 1j * np.logspace(0, 9, 30)
    want = P.polyval(s, INPUT_NUM) / P.polyval(s, INPUT_DEN)
    best = None
    for caps in itertools.combinations(list(itertools.combinations(["A", "G", "P", "K", "0"], 2)), 2):
        def residual(x):
            parts = [("R", "in", "A", 5000.0), ("R", "A", "0", 1e6), ("R", "A", "G", 68000.0),
                     ("VCCS", ("P", "K", "G", "K"), None, 1.6e-3), ("R", "P", "K", 62500.0), ("R", "K", "0", 1800.0),
                     ("R", "P", "0", np.exp(x[0]))] + [("C", a, b, c) for (a, b), c in zip(caps, np.exp(x[1:]))]
            q = solve(parts, s, "G") / want
            return np.concatenate([np.log(np.abs(q)), np.angle(q)])
        for start in ([11, -27, -17], [12.5, -22, -22], [11, -17, -27]):
            try:
                fit = least_squares(residual, start, method="lm", max_nfev=600)
            except (np.linalg.LinAlgError, ValueError):
                continue
            e = np.max(np.abs(fit.fun))
            if np.isfinite(e) and (best is None or e < best[0]):
                best = (e, caps, np.exp(fit.x))
    print("input filter, best capacitor pair %s: largest error %.4f (plate load %.0f, capacitors %.3g, %.3g)" % (
        best[1], best[0], best[2][0], best[2][1], best[2][2]))


if __name__ == "__main__":
    with np.errstate(all="ignore"):
        presence_split()
        high_frequency_network()
        power_amp_fit()
        input_fit()
    sys.exit(0)
