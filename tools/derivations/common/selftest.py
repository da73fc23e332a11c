"""Checks the nodal analysis on networks whose answers are known by hand."""
import sys

import sympy as sp

sys.path.insert(0, __file__.rsplit("/", 1)[0])
import generate  # noqa: E402
import nodal  # noqa: E402

R1, R2, C1, Rs = sp.symbols("R1 R2 C1 Rs")
s = nodal.s

# Divider: H = R2 / (R1 + R2), scaled by R1 R2.
num, den = nodal.transfer_function(nodal.Network().R("in", "o", R1).R("o", "0", R2), "in", "o")
assert [sp.simplify(x) for x in num] == [R2] and [sp.simplify(x) for x in den] == [R1 + R2], (num, den)

# RC low-pass behind a source resistance: H = 1 / (1 + s (Rs + R1) C1), scaled by Rs R1.
net = nodal.Network().R("in", "a", Rs).R("a", "o", R1).C("o", "0", C1)
num, den = nodal.transfer_function(net, "in", "o")
assert sp.simplify(num[0] - 1) == 0 and sp.simplify(den[1] - (Rs + R1) * C1) == 0, (num, den)

# The polynomial determinants give the same coefficients as the rational ones.
net = nodal.Network().R("in", "a", Rs).C("a", "b", C1).R("b", "0", R1).R("b", "o", R2).C("o", "0", C1)
assert nodal.transfer_function(net, "in", "o") == nodal.transfer_function(net, "in", "o", polynomial=True)

# A transconductance stage into a load: H = -gm R.
net = nodal.Network().R("o", "0", R1).VCCS("o", "0", "in", "0", sp.Symbol("gm"))
num, den = nodal.transfer_function(net, "in", "o")
assert sp.simplify(num[0] / den[0] + sp.Symbol("gm") * R1) == 0, (num, den)

# The generated C++ is plain assignments in ascending powers.
text = generate.emit_header("test", "Test", [("f", [("rs", Rs)], [sp.Integer(1)], [1, Rs * sp.Rational(1, 10**9)], 1)])
assert "den[1] = 1.0e-9*rs;" in text and "num[1] = 0.0;" in text, text

# The tapers match the models' single-precision arithmetic.
assert abs(nodal.audio_taper(0.5) - 0.15384616) < 1e-8 and nodal.linear_taper(1.0) == nodal.linear_taper(0.995)
print("ok")
