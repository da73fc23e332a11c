"""What the power-amplifier reference's high-frequency figures demand of a network (see POWER_AMP.md).

    python3 power_amp_conditions.py

For any network in which the master pot only divides the source into its wiper W (upper leg Ru =
rs + 120 k + (1 - t) 1 M, lower leg Rl = t 1 M), H = Gu T(s) / (Gu + Gl + Yin(s)), with T the
wiper-to-output transfer and Yin the wiper's load. The reference's H(inf) = +0.00278 is non-zero,
so Yin(inf) is finite: the wiper's capacitances (a triode's grid-plate and grid-cathode ones) lead
to nodes with no capacitance to ground, a floating cluster {grid, plate, cathode} that moves as one
at high frequency. With the first plate as the output, T(inf) = 1 and H(inf) = Gu / (Gu + Gl + Yc)
with Yc the cluster's conductance to the rest. The script prints Yc at infinity and on the
1e9..1e11 rad/s plateau, the cathode admittance the right-half-plane zero asks of the model's
triode (gm 1.6 mS, rp 62.5 k, 2.4 pF, 2.3 pF), the cluster's own fast pole for those values, and
checks the H(inf) relation on derive.py's fitted network; and reads the first model's printed
lead power-amplifier polynomials for the same template's wiper capacitance and resonant branch.
Needs numpy and scipy (tools/packages.txt).
"""
import numpy as np
import scipy.optimize

import derive
import fit_power_amp
import search

GM, RP, CGP, CGK = 1.6e-3, 62500.0, 2.4e-12, 2.3e-12


def reference(s):
    return np.polyval(search.PA_NUM[::-1], s) / np.polyval(search.PA_DEN[::-1], s)


def wiper_conductances():
    t = search.audio(0.5)
    gu = 1 / ((1 - t) * 1e6 + 121000)
    return gu, gu + 1 / (t * 1e6)


BOUND = 2.633e-4  # S: the reference's cluster conductance at 1e10..3e10 rad/s on the real axis


def cathode_load(s0, gm, cgp):
    """The cathode admittance that puts the plate's zero at s0 (plate at 0 V, cathode following by k)."""
    kappa = (gm - s0 * cgp) / (gm + 1 / RP)
    return s0 * (cgp + CGK * (1 - kappa)) / kappa


def cluster(rl1, yk):
    """The wiper's triode alone: the divider into its grid, its plate load rl1 (the output), a
    resistive cathode load 1 / yk."""
    t = search.audio(0.5)
    n = fit_power_amp.NumericNetwork()
    n.R("in", "W", (1 - t) * 1e6 + 121000).R("W", "0", t * 1e6)
    n.C("W", "P1", CGP).C("W", "K", CGK)
    n.VCCS("P1", "K", "W", "K", GM).R("P1", "K", RP).R("P1", "0", rl1).R("K", "0", 1 / yk)
    return n


# The first model's lead power-amplifier filter, as printed: numerator a + b h, denominator parts
# P + Q h (times r + f) and R + S h (times r f), ascending powers of s.
LEAD = {
    "a": [2.63816036902903e35, 8.803834924457852e30, 3.339943299106155e29, 1.114565489236992e25,
          4.085624489812031e18, -154444062796.132],
    "b": [2.641924121125124e31, 8.503688700572278e29, 5.98801128638261e25, 7.460336207623507e22,
          27660109751076970, -1055346741.118761, -0.3619782721784335],
    "P": [9.791972183287735e33, 4.249507665957262e29, 1.240015804103647e28, 5.379929947105233e23,
          4.457911354651825e18, 6740437626042.642],
    "Q": [4.577891735699408e30, 3.171541336936512e28, 7.094017651402232e24, 2.972403117664474e21,
          29835861015270670, 46048461785.66184, 15.44440627961318],
    "R": [5.595098472262002e27, 8.915994918809614e23, 7.107290896137709e21, 1.128784029869117e18,
          30252639986870.95, 24146605.1404032, 15.80638455179162],
    "S": [5.941804735580315e23, 1.811548863380431e22, 3.585304842090598e18, 1755841744119709,
          200432045589.733, 162643.2714044002, 0.1079916288342458, 3.619782721784334e-11],
}


def first_model_template():
    """The wiper's capacitance at infinity, and the series-resonant branch across the presence
    resistance: with h shorted every part shares s^2 LC + 1, and the h^1 part over the h^0 part's
    derivative at the resonance is 1 / (2 L) for all three pairs."""
    print("first model, lead: wiper capacitance at infinity %.6g F, wiper-to-output gain there %.6g"
          % (LEAD["S"][7] / LEAD["Q"][6], -LEAD["b"][6] / LEAD["Q"][6]))  # its denominator is printed negated
    w0 = max(abs(r.imag) for r in np.roots(LEAD["P"][::-1]))
    ratios = []
    for low, high in (("a", "b"), ("P", "Q"), ("R", "S")):
        derivative = np.polyder(np.array(LEAD[low][::-1]))
        ratios.append(np.polyval(LEAD[high][::-1], 1j * w0) / np.polyval(derivative, 1j * w0))
    L = 1 / (2 * ratios[0].real)
    print("  undamped pair with h shorted at %.7g rad/s; h^1 / (h^0)' there: %s" % (
        w0, ", ".join("%.12g%+.1ej" % (r.real, r.imag) for r in ratios)))
    print("  so L = %.8g H and C = %.8g F in series across the presence resistance" % (L, 1 / (w0 * w0 * L)))


