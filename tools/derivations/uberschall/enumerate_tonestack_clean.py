"""Every core shape of the clean tone stack on up to five internal nodes, screened and fitted (a record
beside search_tonestack_clean.py and tonestack_clean_constraints.py, which tried the classic core).

    python3 enumerate_tonestack_clean.py              checks the pipeline and the set without fixed resistors (a minute)
    python3 enumerate_tonestack_clean.py run "(100e3,)" [MAXNODES [MINNODES [PART PARTS [WORKERS]]]]
        one set (nodes count A, O, ground); PART of PARTS takes every PARTS-th resistor placement from
        the PART-th, so a large set runs as PARTS processes whose results together are the set's

Shapes. The outer parts stay as identified: Rs into the source node A, the presence (22 k + t 220 k)
with 2.2 nF from A to ground, the core's output O into 470 k || 100 pF in series, the volume pot
(its lower leg || 1 M), at its wiper a free leak and a free stopper into tau / stopper (the 5.30737e6
zero). Between A, O and ground the core holds the treble pot's legs (186.15 k, 33.85 k) sharing their
wiper node, the mids' 12.5 k, a set of fixed resistors from 100 k, 220 k and 1 M (each at most once)
and exactly three free capacitors, on up to five internal nodes. Built programmatically: every
placement of the resistors (internal nodes numbered by first use, no two resistors in parallel), then
every three distinct node pairs for the capacitors; kept where every internal node has two parts and
is not two resistors in series alone, the capacitors form no triangle, every resistive island reaches
A, O or ground, A and O are apart resistively (the zero at DC) and joined with the capacitors shorted
away from ground (a finite, non-zero H at infinity). A node of capacitors only is left out (a star of
capacitors is a delta of capacitors).
Screen, exact. The core's transfer admittance numerator is multilinear in the capacitors: eight
determinants give its subset coefficients, which must have no constant term, a first-order term and
a cubic one, and reach n2 / n1 = 3.54168e-4 s and n3 / n1 = 3.65795e-8 s^2 with three capacitors from
1 pF to 10 uF (within 1e-6, eight Gauss-Newton starts; each start's distinct solution is kept).
Fit. Three capacitors, stopper and leak (five free values against the twelve ratios of the 13
coefficients, one common factor left) in log space on 40 frequencies from each screened solution;
below 5e-2 nepers a second pass from up to 45 more starts. Residual: max |log(H / H_ref)| on 120
frequencies from 1 to 1e8 rad/s. Recall: networks of the 100 k set with random parts (capacitors
100 pF to 100 nF) planted as the target are refound within 1e-8 in 24 of 24 cases (check).

Results (internal nodes up to five unless said; networks / pass the screen / fitted / best nepers;
every screened network fitted; the screen's random starts can move a borderline network in or out,
so a second run of a set may pass a few more or fewer):
  no fixed resistor             12,791 /    344 /    344 / 0.023
  100 k                        238,639 /  8,499 /  8,499 / 0.00839
  220 k                        238,639 /  7,978 /  7,978 / 0.00901
  1 M                          238,639 /  8,202 /  8,202 / 0.0143
  100 k, 220 k (up to two)     139,720 /  5,240 /  5,240 / 0.0279
  100 k, 1 M (up to two)       139,720 /  5,173 /  5,173 / 0.0117
  220 k, 1 M (up to two)       139,720 /  5,236 /  5,236 / 0.0148
  100 k, 220 k (three)       1,726,836 / 80,144 / 80,144 / 0.00224
  100 k, 1 M (three)         1,726,836 / 79,530 / 79,530 / 0.0075
  220 k, 1 M (three)         1,726,836 / 77,781 / 77,781 / 0.00277
  100 k, 220 k (four, five)  2,969,194 / 112,407 / 112,407 / 0.0103
  220 k, 1 M (four, five)    2,969,194 / 103,341 / 103,341 / 0.00279
  100 k, 1 M (four, five)    2,969,194 / 110,074 / 110,074 / 0.00967
  100 k, 220 k, 1 M (up to three)  15,116,072 / 783,583 / 783,583 / 0.00112
      (run in parts, each a share of the resistor placements)
Best of all (all three fixed resistors, 1.12e-3 nepers, 0.0097 dB): the treble's upper leg from n1
to its wiper n2, the lower leg from n2 to n3, the mids from n3 to ground, 100 k from A to n1, 220 k
from A to ground, 1 M from A to n3, 1.02 nF from A to n2, 7.49 nF from n1 to O, 22.6 nF from n1 to
n3; stopper 3.36 k, leak 961 k. With any one of its six resistors freed as well: 4.65e-4 at best
(220 k at 212.5 k), so no exact network lies near it either. Next: 2.24e-3 (100 k and 220 k: the
treble's lower leg from A to its wiper n1, the upper leg from n1 to n2, 100 k from A to n2, 220 k
from n2 to ground, 3.71 nF from A to n3, the mids from n3 to ground, 22.9 nF from n1 to n3, 7.86 nF
from n1 to O; stopper 2.06 k, leak 138 k), then 2.77e-3 (220 k and 1 M: the treble's upper leg
from its wiper A to ground, the lower to n1, 23.2 nF n1 to n2, the mids n2 to ground, 3.23 nF A to
n2, 12.9 nF n1 to n3, 220 k n3 to O, 1 M O to ground; freeing one or two of its resistors as well
barely moves it, 2.65e-3 at best). Nothing comes near an exact fit (1e-8 here), so the core is not
among these shapes with the listed parts, and derive.py keeps the played network.
"""
import itertools
import multiprocessing
import sys

