"""Least-squares search behind the fixed parts of derive.py's tone stack and power-amplifier filter.

    python3 search.py stack|poweramp [seed]

Each candidate arrangement of the given pots and series resistors leaves some part values free; they
(36 arrangements of the stack, 3 of the power amplifier's deep control) are fitted (in log space,
Levenberg-Marquardt from several starts) to the response of the reference
set at all knobs 0.5 (0.1 mHz .. 3 MHz for the stack, 0.3 Hz .. 300 kHz for the power amplifier;
magnitude and phase) and to the listed magnitudes with one knob moved. Prints each candidate's
score (sum of squares, worst log error); derive.py's power-amplifier network came from
fit_power_amp.py instead. No stack candidate here comes within 6 % (the stack in derive.py came from factor.py).
Needs numpy and scipy (tools/packages.txt).
"""
import struct
import sys

import numpy as np
from scipy.optimize import least_squares

F_TABLE = [50, 100, 300, 1000, 3000, 10000]
ROUT = 120000 * 62500 / 182500


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def audio(k):
    k = f32(k)
    return min(max(f32(k / f32(f32(5.5) - f32(f32(4.5) * k))), f32(0.005)), f32(0.995))


def linear(k):
    return min(max(f32(k), f32(0.005)), f32(0.995))


def solve(parts, s, out):
    """Nodal solve of (a, b, admittance(s)) parts driven by 1 V at "in"."""
    nodes = sorted({n for a, b, _ in parts for n in (a, b)} - {"in", "0"})
    index = {n: i for i, n in enumerate(nodes)}
    Y = np.zeros((len(nodes), len(nodes)), complex)
    rhs = np.zeros(len(nodes), complex)
    for a, b, y in parts:
        y = y(s)
        for p, q in ((a, b), (b, a)):
            if p in index:
                Y[index[p], index[p]] += y
                if q in index:
                    Y[index[p], index[q]] -= y
                elif q == "in":
                    rhs[index[p]] += y
    return np.linalg.solve(Y, rhs)[index[out]]


def R(v):
    return lambda s: 1 / v


def C(v):
    return lambda s: s * v


# Tone stack --------------------------------------------------------------------------------------
STACK_DEN = [3.029568951e+11, 4.538145891e+12, 4.438424141e+11, 2795100199, 2780672.664, 329.6954252, 0.00283248733]
STACK_NUM = [0, 0, 16789975.25, 78919496.98, 31075.87078, 5.898459815, 8.732387475e-07]
STACK_TABLE = {
    "": [0.0285, 0.02773, 0.01571, 0.01269, 0.01762, 0.0166],
    "b0": [0.009384, 0.01131, 0.01236, 0.01457, 0.01792, 0.01662],
    "b1": [0.04221, 0.03348, 0.01488, 0.0124, 0.01759, 0.0166],
    "m0": [0.02748, 0.02676, 0.01342, 0.006341, 0.01172, 0.01144],
    "m1": [0.02953, 0.02897, 0.01884, 0.01767, 0.02224, 0.02061],
    "t0": [0.03109, 0.0306, 0.0186, 0.0102, 0.00846, 0.007202],
    "t1": [0.02636, 0.02537, 0.01361, 0.01745, 0.02841, 0.02756],
    "v0": [0.0009263, 0.0009013, 0.0005107, 0.0004132, 0.0005811, 0.0006221],
    "v1": [0.1842, 0.1792, 0.1012, 0.08022, 0.09896, 0.05653],
}


def stack_network(mid_cap, load_at, bright, return_to):
    """The three-capacitor stack behind a coupling capacitor with a decoupled grid return (Rg, then
    Rx || Cx): the mid capacitor on the mid wiper or on the bass/mid junction, the load capacitance
    on the volume wiper or on the volume pot's top, the bright capacitor across one of three spans,
    and the mid pot or the volume pot returned to the decoupled node or to ground."""
    def parts(P, knobs):
        b, m, t, v = knobs
        tb, tm, tt, tv = audio(b) * 1e6, linear(m), linear(t), audio(v)
        mid_ground = "G" if return_to == "mid" else "0"
        volume_ground = "G" if return_to == "volume" else "0"
        return [("in", "A", R(ROUT)), ("A", "B", C(P["Cc"])), ("B", "G", R(P["Rg"])), ("G", "0", R(P["Rx"])),
                ("G", "0", C(P["Cx"])), ("B", "T", C(P["C1"])), ("B", "X", R(P["R1"])), ("X", "Y", C(P["C2"])),
                ("X", mid_cap, C(P["C3"])), ("T", "O", R((1 - tt) * 220000)), ("O", "Y", R(tt * 220000)),
                ("Y", "U", R(tb)), ("U", "M", R((1 - tm) * 22000)), ("M", mid_ground, R(tm * 22000)),
                ("O", "V", R(470000)), ("V", "out", R((1 - tv) * 470000)), ("out", volume_ground, R(tv * 470000)),
                (bright[0], bright[1], C(P["Cb"])), (load_at, "0", C(P["Cl"]))]
    return parts


STACKS = {"mid cap %s, load %s, bright %s-%s, %s return" % (c3, cl, cb[0], cb[1], g): stack_network(c3, cl, cb, g)
          for c3 in ("M", "U") for cl in ("out", "V") for cb in (("O", "out"), ("O", "V"), ("V", "out"))
          for g in ("grid", "mid", "volume")}
