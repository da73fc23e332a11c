"""What was tried on the clean tone stack (a one-off record, not run by --check; the later
searches and what nine constraints leave are in tonestack_clean_constraints.py).

    python3 search_tonestack_clean.py           the reference's zeros, poles and limits
    python3 search_tonestack_clean.py search    the placements below (a few minutes)
    python3 search_tonestack_clean.py free      the core's resistors free as well (about ten minutes)
    python3 search_tonestack_clean.py extra     the nearest of those with one more free resistor
    python3 search_tonestack_clean.py moves     the nearest with one core part moved (about ten minutes)

The reference (all knobs 0.5, Rs = 46 391.75 ohm) factors as
  zeros: 0; 1 / (presence x 2.2 nF) = 8139.24 rad/s and 1 / 47 us = 21276.6 rad/s (each to 3e-9);
         5.30737e6 rad/s (the volume wiper's load); a complex pair -4841.08 +- 1975.27j
         (|z| = 5228.5 rad/s, Q = 0.54): the stack core's own quadratic;
  poles: all real, 86.65, 528.3, 4950.8, 19426, 31108, 169356 rad/s;
  limits: H -> s x 4.42686e-4 s at low frequency, H(infinity) = 4.08654e-4.
derive.py plays the classic treble/bass/mid core (the bass leg a fixed resistor, there being no
bass knob) with presence and the 47 us shelf as shunts at the treble wiper and a stopper into a
capacitance at the volume wiper: 1.64e-2 nepers with 220 kOhm as both slope and bass-leg resistor
and four fitted parts (treble, bass and mid capacitors, the stopper). Unlike the interstage, no
placement tried comes out exact, so the fitted response is kept:
- the listed 100 k, 220 k and 470 k as slope, bass leg and shelf resistor (6 ways, the shelf's
  capacitor 47 us / R), the shelf and the presence branch each a shunt at the source node, the
  treble wiper or the volume wiper, or in series (R || C) between the wiper and the volume pot:
  96 placements, best 6.0e-2 (`search`);
- derive.py's core with the listed 100 k added between any two nodes or in series with any part
  (83 placements): best 1.80e-2, none better than without it;
- derive.py's resistors with the bass and mid capacitors between any other two nodes (315
  placements): best the classic one; with the load or the shunts at the source node instead, or
  the bass and mid capacitors fixed at standard values with the slope and bass-leg resistors
  free: 1.4e-2 at best; one free resistor between any two nodes: 1.46e-2; the shelf or the
  presence branch as R || C in series between Rs and the core (63 placements): 4.6e-2;
- the phase inverter's 10 k source resistance as the stopper (capacitor from the 5.3e6 zero):
  0.94; a free slope resistor: 1.5e-2 (212 k); the listed 100 k as slope resistor: 2.1e-1.
With four free values against twelve coefficient ratios an exact fit singles out the reference's
own placement; none of these is it.

The classic core is ruled out whatever its resistors (`free`): with the slope and bass-leg
resistors free as well (six free values) and each of the shelf and the presence branch a shunt at
the source node, the treble wiper or the volume wiper, or R || C in series ahead of Rs or ahead of
the volume pot (25 placements), the closest is 1.9e-3 nepers (shelf at the source node, 225 k and
249 k). A free leak at the volume wiper besides (seven values) comes closest with 470 k || 100 pF
in series between the treble wiper and the volume pot and the presence branch a shunt at the
source node: 8.69e-5 nepers (7.5e-4 dB; every start lands there), with treble 214.05 pF, bass
22.188 nF, mid 21.789 nF, stopper 3245.2, slope 126.16 k, bass leg 285.54 k, leak 700.2 k; with
the two 22 nF pinned to 22 nF it is 2.3e-3, so they are not standard values either; the leak
at any other node instead is worse (3.9e-4 at the treble pot's top, 1e-3 to 2e-2 elsewhere),
behind the stopper (across the load's capacitance) the same 8.69e-5. Next best:
9.2e-4 (shelf at the wiper, presence at the source node). The nearest one's coefficients are
within 0.17 % of the reference's after one common scale (its complex pair -4843.2 +- 1981.8j);
one more free resistor between any two of its nodes (`extra`, 45 placements) gets 2.1e-5 at
best (329 k from the mid node to the treble wiper), none exact. An exact placement reaches the fit's
own rounding (about 1e-8 here), so the reference's core is not the treble/bass/mid network with
these branches hung on it, though the series shelf with the presence at the source node is the
nearest family found. What the reference does fix exactly: its low-frequency slope 4.42686e-4 s
(the three core capacitors into the DC-resistive side, weighted by their transfer resistances to
the wiper), the core's own numerator 1 + 3.54168e-4 s + 3.65795e-8 s^2 (the complex pair;
independent of Rs and of everything behind the treble wiper when the shunts sit on cut nodes; the
classic core meets it along a one-parameter family for any listed slope and bass-leg resistor),
and the stopper, pinned at 3.2 k to 3.8 k by H(infinity) in every fit.

Also tried on the nearest family (seven free values each, not better or not exact):
- the load as the driven triode (gm 1.6 mS, rp 62.5 k, 2.4 pF grid to plate, free plate load and
  unbypassed cathode resistor) instead of the stopper: the same 8.6e-5 (102 k, 2.73 k), and no
  better for the other seven shelf and presence placements (9e-4 at best); the load's form is not
  what is missing. Its coefficient scale is not the reference's either (the stopper model's is
  10.08 times the reference's, the triode model's 4.4e6 times).
- the shelf resistor free (capacitor 47 us / R): 2.1e-5 at 467.9 k in series, 4.8e-4 to 2.5e-3 as a
  shunt at the source node or the treble wiper; the 470 k stands.
- any one of the eight core parts (three capacitors, slope, bass leg, mid control, both treble
  legs) moved between any other two of the nodes A, T, O, Y, X, M, 0 (`moves`, 160 placements):
  best 2.4e-5 with the bass leg from the treble wiper to the mid node (the treble pot's lower leg
  then ending in the bass capacitor; slope 134.1 k, bass leg 283.4 k, leak 1.078 M), next 9.3e-5
  (bass leg to ground); from that best one, any one more part moved (160 more): nothing better.
- the listed values pinned (slope and bass leg each 100 k, 220 k or 470 k, the bass leg to the
  bass node or the treble wiper) with the listed 1 M between any two of the ten nodes, the three
  capacitors, stopper and leak free (630 placements): best 2.6e-2 (100 k, 470 k, 1 M from the
  shelf's node to ground), so no classic core is built from the listed resistors.
- the classic resistors (slope and bass leg free) with the three capacitors between any three
  pairs of the nodes A, T, O, Y, X, M, 0 (1330 sets, 583 with a zero at DC of first order and a
  finite non-zero H(infinity)): best the classic placement (8.69e-5), next 8.3e-4 (the treble
  capacitor from the source node to the mid node).
- two of the slope, bass leg and mid control moved at once (712 placements past the same check):
  best 2.4e-5 (the roles of slope and bass leg exchanged, i.e. the same as above); one of the
  treble legs moved together with any one of the other four resistors (1349 placements): best
  8.69e-5 again (a relabelling of the nearest), then 2.9e-4; all three of the slope, bass leg and
  mid control moved at once with the classic capacitors (6896 placements, 3652 past the check,
  bridged-T and series-into-shunt shapes among them): best 8.2e-4 (slope and bass leg exchanged,
  the mid control from the treble pot's top to the mid node), next 2.2e-2.
- the absolute scale: with a resistive load, den[0] of the classic DC network (the ring through
  the lower treble leg, bass leg, mid control, shelf and volume, the leak beside the lower
  volume part) is VL leak + (VL + leak) ring >= 1.8e11 for any leak, above the reference's
  1.455e11, so the reference carries a factor (likely its load's, as the lead stack does) and
  its den[0] was not used as a constraint.
So moving or re-valuing parts of the classic skeleton, one or two at a time, does not reach the
reference; what is left is a core of another shape.
"""
import itertools
import sys