import numpy as np
from scipy.optimize import least_squares

T = 0.1538461595773697
TU, TL, MIDS = (1 - T) * 220e3, T * 220e3, 12500.0
A, O, G = 0, 1, 2
MAXI = 5

def skeletons(resistors):
    """Resistor placements: TU first, TL sharing a node (the wiper) with TU, then the rest; internal
    nodes numbered in order of first use."""
    out = []
    def pairs(nn):
        # two existing nodes, an existing node and the next new one, or two new ones
        for a in range(nn):
            for b in range(a + 1, nn + 1):
                yield a, b
        yield nn, nn + 1

    def rec(i, edges, nn):
        if i == len(resistors):
            out.append((tuple(edges), nn)); return
        for a, b in pairs(nn):
            new = max(0, b + 1 - nn)
            if nn + new - 3 > MAXI: continue
            if i == 1:
                ta, tb = edges[0]
                if len({a, b} & {ta, tb}) != 1: continue
            if any({a, b} == set(e) for e in edges): continue
            rec(i + 1, edges + [(a, b)], nn + new)
    rec(0, [], 3)
    return out

def dc_ok(redges, nn):
    # components without G: A and O apart; every component touches A, O or G
    parent = list(range(nn))
    def f(x):
        while parent[x] != x: parent[x] = parent[parent[x]]; x = parent[x]
        return x
    for a, b in redges:
        if G in (a, b): continue
        parent[f(a)] = f(b)
    if f(A) == f(O): return False
    grounded = {f(A), f(O)} | {f(a if b == G else b) for a, b in redges if G in (a, b)} | {f(G)}
    return all(f(x) in grounded for x in range(nn))


def uf(nn, edges, skip=None):
    parent = list(range(nn))
    def f(x):
        while parent[x] != x: parent[x] = parent[parent[x]]; x = parent[x]
        return x
    for a, b in edges:
        if skip is not None and skip in (a, b): continue
        parent[f(a)] = f(b)
    return [f(x) for x in range(nn)]

PAIRS = {nn: [(a, b) for a in range(nn) for b in range(a + 1, nn)] for nn in range(3, 9)}

