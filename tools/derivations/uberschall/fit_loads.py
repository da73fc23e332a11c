"""One-off fit of the parts that derive.py takes as fitted constants (not run by --check).

    python3 fit_loads.py

For a candidate network with unknown parts, fits the parts' logarithms and one overall scale so
that the derived coefficients match a reference coefficient set, by least squares on the
logarithms of the coefficients from many random starts, and prints the best fit and its largest
relative error. The lead stack's load is the case below.

    python3 fit_loads.py clean      (the clean stack: a fit to the reference response)

The clean stack matches no placement of its listed parts, so its missing parts are fitted to the
reference response instead (complex log of H over 1 rad/s to 1e8 rad/s, then checked from 20 Hz to
20 kHz), on the topology in derive.py. (The clean interstage's three capacitors and branch
resistor came from the same kind of fit, search_interstage12_clean.py; they landed on standard
values that reproduce every coefficient.) The stack's extra branch came from the same search over its nodes,
with its four capacitors free and the load at the volume wiper (the best: beside the bass
capacitor, 1.8e-2; next from the mid node to ground, 2.8e-2); it was replaced by the stack in
derive.py, whose presence, 470 k / 100 pF and load zeros are the reference's own (1.65e-2 with
four fitted parts; a free slope resistor gives 1.5e-2 at 212 k, the listed 100 k 2.1e-1 in the
coefficients).
"""
import os
import sys

import numpy as np
import sympy as sp
from scipy.optimize import least_squares

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
import nodal  # noqa: E402


def fit(num, den, unknowns, reference, ranges, starts=30, seed=1):
    """reference: (num, den) lists; zero entries must be structural zeros of the network."""
    pairs = [(c, r) for c, r in zip(list(num) + list(den), list(reference[0]) + list(reference[1])) if r != 0]
    fs = [sp.lambdify(unknowns, c, "math") for c, _ in pairs]

    def residual(x):
        v = [10.0**xi for xi in x]
        out = np.array([np.log(abs(f(*v))) - np.log(abs(r)) for f, (_, r) in zip(fs, pairs)])
        return out - np.mean(out)

    rng = np.random.default_rng(seed)
    best = None
    for _ in range(starts):
        x0 = np.array([rng.uniform(np.log10(a), np.log10(b)) for a, b in ranges])
        try:
            r = least_squares(residual, x0, xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=4000)
        except (ValueError, OverflowError, ZeroDivisionError):
            continue
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    worst, values = best
    v = list(values)
    scale = np.exp(np.mean([np.log(abs(r)) - np.log(abs(f(*v))) for f, (_, r) in zip(fs, pairs)]))
    return worst, values, scale


def lead_stack():
    def par(a, b):
        return a * b / (a + b)

    at, lt = nodal.audio_taper, nodal.linear_taper
    x = nodal.exact
    tb, tm, tt, tv, sh = at(0.5), lt(0.5), at(0.5), at(0.5), lt(0.0)
    c, rb, rl = sp.symbols("c rb rl")
    n = nodal.Network()
    n.R("in", "A", x(1680.37)).C("A", "T", x(2.7e-10 + sh * 8.1e-10)).R("A", "X", 33000)
    n.C("X", "Y", sp.Rational(44, 10**9)).C("X", "W", sp.Rational(22, 10**9))
    n.R("T", "O", x((1 - tt) * 500000.0)).R("O", "Y", x(par(tt * 500000.0, 270000.0)))
    n.R("Y", "W", x((1 - tm) * 25000.0 + tb * 1e6)).R("W", "0", x(tm * 25000.0))
    n.R("O", "V", x((1 - tv) * 500000.0)).R("V", "0", x(par(tv * 500000.0, 1e6)))
    n.R("V", "0", rl).R("V", "g", rb).C("g", "0", c)
    num, den = nodal.transfer_function(n, "in", "V")
    reference = ([0.0, 1.4288248e15, 5.65217604e11, 64834828.2, 14.8778317],
                 [1.79751806e18, 1.55831308e16, 1.26391419e13, 1.40586636e9, 1374.99131])
    return fit(num, den, [c, rb, rl], reference, [(1e-12, 1e-7), (10, 1e6), (1e4, 1e8)])


def response_fit(network, reference, x0, lo=1.0, hi=1e8):
    """network(values) -> (num, den) float lists; least squares on log H against the reference
    (num, den) from lo to hi rad/s over the logarithms of the values."""
    w = np.logspace(np.log10(lo), np.log10(hi), 300)

    def h(num, den):
        return np.polyval(np.array(num, float)[::-1], 1j * w) / np.polyval(np.array(den, float)[::-1], 1j * w)

    target = h(*reference)

    def residual(x):
        d = np.log(h(*network(10.0**x)) / target)
        return np.concatenate([d.real, d.imag])

    r = least_squares(residual, np.log10(x0), xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=3000)
    return np.max(np.abs(r.fun)), 10.0**r.x


def clean_networks():
    import derive

    t, m = nodal.audio_taper(0.5), nodal.linear_taper(0.5)
    rs = 46391.75257731959
    c = sp.symbols("c0:6", positive=True)
    num, den = derive.tonestack_clean_network(c[:4])
    f = sp.lambdify(sp.symbols("rs mids trebleUpper trebleLower presence volumeUpper volumeLower") + c[:4],
                    [num, den], "math")
    reference = ([0, 64404946.1, 33762.2465, 6.60873637, 0.000533137673, 1.37043314e-8, 2.56325155e-15],
                 [1.45486659e11, 1.99682885e9, 3750733.68, 966.059592, 0.0651667052, 1.41415006e-6, 6.27242375e-12])
    knobs = [rs, m * 25000.0, (1 - t) * 220000.0, t * 220000.0, t * 220000.0 + 22000.0, (1 - t) * 1e6,
             t * 1e12 / (t * 1e6 + 1e6)]
    worst, v = response_fit(lambda x: f(*knobs, *x), reference, [float(x) for x in derive.CLEAN_STACK_PARTS])
    print("clean stack parts:", ["%.9g" % x for x in v], "worst %.3g nepers" % worst)


if __name__ == "__main__" and sys.argv[1:] == ["clean"]:
    clean_networks()
elif __name__ == "__main__":
    worst, values, scale = lead_stack()
    print("lead stack load: C %.8g F, stopper %.8g ohm, leak %.8g ohm; scale %.11g; worst %.3g"
          % (values[0], values[1], values[2], scale, worst))