import numpy as np
from scipy.optimize import least_squares

T = 0.1538461595773697
RS = 46391.75257731959
TU, TL, PRES = (1 - T) * 220e3, T * 220e3, T * 220e3 + 22e3
VU, VL, MIDS = (1 - T) * 1e6, T * 1e12 / (T * 1e6 + 1e6), 0.5 * 25e3
LOAD_TIME_CONSTANT = 1.88418e-7
DEN = [1.45486659e11, 1.99682885e9, 3750733.68, 966.059592, 0.0651667052, 1.41415006e-6, 6.27242375e-12]
NUM = [0, 64404946.1, 33762.2465, 6.60873637, 0.000533137673, 1.37043314e-8, 2.56325155e-15]
S = 1j * np.logspace(0, 8, 120)
TARGET = np.polyval(NUM[::-1], S) / np.polyval(DEN[::-1], S)


def response(parts, out="V"):
    nodes = sorted({n for _, a, b, _ in parts for n in (a, b)} - {"in", "0"})
    index = {n: i for i, n in enumerate(nodes)}
    Y = np.zeros((len(S), len(nodes), len(nodes)), complex)
    rhs = np.zeros((len(S), len(nodes)), complex)
    for kind, a, b, v in parts:
        y = 1 / v if kind == "R" else S * v
        for n, m in ((a, b), (b, a)):
            if n in index:
                Y[:, index[n], index[n]] += y
                if m in index:
                    Y[:, index[n], index[m]] -= y
                elif m == "in":
                    rhs[:, index[n]] += y
    return np.linalg.solve(Y, rhs[..., None])[:, index[out], 0]


