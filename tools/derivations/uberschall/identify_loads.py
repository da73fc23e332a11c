"""What loads the first interstages' outputs: the driven triode's input, identified in the references.

    python3 identify_loads.py        (a one-off note, not run by --check)

Both first interstages end at a triode grid. The triode (gm 0.0016, rp 62.5 k, grid-to-plate
capacitance 2.4 pF, plate load RL, cathode Rk bypassed by Ck) loads the grid with
Y(s) = a(s) / b(s); then H = P b / (Q b + Z a), with V_th = P / Q and Z_th = Z / Q the open-circuit
voltage and output impedance of the passive network before it. So b's two roots (the plate pole
G_L / Cgp and the cathode pole) must be roots of the reference numerator, and with every
coefficient scaled by the product of the resistances, den[0] = Q(0) b(0), b(0) = rp + RL + (mu + 1) Rk.
This prints both checks. The cathodes are the stages' own (lead second: 2.4 k, 0.47 uF; clean
second: 1.5 k, 10 uF); RL is the one value fitted to the two roots: 100 k || 275 k (lead) and
180 k || 125 k (clean), not the stages' plate resistor in parallel with their load.

For the clean interstage it also prints what the reference says about the passive network:
- s^0: the numerator's P(0) is bass x (lower gain part) alone, and Q(0) is the DC ladder
  Rs + 499 k -> bass to ground -> 499 k + 100 k + upper gain part -> lower gain part, exactly:
  Q(0) = bass low + S1 (low + bass + S2) + bass S2 with S1 = Rs + 499 k, S2 = up + 599 k.
- high frequency: H(infinity) = num[7] / den[7] is 1 / (1 + Rs (Y(infinity) + 1 / bass + 1 / low))
  to 1e-9, Y(infinity) = 1 / RL + 1 / rp + gm being the triode's grid admittance there: Rs drives
  the grid directly with the bass control and the lower gain part beside it, so capacitors join
  every node between Rs and the grid (derive.py's network; an earlier reading of the response at
  1e10 rad/s as a source of 1.245 / Rs was wrong: there the capacitors' reactances still count).
"""
import numpy as np

GM, RP, CGP = 0.0016, 62500.0, 2.4e-12

REFERENCES = {
    "interstage12Lead": (
        [378233.333, 2963.24683, 5.90820128, 0.00239378609, 2.021399e-7, 4.61364466e-12, 1.64704401e-17],
        [0, 0, 0.0936957394, 8.1573417e-5, 1.76731977e-8, 1.43045384e-15, 0]),
    "interstage12Clean": (
        [2.69946764e17, 2.44959074e15, 3.85111193e12, 414790299, 16146.4463, 0.261339119, 1.48473459e-6,
         4.88208919e-13],
        [1.36222728e15, 1.50123138e13, 3.96204874e10, 12317714.6, 891.221374, 0.0203819024, 7.83289321e-8,
         6.22658144e-15]),
}
TRIODES = {"interstage12Lead": (100e3 * 275e3 / 375e3, 2400.0, 0.47e-6),
           "interstage12Clean": (180e3 * 125e3 / 305e3, 1500.0, 1e-5)}


def load_poles(rl, rk, ck):
    """Roots of b: the plate and cathode nodes' determinant with the grid grounded."""
    gl, gk = 1 / rl + 1 / RP, 1 / RP + GM + 1 / rk
    return sorted(-np.roots([CGP * ck, gl * ck + CGP * gk, gl * gk - (1 / RP + GM) / RP]).real)


def main():
    for name, (den, num) in REFERENCES.items():
        rl, rk, ck = TRIODES[name]
        zeros = -np.roots(np.trim_zeros(np.array(num[::-1], float), "f")).real
        print(name)
        for pole in load_poles(rl, rk, ck):
            nearest = zeros[np.argmin(abs(zeros - pole))]
            print("  load pole %.10g rad/s, reference zero %.10g (relative %.1e)" % (pole, nearest, nearest / pole - 1))
        b0 = RP + rl + (GM * RP + 1) * rk
        print("  den[0] / b(0) = %.10g (the passive network's own den[0])" % (den[0] / b0))
        if name == "interstage12Clean":
            clean_checks(den, num, rl, rk, ck, b0)


def clean_checks(den, num, rl, rk, ck, b0):
    t = 0.1538461595773697
    rs, bass, up, low = 46391.75257731959, t * 200000.0, (1 - t) * 1e6, t * 1e6
    s1, s2 = rs + 499e3, up + 499e3 + 1e5
    q0 = bass * low + s1 * (low + bass + s2) + bass * s2
    print("  P(0) / (bass low) - 1 = %.1e, Q(0) / ladder - 1 = %.1e" % (num[0] / b0 / (bass * low) - 1,
                                                                      den[0] / b0 / q0 - 1))
    y_infinity = 1 / rl + 1 / RP + GM
    h_infinity = 1 / (1 + rs * (y_infinity + 1 / bass + 1 / low))
    print("  H(infinity) / (Rs straight into grid, bass and lower part) - 1 = %.1e" % (num[7] / den[7] / h_infinity - 1))


if __name__ == "__main__":
    main()
