"""The four-knob high-gain model's knob networks: parts lists, nodal analysis, generated C++.

    python3 derive.py [--check | --write]

Pot parts are symbols (the C++ computes them from the knobs with the models' taper and clamp);
fixed parts are exact. The generated header is dsp-library/models/diezel/DiezelVH4Coefficients.h.
The tone stack was identified from its reference polynomials (poles and zeros at all knobs 0.5,
factor.py): the numerator's notch pair fixes the three-capacitor stack's parts, its 4.7 s zero
and the sub-hertz poles the grid-return node in front of it, the zero near 1 MHz the next grid's
load; only that load is fitted. Its coefficients match the references of both channels, up to one
common factor, to 4e-5 (checked below); its volume-end rows stay off with any network tried
(stack_volume.py, volume_rows.py). The power-amplifier filter is a phase inverter, a
power stage and a feedback network with the deep pot damping a series-resonant branch at the
feedback node (POWER_AMP.md); its transconductances, loads, feedback parts, capacitors and the
branch are fitted to the references (fit_power_amp.py): its coefficients equal the reference's
up to one common factor within 3e-4, every listed magnitude within 0.043 % (the figures'
rounding), stable at every knob setting (checked below, and in the filter tests); why no set of
circuit values meets the coefficients and the rows together: power_amp_physical.py.
"""
import os
import sys

import sympy as sp

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "common"))
import generate  # noqa: E402
import nodal  # noqa: E402

rs = sp.Symbol("rs")
s = nodal.s

# The next grid's load on the stack (grid stopper and input capacitance), fitted to the stacks'
# reference responses at all knobs 0.5 (search.py).
LOAD_R = 1084.24
LOAD_C = 1.36649e-10


def tonestack():
    """The plate drives the stack through a coupling capacitor onto a grid-return node (1 MΩ, and
    470 kΩ with 10 µF to ground) and a 10 kΩ series resistor; then the three-capacitor stack (560 pF
    treble capacitor into the treble pot, 39 kΩ slope resistor to the 22 nF bass and 22 nF mid
    capacitors, the bass resistance in series with the mid pot's upper part, the mid capacitor on the
    mid wiper), the treble wiper through a fixed 470 kΩ into the volume pot, and the next grid's load
    on the volume wiper (a series resistance and capacitance, fitted: see search.py)."""
    bu, ml, tu, tl, vu, vl = sp.symbols("bassMidUpper midLower trebleUpper trebleLower volumeUpper volumeLower")
    n = nodal.Network()
    n.R("in", "A", rs)
    n.C("A", "B", 2.2e-07)
    n.R("B", "0", 1000000).R("B", "G", 470000).C("G", "0", 1e-05)
    n.R("B", "S", 10000)
    n.C("S", "T", 5.6e-10)
    n.R("S", "X", 39000)
    n.C("X", "Y", 2.2e-08)
    n.C("X", "M", 2.2e-08)
    n.R("T", "O", tu).R("O", "Y", tl)
    n.R("Y", "M", bu).R("M", "0", ml)
    n.R("O", "V", 470000)
    n.R("V", "W", vu).R("W", "0", vl)
    n.R("W", "L", LOAD_R).C("L", "0", LOAD_C)
    num, den = nodal.transfer_function(n, "in", "W", polynomial=True)
    args = [("rs", rs), ("bassMidUpper", bu), ("midLower", ml), ("trebleUpper", tu), ("trebleLower", tl),
            ("volumeUpper", vu), ("volumeLower", vl)]
    return "tonestack", args, num, den, 6


# The power-amplifier filter's fitted parts (fit_power_amp.py): ohms, farads, siemens, henries.
POWER_AMP = {"gm": 0.000618523, "RL1": 222573, "RL2": 33582.1, "Rk": 2.96958, "Rt": 215245, "Cg2": 5.1086e-25,
             "G": 9.98566e-06, "Ro": 1020.08, "Co": 1.70261e-10, "Rg1": 1.73586e+06, "Rg2": 1.20067e+12,
             "Cp": 1e-06, "Rf": 3068.46, "Ld": 0.5, "Cdp": 2.2e-06}
POWER_AMP_OUTPUT = "P1"


