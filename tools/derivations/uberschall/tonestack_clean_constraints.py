"""What the clean tone stack's reference still allows (a record beside search_tonestack_clean.py).

    python3 tonestack_clean_constraints.py           checks the findings below (about a minute)
    python3 tonestack_clean_constraints.py combos    slope and bass leg at listed sums, pots free
    python3 tonestack_clean_constraints.py shelf     the 47 us shelf from 100 k or 1 M instead
    python3 tonestack_clean_constraints.py branches  one part moved onto the branch nodes (minutes)
    python3 tonestack_clean_constraints.py volume    the volume pot ahead of the core
    python3 tonestack_clean_constraints.py pots      pot legs reversed, or pot values free
    python3 tonestack_clean_constraints.py bright    a bright capacitor and grid capacitance as the load

Counting. The three part zeros (presence x 2.2 nF, 47 us, the load's 5.30737e6 rad/s) are built
into every candidate, so of the reference's twelve coefficient ratios nine are left: the core's
quadratic (two), the gain (one) and the six poles. A candidate near the target with nine free
values generally fits it exactly, right or wrong: the nearest family (series 470 k || 100 pF
shelf, presence at the source node, stopper and leak at the volume wiper) with any two of its
three pot positions freed as well reaches 1e-11 nepers, at positions that mean nothing (treble
0.1510, volume 0.1504; treble 0.1471, mids 0.4851; volume 0.1481, mids 0.5106), while seven or
eight free values leave 8.7e-5 to 1.8e-5. So only a fit with at most eight free values can
identify the network; a nine-value fit proves nothing.

Findings (`check` asserts the first three):
- The absolute scale. Both interstages reproduce their references without a factor in the tooling's
  convention (every coefficient times the product of all resistances). In it den[0] is the forest
  sum of the DC network (Rs to ground), a product of (resistors - nodes) resistances; 1.455e11 ohm^2
  needs exactly two independent DC loops (three would give at least 12.5 k x 33.8 k x 46.4 k =
  2e13). No theta or two-loop DC graph of the listed resistors and pot parts (each at most once,
  the volume's lower part with or without its 1 M) gives 1.45486659e11 within its rounding
  (3.4e-9): with the pots at the reference knobs the nearest is 5e-6; with linear-taper positions
  mixed in, 2.7e-8, from sums that take one pot at two positions at once; with each fixed value
  (100 k, 220 k, 470 k, 1 M) allowed twice, as the interstages needed, none within 2e-8. So the
  reference's DC network holds a resistance the list does not name, or its set carries a factor of
  its own (as the lead stack's does).
- Standard capacitors. The classic core's transfer admittance zeros (treble wiper shorted) are
  s (n1 + n2 s + n3 s^2) with n1..n3 below (core_zeros); no three E12 capacitors from 1 pF to
  8.2 uF meet 1 + 3.54168e-4 s + 3.65795e-8 s^2 within 5e-4 (log sum) for any slope and bass leg
  among 100 k, 220 k, 470 k, 1 M, 122 k, Rs, the presence, the treble's upper part, the volume's
  parts, 320 k, 570 k, 690 k, 470 k || 220 k (best 5.1e-4: presence-valued slope, 220 k, 330 pF,
  560 nF, 22 nF). The interstages' capacitors are standard values, this core's are not.
- The unlisted values are not listed sums at other pot positions: the nearest family with the slope
  and bass leg pinned to 100 k, 122 k, 100 k + treble lower, 470 k || 220 k, 220 k (slope) and
  220 k, 100 k + treble upper, 220 k + presence, 320 k, 242 k, 470 k, 470 k || 1 M (bass leg), and
  all three pot positions free besides (eight values): best 2.7e-5 (100 k + treble lower, 220 k),
  none exact (`combos`).
- The shelf's 47 us as 100 k x 470 pF or 1 M x 47 pF, which frees 470 k for the core: slope and
  bass leg any two of the other listed values, the shelf a shunt at the source node, the treble
  wiper, the volume wiper or in series, the presence at the source node, the treble wiper or the
  volume wiper, the three core capacitors, stopper and leak free (five values, 288 placements):
  best 2.5e-2 (`shelf`).
- One part of the nearest family (presence, treble, slope, bass, mid and shelf parts, both treble
  legs, bass leg, mids, volume legs, leak) moved to end on the shelf's node, the volume wiper, the
  presence node or the load's node (seven values, 501 placements): best 7.4e-4 (the bass leg from
  the treble wiper to the volume wiper); the load's stopper or capacitor from its node to any other
  node (19 + 10): best 5.0e-4 (the load on the treble wiper), none near exact (`branches`).
- The volume pot ahead of the core (Rs into the volume, its wiper driving the classic core, the
  treble wiper the output with the stopper and leak; the presence at the source node, the volume
  wiper, the core's input or the output, the shelf in series before or after the volume or a shunt
  at one of those nodes; seven values, 24 placements): best 6.0e-2 (`volume`; its fits have local
  minima, a second run's best was 0.10).
- The pots read the other way round (treble, volume or both with t as the upper leg; seven
  values): 2.5e-2 at best. The pots' values free instead of their positions, with slope and bass
  leg any two of 100 k, 220 k, 470 k, 1 M (three of the five pot legs free, eight values, 60
  cases): best 1.8e-5 (100 k and 1 M, the treble legs 38.4 k and 18.9 k, the volume's upper leg
  921 k), none exact (`pots`).
- The load's zero from a bright capacitor across the volume's upper leg (tau / 846 k = 0.223 pF)
  or from the treble wiper to the volume wiper, with a free grid capacitance and leak at the wiper
  instead of the stopper (seven values, 24 placements of presence and shelf): 0.44 at best, so the
  stopper stands (`bright`).
Exact relations of the printed set, for a later search: den[1] / den[0] = 0.0137252 s (the sum of
the open-circuit time constants), den[5] / den[6] = 225455 rad/s (the sum of the short-circuit
inverse time constants, which bounds the load: the resistance the volume wiper sees at high
frequency is at least 22.5 stoppers).
"""
import bisect
import itertools
import sys

