#include "framework/ParameterTextToValueMapper.h"

namespace Vantor
{
namespace
{
const char* const mapperName = "ParameterTextToValueMapper";

String formatFor (int decimals)
{
    return String ("%.").concat (String (decimals, "%i")).concat ("f");
}
} // namespace

ParameterTextToValueMapper::ParameterTextToValueMapper (const Array<String>& labels)
    : GenericParameter<float> (String (mapperName), 0.5f, labels)
{
}

ParameterTextToValueMapper::ParameterTextToValueMapper (const PointersArray<ParameterRangeSlice<float>>& slicesToTake)
    : GenericParameter<float> (String (mapperName), 0.5f)
{
    labelled = false;
    for (int i = 0; i < slicesToTake.size(); ++i)
        slices.add (slicesToTake.getReference (i));
    if (slices.size() > 0)
        slices.getReference (slices.size() - 1)->toIncluded = true;
}

ParameterTextToValueMapper::ParameterTextToValueMapper (float minimum, float maximum, int curve, int decimals,
                                                        const String& unit)
    : GenericParameter<float> (String (mapperName), 0.5f, ParameterRange (minimum, maximum, curve, true, true), unit,
                               formatFor (decimals).toUTF8())
{
}
} // namespace Vantor