def networks(redges, nn):
    rdeg = [0] * nn
    for a, b in redges: rdeg[a] += 1; rdeg[b] += 1
    needy = {x for x in range(3, nn) if rdeg[x] <= 2}
    comp = uf(nn, redges, skip=G)
    for trip in itertools.combinations(PAIRS[nn], 3):
        cov = {n for p in trip for n in p}
        if not needy <= cov: continue
        deg = rdeg[:]
        for a, b in trip: deg[a] += 1; deg[b] += 1
        if any(deg[x] < 2 for x in range(3, nn)): continue
        if any(deg[x] == 2 and rdeg[x] == 2 for x in range(3, nn)): continue
        nodes = [n for p in trip for n in p]
        if len(set(nodes)) == 3 and all(nodes.count(n) == 2 for n in set(nodes)): continue  # cap triangle
        # HF: A and O joined avoiding G with caps shorted
        c2 = uf(nn, [(comp[a], comp[b]) for a, b in trip if G not in (a, b)] + [(x, comp[x]) for x in range(nn) if x != G])
        if c2[A] != c2[O]: continue
        yield trip


QA, QB = 0.354168, 0.0365795          # ms, ms^2
SUBSETS = [(), (0,), (1,), (2,), (0, 1), (0, 2), (1, 2), (0, 1, 2)]

def matrices(redges, rvals, trip, nn):
    m = nn - 3
    out = np.zeros((8, 6, 6))
    rows = list(range(3, nn)) + [O]
    cols = list(range(3, nn)) + [A]
    ri = {n: i for i, n in enumerate(rows)}
    ci = {n: i for i, n in enumerate(cols)}
    base = np.zeros((6, 6))
    def stamp(M, a, b, y):
        for p, q in ((a, a), (b, b)):
            if p in ri and q in ci: M[ri[p], ci[q]] += y
        for p, q in ((a, b), (b, a)):
            if p in ri and q in ci: M[ri[p], ci[q]] -= y
    for (a, b), r in zip(redges, rvals):
        stamp(base, a, b, 1.0 / r)
    for k in range(m + 1, 6): base[k, k] = 1.0
    for j, sub in enumerate(SUBSETS):
        M = base.copy()
        for i in sub: stamp(M, *trip[i], 1.0)
        out[j] = M
    return out

def coefficients(dets):
    # Moebius inversion over the 8 subsets
    coef = np.zeros_like(dets)
    for k, s in enumerate(SUBSETS):
        total = 0
        for k2, s2 in enumerate(SUBSETS):
            if set(s2) <= set(s):
                total = total + (-1) ** (len(s) - len(s2)) * dets[:, k2]
        coef[:, k] = total
    return coef

def screen(coef, starts=8, iters=50, seed=1):
    B = len(coef)
    a = coef[:, 1:4]; b01, b02, b12 = coef[:, 4], coef[:, 5], coef[:, 6]; c = coef[:, 7]
    def res(x):
        C = np.exp(x)
        n1 = (a * C).sum(1)
        n2 = b01 * C[:, 0] * C[:, 1] + b02 * C[:, 0] * C[:, 2] + b12 * C[:, 1] * C[:, 2]
        n3 = c * C.prod(1)
        with np.errstate(all="ignore"):
            r = np.stack([np.log(np.abs(n2 / n1) / QA) , np.log(np.abs(n3 / n1) / QB)], 1)
            bad = (n2 / n1 <= 0) | (n3 / n1 <= 0)
        r[~np.isfinite(r)] = 50
        r[bad] += 5
        return r
    rng = np.random.default_rng(seed)
    best = np.full(B, np.inf); bestx = np.zeros((B, 3)); allw = []; allx = []
    for st in range(starts):
        x = rng.uniform(np.log(1e-5), np.log(1.0), (B, 3))
        for it in range(iters):
            r = res(x)
            J = np.zeros((B, 2, 3))
            for k in range(3):
                dx = np.zeros(3); dx[k] = 1e-6
                J[:, :, k] = (res(x + dx) - r) / 1e-6
            JJ = np.einsum("bik,bjk->bij", J, J) + 1e-12 * np.eye(2)
            det = JJ[:, 0, 0] * JJ[:, 1, 1] - JJ[:, 0, 1] * JJ[:, 1, 0]
            inv = np.stack([np.stack([JJ[:, 1, 1], -JJ[:, 0, 1]], 1), np.stack([-JJ[:, 1, 0], JJ[:, 0, 0]], 1)], 1) / det[:, None, None]
            step = -np.einsum("bik,bij,bj->bk", J, inv, r)
            step = np.nan_to_num(step)
            step = np.clip(step, -2, 2)
            x = np.clip(x + step, np.log(1e-7), np.log(100.0))
        worst = np.abs(res(x)).max(1)
        inrange = np.all((x > np.log(1e-6)) & (x < np.log(10.0)), 1)
        worst = np.where(inrange, worst, np.inf)
        allw.append(worst); allx.append(x.copy())
        better = worst < best
        best[better] = worst[better]; bestx[better] = x[better]
    allw = np.stack(allw, 1); allx = np.stack(allx, 1)
    sols = []
    for b in range(B):
        keep = []
        for k in np.argsort(allw[b]):
            if allw[b, k] < 1e-6 and all(np.abs(allx[b, k] - y).max() > 0.2 for y in keep):
                keep.append(allx[b, k])
        sols.append(np.exp(np.array(keep[:4])) if keep else np.exp(bestx[b:b + 1]))
    return best, sols


