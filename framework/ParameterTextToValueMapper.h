#pragma once

#include "core/common/PointersArray.h"
#include "framework/GenericParameter.h"

namespace Vantor
{
// The parameter-text conversions for views: named "ParameterTextToValueMapper", value and default 0.5.
// Message thread only.
class ParameterTextToValueMapper : public GenericParameter<float>
{
public:
    explicit ParameterTextToValueMapper (const Array<String>& labels);
    // Takes the slices over (this mapper deletes them); the last one includes its end.
    explicit ParameterTextToValueMapper (const PointersArray<ParameterRangeSlice<float>>& slicesToTake);
    // One numeric slice over (min, max, curve) with decimals places and the unit.
    ParameterTextToValueMapper (float minimum, float maximum, int curve, int decimals, const String& unit);
};
} // namespace Vantor
