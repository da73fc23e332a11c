"""Writes C++ coefficient functions from derived coefficient expressions, and checks a committed
file against a fresh run.

    emit_header(path_or_None, guard_comment, functions) -> text
    main(argv, build, committed_path): `build()` returns the text; --check compares it with the
                        committed file and exits 1 on a difference, --write writes it.

A function is (name, [(cpp_argument, sympy_symbol)], numerator, denominator, order): the C++ takes
the arguments as doubles and fills den[0..order] and num[0..order] in ascending powers of s.
Expressions are written with sympy's C printer after collecting by the knob symbols, in double
precision, so the generated code is plain arithmetic that the compiler evaluates in the order shown.
"""
import sys

import sympy as sp


def cpp_expression(expr, symbols):
    expr = sp.expand(expr)
    if expr == 0:
        return "0.0"
    expr = sp.N(expr, 17)
    collected = sp.collect(expr, symbols, evaluate=True) if symbols else expr
    text = sp.ccode(sp.horner(collected, *symbols) if symbols else collected)
    return text


def emit_function(name, arguments, numerator, denominator, order):
    args = ", ".join("double " + a for a, _ in arguments)
    symbols = [sym for _, sym in arguments]
    renames = {sym: sp.Symbol(a) for a, sym in arguments}
    lines = ["inline void %s (%s, double* den, double* num) noexcept" % (name, args), "{"]
    for label, coefficients in (("den", denominator), ("num", numerator)):
        c = list(coefficients) + [sp.Integer(0)] * (order + 1 - len(coefficients))
        for k in range(order + 1):
            e = sp.sympify(c[k]).subs(renames)
            lines.append("    %s[%d] = %s;" % (label, k, cpp_expression(e, [renames[x] for x in symbols])))
    lines.append("}")
    return "\n".join(lines)


def emit_header(comment, namespace, functions):
    out = ["#pragma once", "", "// " + comment.replace("\n", "\n// "), "// Generated: do not edit.", "",
           "namespace " + namespace, "{"]
    for f in functions:
        out.append(emit_function(*f))
        out.append("")
    out.append("} // namespace " + namespace)
    return "\n".join(out) + "\n"


def main(argv, build, committed_path):
    """--check [FILE]: exit 1 when FILE (default: the committed output) differs from a fresh run;
    --write [FILE]: write it; nothing: print it."""
    text = build()
    if len(argv) >= 2 and argv[1] in ("--check", "--write") and len(argv) < 3:
        argv = argv + [committed_path]
    if len(argv) >= 3 and argv[1] == "--check":
        with open(argv[2]) as f:
            committed = f.read()
        if committed != text:
            sys.stderr.write("%s differs from a fresh derivation; regenerate it with --write\n" % argv[2])
            return 1
        return 0
    if len(argv) >= 3 and argv[1] == "--write":
        with open(argv[2], "w") as f:
            f.write(text)
        return 0
    sys.stdout.write(text)
    return 0
