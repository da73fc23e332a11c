"""Can a 1 ohm link with the triode's capacitances make the reference's picosecond pair? (POWER_AMP.md)

    python3 power_amp_links.py   (about two minutes; exits 1 if a claim below stops holding)

The other circuit models use 1 ohm resistors as wires (links between stages, a plate tied to its
supply), and 1 ohm on the grid-to-plate 2.4 pF in series with a grid-to-cathode 2.3 pF is 1.1745 ps,
near the reference's fastest mode (1.1757 ps). But the reference pairs that mode with a zero
1.3903 times faster (8.5057e11 and 1.18259e12 rad/s), and a mode held by a 1 ohm link cannot
split from its zero that far:
- The pair's split is all the top coefficients say: (num[5] / num[6]) / (den[5] / den[6]) is the
  sum of the zeros over the sum of the poles, 1.3903 (the other roots add 1e-4). A network whose
  fastest pole and zero are within 0.2 % has that quotient below 1.003, so at any common factor
  one of den[5], den[6], num[5], num[6] is at least 8.1 % off (((1 + e) / (1 - e))^2 >= 1.386).
- A mode's pole and zero split by the coupling of its node to the rest over the node's own
  admittance. The couplings here are at most gm + 1 / 680 ohm (3e-3 S); a 1 ohm link holds its
  node with 1 S, so the split stays within about 0.3 %. Every placement tried (a node N tied by
  1 ohm to any node and by a capacitance to any other, N the second triode's grid or the first's,
  at the committed values with their gm and at 1.6 mS, the bias resistor at its fitted 3 ohm and
  at a 1 ohm link): each that makes the 8.5057e11 rad/s pole with a capacitance of 0.1 pF or
  more (0.296 to 2.305 pF; 2.305 pF for the brief loop: 1 ohm closing the 2.4 pF grid-to-plate
  capacitance in series with 2.305 pF) leaves its zero within 0.2 % of the pole.
- Placements that do split (577 by more than 10 %) make the pole with 3.3 fF or less: the mode
  then belongs to a node held by kilohms (the second grid tied to the tail's foot through 1 ohm,
  with 0.16 or 0.51 fF to ground on the tail's kilohms: splits 22 and 4.6), as the committed
  network's 5e-25 F on 1.2e12 ohm does.
- The first triode's own placements with its 2.4 pF and a grid-to-cathode capacitance of
  0.1..30 pF (a 1 ohm grid stopper from the wiper, the bias resistor as a 1 ohm link, either plate
  tied to its supply through 1 ohm; the second grid on the tail's foot or bypassed): only the
  first plate's link makes a mode at 8.5e11 rad/s, with 4.5 pF, its zero at 0.49 or 52 times the
  pole, and that plate then carries no signal.
So no value set with a 1 ohm link and pF capacitances meets the top coefficients closer than 8 %;
the committed network (3.3e-4) stays. Needs numpy and scipy (tools/packages.txt).
"""
import sys

import numpy as np
from scipy.optimize import brentq

from claims import Claims
import derive
import fit_power_amp as fit
import search

NODES = ["0", "A", "W", "P1", "P2", "K", "T", "O", "X", "Y"]
REF_POLE = np.max(np.abs(np.roots(search.PA_DEN[::-1])))
REF_ZERO = np.max(np.abs(np.roots(search.PA_NUM[::-1])))


