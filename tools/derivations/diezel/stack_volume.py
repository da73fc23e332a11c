"""Why the tone stack's volume-1 rows stay off (see POWER_AMP.md, last section).

    python3 stack_volume.py

Whatever hangs on the volume wiper only adds an admittance y there, so the stack's response is
H = A / (B + y) with A and B from the rest of the network (the core derive.py identified) and the
knobs. At each listed frequency the channel-2 reference at all knobs 0.5 (complex) then fixes y, and
with it the volume-0 and volume-1 rows. Prints that y, those two rows' errors, and the pure
capacitance the volume-1 row alone would want. Needs numpy and scipy (tools/packages.txt).
"""
import numpy as np
from scipy.optimize import least_squares

import derive
import factor
import search

S = 2j * np.pi * np.array(search.F_TABLE)


def knobs(key):
    k = [0.5] * 4
    if key:
        k["bmtv".index(key[0])] = float(key[1])
    return k


def response(key, s, y):
    parts = factor.stack((1.0, 1e-12), knobs(key), 22000, 220000)[:-2]  # the core, no wiper load
    return search.solve(parts + [("out", "0", lambda _s, y=y: y)], s, "out")


def bilinear(key, s):
    h0, h1 = response(key, s, 0.0), response(key, s, 1e-6)
    a = 1e-6 / (1 / h1 - 1 / h0)
    return a, a / h0


def reference(s):
    return np.polyval(search.STACK_NUM[::-1], s) / np.polyval(search.STACK_DEN[::-1], s)


def main():
    load = (derive.LOAD_R, derive.LOAD_R * derive.LOAD_C)
    scale = abs(search.solve(factor.stack(load, knobs(""), 22000, 220000), S[2], "out") / reference(S[2]))
    for i, s in enumerate(S):
        a, b = bilinear("", s)
        y = a / (scale * reference(s)) - b
        errors = []
        for key in ("v0", "v1"):
            a1, b1 = bilinear(key, s)
            errors.append(abs(a1 / (b1 + y)) / search.STACK_TABLE[key][i] - 1)
        print("%6d Hz  wiper load from the reference %.3e%+.4ej S (%.4g pF)  volume 0 %+.2f %%  volume 1 %+.2f %%"
              % (search.F_TABLE[i], y.real, y.imag, y.imag / abs(s) * 1e12, 100 * errors[0], 100 * errors[1]))

    def residual(x):
        h = np.array([response("v1", s, s * np.exp(x[0])) for s in S])
        return np.log(scale * np.abs(h) / np.array(search.STACK_TABLE["v1"]))

    fit = least_squares(residual, [np.log(derive.LOAD_C)])
    print("the volume-1 row alone: a pure %.4g pF on the wiper, rows within %.2f %%"
          % (np.exp(fit.x[0]) * 1e12, 100 * np.max(np.abs(fit.fun))))


if __name__ == "__main__":
    main()
