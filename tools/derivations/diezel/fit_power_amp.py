"""The fitted parts of derive.py's power-amplifier filter.

    python3 fit_power_amp.py [restarts [seed]]

The network is derive.py's `power_amp_network`, solved numerically here (the same parts through a
small nodal solver with transconductances; the deep branch's inductance is a gyrator there too).
Its free values (the triodes' transconductance and plate loads, the bias and tail resistances,
the grid leaks, the second grid's bypass, the power stage's gain and its secondary's resistance
and capacitance, the feedback resistor, the presence capacitor, the deep branch's inductance and
capacitance) are fitted in log space (Levenberg-Marquardt from the committed values and random
restarts around them) to the reference response at all knobs 0.5 (0.1 rad/s .. 1e13 rad/s,
magnitude and phase), weighted ten times to every listed magnitude with one knob moved, and
weighted a hundred times to the reference's six poles, six zeros and DC gain (which fix its
coefficients up to one factor), with a penalty when any pole over a grid of knob settings decays
slower than 2 rad/s (a feedback network of free parts easily turns unstable between the listed
settings). The deep branch's 0.5 H and 2.2 uF and the presence capacitor's 1 uF stay fixed. The committed values
came from starts at the Uberschall filters' 0.422 H branch (POWER_AMP.md). Prints the values to
copy into derive.py's POWER_AMP, each row's errors and the slowest pole over a 41 x 41 x 6 knob
grid. The committed set (coefficients within 3e-4 of the reference's up to one factor, rows
within 0.043 %, slowest pole -18.7 rad/s over that grid) came from runs with master 0, 0.5 and 1
only in the stability grid, the branch started from the first model's 0.422 H and 3 uF.
Needs numpy and scipy (tools/packages.txt).
"""
import sys

import numpy as np
import scipy.linalg
from scipy.optimize import least_squares

import derive
import search

GRID = 1j * np.logspace(-1, 13, 90)
TABLE_S = 2j * np.pi * np.array(search.F_TABLE)


class NumericNetwork:
    """The parts of a nodal.Network, kept as admittance stamps for a numeric solve."""

    def __init__(self):
        self.parts = []

    def R(self, a, b, v):
        self.parts.append((a, b, a, b, lambda s, v=v: np.full_like(s, 1 / v)))
        return self

    def C(self, a, b, v):
        self.parts.append((a, b, a, b, lambda s, v=v: s * v))
        return self

    def VCCS(self, a, b, c, d, gm):
        self.parts.append((a, b, c, d, lambda s, gm=gm: np.full_like(s, gm)))
        return self

    def solve(self, s, out):
        nodes = sorted({n for p in self.parts for n in p[:4]} - {"in", "0"})
        index = {n: i for i, n in enumerate(nodes)}
        Y = np.zeros((len(s), len(nodes), len(nodes)), complex)
        rhs = np.zeros((len(s), len(nodes)), complex)
        for a, b, c, d, y in self.parts:
            y = y(s)
            for node, sign in ((a, 1), (b, -1)):
                if node not in index:
                    continue
                for ctl, csign in ((c, 1), (d, -1)):
                    if ctl in index:
                        Y[:, index[node], index[ctl]] += sign * csign * y
                    elif ctl == "in":
                        rhs[:, index[node]] -= sign * csign * y
        return np.linalg.solve(Y, rhs[..., None])[..., 0][:, index[out]]

    def pencil(self, with_input=False):
        """G and C of Y(s) = G + s C over the unknown nodes (and the input's column)."""
        nodes = sorted({n for p in self.parts for n in p[:4]} - {"in", "0"})
        index = {n: i for i, n in enumerate(nodes)}
        columns = dict(index, **({"in": len(nodes)} if with_input else {}))
        G, C = (np.zeros((len(nodes), len(columns))) for _ in range(2))
        for a, b, c, d, y in self.parts:
            y0, y1 = y(np.zeros(1))[0].real, y(np.ones(1))[0].real
            for node, sign in ((a, 1), (b, -1)):
                for ctl, csign in ((c, 1), (d, -1)):
                    if node in index and ctl in columns:
                        G[index[node], columns[ctl]] += sign * csign * y0
                        C[index[node], columns[ctl]] += sign * csign * (y1 - y0)
        return G, C, index

    def zeros(self, out):
        """The transmission zeros to the output node: the bordered pencil [[Y, Y_in], [e_out, 0]]."""
        G, C, index = self.pencil(with_input=True)
        A = np.vstack([G, np.eye(1, G.shape[1], index[out])])
        B = np.vstack([C, np.zeros((1, C.shape[1]))])
        e = scipy.linalg.eigvals(A, -B)
        return e[np.isfinite(e)]

    def poles(self):
        """The natural frequencies: det(G + s C) = 0 as a generalised eigenproblem."""
        G, C, _ = self.pencil()
        if not (np.all(np.isfinite(G)) and np.all(np.isfinite(C))):
            return np.array([np.inf])
        e = scipy.linalg.eigvals(G, -C)
        return e[np.isfinite(e)]


