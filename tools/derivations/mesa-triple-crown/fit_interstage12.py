"""Where do the first interstage's parts sit, and what capacitor bypasses triode 2's cathode?

    python3 fit_interstage12.py        (a one-off: a few minutes)

The skeleton: source rs, coupling capacitor, 2.2 M leak, the series resistor to the gain pot, the
wiper into the grid through 470 k, triode 2 (gm, rp, grid-to-plate capacitance, plate load, 1.8 k
cathode resistor with an unknown bypass capacitor). Tried: the 20 pF and the two bright capacitors
across every pair of the network's nodes. Each arrangement's bypass capacitor is fitted by least
squares on the logs of the printed orange coefficients (bright on and off, several gain settings)
from several starts; the best are printed with their largest relative error. derive.py builds the
winner (20 pF grid to ground, b x 82 pF across the series resistor, b x 1 nF across the pot's upper
part, 1 uF bypass: within 1e-7 of every printed coefficient of both networks).
"""
import itertools
import os
import sys

import numpy as np
from scipy.optimize import least_squares

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from derive import FIRST_INTERSTAGE, FIRST_SOURCE  # noqa: E402

RL = 100e3 * 1.47e6 / 1.57e6


def coefficients(parts, order, radius=3e4):
    """Numerator and denominator of V(G) / V(in) from determinants on a circle of s (FFT)."""
    nodes = sorted({n for k, a, b, _ in parts for n in (a if k == "VCCS" else (a, b))} - {"0", "in"})
    at = {n: i for i, n in enumerate(nodes)}
    m = 2 * len(nodes) + 2
    s = radius * np.exp(2j * np.pi * np.arange(m) / m)
    Y = np.zeros((m, len(nodes), len(nodes)), complex)
    rhs = np.zeros((m, len(nodes)), complex)
    for kind, a, b, v in parts:
        if kind == "VCCS":
            (op, om, cp, cm) = a
            for o, sign in ((op, 1), (om, -1)):
                for c, csign in ((cp, 1), (cm, -1)):
                    if o in at and c in at:
                        Y[:, at[o], at[c]] += sign * csign * v
            continue
        y = np.full(m, 1 / v, complex) if kind == "R" else s * v
        for n, o in ((a, b), (b, a)):
            if n in at:
                Y[:, at[n], at[n]] += y
                if o in at:
                    Y[:, at[n], at[o]] -= y
                elif o == "in":
                    rhs[:, at[n]] += y
    Yn = Y.copy()
    Yn[:, :, at["G"]] = rhs
    scale = radius ** np.arange(m) * m
    den = (np.fft.fft(np.linalg.det(Y)) / scale).real[: order + 1]
    num = (np.fft.fft(np.linalg.det(Yn)) / scale).real[: order + 1]
    return num, den


def network(t, b, places, bypass):
    parts = [("R", "in", "A", FIRST_SOURCE), ("C", "A", "B", 2.2e-9), ("R", "B", "0", 2.2e6), ("R", "B", "D", 3.3e6),
             ("R", "D", "W", (1 - t) * 1e6), ("R", "W", "0", t * 1e6), ("R", "W", "G", 470e3),
             ("C", "G", "P", 2.4e-12), ("R", "P", "0", RL), ("R", "P", "K", 62500.0),
             ("VCCS", ("P", "K", "G", "K"), None, 0.0016), ("R", "K", "0", 1800.0), ("C", "K", "0", bypass)]
    return parts + [("C", x, y, c) for (x, y), c in zip(places, (20e-12, 82e-12 * b, 1e-9 * b))]


def references(gains):
    for state, b in (("off", 0.005), ("on", 0.995)):
        table_den, table_num = FIRST_INTERSTAGE["orange " + state]
        for t in gains:
            value = lambda rows: np.array([r[0] + t * (r[1] + t * r[2]) for r in rows])  # noqa: E731
            yield t, b, value(table_den), value(table_num)


def residuals(x, places, refs):
    out = []
    for t, b, want_den, want_num in refs:
        num, den = coefficients(network(t, b, places, np.exp(x[0])), 6)
        k = want_den[0] / den[0]
        out += [np.log(abs(g * k / w)) for g, w in zip(np.r_[den, num], np.r_[want_den, want_num]) if w != 0]
    return np.nan_to_num(np.array(out), nan=50.0, posinf=50.0, neginf=-50.0)  # degenerate fits score badly


def main():
    refs = list(references([0.5]))
    pairs = list(itertools.combinations(["A", "B", "D", "W", "G", "0"], 2))
    scored = []
    for places in itertools.product(pairs, repeat=3):
        best = None
        for start in (1e-8, 1e-6, 1e-4):
            fit = least_squares(residuals, [np.log(start)], args=(places, refs))
            if best is None or fit.cost < best.cost:
                best = fit
        scored.append((float(np.max(np.abs(np.expm1(best.fun)))), float(np.exp(best.x[0])), places))
    scored.sort(key=lambda r: r[0])
    # The best few again against every gain setting, from the bypass found.
    refs = list(references([0.05, 0.3, 0.5, 0.8, 0.95]))
    for _, bypass, places in scored[:6]:
        fit = least_squares(residuals, [np.log(bypass)], args=(places, refs), xtol=1e-15, ftol=1e-15)
        err = float(np.max(np.abs(np.expm1(fit.fun))))
        print("%.2e  bypass %.6g F  20 pF %s  82 pF %s  1 nF %s" % (err, np.exp(fit.x[0]), *places))


if __name__ == "__main__":
    with np.errstate(divide="ignore", invalid="ignore", over="ignore"):
        main()
