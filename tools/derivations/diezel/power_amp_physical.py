"""Why the power-amplifier network keeps values no circuit has (see POWER_AMP.md, last section).

    python3 power_amp_physical.py [--global]   (half a minute, --global two minutes more; exits 1 if
                                                a claim below stops holding)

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
- --global: a global search (differential evolution, then bounded least squares) with the triode
  at 1.6 mS and every other value inside a circuit's range (plate loads 10 k..500 k, bias
  100..10 k, tail 1 k..1 M, grid leak 100 k..10 M, power stage 0.1 mS..1 S into 1..10 k, feedback
  100..1 M, the deep branch and presence capacitor within a factor of three; the second grid's and
  the secondary's capacitance left free for the picosecond mode): rows still up to 10.8 % off
  (presence 1 7 %), a plate load at its 500 k bound, the secondary's capacitance at its 1e-16 F one.
- Another topology, the common one for a phase inverter with global feedback: the feedback
  resistor from the secondary into a feedback node with its shunt resistor, the presence and deep
  branches on that node instead of on the cathodes, the second grid bypassed to it and returned
  to the tail's foot (`feedback_node_network`). Found by the same global search (then least
  squares on the same cost), with the triode at 1.6 mS / 62.5 k: plate loads 107 k and 224 k,
  bias 342 ohm, tail 5.05 k, grid leak 953 k, second grid 0.107 uF and 317 k, feedback 96.3 k
  into 7.93 k, presence 1.05 uF, deep branch 0.498 H and 2.41 uF, the power stage 25.6 mS into
  17.2 ohm: every value a circuit's (the secondary's 4e-16 F makes no mode below 1e13 rad/s).
  Every row within 0.14 %, but DC -2.1715 (0.44 % off) and its modes are not the reference's:
  a near pair at 5.3 rad/s from the second grid's bypass, no pair at 6.25e6 and no picosecond
  one, so its coefficients are not the reference's at any factor. Forced onto the reference's
  six modes by the same cost (second grid 0.34 pF, secondary 0.15 pF), its rows go 34 % off.
  (Its values rounded to the nearest standard ones: rows 3.3 % off.)
- The bias resistor at 1 k instead of 3 ohm, the transconductance free: it goes back to 0.64 mS,
  and the rows stay 1.2 to 12 % off.
So no physical set meets the coefficients and the rows together (none can meet the coefficients to
1e-3 without a picosecond mode); derive.py keeps the fitted values. Needs numpy and scipy (tools/packages.txt).
"""
import sys

import numpy as np
from scipy.optimize import least_squares

from claims import Claims
import derive
import fit_power_amp as fit
import search

CIRCUIT_START = {"RL1": 100e3, "RL2": 100e3, "Rk": 1000, "Rt": 22e3, "Cg2": 1e-15, "G": 0.04, "Ro": 8, "Co": 2e-8,
                 "Rg1": 1e6, "Rg2": 1e6, "Cp": 1e-6, "Rf": 4700, "Ld": 0.5, "Cdp": 2.2e-6, "gm": 1.6e-3}
REFERENCE = np.polyval(search.PA_NUM[::-1], fit.GRID) / np.polyval(search.PA_DEN[::-1], fit.GRID)


def _cost_of(fixed, names, finite=False):
    """fit_power_amp's cost (response, rows, poles, zeros, DC; no stability term) over `names`,
    `fixed` held; a failed solve (and with `finite`, a non-finite one) scores 1e3 everywhere."""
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

    size = 2 * len(fit.GRID) + len(fit.TABLE_S) * (len(search.PA_TABLE) - 1) + 13

    def residual(x):
        try:
            with np.errstate(all="ignore"):
                v = cost(x)
        except (np.linalg.LinAlgError, ValueError):
            return np.full(size, 1e3)
        return v if not finite or np.all(np.isfinite(v)) else np.full(size, 1e3)
    return residual


def refit(fixed, start, starts, seed):
    """_cost_of's least squares from `start` and random restarts around it."""
    names = [k for k in derive.POWER_AMP if k not in fixed]
    residual = _cost_of(fixed, names)
    x0 = np.log([start[n] for n in names])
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


BOUNDS = {"RL1": (10e3, 500e3), "RL2": (10e3, 500e3), "Rk": (100, 10e3), "Rt": (1e3, 1e6), "Cg2": (1e-16, 1e-6),
          "Rg2": (100, 1e13), "G": (1e-4, 1.0), "Ro": (1, 1e4), "Co": (1e-16, 1e-6), "Rg1": (1e5, 1e7),
          "Rf": (100, 1e6), "Cp": (0.3e-6, 3e-6), "Ld": (0.2, 1.5), "Cdp": (0.5e-6, 5e-6)}


def global_search(seed):
    """Differential evolution over BOUNDS (log space), the triode at 1.6 mS, then least squares."""
    from scipy.optimize import differential_evolution
    fixed = {"gm": 1.6e-3}
    names = [k for k in derive.POWER_AMP if k not in fixed]
    lower, upper = (np.log([BOUNDS[n][i] for n in names]) for i in (0, 1))
    P0 = dict(fixed, **{n: BOUNDS[n][0] for n in names})
    cost = _cost_of(fixed, names, finite=True)

    def total(x):
        v = cost(x)
        c = float(np.sum(v * v))
        return c if np.isfinite(c) else 1e9

    r = differential_evolution(total, list(zip(lower, upper)), seed=seed, maxiter=150, popsize=12, tol=1e-8,
                               polish=False)
    fit_ = least_squares(cost, np.clip(r.x, lower + 1e-9, upper - 1e-9), bounds=(lower, upper), method="trf",
                         max_nfev=3000)
    P = dict(P0, **dict(zip(names, np.exp(fit_.x))))
    return P, {key: 100 * (np.abs(fit.response(P, fit.knobs_of(key), fit.TABLE_S)) / np.array(values) - 1)
               for key, values in search.PA_TABLE.items()}