def main():
    first_model_template()
    poles = np.sort(np.roots(search.PA_DEN[::-1]).real)
    zeros = np.sort(np.roots(search.PA_NUM[::-1]).real)
    print("reference poles (rad/s):", " ".join("%.4g" % p for p in poles))
    print("reference zeros (rad/s):", " ".join("%.4g" % z for z in zeros))
    h_inf = search.PA_NUM[-1] / search.PA_DEN[-1]
    gu, gsum = wiper_conductances()
    y_inf = gu / h_inf - gsum
    print("H(inf) = %+.6g; with the first plate as output the cluster's conductance Yc(inf) = %.4g S (%.4g ohm)"
          % (h_inf, y_inf, 1 / y_inf))
    for w in (1e8, 1e9, 1e10, 1e11, 1e12, 1e13):
        h = reference(1j * w)
        print("  |H(j %.0e)| = %.5g   Gu/|H| - Gsum = %.4g S" % (w, abs(h), gu / abs(h) - gsum))
    plateau = gu / abs(reference(1e10j)) - gsum
    step = y_inf - plateau
    print("plateau 1e9..1e11: Yc = %.4g S; a further %.4g S joins only around 1e12 rad/s: a series path of"
          " %.3g ohm and %.3g F, or a 1 ohm node holding 1 pF" % (plateau, step, 1 / step, step / 1e12))
    # The right-half-plane zero: with the plate at 0 V, s0 Cgp vW = gm (vW - vK) - vK / rp; at the cathode
    # s0 Cgp + s0 Cgk (1 - k) = k Yk(s0), k = vK / vW.
    s0 = zeros[-1]
    kappa = (GM - s0 * CGP) / (GM + 1 / RP)
    yk = cathode_load(s0, GM, CGP)
    print("zero %.5g rad/s with the model's triode: cathode follows by %.4f, its load Yk(s0) = %.4g S (%.4g ohm);"
          " gm / Cgp alone would be %.4g" % (s0, kappa, yk, 1 / yk, GM / CGP))
    print("  as a grounded-grid second triode alone: its plate resistance %.4g ohm" % ((GM * RP + 1) / yk - RP))
    rl1 = 1 / (y_inf - yk)
    print("  then H(inf) leaves %.4g S (%.4g ohm) for the first plate's load" % (y_inf - yk, rl1))
    n = cluster(rl1, yk)
    print("  that triode alone: poles", " ".join("%.4g" % p for p in np.sort(n.poles().real)),
          "(the reference has none between 6.25e6 and 8.5e11)")
    for w in (1e6, 1e7, 1e8, 1e9):
        got = abs(n.solve(np.array([1j * w]), "P1")[0])
        print("    |H(j %.0e)| %.5g, reference %.5g" % (w, got, abs(reference(1j * w))))
    # On the positive real axis an RC admittance only grows, and so does a grounded-grid triode's
    # cathode admittance (mu + 1) / (rp + Z(s)) over an RC plate load: Yc(s) >= Yk(s0) for s >= s0.
    for sigma in (1e10, 3e10):
        print("  real axis: Yc(%.0e) from the reference %.4g S against Yk(s0) %.4g S"
              % (sigma, gu / reference(sigma) - gsum, yk))
    print("  the bound holds only with gm >= %.3g S (Cgp, Cgk, rp as above) or Cgp <= %.3g F (gm, Cgk, rp as above)"
          % (scipy.optimize.brentq(lambda g: cathode_load(s0, g, CGP) - BOUND, 3e-4, 1),
             scipy.optimize.brentq(lambda c: cathode_load(s0, GM, c) - BOUND, 1e-13, CGP, xtol=1e-18)))
    # The relation on the committed network: its H(inf), and the same from its wiper driven alone
    # (through a milliohm) for T(inf) and Yin(inf).
    fitted = fit_power_amp.network(derive.POWER_AMP, [0.5] * 3)
    h_fit = fitted.solve(np.array([1e16j]), "P1")[0].real
    t = search.audio(0.5)
    driven = derive.power_amp_network(fit_power_amp.NumericNetwork(), derive.POWER_AMP, 0.0005, 0.0005, 1e18,
                                      (1 - t) * 22000, (1 - search.linear(0.5)) * 22000 + 680)
    w = driven.solve(np.array([1e16j]), "W")[0].real
    t_inf = driven.solve(np.array([1e16j]), "P1")[0].real / w
    y_fit = (1 - w) / 0.001 / w
    print("check on derive.py's network: H(inf) %.6g; T(inf) %.6g, Yin(inf) %.4g S give %.6g"
          % (h_fit, t_inf, y_fit, gu * t_inf / (gsum + y_fit)))

if __name__ == "__main__":
    main()
