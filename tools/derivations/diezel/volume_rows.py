"""The tone stack's volume rows against three more explanations (see POWER_AMP.md, last section).

    python3 volume_rows.py        (about five seconds; exits 1 if a claim below stops holding)

The committed stack (derive.py: the core factor.py identified, 1084 ohm + 136.6 pF on the volume
wiper) gives every channel-2 row within 0.05 % except volume 0 (+0.47 % at 10 kHz) and volume 1
(-0.50 / -2.79 / -7.70 % at 1 / 3 / 10 kHz). Checked here:
- (a) volume 1 at t = 1 instead of the clamped 0.995: the 1 kHz point comes right, but the low
  rows, which 0.995 meets within 0.04 %, rise by 0.5 % (the divider 470 / 467.65), and the top
  octaves stay 2.3 / 7.3 % low. The row is at 0.995.
- each volume row alone is met by a pure capacitance on the wiper, within 0.05 %, but three
  different ones: 686 pF at volume 0, 138.8 pF at 0.5, 124.2 pF at volume 1. A fixed network
  cannot load its wiper with a capacitance that follows the wiper.
- (b) one more part that is not a wiper-to-ground admittance (a capacitor across the fixed 470 k,
  across the pot's upper leg or from the treble wiper to the volume wiper; a capacitor or
  resistor from the pot's top, or from the treble wiper, to ground; an inductance on the wiper),
  with or without t = 1 at volume 1: at each listed frequency the wiper's admittance is solved
  from the channel-2 reference at all knobs 0.5 (so that row and the reference hold), the part's
  value swept over five decades (the solved admittance need not be realisable: a bound in the
  part's favour). The bridging capacitors help nothing (best at the smallest value); the best, a
  capacitor to ground from the pot's top (5.6 pF) or the treble wiper (18 pF), leaves 1.2 % (the
  pot's top with t = 1: 0.76 %), with a seventh pole. Fitted to the nine rows alone (not to the
  reference), the pot's top capacitance with a series R-C on the wiper reaches 0.13 % (4.1 pF,
  14.5 k, 114.6 pF), still above the rows' rounding, and misses the reference at all knobs 0.5
  by 2.1 % below 30 kHz, with a seventh capacitor the order-6 references do not have.
- (c) the next grid's capacitance as a pure one on the wiper, in a network of order six (the five
  capacitors of the core and that one): the stack then has no gain at infinite frequency, where
  the references have num[6] / den[6] = 3.08e-4; with all eleven core values free as well, fitted
  to both channels' reference responses up to 30 kHz and to the rows, the best stays above 1.7 %.
(The series R-C on the wiper already is the Miller load of an inverting plate: a grid-to-plate
capacitance C into a plate of resistance R with gain A loads the grid as C (1 + A) in series with
R / (1 + A).) So no network tried reproduces the references and the volume rows together; the stack
stays as committed. Needs numpy and scipy (tools/packages.txt).
"""
import sys

import numpy as np
from scipy.optimize import least_squares

from claims import Claims
import derive
import factor
import search

R, C = search.R, search.C
S = 2j * np.pi * np.array(search.F_TABLE)
LOAD = [("out", "L", R(derive.LOAD_R)), ("L", "0", C(derive.LOAD_C))]


def knobs(key):
    k = [0.5] * 4
    if key:
        k["bmtv".index(key[0])] = float(key[1])
    return k


def core(key, volume_one=None):
    """The committed stack without its wiper load; volume_one replaces the clamped 0.995 at volume 1."""
    parts = factor.stack((1.0, 1.0), knobs(key), 22000, 220000)[:-2]
    if key == "v1" and volume_one is not None:
        parts = parts[:-2] + [("V", "out", R(max((1 - volume_one) * 470e3, 1e-3))), ("out", "0", R(volume_one * 470e3))]
    return parts


def response(parts, s):
    return np.array([search.solve(parts, x, "out") for x in s])


def errors(key, extra, volume_one=None):
    """Percent error of one channel-2 row."""
    return 100 * (np.abs(response(core(key, volume_one) + extra, S)) / np.array(search.STACK_TABLE[key]) - 1)


def reference(s):
    return np.polyval(search.STACK_NUM[::-1], s) / np.polyval(search.STACK_DEN[::-1], s)