import numpy as np
from scipy.optimize import least_squares

from search_tonestack_clean import DEN, MIDS, NUM, PRES, RS, S, T, TARGET, TL, TU, VL, VU, response

ZEROS = np.roots(NUM[:0:-1])
PAIR = [z for z in ZEROS if abs(z.imag) > 1]
CORE_A = float(-(PAIR[0] + PAIR[1]).real / (PAIR[0] * PAIR[1]).real)
CORE_B = float(1 / (PAIR[0] * PAIR[1]).real)
LOAD_TIME_CONSTANT = float(-1 / [z for z in ZEROS if abs(z) > 1e6][0].real)
NEAREST = [2.1405157e-10, 2.2187804e-8, 2.1789364e-8, 3245.2161, 126155.39, 285544.18, 700216.26]


def nearest(x, pots=(T, T, 0.5)):
    """The nearest family: x = treble, bass, mid capacitors, stopper, slope, bass leg, leak."""
    treble, bass_cap, mid_cap, stopper, slope, bass_leg, leak = x
    tt, tv, tm = pots
    return [("R", "in", "A", RS), ("R", "A", "q", PRES), ("C", "q", "0", 2.2e-9),
            ("C", "A", "T", treble), ("R", "A", "X", slope), ("C", "X", "Y", bass_cap), ("C", "X", "M", mid_cap),
            ("R", "T", "O", (1 - tt) * 220e3), ("R", "O", "Y", tt * 220e3), ("R", "Y", "M", bass_leg),
            ("R", "M", "0", tm * 25e3), ("R", "O", "Oh", 470e3), ("C", "O", "Oh", 100e-12),
            ("R", "Oh", "V", (1 - tv) * 1e6), ("R", "V", "0", tv * 1e12 / (tv * 1e6 + 1e6)),
            ("R", "V", "0", leak), ("R", "V", "g", stopper), ("C", "g", "0", LOAD_TIME_CONSTANT / stopper)]


def fit(parts, x0s):
    def residual(lx):
        try:
            with np.errstate(all="ignore"):
                d = np.log(response(parts(10.0**lx)) / TARGET)
        except np.linalg.LinAlgError:
            return np.full(2 * len(S), 10.0)
        return np.concatenate([d.real, d.imag]) if np.all(np.isfinite(d)) else np.full(2 * len(S), 10.0)

    best = None
    for x0 in x0s:
        r = least_squares(residual, np.log10(x0), xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=3000, method="lm")
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    return best


def starts(x0, count, seed, spread):
    rng = np.random.default_rng(seed)
    return [list(x0)] + [list(np.array(x0) * np.exp(rng.normal(0, spread, len(x0)))) for _ in range(count)]


def fit_nearest_with_pots(free):
    """The nearest family with the pot positions named in free (0 treble, 1 volume, 2 mids) fitted too."""
    def parts(x):
        pots = [T, T, 0.5]
        for i, v in zip(free, x[7:]):
            pots[i] = v
        return nearest(x[:7], pots)
    return fit(parts, starts(NEAREST + [[T, T, 0.5][i] for i in free], 3, 2, 0.2))