RS = 46391.75257731959
PRES = T * 220e3 + 22e3
VU, VL = (1 - T) * 1e6, T * 1e12 / (T * 1e6 + 1e6)
DEN = [1.45486659e11, 1.99682885e9, 3750733.68, 966.059592, 0.0651667052, 1.41415006e-6, 6.27242375e-12]
NUM = [0, 64404946.1, 33762.2465, 6.60873637, 0.000533137673, 1.37043314e-8, 2.56325155e-15]
ZEROS = np.roots(NUM[:0:-1])
TAU = float(-1 / [z for z in ZEROS if abs(z) > 1e6][0].real)

def grid(n):
    S = 1j * np.logspace(0, 8, n)
    return S, np.polyval(NUM[::-1], S) / np.polyval(DEN[::-1], S)

class Net:
    def __init__(self, redges, rvals, trip, nn, S):
        # node numbering: core nodes except G, then q, Oh, V, g
        core = [x for x in range(nn) if x != G]
        self.idx = {x: i for i, x in enumerate(core)}
        k = len(core)
        q, Oh, V, g = k, k + 1, k + 2, k + 3
        self.n = k + 4; self.V = V; self.S = S
        Gm = np.zeros((self.n, self.n)); Cm = np.zeros((self.n, self.n))
        def stamp(M, a, b, y):
            for p, r in ((a, b), (b, a)):
                if p is not None:
                    M[p, p] += y
                    if r is not None: M[p, r] -= y
        ix = lambda x: None if x == G else self.idx[x]
        for (a, b), r in zip(redges, rvals): stamp(Gm, ix(a), ix(b), 1 / r)
        iA, iO = self.idx[A], self.idx[O]
        Gm[iA, iA] += 1 / RS
        stamp(Gm, iA, q, 1 / PRES); stamp(Cm, q, None, 2.2e-9)
        stamp(Gm, iO, Oh, 1 / 470e3); stamp(Cm, iO, Oh, 100e-12)
        stamp(Gm, Oh, V, 1 / VU); stamp(Gm, V, None, 1 / VL)
        self.G0, self.C0 = Gm, Cm
        self.caps = [(ix(a), ix(b)) for a, b in trip]
        self.b = np.zeros(self.n); self.b[iA] = 1 / RS
        self.g = g
    def response(self, x):
        c1, c2, c3, stopper, leak = x
        Gm = self.G0.copy(); Cm = self.C0.copy()
        for (a, b), c in zip(self.caps, (c1, c2, c3)):
            for p, r in ((a, b), (b, a)):
                if p is not None:
                    Cm[p, p] += c
                    if r is not None: Cm[p, r] -= c
        V, g = self.V, self.g
        Gm[V, V] += 1 / leak + 1 / stopper; Gm[g, g] += 1 / stopper; Gm[V, g] -= 1 / stopper; Gm[g, V] -= 1 / stopper
        Cm[g, g] += TAU / stopper
        Y = Gm[None] + self.S[:, None, None] * Cm[None]
        return np.linalg.solve(Y, np.broadcast_to(self.b, (len(self.S), self.n))[..., None])[:, V, 0]