def network(x, slope, bass_leg, shelf_r, shelf_at, presence_at):
    treble, bass_cap, mid_cap, stopper = x
    p = [("R", "in", "A", RS), ("C", "A", "T", treble), ("R", "A", "X", slope), ("C", "X", "Y", bass_cap),
         ("C", "X", "M", mid_cap), ("R", "T", "O", TU), ("R", "O", "Y", TL), ("R", "Y", "M", bass_leg),
         ("R", "M", "0", MIDS), ("R", "V", "0", VL), ("R", "V", "g", stopper),
         ("C", "g", "0", LOAD_TIME_CONSTANT / stopper)]
    top = "O"
    for name, at, r, c in (("q", presence_at, PRES, 2.2e-9), ("h", shelf_at, shelf_r, 47e-6 / shelf_r)):
        if at == "series":
            p += [("R", top, top + name, r), ("C", top, top + name, c)]
            top = top + name
        else:
            p += [("R", at, name, r), ("C", name, "0", c)]
    return p + [("R", top, "V", VU)]


def network_free(x, shelf_at, presence_at):
    """network() with the slope and bass-leg resistors in x[4:6], an optional leak x[6] at the
    volume wiper, and "source" placing a branch as R || C between the source and Rs."""
    branches = {"q": presence_at, "h": shelf_at}
    p = network(x[:4], x[4], x[5], 470e3, *["A" if a == "source" else a for a in (shelf_at, presence_at)])
    p = [q for q in p if not ({q[1], q[2]} & {n for n, at in branches.items() if at == "source"})]
    src = "in"
    for name, r, c in (("q", PRES, 2.2e-9), ("h", 470e3, 1e-10)):
        if branches[name] == "source":
            p += [("R", src, "s" + name, r), ("C", src, "s" + name, c)]
            src = "s" + name
    p = [("R", src, "A", RS) if q == ("R", "in", "A", RS) else q for q in p]
    if len(x) > 6:
        p.append(("R", "V", "0", x[6]))
    return p


def fit_free(config, leak, starts=15, seed=1):
    rng = np.random.default_rng(seed)
    lo, hi = [-14, -14, -14, 0, 2, 0, 3], [-4, -4, -4, 7, 8, 8, 10]
    n = 7 if leak else 6

    def residual(lx):
        d = np.log(response(network_free(10.0**lx, *config)) / TARGET)
        return np.concatenate([d.real, d.imag])

    best = None
    for _ in range(starts):
        x0 = np.array([rng.uniform(-11, -9), rng.uniform(-9, -7), rng.uniform(-9, -7), rng.uniform(3, 4.5),
                       rng.uniform(4, 6.3), rng.uniform(4, 6.3), rng.uniform(5, 8)][:n])
        r = least_squares(residual, x0, bounds=(lo[:n], hi[:n]), xtol=1e-15, ftol=1e-15, gtol=1e-15,
                          max_nfev=2000)
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    return best


NEAREST = [2.1405157e-10, 2.2187804e-8, 2.1789364e-8, 3245.2161, 126155.39, 285544.18, 700216.26]


