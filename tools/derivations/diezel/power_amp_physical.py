"""Why the power-amplifier network keeps values no circuit has (see POWER_AMP.md, last section).

    python3 power_amp_physical.py        (half a minute; exits 1 if a claim below stops holding)

- The reference's top coefficients pin a 1.18 ps mode. den[5] / den[6] is the sum of the poles,
  and the fastest (8.506e11 rad/s) carries all but 7.6e-6 of it; num[5] / num[6] likewise is
  carried by the zero at 1.183e12 rad/s. So coefficients within 1e-3 after one factor put a mode at
  1.1757 ps and a zero at 0.8456 ps, each within 0.2 %. As one time constant that is 1.3 ohm on the
  triode's smallest capacitance (0.9 pF), 1.7 fF on the smallest resistance the figures give
  (680 ohm), or 2 S discharging 2.4 pF: none a part of a tube circuit. The committed network makes
  it with the second grid's 5e-25 F and 1.2e12 ohm; with that capacitance at the model's own
  stand-in for "no capacitance" (1e-15 F, as its triodes 2 and 3 use) the fit moves the mode to
  the secondary (6.6e-16 F on 2.2 k) and the power stage to 7e-7 S (rows within 0.22 %).
- The triode the other derivations use (1.6 mS, 62.5 k) in the committed topology, every other
  value free (the deep branch and presence capacitor too): from the committed values each row
  ends at least 7.8 % off somewhere, presence 1 73 % above its figure at 1 kHz and deep 1 102 %
  above at 100 Hz (the figures lift them 34 % and 46 % over the centre); from a circuit-like start
  (100 k plate loads, 1 k bias, 22 k tail, 1 M grid leaks, an 8 ohm secondary driven at 0.04 S,
  4.7 k feedback) up to 40 % off. Presence and deep shunt the cathodes' and tail's node, whose hold
  on the gain grows with the transconductance.
- The bias resistor at 1 k instead of 3 ohm, the transconductance free: it goes back to 0.64 mS,
  and the rows stay 1.2 to 12 % off.
So no physical set was found in this topology, and none can meet the coefficients to 1e-3 without
a picosecond mode; derive.py keeps the fitted values. Needs numpy and scipy (tools/packages.txt).
"""
import sys

import numpy as np
from scipy.optimize import least_squares

import derive
import fit_power_amp as fit
import search

CIRCUIT_START = {"RL1": 100e3, "RL2": 100e3, "Rk": 1000, "Rt": 22e3, "Cg2": 1e-15, "G": 0.04, "Ro": 8, "Co": 2e-8,
                 "Rg1": 1e6, "Rg2": 1e6, "Cp": 1e-6, "Rf": 4700, "Ld": 0.5, "Cdp": 2.2e-6, "gm": 1.6e-3}
REFERENCE = np.polyval(search.PA_NUM[::-1], fit.GRID) / np.polyval(search.PA_DEN[::-1], fit.GRID)


def refit(fixed, start, starts, seed):
    """fit_power_amp's cost (response, rows, poles, zeros, DC; no stability term) with `fixed` held."""
    names = [k for k in derive.POWER_AMP if k not in fixed]

    def cost(x):
        P = dict(fixed, **dict(zip(names, np.exp(x))))
        r = fit.response(P, [0.5] * 3, fit.GRID) / REFERENCE
        out = [np.log(np.abs(r)), np.angle(r)]
        for key, values in search.PA_TABLE.items():
            if key:
                out.append(10 * np.log(np.abs(fit.response(P, fit.knobs_of(key), fit.TABLE_S)) / np.array(values)))
        n = fit.network(P, [0.5] * 3)
        poles = np.sort(np.abs(n.poles()))[:6]
        zeros = n.zeros(derive.POWER_AMP_OUTPUT)
        zeros = zeros[np.argsort(np.abs(zeros))][:6].real
        out.append(100 * np.log(poles / fit.REFERENCE_POLES) if len(poles) == 6 else np.full(6, 10.0))
        same = len(zeros) == 6 and np.all(np.sign(zeros) == np.sign(fit.REFERENCE_ZEROS))
        out.append(100 * np.log(np.abs(zeros / fit.REFERENCE_ZEROS)) if same else np.full(6, 10.0))
        dc = fit.response(P, [0.5] * 3, np.array([1e-9j]))[0].real
        out.append([100 * np.log(dc / (search.PA_NUM[0] / search.PA_DEN[0]))])
        return np.concatenate(out)

    x0 = np.log([start[n] for n in names])
    size = len(cost(x0))

    def residual(x):
        try:
            with np.errstate(all="ignore"):
                return cost(x)
        except (np.linalg.LinAlgError, ValueError):
            return np.full(size, 1e3)

    rng = np.random.default_rng(seed)
    best = None
    for t in range(starts):
        r = least_squares(residual, x0 + (rng.normal(0, 0.4, len(x0)) if t else 0), method="lm", max_nfev=4000)
        if best is None or r.cost < best.cost:
            best = r
    P = dict(fixed, **dict(zip(names, np.exp(best.x))))
    rows = {key: 100 * (np.abs(fit.response(P, fit.knobs_of(key), fit.TABLE_S)) / np.array(values) - 1)
            for key, values in search.PA_TABLE.items()}
    return P, rows


