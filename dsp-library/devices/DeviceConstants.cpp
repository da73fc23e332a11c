/*
 * Defines the constant device laws first and then the tube models that hold their addresses, in a
 * scalar set and a four-lane set. Several models point at the same law object, so editing one
 * law's numbers changes each tube built on it. The constructor arguments are positional, and their
 * order is set by each law's class.
 */
#include "dsp-library/devices/DeviceConstants.h"

namespace VantorLib
{
constinit const KorenTriodePlateCurrentModel korenTriodePlate{94.08, 1.4, 1770.0, 630.0, 216.0, 0.424};
constinit const CohenTriodePlateCurrentModel cohenTriodePlate{100.0, 1.277, 1335.0, 578.2, 50.0, 0.378, 18.8};
constinit const ZoelzerTriodeGridCurrentModel zoelzerTriodeGrid{1.156, 3.263e-4, 11.99, 0.0};
// The last value places the knee: the exponent is zero when the grid sits 0.2227 V below the
// cathode.
constinit const CohenTriodeGridCurrentModel cohenTriodeGrid{17.32, 21238.8, 163757.0, 1.444, -0.2227};
constinit const VantorTriodePlateCurrentModel vantorTriodePlate{89.5544, 4.171717e-8, 4.2, 1.09433e-6, 50.5, 0.16};
// Differs from vantorTriodePlate only in the first value, 110 instead of 89.5544; a change to the
// others has to be made in both to keep it so.
constinit const VantorTriodePlateCurrentModel vantorTriodePlateHighMu{110.0, 4.171717e-8, 4.2, 1.09433e-6, 50.5, 0.16};
constinit const QuadraticToLinearTriodeGridCurrentModel quadraticToLinearTriodeGrid{0.0002152147111422227, 0.0, 0.0,
                                                                                    5.0};

constinit const TriodeTubeModel triodeTubeKoren{
    &zoelzerTriodeGrid, &korenTriodePlate, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
constinit const TriodeTubeModel triodeTubeVantor{
    &quadraticToLinearTriodeGrid, &vantorTriodePlate, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
// Same laws as triodeTubeVantor, with the last three values reduced to 1e-15, tiny but not zero.
constinit const TriodeTubeModel triodeTubeVantorIdeal{
    &quadraticToLinearTriodeGrid, &vantorTriodePlate, 62500.0, 1e-15, 1e-15, 1e-15};
constinit const TriodeTubeModel triodeTubeVantorHighMu{
    &quadraticToLinearTriodeGrid, &vantorTriodePlateHighMu, 62500.0, 2.3e-12, 2.4e-12, 9e-13};

constinit const ShockleyAntiparallelDiodesCurrentModel shockleyDiodePair{2.6562499999999995e-16, 16.099709607359866,
                                                                         1.92e-7};

namespace
{
// Five values for the V2 law, not a copy of the six-value vantorTriodePlate block.
constexpr double vantorLane[5] = {79.334984, 2.202666576e-7, 0.42, 1.6743249e-6, 14.645};
// Repeats the numbers of quadraticToLinearTriodeGrid, so the two must be edited together if scalar
// and four-lane grids are to agree.
constexpr double gridLane[4] = {0.0002152147111422227, 0.0, 0.0, 5.0};
// The four rows are built from one lane, so a single edit above reaches all of them.
constexpr double vantorLanes[4][5] = {
    {vantorLane[0], vantorLane[1], vantorLane[2], vantorLane[3], vantorLane[4]},
    {vantorLane[0], vantorLane[1], vantorLane[2], vantorLane[3], vantorLane[4]},
    {vantorLane[0], vantorLane[1], vantorLane[2], vantorLane[3], vantorLane[4]},
    {vantorLane[0], vantorLane[1], vantorLane[2], vantorLane[3], vantorLane[4]},
};
constexpr double gridLanes[4][4] = {
    {gridLane[0], gridLane[1], gridLane[2], gridLane[3]},
    {gridLane[0], gridLane[1], gridLane[2], gridLane[3]},
    {gridLane[0], gridLane[1], gridLane[2], gridLane[3]},
    {gridLane[0], gridLane[1], gridLane[2], gridLane[3]},
};
} // namespace

constinit const VectorizedVantorTriodePlateCurrentModelV2 vectorizedVantorTriodePlate{vantorLanes};
constinit const VectorizedQuadraticToLinearTriodeGridCurrentModel vectorizedQuadraticToLinearTriodeGrid{gridLanes};
// Each braced group holds one quantity for the four lanes, with the same numbers as
// triodeTubeVantor.
constinit const VectorizedTriodeTubeModel vectorizedTriodeTubeVantor{
    &vectorizedQuadraticToLinearTriodeGrid, &vectorizedVantorTriodePlate,         {62500.0, 62500.0, 62500.0, 62500.0},
    {2.3e-12, 2.3e-12, 2.3e-12, 2.3e-12},   {2.4e-12, 2.4e-12, 2.4e-12, 2.4e-12}, {9e-13, 9e-13, 9e-13, 9e-13},
};
} // namespace VantorLib
