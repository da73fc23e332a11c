"""What the first model's printed power-amplifier polynomials say about their network, against this
model's reference (POWER_AMP.md, "The first model's template").

    python3 uberschall_template.py

The first model prints both its power-amplifier filters in full: numerator f (a + b h), denominator
(r + f)(P + Q h) + r f (R + S h) (the lead one negated), h the presence resistance, r the source, f
the wiper's shunt. So H = f T / (r + f + r f Y) with T = (a + b h) / (P + Q h) the wiper-to-output
transfer and Y = (R + S h) / (P + Q h) the wiper's load. The script reads from them, exactly:
the factor every h^0 part shares (the loops a shorted h leaves behind), that the two filters are
one network when h is shorted, the wiper's and the output plate's capacitance with h open and shorted (a 2.4 pF + 100 pF
chain from the output plate to h's node), the fast mode whose
time constant is h times a fixed capacitance, and the modes that stay put when h moves; then sets
that against this model's order and its H(inf).
Needs numpy (tools/packages.txt).
"""
import numpy as np
from numpy.polynomial import polynomial as poly

import power_amp_conditions
import search

CLEAN = {
    "a": [-2.145872302133083e30, -7.161014826365213e25, -2.716700584386664e24, -9.065844670949006e19,
          -33232355896662.2, 1256243.708585082],
    "b": [-1.834805586487016e24, -6.909773778712331e24, -2.173286521269959e20, -5.978293433251654e17,
          -221981847966.9378, 8459.043291739521, 2.944321191996285e-6],
    "P": [7.964762922698407e28, 3.456537709053699e24, 1.008625404077556e23, 4.376020046559344e18,
          36260526894476.51, 54826532.06296196],
    "Q": [3.519272273448526e24, 2.566286016761802e23, 1.50088488268901e19, 22476330897646690,
          232867564744.9502, 369115.6012638347, 1.256243708585081e-4],
    "R": [4.551037526105012e22, 7.252245453628188e18, 57810506352340330, 9181497884746.857,
          246074131.7182448, 196.407814208831, 1.285686920505045e-4],
    "S": [7.14096228892e16, 1.465594942775645e17, 23112808612529.98, 13280046442.11307, 1602801.37416186,
          1.289235257879439, 8.656420531903464e-7, 2.944321191996286e-16],
}
FILTERS = {"clean": CLEAN, "lead": power_amp_conditions.LEAD}
R_SOURCE, F_SHUNT = 70000.0, 33846.155
LC, TAU = 0.422 * 3e-6, 33e-6


def denominator(p, h, r=R_SOURCE, f=F_SHUNT):
    parts = [np.pad(np.array(p[k], float), (0, 8 - len(p[k]))) for k in "PQRS"]
    return (r + f) * (parts[0] + h * parts[1]) + r * f * (parts[2] + h * parts[3])


def main():
    shorted = poly.polymul([1 / LC, 0, 1], [1 / TAU, 1])
    for name, p in FILTERS.items():
        for k in "aPR":
            quotient, rest = poly.polydiv(np.array(p[k], float), shorted)
            print("%s %s(h^0) = (s^2 + 1 / (0.422 H x 3 uF)) (s + 1 / 33 us) x %d-term quotient, remainder %.1e"
                  % (name, k, len(quotient), np.max(np.abs(rest)) / abs(p[k][0])))
    c, l = CLEAN, power_amp_conditions.LEAD
    print("h shorted, lead over clean: T %.15g / %.15g, Y %.15g / %.15g (one network, the loop open)"
          % (l["a"][0] / l["P"][0], c["a"][0] / c["P"][0], l["R"][0] / l["P"][0], c["R"][0] / c["P"][0]))
    for name, p in FILTERS.items():
        print("%s: wiper capacitance h open %.10g F (2.4 pF into 100 pF: %.10g), h shorted %.10g F;"
              " T(0) open %.6g, shorted %.6g; 1 / Y(0) shorted %.7g ohm"
              % (name, p["S"][7] / p["Q"][6], 2.4e-12 * 100 / 102.4, p["R"][6] / p["P"][5],
                 p["b"][0] / p["Q"][0], p["a"][0] / p["P"][0], p["P"][0] / p["R"][0]))
        chain = 100e-12 + 1 / (1 / 2.4e-12 + 1 / 100e-12)
        print("  h shorted: output plate %.16g F from T(inf) (100 pF and 2.4 pF into 100 pF: %.16g)"
              % (2.4e-12 * abs(p["P"][5] / p["a"][5]) - 2.4e-12, chain))
        print("  fast mode: h x C with C = S7 / R6 = %.12g F (100 pF, 2.4 pF, 100 pF in series: %.12g)"
              % (p["S"][7] / p["R"][6], 1 / (2 / 100e-12 + 1 / 2.4e-12)))
        for h in (12.47, 1626.61, 1e6):
            modes = np.sort(np.abs(np.roots(denominator(p, h)[::-1])))
            print("  h %9.2f ohm: modes |s| %s" % (h, " ".join("%.4g" % m for m in modes)))
    modes = np.sort(np.abs(np.roots(search.PA_DEN[::-1])))
    print("this model at knobs 0.5: %d modes |s| %s; H(inf) %.5g (the template's is 0: its wiper holds"
          " 2.34 pF to ground through the 100 pF output plate)"
          % (len(modes), " ".join("%.4g" % m for m in modes), search.PA_NUM[-1] / search.PA_DEN[-1]))


if __name__ == "__main__":
    main()
