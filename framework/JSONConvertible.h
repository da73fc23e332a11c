#pragma once

#include "core/common/Result.h"
#include "core/common/Variant.h"

namespace Vantor
{
// Something that writes itself into a JSON object value and reads itself back from a JSON value.
class JSONConvertible
{
public:
    virtual void toJSON (Variant& object) const = 0;
    virtual Result fromJSON (const Variant& document) = 0;
    virtual ~JSONConvertible() = default;
};
} // namespace Vantor