def fit(net, target, x0s, nfev=1500):
    def residual(lx):
        with np.errstate(all="ignore"):
            try:
                d = np.log(net.response(10.0 ** lx) / target)
            except np.linalg.LinAlgError:
                return np.full(2 * len(target), 10.0)
        out = np.concatenate([d.real, d.imag])
        return out if np.all(np.isfinite(out)) else np.full(2 * len(target), 10.0)
    best = None
    for x0 in x0s:
        r = least_squares(residual, np.log10(x0), method="lm", xtol=1e-14, ftol=1e-14, gtol=1e-14, max_nfev=nfev)
        w = np.abs(r.fun).max()
        if best is None or w < best[0]:
            with np.errstate(over="ignore"):
                best = (w, 10.0 ** r.x)
    return best

QUICK = grid(20)


def second_pass(net, target, caps, x, rng):
    """More starts for a network whose first fit stopped below 5e-2 nepers."""
    starts = [list(c * 1e-6) + [stopper, leak] for c in np.atleast_2d(caps)
              for stopper in (2e3, 3.5e3, 6e3) for leak in (3e5, 1e6, 1e8)]
    starts += [list(np.array(x) * np.exp(rng.normal(0, 1.0, 5))) for _ in range(8)]
    return fit(net, target, [x] + starts, 1500)


def pipeline_fit(net, target, caps, rng, quick_target=None):
    caps = np.atleast_2d(caps)
    S = net.S
    quick = []
    for j, c in enumerate(caps):
        x0 = list(c * 1e-6) + [3.5e3, 7e5]
        quick.append(x0)
        if j == 0: quick.append(x0[:3] + [3.5e3, 1e8])
    net.S = QUICK[0]
    w, x = fit(net, QUICK[1] if quick_target is None else quick_target, quick, 200)
    net.S = S
    if w < 3e-3:
        more = [list(np.array(quick[0]) * np.exp(rng.normal(0, 0.5, 5))) for _ in range(2)]
        w, x = fit(net, target, [x] + quick + more, 1500)
    return w, x, quick


def run(fixed, tag, maxnn=8, minnn=3, part=0, parts=1, workers=3):
    """Both stages for one set of fixed core resistors; returns (networks, screened, ranked fits)."""
    rvals = [TU / 1e3, TL / 1e3, MIDS / 1e3] + [f / 1e3 for f in fixed]
    passed, count, chunk = [], 0, []
    def flush(chunk):
        coef = coefficients(np.linalg.det(np.array([m for _, m in chunk])))
        scale = np.abs(coef).max(1)
        ok = ((np.abs(coef[:, 0]) < 1e-12 * scale) & (np.abs(coef[:, 7]) > 1e-9 * scale)
              & (np.abs(coef[:, 1:4]).max(1) > 1e-9 * scale))
        idx = np.nonzero(ok)[0]
        if len(idx):
            best, sols = screen(coef[idx])
            passed.extend((chunk[j][0], c) for j, w, c in zip(idx, best, sols) if w < 1e-6)
    for redges, nn in skeletons([TU, TL, MIDS] + list(fixed))[part::parts]:
        if nn > maxnn or nn < minnn or not dc_ok(redges, nn):
            continue
        for trip in networks(redges, nn):
            chunk.append(((redges, nn, trip), matrices(redges, rvals, trip, nn)))
            count += 1
            if len(chunk) == 20000:
                flush(chunk); chunk = []
    if chunk:
        flush(chunk)
    jobs = [(fixed, passed[k::workers], k) for k in range(workers)]
    with multiprocessing.Pool(workers) as pool:
        fits = sorted(sum(pool.map(fit_all, jobs), []), key=lambda f: f[0])
    print("%s: %d networks, %d pass the numerator screen, best %s" % (tag, count, len(passed),
          ", ".join("%.3g" % f[0] for f in fits[:5])), flush=True)
    return count, len(passed), fits


