#pragma once

namespace VantorLib
{
// Roots of a real polynomial by Laguerre's method started at zero, with deflation after every root
// and the closed form for the last one or two.
//
// coefficients: degree + 1 entries in ascending powers; used as working storage (deflated in
// place), so pass a copy when the polynomial is needed afterwards. roots: room for degree
// (real, imaginary) pairs; a complex root is followed directly by its conjugate.
// Order of the output: zero roots, the roots found by iteration in the order found, then the
// closed-form roots. Returns the effective degree (highest index above 0 whose coefficient is not
// exactly zero), or -1 when the budget of 1000 iterations per degree is spent.
//
// Allocation-free and lock-free; restarts draw from a private 15-bit generator, shared
// process-wide through an atomic, so the finder may run on the audio thread.
int findPolynomialRoots (double* coefficients, double* roots, int degree) noexcept;

// The restart generator: the next value in 0 .. 32767.
int nextRootFinderRandom() noexcept;
} // namespace VantorLib
