"""Can derive.py's power-amplifier network meet the reference coefficients exactly? (POWER_AMP.md)

    python3 exact_power_amp.py [--search]   (two minutes; --search an hour more; exits 1 if a
                                            claim below stops holding)

The reference at all knobs 0.5 is 13 independent ratios (14 coefficients up to one factor). The
committed network fits 12 values with 3 standard ones fixed and meets them within 3e-4.
- With all 15 values free the 13 ratios can be met exactly (Newton from the committed values
  converges to 1e-14, the coefficients computed as determinants of the nodal pencil in 50-digit
  arithmetic), leaving a two-dimensional set of exact networks. EXACT below minimises the rows'
  squared log error over that set (a stationary point: the gradient along the set is 5e-8 of the
  full one): master 0 stays 0.84 % high at every frequency, deep 1 0.50 % low at 100 Hz, so no
  exact network near the committed one keeps the rows to their rounding (0.05 %).
- One more resistor between any two of the network's nodes, or a capacitor between two nodes
  already tied to ground through capacitors (so the order stays 6), each fitted from the committed
  values (bounded least squares on the ratios weighted 100 and the rows, then Newton onto the
  ratios): none keeps the rows within 0.6 % at an exact fit (SEARCH, the best per element).
  A local search from one start: it does not prove that no such network exists.
Needs numpy, scipy and mpmath (which sympy brings; tools/packages.txt).
"""
import sys

import mpmath
import numpy as np
import scipy.linalg
from scipy.optimize import least_squares

from claims import Claims
import derive
import fit_power_amp as fit

mpmath.mp.dps = 50
ORDER = 6
REF = [mpmath.mpf(repr(v)) for v in derive.POWER_AMP_DEN + derive.POWER_AMP_NUM]
REF_RATIOS = [v / REF[0] for v in REF[1:]]

# The exact network closest to the rows (every value free, committed topology).
EXACT = {"gm": 0.0006233344655316463, "RL1": 224988.76912975422, "RL2": 35160.75632345079, "Rk": 23.900199105045065,
         "Rt": 215462.70756017475, "Cg2": 5.12105940153841e-25, "G": 9.836200741104897e-06, "Ro": 1031.0996260269674,
         "Co": 1.6846714800040599e-10, "Rg1": 1470661.6555896327, "Rg2": 1203617841286.2896,
         "Cp": 9.989509280641517e-07, "Rf": 3092.1225666815567, "Ld": 0.5006975793705932,
         "Cdp": 2.196512563637357e-06}

# One extra element, (kind, node, node): the rows' worst log error at an exact fit (None: the fit
# did not reach the ratios). Recorded from --search.
SEARCH = {
    ('R', '0', 'A'): 0.00902,
    ('R', '0', 'W'): 0.01179,
    ('R', '0', 'P1'): 0.00840,
    ('R', '0', 'P2'): 0.00840,
    ('R', '0', 'K'): 0.00841,
    ('R', '0', 'T'): 0.00840,
    ('R', '0', 'G2'): None,
    ('R', '0', 'O'): 0.00840,
    ('R', '0', 'X'): 0.00882,
    ('R', '0', 'Y'): 0.00797,
    ('R', '0', 'Z'): 0.00774,
    ('R', 'A', 'W'): None,
    ('R', 'A', 'P1'): 0.00928,
    ('R', 'A', 'P2'): 0.00731,
    ('R', 'A', 'K'): 0.00828,
    ('R', 'A', 'T'): 0.00749,
    ('R', 'A', 'G2'): None,
    ('R', 'A', 'O'): 0.00637,
    ('R', 'A', 'X'): 0.00821,
    ('R', 'A', 'Y'): 0.01349,
    ('R', 'A', 'Z'): 0.01305,
    ('R', 'W', 'P1'): 0.01030,
    ('R', 'W', 'P2'): 0.00880,
    ('R', 'W', 'K'): 0.00829,
    ('R', 'W', 'T'): 0.00840,
    ('R', 'W', 'G2'): None,
    ('R', 'W', 'O'): 0.10525,
    ('R', 'W', 'X'): 0.01478,
    ('R', 'W', 'Y'): 0.00800,
    ('R', 'W', 'Z'): 0.00782,
    ('R', 'P1', 'P2'): 0.00717,
    ('R', 'P1', 'K'): 0.00611,
    ('R', 'P1', 'T'): 0.00631,
    ('R', 'P1', 'G2'): None,
    ('R', 'P1', 'O'): 0.00835,
    ('R', 'P1', 'X'): 0.01507,
    ('R', 'P1', 'Y'): 0.00787,
    ('R', 'P1', 'Z'): 0.00771,
    ('R', 'P2', 'K'): 0.00841,
    ('R', 'P2', 'T'): 0.00841,
    ('R', 'P2', 'G2'): None,
    ('R', 'P2', 'O'): 0.00838,
    ('R', 'P2', 'X'): 0.00869,
    ('R', 'P2', 'Y'): 0.00798,
    ('R', 'P2', 'Z'): 0.00775,
    ('R', 'K', 'T'): 0.00840,
    ('R', 'K', 'G2'): None,
    ('R', 'K', 'O'): 0.00840,
    ('R', 'K', 'X'): 0.00787,
    ('R', 'K', 'Y'): 0.00866,
    ('R', 'K', 'Z'): 0.00896,
    ('R', 'T', 'G2'): None,
    ('R', 'T', 'O'): 0.00840,
    ('R', 'T', 'X'): 0.00787,
    ('R', 'T', 'Y'): 0.00881,
    ('R', 'T', 'Z'): 0.00896,
    ('R', 'G2', 'O'): None,
    ('R', 'G2', 'X'): None,
    ('R', 'G2', 'Y'): None,
    ('R', 'G2', 'Z'): None,
    ('R', 'O', 'X'): 0.00872,
    ('R', 'O', 'Y'): 0.00834,
    ('R', 'O', 'Z'): 0.00774,
    ('R', 'X', 'Y'): 0.00716,
    ('R', 'X', 'Z'): 0.00753,
    ('R', 'Y', 'Z'): 0.00877,
    ('C', '0', 'G2'): None,
    ('C', '0', 'O'): 0.00840,
    ('C', '0', 'X'): 0.00840,
    ('C', 'G2', 'O'): None,
    ('C', 'G2', 'X'): None,
    ('C', 'O', 'X'): 0.00840,
}


