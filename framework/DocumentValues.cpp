#include "framework/DocumentValues.h"

#include <cmath>

namespace Vantor
{
int DocumentValues::readInteger (const Variant& value, int fallback)
{
    if (value.isInt())
        return value.getInt();

    if (value.getType() == Variant::Type::Double)
    {
        const double d = std::trunc (value.getDouble());
        if (std::isnan (d))
            return fallback;
        if (d >= 2147483647.0)
            return 2147483647;
        if (d <= -2147483648.0)
            return -2147483647 - 1;
        return (int)d;
    }

    return fallback;
}

float DocumentValues::readNormalisedValue (const Variant& value, float fallback)
{
    double d = value.isInt() ? (double)value.getInt() : value.getDouble();

    if (!std::isfinite (d))
        return fallback;
    if (d < 0.0)
        d = 0.0;
    if (d > 1.0)
        d = 1.0;
    return (float)d;
}

double DocumentValues::writableValue (float value, float fallback)
{
    if (std::isfinite (value))
        return (double)value;
    return std::isfinite (fallback) ? (double)fallback : 0.0;
}

String DocumentValues::nonNullText (const String& text)
{
    return text.isNull() ? String ("") : text;
}
} // namespace Vantor
