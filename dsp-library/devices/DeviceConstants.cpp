#include "dsp-library/devices/DeviceConstants.h"

namespace VantorLib
{
constinit const KorenTriodePlateCurrentModel korenTriodePlate{94.08, 1.4, 1770.0, 630.0, 216.0, 0.424};
constinit const CohenTriodePlateCurrentModel cohenTriodePlate{100.0, 1.277, 1335.0, 578.2, 50.0, 0.378, 18.8};
constinit const ZoelzerTriodeGridCurrentModel zoelzerTriodeGrid{1.156, 3.263e-4, 11.99, 0.0};
constinit const CohenTriodeGridCurrentModel cohenTriodeGrid{17.32, 21238.8, 163757.0, 1.444, -0.2227};
constinit const VantorTriodePlateCurrentModel vantorTriodePlate{89.5544, 4.171717e-8, 4.2, 1.09433e-6, 50.5, 0.16};
constinit const VantorTriodePlateCurrentModel vantorTriodePlateHighMu{110.0, 4.171717e-8, 4.2, 1.09433e-6, 50.5, 0.16};
constinit const QuadraticToLinearTriodeGridCurrentModel quadraticToLinearTriodeGrid{0.0002152147111422227, 0.0, 0.0,
                                                                                    5.0};

constinit const TriodeTubeModel triodeTubeKoren{
    &zoelzerTriodeGrid, &korenTriodePlate, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
constinit const TriodeTubeModel triodeTubeVantor{
    &quadraticToLinearTriodeGrid, &vantorTriodePlate, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
constinit const TriodeTubeModel triodeTubeVantorIdeal{
    &quadraticToLinearTriodeGrid, &vantorTriodePlate, 62500.0, 1e-15, 1e-15, 1e-15};
constinit const TriodeTubeModel triodeTubeVantorHighMu{
    &quadraticToLinearTriodeGrid, &vantorTriodePlateHighMu, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
} // namespace VantorLib