def network(P, knobs):
    m, d, p = knobs
    tm, td, tp = search.audio(m), search.audio(d), search.linear(p)
    return derive.power_amp_network(NumericNetwork(), P, 1000.0, (1 - tm) * 1e6 + 120000, tm * 1e6, (1 - td) * 22000,
                                    (1 - tp) * 22000 + 680)


def response(P, knobs, s):
    return network(P, knobs).solve(s, derive.POWER_AMP_OUTPUT)


# Knob corners and midpoints at which every pole must stay in the left half-plane.
STABILITY_KNOBS = [(m / 10, d, p) for m in range(11) for d in (0, 0.25, 0.5, 0.75, 0.9, 0.95, 1) for p in (0, 0.5, 1)]


SLOWEST = 2.0  # rad/s: the slowest decay allowed

# Standard values a free fit landed on within 5e-4, kept fixed: the deep branch and presence capacitor.
FIXED = {"Ld": 0.5, "Cdp": 2.2e-6, "Cp": 1e-6}
PA_NUM, PA_DEN = search.PA_NUM, search.PA_DEN
REFERENCE_POLES = np.sort(np.abs(np.roots(PA_DEN[::-1])))
_zeros = np.roots(PA_NUM[::-1])
REFERENCE_ZEROS = _zeros[np.argsort(np.abs(_zeros))].real


def largest_real_part(P):
    return max(np.max(network(P, k).poles().real) for k in STABILITY_KNOBS)


def knobs_of(key):
    k = [0.5] * 3
    if key:
        k["mdp".index(key[0])] = float(key[1])
    return k


def main():
    seeds = int(sys.argv[1]) if len(sys.argv) > 1 else 4
    names = [k for k in derive.POWER_AMP if k not in FIXED]
    reference = np.polyval(search.PA_NUM[::-1], GRID) / np.polyval(search.PA_DEN[::-1], GRID)

    def residual(x):
        try:
            return fitted(x)
        except (np.linalg.LinAlgError, ValueError):
            return np.full(size, 1e3)

    def fitted(x):
        P = dict(FIXED, **dict(zip(names, np.exp(x))))
        r = response(P, [0.5] * 3, GRID) / reference
        out = [np.log(np.abs(r)), np.angle(r)]
        for key, values in search.PA_TABLE.items():
            if key:
                out.append(10 * np.log(np.abs(response(P, knobs_of(key), TABLE_S)) / np.array(values)))
        out.append([min(1e6, max(0.0, largest_real_part(P) + SLOWEST))])
        n = network(P, [0.5] * 3)
        poles = np.sort(np.abs(n.poles()))[:6]
        zeros = n.zeros(derive.POWER_AMP_OUTPUT)
        zeros = zeros[np.argsort(np.abs(zeros))][:6].real
        out.append(100 * np.log(poles / REFERENCE_POLES) if len(poles) == 6 else np.full(6, 10.0))
        same = len(zeros) == 6 and np.all(np.sign(zeros) == np.sign(REFERENCE_ZEROS))
        out.append(100 * np.log(np.abs(zeros / REFERENCE_ZEROS)) if same else np.full(6, 10.0))
        out.append([100 * np.log(response(P, [0.5] * 3, np.array([1e-9j]))[0].real / (PA_NUM[0] / PA_DEN[0]))])
        return np.concatenate(out)

    x0 = np.log([derive.POWER_AMP[n] for n in names])
    size = len(fitted(x0))
    rng = np.random.default_rng(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    best = None
    for t in range(seeds):
        try:
            with np.errstate(all="ignore"):
                r = least_squares(residual, x0 + (rng.normal(0, 0.4, len(x0)) if t else 0), method="lm", max_nfev=4000)
        except (np.linalg.LinAlgError, ValueError) as e:
            print("restart %d failed: %s" % (t, e))
            continue
        if np.isfinite(r.cost) and (best is None or r.cost < best.cost):
            best = r
    P = dict(FIXED, **dict(zip(names, np.exp(best.x))))
    print("largest real part of a pole over the knob grid: %.4g rad/s" % largest_real_part(P))
    print("POWER_AMP = {%s}" % ", ".join('"%s": %.6g' % kv for kv in P.items()))
    for key, values in search.PA_TABLE.items():
        h = np.abs(response(P, knobs_of(key), TABLE_S))
        print("  %-3s" % (key or "0.5"), " ".join("%+.3f%%" % (100 * (g / v - 1)) for g, v in zip(h, values)))
    grid = [(m, d, p) for m in np.linspace(0, 1, 41) for d in np.linspace(0, 1, 41) for p in np.linspace(0, 1, 6)]
    slowest = max(np.max(network(P, k).poles().real) for k in grid)
    print("slowest pole over a 41 x 41 x 6 knob grid: %.4g rad/s" % slowest)


if __name__ == "__main__":
    main()