def fit_extra(a, b):
    """The nearest free placement (series shelf, presence at the source node, leak) with one more
    free resistor from a to b, started from NEAREST."""
    def residual(lx):
        x = 10.0**lx
        d = np.log(response(network_free(list(x[:7]), "series", "A") + [("R", a, b, x[7])]) / TARGET)
        return np.concatenate([d.real, d.imag])

    best = None
    for r0 in (1e4, 1e5, 1e6, 1e7):
        r = least_squares(residual, np.log10(NEAREST + [r0]), xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=1500,
                          method="lm")
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    return best


MOVABLE = ("treble", "slope", "bass cap", "mid cap", "treble upper", "treble lower", "bass leg", "mids")


def fit_moved(part, a, b):
    """The nearest free placement with one core part (MOVABLE's name) moved to run from a to b."""
    where = {"treble": 1, "slope": 2, "bass cap": 3, "mid cap": 4, "treble upper": 5, "treble lower": 6,
             "bass leg": 7, "mids": 8}[part]

    def parts(x):
        p = network_free(list(x), "series", "A")
        return p[:where] + [(p[where][0], a, b, p[where][3])] + p[where + 1:]

    def residual(lx):
        d = np.log(response(parts(10.0**lx)) / TARGET)
        return np.concatenate([d.real, d.imag]) if np.all(np.isfinite(d)) else np.full(2 * len(S), 10.0)

    best = None
    for k in range(3):
        x0 = np.log10(NEAREST) + np.random.default_rng(k).normal(0, 0.3 if k else 0, 7)
        r = least_squares(residual, x0, xtol=1e-14, ftol=1e-14, gtol=1e-14, max_nfev=1500, method="lm")
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    return best


def fit(config, starts=8, seed=0):
    rng = np.random.default_rng(seed)

    def residual(lx):
        d = np.log(response(network(10.0**lx, *config)) / TARGET)
        return np.concatenate([d.real, d.imag])

    best = None
    for _ in range(starts):
        x0 = np.array([rng.uniform(-11, -8), rng.uniform(-10, -7), rng.uniform(-10, -7), rng.uniform(2, 5)])
        r = least_squares(residual, x0, bounds=([-14, -14, -14, 0], [-4, -4, -4, 7]), xtol=1e-15, ftol=1e-15,
                          gtol=1e-15, max_nfev=500)
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    return best


def main():
    print("zeros", np.sort_complex(np.roots(NUM[:0:-1])))
    print("poles", np.sort_complex(np.roots(DEN[::-1])))
    print("low-frequency slope %.6g s, H(infinity) %.6g" % (NUM[1] / DEN[0], NUM[6] / DEN[6]))
    print("derive.py's placement: %.3g nepers" % fit((220e3, 220e3, 470e3, "O", "O"))[0])
    if sys.argv[1:] == ["free"]:
        for leak in (False, True):
            for config in itertools.product(["A", "O", "V", "series", "source"], repeat=2):
                worst, values = fit_free(config, leak)
                print("%.3g nepers shelf, presence %s, leak %s: %s" % (worst, config, leak,
                                                                      ["%.6g" % v for v in values]))
        return
    if sys.argv[1:] == ["extra"]:
        with np.errstate(all="ignore"):
            for a, b in itertools.combinations(["A", "T", "X", "Y", "M", "O", "Oh", "V", "q", "0"], 2):
                worst, values = fit_extra(a, b)
                print("%.3g nepers with %s-%s: %s" % (worst, a, b, ["%.6g" % v for v in values]))
        return
    if sys.argv[1:] == ["moves"]:
        with np.errstate(all="ignore"):
            for part in MOVABLE:
                for a, b in itertools.combinations(["A", "T", "O", "Y", "X", "M", "0"], 2):
                    worst, values = fit_moved(part, a, b)
                    print("%.3g nepers with the %s from %s to %s: %s" % (worst, part, a, b,
                                                                        ["%.5g" % v for v in values]))
        return
    if sys.argv[1:] != ["search"]:
        return
    found = []
    for slope, bass_leg, shelf_r in itertools.permutations([100e3, 220e3, 470e3]):
        for shelf_at, presence_at in itertools.product(["A", "O", "V", "series"], repeat=2):
            config = (slope, bass_leg, shelf_r, shelf_at, presence_at)
            found.append(fit(config) + (config,))
    found.sort(key=lambda f: f[0])
    for worst, values, config in found[:5]:
        print("%.3g nepers %s: %s" % (worst, config, ["%.5g" % v for v in values]))


if __name__ == "__main__":
    main()