def coefficients(P, knobs=(0.5, 0.5, 0.5), network=None):
    """den[0..6] and num[0..6]: det(G + sC) and the output column's Cramer determinant, sampled on a
    circle and interpolated, in 50-digit arithmetic."""
    G, C, index = (network or fit.network)(P, knobs).pencil(with_input=True)
    n = len(index)
    out = index[derive.POWER_AMP_OUTPUT]
    r = mpmath.mpf(1e5)
    dv, nv = [], []
    for j in range(ORDER + 1):
        z = r * mpmath.expj(2 * mpmath.pi * j / (ORDER + 1))
        Y = mpmath.matrix(n, n)
        for a in range(n):
            for b in range(n):
                Y[a, b] = mpmath.mpf(G[a, b]) + z * mpmath.mpf(C[a, b])
        dv.append(mpmath.det(Y))
        for a in range(n):
            Y[a, out] = -(mpmath.mpf(G[a, n]) + z * mpmath.mpf(C[a, n]))
        nv.append(mpmath.det(Y))

    def interpolate(v):
        return [mpmath.re(sum(v[j] * mpmath.expj(-2 * mpmath.pi * j * k / (ORDER + 1)) for j in range(ORDER + 1)))
                / (ORDER + 1) / r ** k for k in range(ORDER + 1)]
    return interpolate(dv) + interpolate(nv)


def ratio_errors(P, network=None):
    """log of each ratio c[k] / c[0] over the reference's (10 where the sign differs)."""
    c = coefficients(P, network=network)
    if not all(mpmath.isfinite(v) for v in c) or c[0] == 0:
        return np.full(len(REF_RATIOS), 10.0)
    return np.array([float(mpmath.log((v / c[0]) / w)) if (v / c[0]) / w > 0 else 10.0
                     for v, w in zip(c[1:], REF_RATIOS)])


def rows(P, network=None):
    """log error of every listed magnitude."""
    out = []
    for key, values in derive.POWER_AMP_TABLE.items():
        n = (network or fit.network)(P, fit.knobs_of(key))
        out.append(np.log(np.abs(n.solve(fit.TABLE_S, derive.POWER_AMP_OUTPUT)) / np.array(values)))
    return np.concatenate(out)


def jacobian(f, x, r0, h=1e-6):
    return np.array([(f(x + h * e) - r0) / h for e in np.eye(len(x))]).T


def with_element(kind, a, b):
    def network(P, knobs):
        n = fit.network(P, knobs)
        return (n.R if kind == "R" else n.C)(a, b, P["X0"])
    return network


def candidates():
    nodes = ["0", "A", "W", "P1", "P2", "K", "T", "G2", "O", "X", "Y", "Z"]
    out = [("R", a, b) for i, a in enumerate(nodes) for b in nodes[i + 1:]]
    grounded = ["0", "G2", "O", "X"]  # capacitors among these close a loop: no seventh mode
    return out + [("C", a, b) for i, a in enumerate(grounded) for b in grounded[i + 1:]]