def solved_wiper(key, s, extra, y_ref, volume_one):
    """The row's response with the wiper admittance that makes all knobs 0.5 equal the reference."""
    def h(k, y):
        return search.solve(core(k, volume_one) + extra + [("out", "0", lambda _s, y=y: y)], s, "out")

    def bilinear(k):
        h0, h1 = h(k, 0.0), h(k, 1e-6)
        a = 1e-6 / (1 / h1 - 1 / h0)
        return a, a / h0

    if y_ref is None:
        a, b = bilinear("")
        return a / reference(s) - b
    a, b = bilinear(key)
    return a / (b + y_ref)


SWEEPS = {
    "C across the fixed 470 k": (lambda v: [("O", "V", C(v))], np.logspace(-14, -9, 41)),
    "C across the upper leg": (lambda v: [("V", "out", C(v))], np.logspace(-14, -9, 41)),
    "C treble wiper to volume wiper": (lambda v: [("O", "out", C(v))], np.logspace(-14, -9, 41)),
    "C pot top to ground": (lambda v: [("V", "0", C(v))], np.logspace(-14, -9, 41)),
    "C treble wiper to ground": (lambda v: [("O", "0", C(v))], np.logspace(-14, -9, 41)),
    "R pot top to ground": (lambda v: [("V", "0", R(v))], np.logspace(5, 9, 33)),
    "R treble wiper to ground": (lambda v: [("O", "0", R(v))], np.logspace(5, 9, 33)),
    "L on the wiper": (lambda v: [("out", "0", lambda s, v=v: 1 / (s * v))], np.logspace(0, 6, 25)),
}


def sweep(make, values, volume_one):
    best = (np.inf, None)
    for v in values:
        extra = make(v)
        worst = 0.0
        for i, s in enumerate(S):
            y = solved_wiper("", s, extra, None, volume_one)
            for key in ("v0", "v1"):
                got = abs(solved_wiper(key, s, extra, y, volume_one))
                worst = max(worst, abs(got / search.STACK_TABLE[key][i] - 1))
        best = min(best, (100 * worst, v))
    return best


def rows_only_fit():
    """The pot's top capacitance and a series R-C on the wiper fitted to the nine rows alone."""
    def parts(x, key):
        c_top, r, c = np.exp(x)
        return core(key) + [("V", "0", C(c_top)), ("out", "L", R(r)), ("L", "0", C(c))]

    def residual(x):
        return np.concatenate([np.log(np.abs(response(parts(x, k), S)) / np.array(w))
                               for k, w in search.STACK_TABLE.items()])

    fit = least_squares(residual, np.log([5e-12, 1000, 1.2e-10]), method="lm")
    grid = 2j * np.pi * np.logspace(-3, np.log10(3e4), 60)
    off = np.max(np.abs(np.log(np.abs(response(parts(fit.x, ""), grid) / reference(grid)))))
    return np.exp(fit.x), 100 * np.max(np.abs(fit.fun)), 100 * off


CH3_DEN = derive.STACK_REFERENCES[1][2]
CH3_NUM = derive.STACK_REFERENCES[1][3]
CORE = {"Cc": 2.2e-7, "Rg": 1e6, "Rx": 470e3, "Cx": 1e-5, "Rs": 1e4, "C1": 5.6e-10, "R1": 39e3, "C2": 2.2e-8,
        "C3": 2.2e-8, "Rf": 470e3, "Cw": 1.242e-10}


def free_core(P, key, rmid, rtreble):
    b, m, t, v = knobs(key)
    tb, tm, tt, tv = search.audio(b) * 1e6, search.linear(m), search.linear(t), search.audio(v)
    return [("in", "A", R(search.ROUT)), ("A", "B", C(P["Cc"])), ("B", "0", R(P["Rg"])), ("B", "G", R(P["Rx"])),
            ("G", "0", C(P["Cx"])), ("B", "S", R(P["Rs"])), ("S", "T", C(P["C1"])), ("S", "X", R(P["R1"])),
            ("X", "Y", C(P["C2"])), ("X", "M", C(P["C3"])), ("T", "O", R((1 - tt) * rtreble)),
            ("O", "Y", R(tt * rtreble)), ("Y", "U", R(tb)), ("U", "M", R((1 - tm) * rmid)), ("M", "0", R(tm * rmid)),
            ("O", "V", R(P["Rf"])), ("V", "out", R((1 - tv) * 470e3)), ("out", "0", R(tv * 470e3)),
            ("out", "0", C(P["Cw"]))]


