"""The power-amplifier filter as a general four-node model: which capacitor structure can carry it?

    python3 reduced_model.py SEED WHERE      (WHERE: -1 ground, 0 A, 1 O, 2 X; a few minutes)

Nodes A (input, through rs = 100 k), O (output), X (the presence branch's node) and K. Capacitors
A to ground, A to O, O to ground (free), X to O 2.4 pF and K to WHERE (free); a free conductance
matrix (resistors and controlled sources of any eliminated resistive nodes) and free input
injection. Fitted (magnitude and phase, 1e2 .. 3e9 rad/s, branch open and l = 125, 2500, 24875)
from 40 random starts; prints the best largest error and its values. The values are not unique
(many matrices give one response); only whether a structure fits at all is telling.
Needs numpy and scipy (tools/packages.txt).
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


def response(x, l, where):
    caps = np.exp(x[0:4]) * 1e-12
    G = x[4:20].reshape(4, 4) * 1e-5
    rhs = x[20:24] * 1e-5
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
    Y = (G[None] + S[:, None, None] * C[None]).astype(complex)
    if l is not None:
        Y[:, 2, 2] += 1 / (l + 1 / (S * record.C_PRESENCE))
    v = np.linalg.solve(Y, np.broadcast_to(rhs, (len(S), 4))[..., None].astype(complex))[..., 0]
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
            fit = least_squares(residual, x0, args=(where,), method="lm", max_nfev=4000)
        except (np.linalg.LinAlgError, ValueError):
            continue
        e = np.max(np.abs(fit.fun))
        if np.isfinite(e) and (best is None or e < best[0]):
            best = (e, fit.x)
        if e < 1e-7:
            break
    e, x = best
    print("fourth capacitor to %d: largest error %.3g; capacitors (pF) %s" % (where, e, np.exp(x[0:4])))


if __name__ == "__main__":
    with np.errstate(all="ignore"):
        main(int(sys.argv[1]), int(sys.argv[2]))
