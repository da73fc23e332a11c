/*
 * Holds the nominal constants of the seven types in one compile-time table, hands out references
 * into it and derives scaled copies.
 */
#include "dsp-library/devices/PentodeType.h"

namespace VantorLib
{
namespace
{
// Columns follow the member order of PentodeType, as each row is aggregate-initialised: mu first,
// cPK last.
constexpr PentodeType types[PentodeType::numTypes] = {
    {11.0, 1.35, 650.0, 4200.0, 60.0, 24.0, 4700.0, 2.3e-12, 2.4e-12, 9e-13},
    {8.7, 1.35, 1460.0, 4500.0, 48.0, 12.0, 4700.0, 2.3e-12, 2.4e-12, 9e-13},
    {8.8, 1.35, 730.0, 4200.0, 32.0, 16.0, 4700.0, 2.3e-12, 2.4e-12, 9e-13},
    {12.49, 1.487, 1058.5, 4500.0, 56.64, 19.4, 4700.0, 1.65e-11, 1e-12, 9e-12},
    {21.29, 1.24, 401.7, 4500.0, 111.04, 17.9, 4700.0, 1e-11, 6e-13, 5.1e-12},
    {12.67, 1.198, 915.0, 4500.0, 38.07, 30.2, 1000.0, 1.4e-11, 8.5e-13, 1.2e-11},
    {8.45, 1.247, 642.5, 4500.0, 48.92, 20.9, 16000.0, 1.5e-11, 1e-11, 1.3e-12},
};
} // namespace

const PentodeType& PentodeType::get (int index) noexcept
{
    return types[index];
}

PentodeType PentodeType::scaled (double factor) const noexcept
{
    // For type 0 with pushFactor, mu becomes 11.0 x 1.025 = 11.275.
    return {mu * factor,  ex * factor, kg1 * factor, kg2 * factor, kp * factor,
            kvb * factor, rp * factor, cGK * factor, cGP * factor, cPK * factor};
}
} // namespace VantorLib
