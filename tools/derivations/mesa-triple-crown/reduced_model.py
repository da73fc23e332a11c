"""The power-amplifier filter as a general four-node model: which capacitor structure can carry it?

    python3 reduced_model.py SEED WHERE [source]    (WHERE: -1 ground, 0 A, 1 O, 2 X; minutes)

Nodes A (input, through rs = 100 k), O (output), X (the presence branch's node) and K. Capacitors
A to ground, A to O, O to ground (free), X to O 2.4 pF and K to WHERE (free); a free conductance
matrix (resistors and controlled sources of any eliminated resistive nodes) and free input
injection. Fitted (magnitude and phase, 1e2 .. 3e9 rad/s, branch open and l = 125, 2500, 24875)
from up to 40 random starts; prints the best largest error and its values. "source" injects the
input at A alone (V / rs, the source beside A's own conductances), as a network behind a source
resistance would; the script then also prints the fit's gain at other sources.
Results: with the solver's tolerances tight, WHERE = 2 (X to K) is exact: seeds 2 and 3 reach 3e-15
and 8e-16, and with "source" seed 2 reaches 2.6e-12 (earlier runs stopped near 7e-6 at the default
tolerances). The values are not unique: exact fits have A to ground 453, 505 or 0.31 pF, K to X 5.9,
3.4 or 751 pF; at 1 kHz with the branch open the "source" fit of seed 2 gives 14.48 with a 50 k
source and 3.07 with 200 k, that of seed 4 (1.6e-5 off at 100 k) 0.163 and 0.083. So this structure (X a grid with its plate O and a cathode K without
capacitor of its own) carries the printed table exactly, and the table at one source fixes neither
the parts nor their source dependence. Needs numpy and scipy (tools/packages.txt).
"""
import sys

import numpy as np
from scipy.optimize import least_squares

import search_power_amp as record

P = np.polynomial.polynomial
S = 1j * np.logspace(2, 9.5, 40)
SETTINGS = [None, 125.0, 2500.0, 24875.0]
WANT = {l: (P.polyval(S, record.N1) / P.polyval(S, record.D1) if l is None else
            P.polyval(S, record.N0 + l * record.N1) / P.polyval(S, record.D0 + l * record.D1)) for l in SETTINGS}


SOURCE_ONLY = False


def response(x, l, where, rs=1e5, s=S):
    caps = np.exp(x[0:4]) * 1e-12
    G = x[4:20].reshape(4, 4) * 1e-5
    rhs = x[20:24] * 1e-5
    if SOURCE_ONLY:
        G = G.copy()
        G[0, 0] += 1 / rs - 1e-5
        rhs = np.array([1 / rs, 0.0, 0.0, 0.0])
    C = np.zeros((4, 4))

    def cap(a, b, v):
        C[a, a] += v
        if b is not None:
            C[b, b] += v
            C[a, b] -= v
            C[b, a] -= v
    cap(0, None, caps[0])
    cap(0, 1, caps[1])
    cap(1, None, caps[2])
    cap(2, 1, 2.4e-12)
    cap(3, None if where < 0 else where, caps[3])
    Y = (G[None] + s[:, None, None] * C[None]).astype(complex)
    if l is not None:
        Y[:, 2, 2] += 1 / (l + 1 / (s * record.C_PRESENCE))
    v = np.linalg.solve(Y, np.broadcast_to(rhs, (len(s), 4))[..., None].astype(complex))[..., 0]
    return v[:, 1]


def residual(x, where):
    r = []
    for l in SETTINGS:
        q = response(x, l, where) / WANT[l]
        r += [np.log(np.abs(q)), np.angle(q)]
    return np.concatenate(r)


def main(seed, where):
    rng = np.random.default_rng(seed)
    best = None
    for _ in range(40):
        x0 = np.concatenate([np.log(10 ** rng.uniform(0, 3, 3)), [np.log(10 ** rng.uniform(1, 6))],
                             rng.normal(0, 3, 16), rng.normal(0, 1, 4)])
        try:
            fit = least_squares(residual, x0, args=(where,), method="lm", max_nfev=20000,
                                xtol=1e-15, ftol=1e-15, gtol=1e-15)
        except (np.linalg.LinAlgError, ValueError):
            continue
        e = np.max(np.abs(fit.fun))
        if np.isfinite(e) and (best is None or e < best[0]):
            best = (e, fit.x)
        if e < 1e-9:
            break
    e, x = best
    print("fourth capacitor to %d: largest error %.3g; capacitors (pF) %s" % (where, e, np.exp(x[0:4])))
    if SOURCE_ONLY:
        for rs in (5e4, 2e5):
            print("  gain at 1 kHz with the branch open, source %g ohm: %.4f" % (
                rs, abs(response(x, None, where, rs, np.array([2j * np.pi * 1000]))[0])))


if __name__ == "__main__":
    with np.errstate(all="ignore"):
        SOURCE_ONLY = len(sys.argv) > 3 and sys.argv[3] == "source"
        main(int(sys.argv[1]), int(sys.argv[2]))
