#pragma once

namespace VantorLib
{
// Bends a normalised control value before a model scales it into a parameter range.
// kind 1: x / (a - (a - 1) x); kind 2: its inverse a x / ((a - 1) x + 1); kinds 3 and 4: S-curve and
// inverse S-curve built from the halves of kinds 1 and 2; kinds 5 and 6: two-segment line through a
// knee at (k, b) and its inverse (k = a when a < 1, else 0.5); kind 7: centre of one of round(a) equal
// steps. Any other kind returns x. Single precision, no clamping. Pure and wait-free.
float applyParameterTaper (float x, int kind, float a, float b) noexcept;
} // namespace VantorLib
