"""Nodal analysis of a parts list into the coefficient polynomials of its transfer function.

A network is a list of two-terminal parts between named nodes ("0" is ground), driven by an ideal
voltage source at the input node. `transfer_function` writes Kirchhoff's current law at every
other node, solves the system exactly with sympy and returns H(s) = V(out) / V(in) as
(numerator, denominator) coefficient lists in ascending powers of s, both multiplied by the
product of every resistance of the network, so that each coefficient is a polynomial in the part
values (the same scale a hand expansion of the impedances gives). Part values may be numbers or
sympy symbols (knob-derived resistances, a source resistance).

Kinds: "R" resistor (ohm), "C" capacitor (farad), "L" inductor (henry), "G" conductance (siemens),
"VCCS" (out+, out-, ctrl+, ctrl-, gm) for a transconductance such as a tube's gm.
"""
import sympy as sp

s = sp.Symbol("s")


def exact(value):
    """Numbers become exact rationals (from their shortest decimal form), so the expansion adds no
    rounding of its own; symbols and expressions pass through."""
    if isinstance(value, (int, float)):
        return sp.Rational(repr(value)) if isinstance(value, float) else sp.Integer(value)
    return sp.sympify(value)


class Network:
    def __init__(self):
        self.parts = []

    def R(self, a, b, value):
        self.parts.append(("R", a, b, exact(value)))
        return self

    def C(self, a, b, value):
        self.parts.append(("C", a, b, exact(value)))
        return self

    def L(self, a, b, value):
        self.parts.append(("L", a, b, exact(value)))
        return self

    def G(self, a, b, value):
        self.parts.append(("G", a, b, exact(value)))
        return self

    def VCCS(self, a, b, c, d, gm):
        self.parts.append(("VCCS", (a, b, c, d), None, exact(gm)))
        return self

    def nodes(self):
        found = []
        for kind, a, b, _ in self.parts:
            for n in (a if kind == "VCCS" else (a, b)):
                if n not in found:
                    found.append(n)
        return found

    def resistance_product(self):
        p = sp.Integer(1)
        for kind, _, _, v in self.parts:
            if kind == "R":
                p *= v
        return p


def admittance(kind, value):
    if kind == "R":
        return 1 / value
    if kind == "C":
        return s * value
    if kind == "L":
        return 1 / (s * value)
    if kind == "G":
        return value
    raise ValueError(kind)


def transfer_function(network, input_node, output_node, ground="0", polynomial=False):
    """(numerator, denominator) in ascending powers of s, scaled by the product of resistances.
    polynomial: a faster determinant for networks with many symbolic resistances (same result)."""
    unknown = [n for n in network.nodes() if n not in (ground, input_node)]
    index = {n: i for i, n in enumerate(unknown)}
    size = len(unknown)
    Y = sp.zeros(size, size)
    rhs = sp.zeros(size, 1)

    def voltage_terms(n):
        # (row/column index or None, fixed voltage)
        if n == ground:
            return None, 0
        if n == input_node:
            return None, 1
        return index[n], 0

    for kind, a, b, v in network.parts:
        if kind == "VCCS":
            op, om, cp, cm = a
            for out_node, sign in ((op, 1), (om, -1)):
                if out_node not in index:
                    continue
                for ctrl, csign in ((cp, 1), (cm, -1)):
                    col, fixed = voltage_terms(ctrl)
                    if col is not None:
                        Y[index[out_node], col] += sign * csign * v
                    else:
                        rhs[index[out_node]] -= sign * csign * v * fixed
            continue
        y = admittance(kind, v)
        for n, m in ((a, b), (b, a)):
            if n not in index:
                continue
            Y[index[n], index[n]] += y
            col, fixed = voltage_terms(m)
            if col is not None:
                Y[index[n], col] -= y
            else:
                rhs[index[n]] += y * fixed

    # Cramer's rule keeps numerator and denominator as determinants (no cancellation, so the
    # polynomial scale is fixed by the network).
    Yn = Y.copy()
    Yn[:, index[output_node]] = rhs
    scale = network.resistance_product()
    if polynomial:
        den, num = _polynomial_determinants(network, Y, Yn)
    else:
        den = Y.det(method="berkowitz")
        num = Yn.det(method="berkowitz")
    num = sp.expand(sp.cancel(num * scale))
    den = sp.expand(sp.cancel(den * scale))
    return coefficient_list(num), coefficient_list(den)


def _polynomial_determinants(network, *matrices):
    """The determinants with every symbolic resistance R written as 1 / G: the entries become
    polynomials, whose determinants sympy's polynomial-ring matrices find much faster than the
    rational ones (same result)."""
    conductances = {}
    for kind, _, _, v in network.parts:
        if kind == "R" and v.free_symbols and v not in conductances:
            conductances[v] = sp.Dummy("G")
    forward = {1 / r: g for r, g in conductances.items()}
    back = {g: 1 / r for r, g in conductances.items()}
    from sympy.polys.matrices import DomainMatrix

    results = []
    for M in matrices:
        P = M.applyfunc(lambda e: sp.expand(e.subs(forward)))
        D = DomainMatrix.from_Matrix(P)
        results.append(sp.expand(D.domain.to_sympy(D.det()).subs(back)))
    return results


def coefficient_list(expr):
    expr = sp.expand(expr)
    # Clear any power of s that divides everything (from inductors or conductances at the top).
    poly = sp.Poly(expr, s)
    return [sp.expand(c) for c in reversed(poly.all_coeffs())]


def pad(coefficients, order):
    c = list(coefficients) + [sp.Integer(0)] * (order + 1 - len(coefficients))
    if len(c) > order + 1:
        raise ValueError("network order %d above %d" % (len(c) - 1, order))
    return c


def evaluate(coefficients, values):
    return [float(sp.N(c.subs(values), 20)) for c in coefficients]


def audio_taper(k):
    """The pot taper of the models in single precision, then the clamp (as the C++ does it)."""
    import struct

    def f32(x):
        return struct.unpack("f", struct.pack("f", x))[0]

    k = f32(k)
    t = f32(k / f32(f32(5.5) - f32(f32(4.5) * k)))
    return min(max(t, f32(0.005)), f32(0.995))


def linear_taper(k):
    import struct

    def f32(x):
        return struct.unpack("f", struct.pack("f", x))[0]

    return min(max(f32(k), f32(0.005)), f32(0.995))
