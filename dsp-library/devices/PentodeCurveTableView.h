#pragma once

namespace VantorLib
{
// The three tabulated curves of one pentode stage as constant arrays (for example compiled-in
// tables produced by the curve generator): the transfer (plate voltage) and secondary (screen
// current) curves share the x axis; the grid-current curve has its own, possibly empty.
struct PentodeCurveTableView
{
    const double* x;
    const double* transfer;
    const double* secondary;
    int count;
    const double* gridX;
    const double* gridCurrent;
    int gridCount;
};
} // namespace VantorLib