def den0_matches(tolerance):
    """DC forest sums of two loops (a b for two loops, a b + a c + b c for a theta) of listed parts."""
    values = {"Rs": RS, "mids": MIDS, "mids at 0.1538": T * 25e3, "mids upper": (1 - T) * 25e3,
              "treble upper": TU, "treble lower": TL, "treble at 0.5": 110e3, "presence": PRES,
              "presence at 0.5": 132e3, "presence part": T * 220e3, "presence rest": (1 - T) * 220e3,
              "volume upper": VU, "volume lower": T * 1e6, "volume lower || 1M": VL, "volume at 0.5": 5e5,
              "volume lower at 0.5 || 1M": 1e6 / 3, "470k": 470e3, "220k": 220e3, "100k": 100e3, "1M": 1e6,
              "22k": 22e3}
    names = list(values)
    sums = sorted((sum(values[names[i]] for i in c), frozenset(c))
                  for r in range(1, 5) for c in itertools.combinations(range(len(names)), r))
    keys = [v for v, _ in sums]
    found = []

    def near(x):
        i = bisect.bisect_left(keys, x * (1 - tolerance))
        while i < len(keys) and keys[i] <= x * (1 + tolerance):
            yield sums[i]
            i += 1

    for a, ca in sums:
        for b, cb in near(DEN[0] / a):
            if b >= a and not ca & cb:
                found.append(abs(a * b / DEN[0] - 1))
    small = [x for x in sums if x[0] < 1.01 * DEN[0] ** 0.5]
    for i, (a, ca) in enumerate(small):
        for b, cb in small[i:]:
            if ca & cb:
                continue
            for c, cc in near((DEN[0] - a * b) / (a + b)):
                if c >= b and not (cc & ca or cc & cb):
                    found.append(abs((a * b + a * c + b * c) / DEN[0] - 1))
    return sorted(found)


def core_zeros(c1, c2, c3, slope, bass_leg, tu=TU, tl=TL, mids=MIDS):
    """n2 / n1 and n3 / n1 of the classic core's transfer admittance to its shorted treble wiper."""
    n1 = c1 * (bass_leg + mids + tl) + c2 * (bass_leg + mids) + c3 * mids
    n2 = (c1 * c2 * (slope * (bass_leg + mids + tl) + bass_leg * tl + bass_leg * tu + mids * tl + mids * tu)
          + c1 * c3 * (slope * (bass_leg + mids + tl) + bass_leg * mids + mids * tl + mids * tu)
          + c2 * c3 * bass_leg * mids)
    n3 = c1 * c2 * c3 * bass_leg * (slope * mids + slope * tl + mids * tl + mids * tu)
    return n2 / n1, n3 / n1


def standard_capacitor_miss():
    e12 = [1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2]
    caps = np.array([m * 10.0**e for e in range(-12, -5) for m in e12])
    c1, c2, c3 = np.meshgrid(caps, caps, caps, indexing="ij")
    resistors = [1e5, 2.2e5, 4.7e5, 1e6, 1.22e5, RS, PRES, TU, VU, VL, T * 1e6, 3.2e5, 5.7e5, 6.9e5,
                 470e3 * 220e3 / 690e3]
    best = np.inf
    for slope, bass_leg in itertools.product(resistors, repeat=2):
        a, b = core_zeros(c1, c2, c3, slope, bass_leg)
        best = min(best, float(np.min(np.abs(np.log(a / CORE_A)) + np.abs(np.log(b / CORE_B)))))
    return best


def check():
    assert abs(CORE_A / 3.54168e-4 - 1) < 1e-5 and abs(CORE_B / 3.65795e-8 - 1) < 1e-5
    hits = den0_matches(1e-6)
    assert not hits or hits[0] > 1e-8, hits[:3]
    print("den[0] as two DC loops of listed parts: nearest %.2g" % (hits[0] if hits else 1))
    miss = standard_capacitor_miss()
    assert miss > 1e-4, miss
    print("classic core with E12 capacitors: nearest %.2g" % miss)
    seven = fit(nearest, [NEAREST])[0]
    nine = fit_nearest_with_pots((0, 1))[0]
    assert seven > 5e-5 and nine < 1e-9, (seven, nine)
    print("nearest family: seven values %.2g nepers, nine (treble and volume positions freed) %.2g" % (seven, nine))