# Two value sets of feedback_node_network: fitted to the cost with the rows, and forced onto the
# reference's modes (printed by the searches described above).
ROWS_SET = {"RL1": 107300.0, "RL2": 224100.0, "Rk": 341.5, "Rt": 5053.0, "Cg2": 1.071e-07, "Rg2": 316500.0,
            "G": 0.02562, "Ro": 17.23, "Co": 4.043e-16, "Rg1": 953100.0, "Rf": 96270.0, "Rs": 7926.0,
            "Cp": 1.053e-06, "Ld": 0.498, "Cdp": 2.406e-06}
MODES_SET = {"RL1": 123800.0, "RL2": 1096000.0, "Rk": 278.8, "Rt": 4426.0, "Cg2": 3.383e-13, "Rg2": 345500.0,
             "G": 0.007227, "Ro": 7.911, "Co": 1.517e-13, "Rg1": 717600.0, "Rf": 357700.0, "Rs": 271.8,
             "Cp": 1.177e-06, "Ld": 0.4536, "Cdp": 2.531e-06}


def feedback_node_network(P, knobs):
    """The long-tailed pair (1.6 mS, 62.5 k, 2.4 pF grid to the first plate) with the master divider
    in front; the feedback resistor from the secondary into node F (shunt Rs), the presence and deep
    branches from F to ground, the second grid bypassed to F and returned to the tail's foot."""
    m, d, p = knobs
    tm, td, tp = search.audio(m), search.audio(d), search.linear(p)
    n = fit.NumericNetwork()
    n.R("in", "A", 1000.0).R("A", "W", (1 - tm) * 1e6 + 120000).R("W", "0", tm * 1e6)
    n.R("W", "T", P["Rg1"]).C("W", "P1", 2.4e-12)
    n.VCCS("P1", "K", "W", "K", 1.6e-3).R("P1", "K", 62500).R("P1", "0", P["RL1"])
    n.VCCS("P2", "K", "G2", "K", 1.6e-3).R("P2", "K", 62500).R("P2", "0", P["RL2"])
    n.R("K", "T", P["Rk"]).R("T", "0", P["Rt"])
    n.R("G2", "T", P["Rg2"]).C("G2", "F", P["Cg2"])
    n.VCCS("0", "O", "P2", "P1", P["G"]).R("O", "0", P["Ro"]).C("O", "0", P["Co"])
    n.R("O", "F", P["Rf"]).R("F", "0", P["Rs"])
    n.R("F", "X", (1 - tp) * 22000 + 680).C("X", "0", P["Cp"])
    n.R("F", "Y", (1 - td) * 22000).C("Y", "Z", P["Cdp"])
    n.VCCS("0", "Q", "Z", "0", 1).C("Q", "0", P["Ld"]).VCCS("Z", "0", "Q", "0", 1)
    return n


def feedback_node_figures(P):
    rows = max(np.max(np.abs(np.abs(feedback_node_network(P, fit.knobs_of(key)).solve(fit.TABLE_S, "P1"))
                             / np.array(values) - 1)) for key, values in search.PA_TABLE.items())
    n = feedback_node_network(P, [0.5] * 3)
    dc = n.solve(np.array([1e-9j]), "P1")[0].real
    poles = np.sort(np.abs(n.poles()))
    return 100 * rows, dc, poles[poles < 1e13]


def main():
    claim = Claims()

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
    rows, dc, poles = feedback_node_figures(ROWS_SET)
    claim("feedback node, circuit values: rows within %.3f %%, DC %.5g, modes %s rad/s"
          % (rows, dc, " ".join("%.4g" % p for p in poles)),
          rows < 0.15 and abs(dc / search.PA_NUM[0] * search.PA_DEN[0] - 1) > 0.003 and poles[0] < 10
          and not np.any(np.abs(poles / 6.247e6 - 1) < 0.1) and poles[-1] < 1e9)
    rows, dc, poles = feedback_node_figures(MODES_SET)
    matched = len(poles) == 6 and np.all(np.abs(poles / fit.REFERENCE_POLES - 1) < 0.05)
    claim("feedback node, forced onto the reference's modes (%s rad/s): rows up to %.1f %% off"
          % (" ".join("%.4g" % p for p in poles), rows), matched and rows > 25)
    rounded = {"RL1": 100e3, "RL2": 220e3, "Rk": 330.0, "Rt": 4700.0, "Cg2": 0.1e-6, "Rg2": 330e3, "Rg1": 1e6,
               "Rf": 100e3, "Rs": 8200.0, "Cp": 1e-6, "Ld": 0.5, "Cdp": 2.2e-6}
    rows, _, _ = feedback_node_figures(dict(ROWS_SET, **rounded))
    claim("feedback node, values rounded to standard ones: rows up to %.1f %% off" % rows, rows > 2)
    if "--global" in sys.argv:
        P, rows = global_search(1)
        worst = max(np.max(np.abs(r)) for r in rows.values())
        claim("global search at 1.6 mS within a circuit's ranges: rows up to %.1f %% off (presence 1 %+.1f %% at 1 kHz),"
              " plate loads %.3g / %.3g ohm, bias %.3g ohm, secondary %.3g F"
              % (worst, rows["p1"][3], P["RL1"], P["RL2"], P["Rk"], P["Co"]), worst > 5)
    return claim.status()


if __name__ == "__main__":
    sys.exit(main())