STACK_START = {"Cc": 1e-6, "Rg": 120000, "C1": 470e-12, "R1": 33000, "C2": 22e-9, "C3": 22e-9, "Cb": 100e-12,
               "Cl": 100e-12, "Rx": 220000, "Cx": 22e-6}

# Power amplifier --------------------------------------------------------------------------------
PA_DEN = [-2.202710663e+35, -1.312620364e+34, -1.375800305e+32, -4.257570932e+27, -2.117766211e+22,
          -3.281530922e+15, -3857.990019]
PA_NUM = [4.76200793e+35, 3.095646411e+34, 3.510361933e+32, 8.196491024e+27, 1.224687223e+21, -1.269750405e+13,
          -10.73792213]
PA_TABLE = {
    "": [2.543, 2.551, 2.553, 2.548, 2.509, 2.281], "m0": [0.08661, 0.08689, 0.08697, 0.08688, 0.0862, 0.08379],
    "m1": [16.57, 16.62, 16.64, 16.61, 16.38, 15.14], "d0": [2.525, 2.533, 2.535, 2.532, 2.5, 2.284],
    "d1": [3.432, 3.723, 3.63, 2.845, 2.451, 2.248], "p0": [2.456, 2.457, 2.457, 2.452, 2.411, 2.188],
    "p1": [2.851, 3.178, 3.381, 3.406, 3.369, 3.015],
}


def power_amp(deep_place):
    def h(P, knobs, s):
        m, d, p = knobs
        tm, td, tp = audio(m), audio(d), linear(p)
        zl = 1 / (1 / (tm * 1e6) + s * P["Cg"])
        M = zl / (zl + (1 - tm) * 1e6 + 120000 + 1000)
        A = P["A0"] * (1 + s * P["ta"]) * (1 + s * P["tc"]) / ((1 + s * P["tb"]) * (1 + s * P["td"]) * (1 + s * 2.5e-6))
        rd, rp = (1 - td) * 22000, (1 - tp) * 22000 + 680
        zf = P["Rf"]
        if deep_place == "lower leg":
            zlow = P["Rb"] + 1 / (1 / rd + s * P["Cd"])
        elif deep_place == "shunt":
            zlow = 1 / (1 / P["Rb"] + 1 / (rd + 1 / (s * P["Cd"])))
        else:  # across the feedback resistor
            zlow = P["Rb"]
            zf = 1 / (1 / P["Rf"] + 1 / (rd + 1 / (s * P["Cd"])))
        zb = 1 / (1 / zlow + 1 / (rp + 1 / (s * P["Cp"])))
        return -M * A / (1 + A * zb / (zb + zf))
    return h


PAS = {"deep in the lower leg": power_amp("lower leg"), "deep as a shunt": power_amp("shunt"),
       "deep across the feedback resistor": power_amp("feedback")}
PA_START = {"A0": 100, "ta": 0.05, "tb": 0.046, "tc": 0.014, "td": 0.0135, "Cg": 5e-11, "Rf": 20000, "Rb": 1000,
            "Cd": 1e-6, "Cp": 4e-6}


def run(kind, seed):
    rng = np.random.default_rng(seed)
    if kind == "stack":
        grid, den, num, table, letters, start = np.logspace(-3, 6.5, 60), STACK_DEN, STACK_NUM, STACK_TABLE, "bmtv", STACK_START
        response = {n: (lambda f, n=n: lambda P, k, s: solve(f(P, k), s, "out"))(f) for n, f in STACKS.items()}
    else:
        grid, den, num, table, letters, start = np.logspace(-0.5, 5.5, 60), PA_DEN, PA_NUM, PA_TABLE, "mdp", PA_START
        response = PAS
    reference = np.polyval(num[::-1], 2j * np.pi * grid) / np.polyval(den[::-1], 2j * np.pi * grid)
    names = list(start)
    for name, h in response.items():
        def H(x, knobs, freqs):
            P = dict(zip(names, np.exp(x)))
            return np.array([h(P, knobs, 2j * np.pi * f) for f in freqs])

        def residual(x):
            r = H(x, (0.5,) * len(letters), grid) / reference
            out = list(np.log(np.abs(r))) + list(0.3 * np.angle(r))
            for key, values in table.items():
                knobs = [0.5] * len(letters)
                if key:
                    knobs[letters.index(key[0])] = float(key[1])
                out += list(3 * np.log(np.abs(H(x, knobs, F_TABLE)) / np.array(values)))
            return np.array(out)

        x0, best = np.log([start[n] for n in names]), None
        for trial in range(4):
            try:
                with np.errstate(all="ignore"):
                    r = least_squares(residual, x0 + (rng.normal(0, 1.0, len(x0)) if trial else 0), method="lm",
                                      max_nfev=3000)
            except (np.linalg.LinAlgError, ValueError):
                continue
            if np.isfinite(r.cost) and (best is None or r.cost < best.cost):
                best = r
        if best is not None:
            print("%-40s score %.4g worst %.3f" % (name, best.cost, np.max(np.abs(best.fun))))
            print("    " + ", ".join("%s %.4g" % (n, v) for n, v in zip(names, np.exp(best.x))), flush=True)


if __name__ == "__main__":
    run(sys.argv[1] if len(sys.argv) > 1 else "stack", int(sys.argv[2]) if len(sys.argv) > 2 else 1)