def power_amp_network(n, P, rs, mu, ml, deep, presence):
    """The master divider (its upper leg with the series resistance and the source) into the phase
    inverter, a long-tailed pair whose first plate is the filter's output. Each triode is a
    transconductance (fitted: 0.62 mS; 1.6 mS fits worse) with 62.5 kΩ plate resistance into its
    plate load; the first has its 2.4 pF grid-to-plate capacitance and no grid-to-cathode one (as
    the other derivations' triode; with 2.3 pF there the reference's right-half-plane zero and its
    response above 1e9 rad/s cannot both hold, POWER_AMP.md), its grid leak returns to the tail's
    foot, as does the second grid's, with its bypass capacitor to ground. The presence pot with its
    capacitor bypasses the cathodes. The power stage and transformer are one transconductance from
    the plates' difference into the secondary's resistance and capacitance; the feedback resistor
    returns from the secondary into the tail's foot, and the deep pot damps a series-resonant branch
    (inductance and capacitance) from there to ground, the branch the first model's printed
    power-amplifier polynomials hold across their presence resistance (POWER_AMP.md): deep 1 leaves
    the branch undamped and lifts 100 Hz by 46 %. The inductance is a gyrator (two 1 S
    transconductances around a capacitance of Ld farads) so the nodal tooling needs only
    resistances, capacitances and transconductances. The branch and
    the presence capacitor are standard values (0.5 H, 2.2 µF, 1 µF: a fit with them free landed
    within 5e-4 of them); the rest is fitted to the reference's poles, zeros, DC gain and listed
    magnitudes. The fit leaves the power stage weak (1e-5 S into 1020 Ω, whose 170 pF makes the
    reference's near pair at 6.25e6 rad/s) and the second grid on the tail's foot without its
    bypass (5e-25 F with 1.2e12 Ω, a 0.6 ps time constant for the reference's 8.5e11 rad/s pole).
    n is a nodal.Network (or fit_power_amp's numeric one)."""
    n.R("in", "A", rs).R("A", "W", mu).R("W", "0", ml)
    n.R("W", "T", P["Rg1"]).C("W", "P1", 2.4e-12)
    n.VCCS("P1", "K", "W", "K", P["gm"]).R("P1", "K", 62500).R("P1", "0", P["RL1"])
    n.VCCS("P2", "K", "G2", "K", P["gm"]).R("P2", "K", 62500).R("P2", "0", P["RL2"])
    n.R("K", "T", P["Rk"]).R("T", "0", P["Rt"])
    n.R("G2", "T", P["Rg2"]).C("G2", "0", P["Cg2"])
    n.VCCS("0", "O", "P2", "P1", P["G"]).R("O", "0", P["Ro"]).C("O", "0", P["Co"])
    n.R("K", "X", presence).C("X", "0", P["Cp"])
    n.R("O", "T", P["Rf"]).R("T", "Y", deep).C("Y", "Z", P["Cdp"])
    n.VCCS("0", "Q", "Z", "0", 1).C("Q", "0", P["Ld"]).VCCS("Z", "0", "Q", "0", 1)
    return n


def power_amp():
    mu, ml, deep, pres = sp.symbols("masterUpper masterLower deep presence")
    P = {k: nodal.exact(v) for k, v in POWER_AMP.items()}
    n = power_amp_network(nodal.Network(), P, rs, mu, ml, deep, pres)
    num, den = nodal.transfer_function(n, "in", POWER_AMP_OUTPUT, polynomial=True)
    args = [("rs", rs), ("masterUpper", mu), ("masterLower", ml), ("deep", deep), ("presence", pres)]
    return "powerAmp", args, num, den, 6


# Reference coefficients at all knobs 0.5 (mid pot, treble pot, denominator, numerator).
STACK_REFERENCES = [
    (22000, 220000,
     [3.029568951e+11, 4.538145891e+12, 4.438424141e+11, 2795100199, 2780672.664, 329.6954252, 0.00283248733],
     [0, 0, 16789975.25, 78919496.98, 31075.87078, 5.898459815, 8.732387475e-07]),
    (25000, 250000,
     [3.074054338e+11, 4.604814137e+12, 4.508276573e+11, 2875722991, 2927862.723, 380.2205129, 0.003292133505],
     [0, 0, 17218817.14, 80935967.04, 35367.81737, 7.076159025, 1.047633422e-06]),
]


def check_tonestack(stack):
    """Both channels' coefficients at all knobs 0.5 against the references, scaled to den[0]."""
    _, args, num, den, order = stack
    f = sp.lambdify([sym for _, sym in args], nodal.pad(den, order) + nodal.pad(num, order))
    rout = 120000 * 62500 / 182500
    bass, mid, treble, volume = (nodal.audio_taper(0.5) * 1e6, nodal.linear_taper(0.5), nodal.linear_taper(0.5),
                                 nodal.audio_taper(0.5))
    for mid_pot, treble_pot, ref_den, ref_num in STACK_REFERENCES:
        c = f(rout, bass + (1 - mid) * mid_pot, mid * mid_pot, (1 - treble) * treble_pot, treble * treble_pot,
              (1 - volume) * 470000, volume * 470000)
        k = ref_den[0] / c[0]
        for got, want in zip(c, ref_den + ref_num):
            assert abs(got * k - want) <= 1e-4 * abs(want), (mid_pot, got * k, want)


