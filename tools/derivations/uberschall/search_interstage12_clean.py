"""How the clean first interstage's capacitors were found (a one-off record, not run by --check).

    python3 search_interstage12_clean.py        (about a minute)

identify_loads.py fixes what the reference says by itself: the s^0 terms are the 499 k ladder
(Rs, 499 k, bass, 499 k, 100 k, the gain pot), the part zeros are the 470 pF and 47 pF corners, the
triode load is the second stage's, and H(infinity) is Rs straight into the grid beside the bass
control and the lower gain part. So at high frequency capacitors join the plate node N, the bass
node A and the 100 k's foot B (B, the pot's top T and the wiper W are joined by 470 pF and 47 pF
already). Seven reactive parts: the load's two, those two, so three more: two capacitors that join
N and A to the B-T-W group (15 ways) and one series RC between two of N, A, B, T, W (10 ways),
which leaves the high-frequency limit alone. Each of the 150 placements is fitted (three
capacitors and the branch resistor, complex log H over 1 rad/s to 1e8 rad/s) from a few random
starts. The best is exact (4e-9 nepers: 220 pF across N-A, 47 pF N-B, 3.3 nF in series with
499 k across N-A); the next is 2e-2. Three capacitors without a branch (every placement of three
between the nodes and the source) do no better than 0.18.
"""
import itertools

import numpy as np
from scipy.optimize import least_squares

T = 0.1538461595773697
RS, BASS, UP, LOW = 46391.75257731959, T * 200000.0, (1 - T) * 1e6, T * 1e6
RL = 180e3 * 125e3 / 305e3
DEN = [2.69946764e17, 2.44959074e15, 3.85111193e12, 414790299, 16146.4463, 0.261339119, 1.48473459e-6,
       4.88208919e-13]
NUM = [1.36222728e15, 1.50123138e13, 3.96204874e10, 12317714.6, 891.221374, 0.0203819024, 7.83289321e-8,
       6.22658144e-15]
S = 1j * np.logspace(0, 8, 120)
TARGET = np.polyval(NUM[::-1], S) / np.polyval(DEN[::-1], S)
NODES = ["N", "A", "B", "T", "W", "P", "K", "X"]
INDEX = {n: i for i, n in enumerate(NODES)}


def base_parts():
    return [("R", "in", "N", RS), ("R", "N", "A", 499e3), ("R", "A", "0", BASS), ("R", "A", "B", 499e3),
            ("R", "B", "T", 1e5), ("C", "B", "T", 470e-12), ("R", "T", "W", UP), ("C", "T", "W", 47e-12),
            ("R", "W", "0", LOW), ("C", "W", "P", 2.4e-12), ("R", "P", "0", RL), ("R", "P", "K", 62500),
            ("G", "P", "K", ("W", "K", 1.6e-3)), ("R", "K", "0", 1500), ("C", "K", "0", 1e-5)]


def response(parts):
    """V(W) / V(in) on S: nodal equations, "G" a transconductance (ctrl+, ctrl-, gm)."""
    size = len(NODES)
    Y = np.zeros((len(S), size, size), complex)
    rhs = np.zeros((len(S), size), complex)
    for kind, a, b, v in parts:
        if kind == "G":
            cp, cm, gm = v
            for out, sign in ((a, 1), (b, -1)):
                for ctrl, csign in ((cp, 1), (cm, -1)):
                    Y[:, INDEX[out], INDEX[ctrl]] += sign * csign * gm
            continue
        y = 1 / v if kind == "R" else S * v
        for n, m in ((a, b), (b, a)):
            if n not in INDEX:
                continue
            Y[:, INDEX[n], INDEX[n]] += y
            if m in INDEX:
                Y[:, INDEX[n], INDEX[m]] -= y
            elif m == "in":
                rhs[:, INDEX[n]] += y
    return np.linalg.solve(Y, rhs[..., None])[:, INDEX["W"], 0]


def fit(joins, branch, starts=6, seed=0):
    rng = np.random.default_rng(seed)

    def parts(x):
        p = base_parts() + [("C", a, b, 10**xi) for (a, b), xi in zip(joins, x[:2])]
        a, b = branch
        return p + [("R", a, "X", 10 ** x[3]), ("C", "X", b, 10 ** x[2])]

    def residual(x):
        d = np.log(response(parts(x)) / TARGET)
        return np.concatenate([d.real, d.imag])

    best = None
    for _ in range(starts):
        x0 = np.concatenate([rng.uniform(-12, -7, 3), rng.uniform(2, 6, 1)])
        r = least_squares(residual, x0, bounds=([-16] * 3 + [-2], [-3] * 3 + [9]), xtol=1e-15, ftol=1e-15,
                          gtol=1e-15, max_nfev=600)
        worst = np.max(np.abs(r.fun))
        if best is None or worst < best[0]:
            best = (worst, 10.0**r.x)
    return best


def main():
    joins = []
    for x in "BTW":
        joins += [(("N", "A"), ("A", x)), (("N", "A"), ("N", x))] + [(("N", x), ("A", y)) for y in "BTW"]
    found = []
    for j in joins:
        for branch in itertools.combinations("NABTW", 2):
            worst, v = fit(j, branch)
            found.append((worst, j, branch, v))
    found.sort(key=lambda f: f[0])
    for worst, j, branch, v in found[:5]:
        print("%.2e  joins %s, branch %s: C %s, branch C %.6g F, R %.6g ohm"
              % (worst, j, branch, ["%.6g" % c for c in v[:2]], v[2], v[3]))


if __name__ == "__main__":
    main()