def combos():
    slopes = {"100k": 1e5, "122k": 1.22e5, "100k + treble lower": 1e5 + TL, "470k || 220k": 470e3 * 220e3 / 690e3,
              "220k": 2.2e5}
    legs = {"220k": 2.2e5, "100k + treble upper": 1e5 + TU, "220k + presence": 2.2e5 + PRES, "320k": 3.2e5,
            "242k": 2.42e5, "470k": 4.7e5, "470k || 1M": 4.7e5 / 1.47}
    for (ns, slope), (nb, leg) in itertools.product(slopes.items(), legs.items()):
        def parts(x):
            return nearest([x[0], x[1], x[2], x[3], slope, leg, x[4]], x[5:])
        worst, values = fit(parts, starts(NEAREST[:4] + [NEAREST[6], T, T, 0.5], 2, 3, 0.15))
        print("%.3g nepers slope %s, bass leg %s: %s" % (worst, ns, nb, ["%.6g" % v for v in values]))


def shelf():
    def network(x, slope, leg, shelf_r, shelf_at, presence_at):
        treble, bass_cap, mid_cap, stopper, leak = x
        p = [("R", "in", "A", RS), ("C", "A", "T", treble), ("R", "A", "X", slope), ("C", "X", "Y", bass_cap),
             ("C", "X", "M", mid_cap), ("R", "T", "O", TU), ("R", "O", "Y", TL), ("R", "Y", "M", leg),
             ("R", "M", "0", MIDS), ("R", "V", "0", VL), ("R", "V", "0", leak), ("R", "V", "g", stopper),
             ("C", "g", "0", LOAD_TIME_CONSTANT / stopper)]
        top = "O"
        for name, at, r, c in (("q", presence_at, PRES, 2.2e-9), ("h", shelf_at, shelf_r, 47e-6 / shelf_r)):
            if at == "series":
                p += [("R", top, top + name, r), ("C", top, top + name, c)]
                top = top + name
            else:
                p += [("R", at, name, r), ("C", name, "0", c)]
        return p + [("R", top, "V", VU)]

    x0 = NEAREST[:4] + [NEAREST[6]]
    for shelf_r in (100e3, 1e6, 470e3, 220e3):
        for slope, leg in itertools.permutations([v for v in (100e3, 220e3, 470e3, 1e6) if v != shelf_r], 2):
            for shelf_at, presence_at in itertools.product(["series", "O", "V", "A"], ["A", "O", "V"]):
                config = (slope, leg, shelf_r, shelf_at, presence_at)
                worst, values = fit(lambda x: network(x, *config), starts(x0, 5, 1, 0.7))
                print("%.3g nepers %s: %s" % (worst, config, ["%.5g" % v for v in values]))


def branches():
    movable = {1: "presence", 2: "presence capacitor", 3: "treble capacitor", 4: "slope", 5: "bass capacitor",
               6: "mid capacitor", 7: "treble upper", 8: "treble lower", 9: "bass leg", 10: "mids",
               11: "shelf resistor", 12: "shelf capacitor", 13: "volume upper", 14: "volume lower", 15: "leak",
               16: "stopper", 17: "load capacitor"}
    branch_nodes = ["Oh", "V", "q", "g"]
    for where, name in movable.items():
        for a, b in itertools.combinations(["A", "T", "O", "Y", "X", "M", "0"] + branch_nodes, 2):
            if where >= 16 and "g" not in (a, b):
                continue
            if (a in branch_nodes or b in branch_nodes) and {a, b} != set(nearest(NEAREST)[where][1:3]):
                def parts(x):
                    p = nearest(x)
                    p[where] = (p[where][0], a, b, p[where][3])
                    return p
                worst, values = fit(parts, starts(NEAREST, 2, where, 0.3))
                print("%.3g nepers with the %s from %s to %s: %s" % (worst, name, a, b, ["%.5g" % v for v in values]))