def linked(a, b, c, grid, gm, rk, r=1.0):
    """derive.py's network at all knobs 0.5 with a node N tied by r to node a and by c to node b.
    grid 2: N is the second grid (its 5e-25 F and 1.2e12 ohm gone); grid 1: N is the first grid,
    the wiper keeping the grid-to-plate 2.4 pF, and the second grid on the tail's foot."""
    P = dict(derive.POWER_AMP, gm=gm or derive.POWER_AMP["gm"], Rk=rk or derive.POWER_AMP["Rk"])
    tm, td, tp = search.audio(0.5), search.audio(0.5), search.linear(0.5)
    n = fit.NumericNetwork()
    n.R("in", "A", 1000.0).R("A", "W", (1 - tm) * 1e6 + 120000).R("W", "0", tm * 1e6)
    n.R("W", "T", P["Rg1"]).C("W", "P1", 2.4e-12)
    g1, g2 = ("N", "T") if grid == 1 else ("W", "N")
    n.VCCS("P1", "K", g1, "K", P["gm"]).R("P1", "K", 62500).R("P1", "0", P["RL1"])
    n.VCCS("P2", "K", g2, "K", P["gm"]).R("P2", "K", 62500).R("P2", "0", P["RL2"])
    n.R("K", "T", P["Rk"]).R("T", "0", P["Rt"])
    n.R("N", a, r).C("N", b, c)
    n.VCCS("0", "O", "P2", "P1", P["G"]).R("O", "0", P["Ro"]).C("O", "0", P["Co"])
    n.R("K", "X", (1 - tp) * 22000 + 680).C("X", "0", P["Cp"])
    n.R("O", "T", P["Rf"]).R("T", "Y", (1 - td) * 22000).C("Y", "Z", P["Cdp"])
    n.VCCS("0", "Q", "Z", "0", 1).C("Q", "0", P["Ld"]).VCCS("Z", "0", "Q", "0", 1)
    return n


def triode_placement(link, cgk, grid2):
    """The long-tailed pair with its 1.6 mS triodes, 2.4 pF grid to plate, cgk grid to cathode (both
    triodes), one 1 ohm link (`link`) and the second grid on the tail's foot (grid2 "T") or bypassed
    (0.1 uF); the other values circuit-like (the rest as derive.py's)."""
    P = derive.POWER_AMP
    n = fit.NumericNetwork()
    n.R("in", "A", 1000.0).R("A", "W", (1 - search.audio(0.5)) * 1e6 + 120000).R("W", "0", search.audio(0.5) * 1e6)
    g1 = "W"
    if link == "stopper":
        n.R("W", "G1", 1.0)
        g1 = "G1"
    n.R(g1, "T", 1e6).C(g1, "P1", 2.4e-12).C(g1, "K", cgk).C("G2", "K", cgk).C("G2", "P2", 2.4e-12)
    n.VCCS("P1", "K", g1, "K", 1.6e-3).R("P1", "K", 62500).R("P1", "0", 1.0 if link == "plate1" else 100e3)
    n.VCCS("P2", "K", "G2", "K", 1.6e-3).R("P2", "K", 62500).R("P2", "0", 1.0 if link == "plate2" else 100e3)
    n.R("K", "T", 1.0 if link == "bias" else 1000.0).R("T", "0", 22e3)
    if grid2 == "T":
        n.R("G2", "T", 1e6)
    else:
        n.R("G2", "T", 1e6).R("G2", "B", 1e-2).C("B", "0", 1e-7)
    n.VCCS("0", "O", "P2", "P1", 0.04).R("O", "0", 8.0)
    n.R("K", "X", 11680).C("X", "0", P["Cp"])
    n.R("O", "T", 4700).R("T", "Y", 11000).C("Y", "Z", P["Cdp"])
    n.VCCS("0", "Q", "Z", "0", 1).C("Q", "0", P["Ld"]).VCCS("Z", "0", "Q", "0", 1)
    return n


def fastest(n, out="P1"):
    """The fastest pole and the fastest zero's magnitude (below 1e15 rad/s: the 1e-2 ohm wire's own
    mode lies above)."""
    p = np.abs(n.poles())
    z = np.abs(n.zeros(out))
    p, z = p[p < 1e15], z[z < 1e15]
    return (np.max(p) if len(p) else 0.0), (np.max(z) if len(z) else 0.0)


def hits(make, cs):
    """Each capacitance in the range cs at which make(c)'s fastest pole is the reference's, with the
    split (fastest zero over the pole)."""
    poles = [fastest(make(c))[0] for c in cs]
    out = []
    for i in range(len(cs) - 1):
        if (poles[i] - REF_POLE) * (poles[i + 1] - REF_POLE) < 0:
            c = brentq(lambda c: fastest(make(c))[0] - REF_POLE, cs[i], cs[i + 1], xtol=cs[i] * 1e-10)
            p, z = fastest(make(c))
            out.append((c, z / p))
    return out