def main():
    ok = True

    def claim(text, holds):
        nonlocal ok
        ok &= bool(holds)
        print("%-4s %s" % ("ok" if holds else "FAIL", text))

    den, num = search.PA_DEN, search.PA_NUM
    poles = np.sort(np.abs(np.roots(den[::-1])))
    zeros = np.roots(num[::-1])
    fastest_zero = zeros[np.argmax(np.abs(zeros))].real
    share = poles[-1] / (den[5] / den[6])
    claim("den[5] / den[6] %.5g rad/s, the fastest pole %.5g (%.2g of the sum from the others); num[5] / num[6]"
          " %.5g, the fastest zero %.5g" % (den[5] / den[6], poles[-1], 1 - share, num[5] / num[6], fastest_zero),
          1 - share < 1e-5 and abs(-num[5] / num[6] / fastest_zero - 1) < 1e-3)
    tau = 1 / poles[-1]
    claim("that mode: %.5g s; as one time constant %.3g ohm on 0.9 pF, %.3g F on 680 ohm, %.3g S on 2.4 pF"
          % (tau, tau / 0.9e-12, tau / 680, 2.4e-12 / tau),
          abs(tau - 1.1757e-12) < 1e-15 and tau / 0.9e-12 < 1.4 and tau / 680 < 2e-15 and 2.4e-12 / tau > 2)

    committed = dict(derive.POWER_AMP)
    P, rows = refit({"gm": 1.6e-3}, committed, 6, 5)
    worst = min(np.max(np.abs(r)) for r in rows.values())
    claim("1.6 mS, from the committed values, all else free: every row at least %.1f %% off somewhere, presence 1"
          " %+.0f %% at 1 kHz, deep 1 %+.0f %% at 100 Hz" % (worst, rows["p1"][3], rows["d1"][1]),
          worst > 5 and rows["p1"][3] > 30 and rows["d1"][1] > 30)
    P, rows = refit({"gm": 1.6e-3}, CIRCUIT_START, 4, 1)
    worst = max(np.max(np.abs(r)) for r in rows.values())
    claim("1.6 mS, from the circuit-like start: rows up to %.1f %% off (bias %.3g ohm, tail %.3g ohm)"
          % (worst, P["Rk"], P["Rt"]), worst > 9)
    fixed = {"Rk": 1000.0, "Ld": 0.5, "Cdp": 2.2e-6, "Cp": 1e-6}
    P, rows = refit(fixed, committed, 6, 4)
    worst = max(np.max(np.abs(r)) for r in rows.values())
    best = min(np.max(np.abs(r)) for r in rows.values())
    claim("bias 1 k, transconductance free: %.3g mS, rows %.1f..%.1f %% off" % (P["gm"] * 1e3, best, worst),
          P["gm"] < 0.8e-3 and worst > 5 and best > 0.5)
    P, rows = refit({"Cg2": 1e-15, "Ld": 0.5, "Cdp": 2.2e-6, "Cp": 1e-6}, committed, 4, 7)
    worst = max(np.max(np.abs(r)) for r in rows.values())
    claim("second grid at the 1e-15 F stand-in: grid resistance %.3g ohm, secondary %.3g F, power stage %.3g S,"
          " rows within %.2f %%" % (P["Rg2"], P["Co"], P["G"], worst),
          P["Co"] < 1e-13 and P["G"] < 1e-5 and worst > 0.05)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