def exact_fit(kind, a, b):
    """The committed values plus one element, fitted to the ratios and rows, then Newton onto the ratios."""
    network = with_element(kind, a, b)
    names = list(derive.POWER_AMP) + ["X0"]
    start = np.log([derive.POWER_AMP[k] for k in derive.POWER_AMP] + [1e6 if kind == "R" else 1e-13])
    P = lambda x: dict(zip(names, np.exp(x)))  # noqa: E731
    fc = lambda x: ratio_errors(P(x), network)  # noqa: E731
    try:
        with np.errstate(all="ignore"):
            x = least_squares(lambda x: np.concatenate([100 * fc(x), rows(P(x), network)]), start, method="trf",
                              x_scale="jac", max_nfev=25, diff_step=1e-6, bounds=(start - 4, start + 4)).x
            for _ in range(30):
                rc = fc(x)
                if np.max(np.abs(rc)) < 1e-12:
                    break
                dx = np.linalg.lstsq(jacobian(fc, x, rc), -rc, rcond=None)[0]
                x = x + dx * min(1, 0.3 / np.max(np.abs(dx)))
            if np.max(np.abs(fc(x))) > 1e-11:
                return None
            return float(np.max(np.abs(rows(P(x), network))))
    except (np.linalg.LinAlgError, ValueError, ZeroDivisionError):
        return None


def main():
    claim = Claims()

    committed = dict(derive.POWER_AMP)
    _, args, num, den, order = derive.power_amp()
    symbolic = derive.sp.lambdify([sym for _, sym in args], derive.nodal.pad(den, order) + derive.nodal.pad(num, order))
    tm, tl = fit.search.audio(0.5), fit.search.linear(0.5)
    c = symbolic(1000, (1 - tm) * 1e6 + 120000, tm * 1e6, (1 - tm) * 22000, (1 - tl) * 22000 + 680)
    d = coefficients(committed)
    gap = max(abs(float(v / d[0]) / (w / c[0]) - 1) for v, w in zip(d, c))
    claim("the 50-digit determinants against derive.py's symbolic expansion: within %.2g" % gap, gap < 1e-12)
    claim("committed network: ratios within %.2g, rows within %.3f %%"
          % (np.max(np.abs(ratio_errors(committed))), 100 * np.max(np.abs(rows(committed)))),
          np.max(np.abs(ratio_errors(committed))) > 1e-4)
    names = list(committed)
    x = np.log([committed[k] for k in names])
    fc = lambda x: ratio_errors(dict(zip(names, np.exp(x))))  # noqa: E731
    for _ in range(20):
        rc = fc(x)
        if np.max(np.abs(rc)) < 1e-13:
            break
        x = x + np.linalg.lstsq(jacobian(fc, x, rc), -rc, rcond=None)[0]
    claim("all 15 values free, Newton from the committed values: ratios within %.2g" % np.max(np.abs(fc(x))),
          np.max(np.abs(fc(x))) < 1e-12)
    x = np.log([EXACT[k] for k in names])
    rc, rr = fc(x), rows(EXACT)
    fr = lambda x: rows(dict(zip(names, np.exp(x))))  # noqa: E731
    g = jacobian(fr, x, rr).T @ rr
    along = np.linalg.norm(scipy.linalg.null_space(jacobian(fc, x, rc), rcond=1e-10).T @ g) / np.linalg.norm(g)
    table = rr.reshape(len(derive.POWER_AMP_TABLE), -1)
    keys = list(derive.POWER_AMP_TABLE)
    claim("EXACT: ratios within %.2g, rows' gradient along the exact set %.2g of the full one, rows up to %.2f %%"
          " (master 0 %+.2f..%+.2f %%, deep 1 %+.2f %% at 100 Hz)"
          % (np.max(np.abs(rc)), along, 100 * np.max(np.abs(rr)), 100 * np.min(table[keys.index("m0")]),
             100 * np.max(table[keys.index("m0")]), 100 * table[keys.index("d1")][1]),
          np.max(np.abs(rc)) < 1e-12 and along < 1e-6 and np.max(np.abs(rr)) > 0.008
          and np.min(table[keys.index("m0")]) > 0.0075)
    found = {k: v for k, v in SEARCH.items() if v is not None}
    best = sorted(found, key=found.get)[:3]
    for element in best:
        worst = exact_fit(*element)
        claim("one more %s between %s and %s: rows up to %.2f %% at an exact fit" % (element + (100 * worst,)),
              worst is not None and worst > 0.005)
    claim("%d of the %d single elements recorded, %d reached the ratios exactly, none with rows within %.2f %%"
          % (len(SEARCH), len(candidates()), len(found), 100 * min(found.values())),
          set(SEARCH) <= set(candidates()) and min(found.values()) > 0.005)
    if "--search" in sys.argv:
        for element in candidates():
            worst = exact_fit(*element)
            print("    %s: %s," % (element, "None" if worst is None else "%.5f" % worst), flush=True)
            claim("%s %s %s as recorded" % element, (worst is None) == (SEARCH[element] is None)
                  and (worst is None or abs(worst - SEARCH[element]) < 1e-3))
    return claim.status()


if __name__ == "__main__":
    sys.exit(main())
