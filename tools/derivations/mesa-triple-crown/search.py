"""Where do the tone stack's parts sit? Scores candidate arrangements against the reference responses.

    python3 search.py

The fixed skeleton is the three-control stack (treble capacitor, slope resistor, bass and mid
capacitors, treble pot, bass leg, mid pot's lower part). Tried: the volume pot on the treble wiper
or behind its own node; the presence branch (series R with 3 nF) between every pair of nodes; the
gain capacitor across every pair of nodes or in series with every part. Each arrangement is solved
numerically at the reference frequencies for every reference setting of the orange stack (both
readings of the treble pot's halves), and the largest error in dB is printed for the best ones.
derive.py builds the winner.
"""
import itertools
import os
import sys

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
import nodal  # noqa: E402

rs = 2885.450
hz = np.array([100, 300, 1000, 3000, 10000.0])
reference = {  # orange: knob, value -> magnitudes
    None: [0.03726, 0.03952, 0.04634, 0.07543, 0.08447], ("gain", 0): [0.08349, 0.05683, 0.05011, 0.0765, 0.08459],
    ("bass", 0): [0.01461, 0.03279, 0.05341, 0.07653, 0.08456], ("bass", 1): [0.0438, 0.03682, 0.04524, 0.07532, 0.08446],
    ("mids", 0): [0.0337, 0.03201, 0.02406, 0.05657, 0.06678], ("mids", 1): [0.04125, 0.04894, 0.06178, 0.08764, 0.09556],
    ("treble", 0): [0.04092, 0.0465, 0.03777, 0.03579, 0.03571],
    ("treble", 1): [0.03421, 0.03438, 0.06309, 0.1221, 0.1421],
    ("volume", 0): [0.001211, 0.001285, 0.001506, 0.002451, 0.002745],
    ("volume", 1): [0.241, 0.2556, 0.2997, 0.4878, 0.5463],
    ("switch", 1): [0.03144, 0.02642, 0.02275, 0.03915, 0.0473],
}


def parts(setting, upper_is_one_minus_t):
    k = dict(gain=0.5, bass=0.5, mids=0.5, treble=0.5, presence=0.5, volume=0.5, switch=0.0)
    if setting:
        k[setting[0]] = setting[1]
    g, tb, tm, tt = (nodal.linear_taper(k["gain"]), nodal.audio_taper(k["bass"]), nodal.linear_taper(k["mids"]),
                     nodal.linear_taper(k["treble"]))
    tv, tp, sw = nodal.audio_taper(k["volume"]), nodal.linear_taper(k["presence"]), 1 if k["switch"] >= 0.5 else 0
    tu, tl = ((1 - tt) * 220000, tt * 220000) if upper_is_one_minus_t else (tt * 220000, (1 - tt) * 220000)
    return dict(Cg=10e-9 + ((1 - 2 * g) * 220e-9 if g < 0.5 else 0), Rb=(1 - tm) * 25000 + tb * 1e6, Rm=tm * 25000,
                Tu=tu, Tl=tl, Rp=22000 + tp * 100000 + (1 - sw) * 1e8, Vu=(1 - tv) * 1e6, Vl=tv * 1e6)


def build(d, volume_top, gain_cap, branch):
    net = [("R", "in", "A", rs), ("C", "A", "T", 500e-12), ("R", "A", "X", 47000.0), ("C", "X", "Y", 20e-9),
           ("C", "X", "M", 20e-9), ("R", "T", "O", d["Tu"]), ("R", "O", "Y", d["Tl"]), ("R", "Y", "M", d["Rb"]),
           ("R", "M", "0", d["Rm"]), ("R", volume_top, "V", d["Vu"]), ("R", "V", "0", d["Vl"])]
    net += [("R", branch[0], "q", d["Rp"]), ("C", "q", branch[1], 3e-9)]
    if gain_cap[0] == "across":
        net.append(("C", gain_cap[1], gain_cap[2], d["Cg"]))
    else:
        kind, a, b, v = net[gain_cap[1]]
        net[gain_cap[1]] = (kind, a, "g", v)
        net.append(("C", "g", b, d["Cg"]))
    return net


def magnitude(net, f):
    nodes = sorted({n for p in net for n in p[1:3]} - {"0", "in"})
    at = {n: i for i, n in enumerate(nodes)}
    Y = np.zeros((len(f), len(nodes), len(nodes)), complex)
    b = np.zeros((len(f), len(nodes)), complex)
    for kind, p, q, v in net:
        y = 1 / v if kind == "R" else 2j * np.pi * f * v
        for n, m in ((p, q), (q, p)):
            if n in at:
                Y[:, at[n], at[n]] += y
                if m in at:
                    Y[:, at[n], at[m]] -= y
                elif m == "in":
                    b[:, at[n]] += y
    return np.abs(np.linalg.solve(Y, b[..., None])[..., 0][:, at["V"]])


def main():
    want = np.array([20 * np.log10(v) for v in reference.values()])
    scored = []
    for flip in (False, True):
        ps = [parts(s, flip) for s in reference]
        for volume_top in ("P", "O"):
            nodes = ["A", "T", "O", "Y", "M", "X", "V", "0"] + (["P"] if volume_top == "P" else [])
            caps = [("across", a, b) for a, b in itertools.combinations(nodes + ["q"], 2)]
            caps += [("series", i) for i in range(11)]
            for branch in itertools.permutations(nodes, 2):
                for cap in caps:
                    try:
                        got = np.array([20 * np.log10(magnitude(build(d, volume_top, cap, branch), hz)) for d in ps])
                    except np.linalg.LinAlgError:
                        continue
                    if np.all(np.isfinite(got)):
                        scored.append((float(np.max(np.abs(got - want))), flip, volume_top, cap, branch))
    scored.sort(key=lambda r: r[0])
    for r in scored[:8]:
        print("%.4f dB  treble upper = %s  volume on %s  gain cap %s  presence branch %s" % (
            r[0], "(1-t) R" if r[1] else "t R", r[2], r[3], r[4]))


if __name__ == "__main__":
    with np.errstate(divide="ignore", invalid="ignore"):
        main()