def main():
    claim = Claims()

    den, num = search.PA_DEN, search.PA_NUM
    quotient = (num[5] / num[6]) / (den[5] / den[6])
    claim("reference: fastest pole %.6g, zero %.6g rad/s (split %.5f); (num5/num6)/(den5/den6) %.5f"
          % (REF_POLE, REF_ZERO, REF_ZERO / REF_POLE, quotient),
          abs(REF_ZERO / REF_POLE - 1.3903) < 1e-4 and abs(quotient / (REF_ZERO / REF_POLE) - 1) < 2e-4)
    # Within e each, the quotient moves at most by ((1 + e) / (1 - e))^2.
    root = np.sqrt(quotient / 1.003)
    claim("a split within 0.3 %% leaves one of the four top coefficients at least %.2f %% off at any factor"
          % (100 * (root - 1) / (root + 1)), (root - 1) / (root + 1) > 0.08)

    pf, ff = [], []
    loop = None
    for grid in (2, 1):
        for gm in (None, 1.6e-3):
            for rk in (None, 1.0):
                for a in NODES:
                    for b in NODES:
                        if a == b or (grid == 1 and a == "W" and b == "P1"):
                            continue
                        found = hits(lambda c: linked(a, b, c, grid, gm, rk), np.logspace(-17, -10, 36))
                        for c, split in found:
                            (pf if c >= 1e-13 else ff).append((c, split, grid, gm, rk, a, b))
                            if (grid, gm, rk, a, b) == (2, 1.6e-3, None, "W", "P1"):
                                loop = c
    worst = max(abs(split - 1) for c, split, *_ in pf)
    claim("%d placements make the pole with 0.1 pF or more (%.3g..%.4g pF): splits within %.3f %%"
          % (len(pf), min(c for c, *_ in pf) * 1e12, max(c for c, *_ in pf) * 1e12, 100 * worst),
          len(pf) >= 20 and worst < 2e-3)
    claim("the brief loop (1 ohm from the wiper to a node with C to the first plate, 1.6 mS): C = %.4g pF,"
          " 2.4 pF in series %.5g pF" % (loop * 1e12, 2.4 * loop * 1e12 / (2.4 + loop * 1e12)),
          loop is not None and abs(loop - 2.305e-12) < 2e-15)
    big = [h for h in ff if abs(h[1] - 1) > 0.1]
    claim("%d placements split by more than 10 %%, every one with at most %.3g fF"
          % (len(big), max(h[0] for h in big) * 1e15), len(big) > 0 and max(h[0] for h in big) < 5e-15)
    tail = hits(lambda c: linked("T", "0", c, 2, 1.6e-3, None), np.logspace(-17, -13, 30))
    claim("second grid on the tail's foot through 1 ohm, C to ground (1.6 mS): %s"
          % ", ".join("%.3g fF split %.3g" % (c * 1e15, z) for c, z in tail),
          len(tail) >= 1 and all(c < 1e-15 and z > 3 for c, z in tail))

    found = {}
    for link in ("stopper", "bias", "plate1", "plate2"):
        for grid2 in ("T", "B"):
            for out in ("P1", "P2"):
                h = hits(lambda c: triode_placement(link, c, grid2), np.logspace(-13, -10.5, 40))
                h = [(c, fastest(triode_placement(link, c, grid2), out)) for c, _ in h]
                found[link, grid2, out] = [(c, z / p) for c, (p, z) in h]
    made = {k: v for k, v in found.items() if v}
    claim("the pair's own placements (0.1..30 pF grid to cathode): a pole at 8.5e11 only with %s,"
          " %s pF, splits %s" % (sorted({k[0] for k in made}), sorted({"%.2f" % (c * 1e12) for v in made.values()
                                                                      for c, _ in v}),
                                  sorted({"%.3g" % s for v in made.values() for _, s in v})),
          {k[0] for k in made} == {"plate1"} and all(abs(s - 1.39) > 0.5 for v in made.values() for _, s in v))
    return claim.status()


if __name__ == "__main__":
    sys.exit(main())