def volume():
    def network(x, presence_at, shelf_at):
        treble, bass_cap, mid_cap, stopper, slope, bass_leg, leak = x
        p = [("R", "in", "P", RS)]
        top = "P"
        if shelf_at == "before":
            p += [("R", "P", "Ph", 470e3), ("C", "P", "Ph", 100e-12)]
            top = "Ph"
        p += [("R", top, "W", VU), ("R", "W", "0", VL)]
        core = "W"
        if shelf_at == "after":
            p += [("R", "W", "Wh", 470e3), ("C", "W", "Wh", 100e-12)]
            core = "Wh"
        p += [("C", core, "T", treble), ("R", core, "X", slope), ("C", "X", "Y", bass_cap), ("C", "X", "M", mid_cap),
              ("R", "T", "V", TU), ("R", "V", "Y", TL), ("R", "Y", "M", bass_leg), ("R", "M", "0", MIDS),
              ("R", "V", "0", leak), ("R", "V", "g", stopper), ("C", "g", "0", LOAD_TIME_CONSTANT / stopper)]
        at = {"source": "P", "wiper": "W", "core": core, "output": "V"}
        if shelf_at in at:
            p += [("R", at[shelf_at], "h", 470e3), ("C", "h", "0", 100e-12)]
        return p + [("R", at[presence_at], "q", PRES), ("C", "q", "0", 2.2e-9)]

    for presence_at in ("source", "wiper", "core", "output"):
        for shelf_at in ("before", "after", "source", "wiper", "core", "output"):
            worst, values = fit(lambda x: network(x, presence_at, shelf_at), starts(NEAREST, 6, 5, 0.8))
            print("%.3g nepers presence at %s, shelf %s: %s" % (worst, presence_at, shelf_at,
                                                                 ["%.5g" % v for v in values]))


def pots():
    for name, positions in (("treble", (1 - T, T, 0.5)), ("volume", (T, 1 - T, 0.5)), ("both", (1 - T, 1 - T, 0.5))):
        worst, values = fit(lambda x: nearest(x, positions), starts(NEAREST, 8, 7, 0.6))
        print("%.3g nepers with the %s pot reversed: %s" % (worst, name, ["%.5g" % v for v in values]))
    legs = {"treble upper": 7, "treble lower": 8, "mids": 10, "volume upper": 13, "volume lower": 14}
    for slope, leg in itertools.permutations([100e3, 220e3, 470e3, 1e6], 2):
        for free in (("treble upper", "treble lower", "mids"), ("treble upper", "treble lower", "volume lower"),
                     ("treble upper", "mids", "volume lower"), ("treble lower", "mids", "volume upper"),
                     ("treble upper", "treble lower", "volume upper")):
            def parts(x):
                p = nearest(list(x[:4]) + [slope, leg, x[4]])
                for name, v in zip(free, x[5:]):
                    q = p[legs[name]]
                    p[legs[name]] = (q[0], q[1], q[2], v)
                return p
            x0 = NEAREST[:4] + [NEAREST[6]] + [nearest(NEAREST)[legs[n]][3] for n in free]
            worst, values = fit(parts, starts(x0, 4, 11, 0.4))
            print("%.3g nepers slope %g, bass leg %g, %s free: %s" % (worst, slope, leg, ", ".join(free),
                                                                       ["%.5g" % v for v in values]))


def bright():
    def network(x, across, presence_at, shelf_at):
        treble, bass_cap, mid_cap, grid, slope, bass_leg, leak = x
        p = [("R", "in", "A", RS), ("C", "A", "T", treble), ("R", "A", "X", slope), ("C", "X", "Y", bass_cap),
             ("C", "X", "M", mid_cap), ("R", "T", "O", TU), ("R", "O", "Y", TL), ("R", "Y", "M", bass_leg),
             ("R", "M", "0", MIDS), ("R", "V", "0", VL), ("R", "V", "0", leak), ("C", "V", "0", grid),
             ("R", presence_at, "q", PRES), ("C", "q", "0", 2.2e-9)]
        top = "O"
        if shelf_at == "series":
            p += [("R", "O", "Oh", 470e3), ("C", "O", "Oh", 100e-12)]
            top = "Oh"
        else:
            p += [("R", shelf_at, "h", 470e3), ("C", "h", "0", 100e-12)]
        return p + [("R", top, "V", VU), ("C", top if across == "volume upper" else "O", "V", LOAD_TIME_CONSTANT / VU)]

    x0 = [2.14e-10, 2.22e-8, 2.18e-8, 27e-12, 126e3, 285e3, 700e3]
    for across in ("volume upper", "treble wiper to volume wiper"):
        for presence_at, shelf_at in itertools.product(("A", "O", "V"), ("series", "A", "O", "V")):
            worst, values = fit(lambda x: network(x, across, presence_at, shelf_at), starts(x0, 6, 9, 0.6))
            print("%.3g nepers bright %s, presence at %s, shelf %s: %s" % (worst, across, presence_at, shelf_at,
                                                                         ["%.5g" % v for v in values]))


MODES = {"combos": combos, "shelf": shelf, "branches": branches, "volume": volume, "pots": pots, "bright": bright}

if __name__ == "__main__":
    MODES.get((sys.argv[1:] or ["check"])[0], check)()