# The power-amplifier filter's listed magnitudes (50 Hz .. 10 kHz), one knob moved ("m0": master 0).
POWER_AMP_TABLE = {
    "": [2.543, 2.551, 2.553, 2.548, 2.509, 2.281], "m0": [0.08661, 0.08689, 0.08697, 0.08688, 0.0862, 0.08379],
    "m1": [16.57, 16.62, 16.64, 16.61, 16.38, 15.14], "d0": [2.525, 2.533, 2.535, 2.532, 2.5, 2.284],
    "d1": [3.432, 3.723, 3.63, 2.845, 2.451, 2.248], "p0": [2.456, 2.457, 2.457, 2.452, 2.411, 2.188],
    "p1": [2.851, 3.178, 3.381, 3.406, 3.369, 3.015],
}
POWER_AMP_WORST = 0.0005  # log error over the table (the fit reaches 0.00043, the figures' rounding)
POWER_AMP_RESPONSE = 0.0003  # log error and phase of the response at all knobs 0.5 (0.00021, 0.00007)
POWER_AMP_COEFFICIENTS = 0.0005  # coefficients against the reference's, scaled to den[0] (the fit: 3e-4)
POWER_AMP_DC = -2.162
POWER_AMP_DEN = [-2.202710663e+35, -1.312620364e+34, -1.375800305e+32, -4.257570932e+27, -2.117766211e+22,
                 -3.281530922e+15, -3857.990019]
POWER_AMP_NUM = [4.76200793e+35, 3.095646411e+34, 3.510361933e+32, 8.196491024e+27, 1.224687223e+21,
                 -1.269750405e+13, -10.73792213]


def check_power_amp(pa):
    """The listed magnitudes and the gain at DC, from the derived coefficients."""
    _, args, num, den, order = pa
    f = sp.lambdify([sym for _, sym in args], nodal.pad(den, order) + nodal.pad(num, order))
    worst = 0.0
    for key, values in POWER_AMP_TABLE.items():
        knobs = [0.5, 0.5, 0.5]
        if key:
            knobs["mdp".index(key[0])] = float(key[1])
        master, deep, presence = nodal.audio_taper(knobs[0]), nodal.audio_taper(knobs[1]), nodal.linear_taper(knobs[2])
        c = f(1000, (1 - master) * 1e6 + 120000, master * 1e6, (1 - deep) * 22000, (1 - presence) * 22000 + 680)
        for hz, want in zip((50, 100, 300, 1000, 3000, 10000), values):
            s_ = 2j * 3.141592653589793 * hz
            h = sum(c[order + 1 + k] * s_ ** k for k in range(order + 1)) / sum(c[k] * s_ ** k for k in range(order + 1))
            worst = max(worst, abs(float(sp.log(abs(h) / want))))
        if not key:
            assert abs(c[order + 1] / c[0] / POWER_AMP_DC - 1) <= 0.002, c[order + 1] / c[0]
            k = POWER_AMP_DEN[0] / c[0]
            for got, want in zip(c, POWER_AMP_DEN + POWER_AMP_NUM):
                assert abs(got * k / want - 1) <= POWER_AMP_COEFFICIENTS, (got * k, want)
            for w in [10 ** (k / 8) for k in range(-8, 105)]:
                h = sum(c[order + 1 + k] * (1j * w) ** k for k in range(order + 1)) / sum(
                    c[k] * (1j * w) ** k for k in range(order + 1))
                ref = sum(b * (1j * w) ** k for k, b in enumerate(POWER_AMP_NUM)) / sum(
                    a * (1j * w) ** k for k, a in enumerate(POWER_AMP_DEN))
                ratio = complex(h / ref)
                assert abs(sp.log(abs(ratio))) <= POWER_AMP_RESPONSE, (w, ratio)
                assert abs(sp.arg(ratio)) <= POWER_AMP_RESPONSE, (w, ratio)
    assert worst <= POWER_AMP_WORST, worst


def build():
    stack = tonestack()
    check_tonestack(stack)
    pa = power_amp()
    check_power_amp(pa)
    functions = [stack, pa]
    return generate.emit_header(
        "Analogue coefficients of the four-knob high-gain model's tone stacks and power-amplifier\n"
        "filter, from tools/derivations/diezel/derive.py: den[k] and num[k] multiply s^k.",
        "VantorLib::DiezelVH4Coefficients", functions)


if __name__ == "__main__":
    sys.exit(generate.main(sys.argv, build, os.path.join(
        here, "..", "..", "..", "dsp-library", "models", "diezel", "DiezelVH4Coefficients.h")))