def pure_wiper_refit():
    """Order six with a pure wiper capacitance: every core value free, both channels' responses
    (1 mHz .. 30 kHz) and the channel-2 rows."""
    grid = 2j * np.pi * np.logspace(-3, np.log10(3e4), 40)
    refs = [(22000, 220000, reference(grid)),
            (25000, 250000, np.polyval(CH3_NUM[::-1], grid) / np.polyval(CH3_DEN[::-1], grid))]
    names = list(CORE)

    def residual(x):
        P = dict(zip(names, np.exp(x)))
        out = []
        for rmid, rtreble, ref in refs:
            r = response(free_core(P, "", rmid, rtreble), grid) / ref
            out += list(np.log(np.abs(r))) + list(np.angle(r))
        for k, w in search.STACK_TABLE.items():
            out += list(np.log(np.abs(response(free_core(P, k, 22000, 220000), S)) / np.array(w)))
        return np.array(out)

    fit = least_squares(residual, np.log([CORE[n] for n in names]), method="lm", max_nfev=4000)
    return 100 * np.max(np.abs(fit.fun))


def main():
    claim = Claims()

    committed = {k: errors(k, LOAD) for k in search.STACK_TABLE}
    others = max(np.max(np.abs(e)) for k, e in committed.items() if k not in ("v0", "v1"))
    claim("committed: rows other than the volume ends within %.3f %%" % others, others < 0.05)
    claim("committed: volume 0 " + " ".join("%+.2f" % e for e in committed["v0"]) + " %",
          abs(committed["v0"][5] - 0.47) < 0.02 and np.max(np.abs(committed["v0"][:5])) < 0.06)
    claim("committed: volume 1 " + " ".join("%+.2f" % e for e in committed["v1"]) + " %",
          np.allclose(committed["v1"][3:], [-0.50, -2.79, -7.70], atol=0.02))

    at_one = errors("v1", LOAD, volume_one=1.0)
    claim("(a) volume 1 at t = 1: " + " ".join("%+.2f" % e for e in at_one) + " % (the low rows move by 0.5 %)",
          np.min(at_one[:3]) > 0.4 and abs(at_one[3]) < 0.05 and at_one[5] < -7)

    wanted = {}
    for key in ("v0", "", "v1"):
        fit = least_squares(lambda x, key=key: np.log(np.abs(response(core(key) + [("out", "0", C(np.exp(x[0])))], S))
                                                      / np.array(search.STACK_TABLE[key])), [np.log(1.3e-10)])
        wanted[key] = (np.exp(fit.x[0]), 100 * np.max(np.abs(fit.fun)))
    claim("each volume row alone wants its own pure wiper capacitance: " + ", ".join(
        "%s %.1f pF (rows within %.3f %%)" % ({"v0": "volume 0", "": "0.5", "v1": "volume 1"}[k], c * 1e12, e)
        for k, (c, e) in wanted.items()),
        all(e < 0.05 for _, e in wanted.values()) and abs(wanted["v0"][0] - 686e-12) < 5e-12
        and abs(wanted[""][0] - 138.8e-12) < 0.5e-12 and abs(wanted["v1"][0] - 124.2e-12) < 0.5e-12)

    for volume_one in (None, 1.0):
        for name, (make, values) in SWEEPS.items():
            worst, value = sweep(make, values, volume_one)
            label = "(b) %s%s: best %.3g, volume rows within %.2f %%" % (
                name, " and t = 1" if volume_one else "", value, worst)
            if name.startswith("C across") or name.startswith("C treble wiper to volume"):
                claim(label + " (no help)", value == values[0] and worst > 7)
            else:
                claim(label, worst > 0.7)

    values, worst, off = rows_only_fit()
    claim("(b) rows alone, pot-top %.3g F with %.4g ohm + %.4g F on the wiper: within %.3f %%, the reference at 0.5"
          " missed by %.1f %% below 30 kHz" % (values[0], values[1], values[2], worst, off), 0.1 < worst < 0.2 and off > 2)

    h_inf = search.STACK_NUM[6] / search.STACK_DEN[6]
    claim("(c) the references' gain at infinite frequency %.3g (a pure wiper capacitance gives 0)" % h_inf,
          abs(h_inf - 3.08e-4) < 0.01e-4)
    worst = pure_wiper_refit()
    claim("(c) pure wiper capacitance, the whole core refitted: within %.2f %% at best" % worst, worst > 1.5)
    return claim.status()


if __name__ == "__main__":
    sys.exit(main())
