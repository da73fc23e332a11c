"""How derive.py's tone stack was found: the reference polynomials' poles and zeros, then the one
fitted part (the next grid's load).

    python3 factor.py

Prints the time constants of the reference poles and zeros at all knobs 0.5 (tone stacks of both
channels and the power-amplifier filter). For the stack they read: two zeros at DC, a zero at 4.7 s
(470 kΩ x 10 µF on the grid-return node), the notch pair (which alone pins the 560 pF / 22 nF /
22 nF / 39 kΩ stack given the pots), and a zero near 1 MHz (a series resistance and capacitance on
the volume wiper, whose product it is). Then fits that load's resistance against the references
of both channels and prints the worst log error of the response and of the listed magnitudes.
For the power-amplifier filter it reads what its master rows imply: the master pot only divides
the source into the wiper, so H = divider(master, Zin) x A(s) with one fixed wiper load Zin and one
fixed A(s); fitting Zin as a resistance in parallel with a capacitance to the master 0 and 1 rows
(the reference at all knobs 0.5 as A's anchor) gives about 2.64 MΩ and 50.7 pF, within 0.15 % of
all twelve magnitudes. With the passband gain A = -19.5 that capacitance is a grid-to-plate
capacitance of 2.4 pF times (1 + 19.5) plus 2.3 pF grid-to-cathode with the cathode following the
grid by about 0.35: the wiper drives the grid of a triode whose plate is the filter's output.
Needs numpy and scipy (tools/packages.txt).
"""
import numpy as np
from scipy.optimize import least_squares

import search


def time_constants(coefficients):
    c = np.trim_zeros(np.array(coefficients, float)[::-1], "b")
    roots = np.roots(np.trim_zeros(c, "f"))
    # A complex pair shows as 1 / |root| (twice).
    return sorted(float((-1 / r).real) if abs(r.imag) <= 1e-9 * abs(r) else float(1 / abs(r)) for r in roots if r != 0)


def stack(P, knobs, rmid, rtreble):
    b, m, t, v = knobs
    tb, tm, tt, tv = search.audio(b) * 1e6, search.linear(m), search.linear(t), search.audio(v)
    R, C = search.R, search.C
    return [("in", "A", R(search.ROUT)), ("A", "B", C(2.2e-7)), ("B", "0", R(1e6)), ("B", "G", R(470e3)),
            ("G", "0", C(10e-6)), ("B", "S", R(10e3)), ("S", "T", C(560e-12)), ("S", "X", R(39e3)),
            ("X", "Y", C(22e-9)), ("X", "M", C(22e-9)), ("T", "O", R((1 - tt) * rtreble)), ("O", "Y", R(tt * rtreble)),
            ("Y", "U", R(tb)), ("U", "M", R((1 - tm) * rmid)), ("M", "0", R(tm * rmid)), ("O", "V", R(470e3)),
            ("V", "out", R((1 - tv) * 470e3)), ("out", "0", R(tv * 470e3)), ("out", "L", R(P[0])),
            ("L", "0", C(P[1] / P[0]))]


def main():
    channel3_den = [3.074054338e+11, 4.604814137e+12, 4.508276573e+11, 2875722991, 2927862.723, 380.2205129,
                    0.003292133505]
    channel3_num = [0, 0, 17218817.14, 80935967.04, 35367.81737, 7.076159025, 1.047633422e-06]
    for name, den, num in (("stack, channel 2", search.STACK_DEN, search.STACK_NUM),
                           ("stack, channel 3", channel3_den, channel3_num),
                           ("power amplifier", search.PA_DEN, search.PA_NUM)):
        print(name)
        print("  poles (s):", ", ".join("%.6g" % t for t in time_constants(den)))
        print("  zeros (s):", ", ".join("%.6g" % t for t in time_constants(num)))
    zero = time_constants(search.STACK_NUM)[0]
    grid = 2j * np.pi * np.logspace(-4, 7, 80)
    references = [(22000, 220000, search.STACK_DEN, search.STACK_NUM), (25000, 250000, channel3_den, channel3_num)]

    def residual(x):
        out = []
        for rmid, rtreble, den, num in references:
            h = np.array([search.solve(stack((np.exp(x[0]), zero), [0.5] * 4, rmid, rtreble), s, "out") for s in grid])
            r = h / (np.polyval(num[::-1], grid) / np.polyval(den[::-1], grid))
            out += list(np.log(np.abs(r))) + list(np.angle(r))
        return np.array(out)

    fit = least_squares(residual, [np.log(1000.0)], method="lm")
    load = np.exp(fit.x[0])
    print("load %.6g ohm, %.6g F; worst log error of the responses %.2g" % (load, zero / load, np.max(np.abs(fit.fun))))
    worst = 0.0
    for key, values in search.STACK_TABLE.items():
        knobs = [0.5] * 4
        if key:
            knobs["bmtv".index(key[0])] = float(key[1])
        h = np.array([search.solve(stack((load, zero), knobs, 22000, 220000), 2j * np.pi * f, "out")
                      for f in search.F_TABLE])
        errors = np.log(np.abs(h) / np.array(values))
        print("  %-3s" % (key or "0.5"), " ".join("%+.4f" % e for e in errors))
        worst = max(worst, np.max(np.abs(errors)))
    print("worst log error of the listed magnitudes (channel 2) %.3g" % worst)


def master_load():
    """The wiper load (R in parallel with C) from the master rows, the reference at 0.5 as anchor."""
    freqs = 2j * np.pi * np.array(search.F_TABLE)
    reference = np.polyval(search.PA_NUM[::-1], freqs) / np.polyval(search.PA_DEN[::-1], freqs)

    def divider(knob, r, c):
        t = search.audio(knob)
        upper, lower = 1000 + 120000 + (1 - t) * 1e6, t * 1e6
        return (1 / upper) / (1 / upper + 1 / lower + 1 / r + freqs * c)

    def residual(x):
        r, c = np.exp(x)
        return np.concatenate([np.log(np.abs(reference * divider(k, r, c) / divider(0.5, r, c))
                                      / np.array(search.PA_TABLE["m%d" % k])) for k in (0, 1)])

    fit = least_squares(residual, np.log([2.7e6, 5e-11]), method="lm")
    r, c = np.exp(fit.x)
    gain = abs(np.polyval(search.PA_NUM[::-1], 2j * np.pi * 1000) / np.polyval(search.PA_DEN[::-1], 2j * np.pi * 1000)
               / divider(0.5, r, c)[3])
    print("power amplifier: wiper load %.4g ohm || %.4g F (worst log error of the master rows %.2g);"
          " passband gain behind the wiper %.4g" % (r, c, np.max(np.abs(fit.fun)), gain))


if __name__ == "__main__":
    master_load()
    main()
