/*
 * Builds the scaled constants, laws and tube models for both halves of one pentode type, all in
 * the constructor's initialiser list.
 */
#include "dsp-library/devices/PentodeTypeModels.h"

namespace VantorLib
{
namespace
{
KorenPentodePlateCurrentModel plateLaw (const PentodeType& t)
{
    return {t.mu, t.ex, t.kg1, t.kg2, t.kp, t.kvb, 0.0};
}

// Takes the factor itself because every type shares the grid constants: gridCG 11.99 becomes
// 12.28975 for the push half.
ZoelzerPentodeGridCurrentModel gridLaw (double f)
{
    return {PentodeType::gridGG * f, PentodeType::gridCG * f, PentodeType::gridXi * f, PentodeType::gridI0 * f};
}
} // namespace

// Members initialise in declaration order, so the scaled types must stay declared before the laws
// that read them.
PentodeTypeModels::PentodeTypeModels (int typeIndex)
    : pushType (PentodeType::get (typeIndex).scaled (PentodeType::pushFactor)),
      pullType (PentodeType::get (typeIndex).scaled (PentodeType::pullFactor)), pushPlate (plateLaw (pushType)),
      pullPlate (plateLaw (pullType)), pushScreen (pushType.mu, pushType.ex, pushType.kg2),
      pullScreen (pullType.mu, pullType.ex, pullType.kg2), pushGrid (gridLaw (PentodeType::pushFactor)),
      pullGrid (gridLaw (PentodeType::pullFactor)), pushModel{&pushGrid,    &pushScreen,  &pushPlate,  pushType.rp,
                                                              pushType.cGK, pushType.cGP, pushType.cPK},
      pullModel{&pullGrid, &pullScreen, &pullPlate, pullType.rp, pullType.cGK, pullType.cGP, pullType.cPK},
      pair{&pushModel, &pullModel}
{
}
} // namespace VantorLib