def fit_all(job):
    fixed, passed, seed = job
    rng = np.random.default_rng(seed)
    S, target = grid(40)
    S2, target2 = grid(120)
    out = []
    for (redges, nn, trip), caps in passed:
        net = Net(redges, [TU, TL, MIDS] + list(fixed), trip, nn, S)
        w, x, _ = pipeline_fit(net, target, caps, rng)
        if 1e-8 < w < 5e-2:
            w, x = second_pass(net, target, caps, x, rng)
        net.S = S2
        with np.errstate(all="ignore"):
            out.append((float(np.abs(np.log(net.response(x) / target2)).max()), redges, nn, trip, list(x)))
    return out


def planted(count, seed=7, verbose=False):
    """Networks of the 100 k set with known parts made the target: each one's fit residual."""
    rng = np.random.default_rng(seed)
    global QA, QB
    keep = QA, QB
    rvals = [TU / 1e3, TL / 1e3, MIDS / 1e3, 100.0]
    fits = []
    nets = [((r, nn, t)) for r, nn in skeletons([TU, TL, MIDS, 100e3]) if nn <= 6 and dc_ok(r, nn)
            for t in networks(r, nn)]
    tried = 0
    while tried < count:
        redges, nn, trip = nets[rng.integers(len(nets))]
        coef = coefficients(np.linalg.det(matrices(redges, rvals, trip, nn))[None])[0]
        if abs(coef[0]) > 1e-12 * np.abs(coef).max() or abs(coef[7]) < 1e-9 * np.abs(coef).max():
            continue
        c = np.exp(rng.uniform(np.log(1e-4), np.log(0.1), 3))
        n1 = coef[1:4] @ c
        if n1 == 0:
            continue
        QA = (coef[4] * c[0] * c[1] + coef[5] * c[0] * c[2] + coef[6] * c[1] * c[2]) / n1
        QB = coef[7] * c.prod() / n1
        if not (QA > 0 and QB > 0 and np.isfinite(QA + QB)):
            continue
        best, sols = screen(coef[None])
        truth = list(c * 1e-6) + [3.3e3 * np.exp(rng.normal(0, 0.2)), 8e5 * np.exp(rng.normal(0, 0.3))]
        net = Net(redges, [TU, TL, MIDS, 100e3], trip, nn, QUICK[0])
        quick = net.response(truth)
        S, _ = grid(40)
        net.S = S
        target = net.response(truth)
        w, x, _ = pipeline_fit(net, target, sols[0], rng, quick)
        if 1e-8 < w < 5e-2:
            w, x = second_pass(net, target, sols[0], x, rng)
        fits.append(w)
        if verbose:
            print(tried, best[0], len(sols[0]), w, np.abs(np.log(np.array(x) / truth)).max())
        tried += 1
    QA, QB = keep
    return fits


def check():
    fits = planted(24)
    found = sum(w < 1e-8 for w in fits)
    print("planted networks recovered within 1e-8 nepers: %d of %d" % (found, len(fits)))
    assert found >= 20, fits
    count, screened, fits = run((), "no fixed resistor", workers=2)
    assert (count, screened) == (12791, 344), (count, screened)
    assert 1e-2 < fits[0][0] < 3e-2, fits[0][0]


if __name__ == "__main__":
    if sys.argv[1:2] == ["run"]:
        fixed = eval(sys.argv[2])
        limits = [int(v) for v in sys.argv[3:8]]
        count, screened, fits = run(fixed, sys.argv[2], *limits)
        for w, redges, nn, trip, x in fits[:10]:
            print("%.4g" % w, redges, trip, ["%.5g" % v for v in x])
    else:
        check()
