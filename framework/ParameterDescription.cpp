#include "framework/ParameterDescription.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Vantor
{
namespace
{
// Locale-independent number text of a displayed value.
std::string formatNumber (float value, int decimals)
{
    char buffer[512];
    std::to_chars_result r;

    if (decimals <= 0)
    {
        const double whole = std::trunc ((double)value);
        if (whole > -2147483648.0 && whole < 2147483648.0)
            r = std::to_chars (buffer, buffer + sizeof (buffer), (long long)whole);
        else
            r = std::to_chars (buffer, buffer + sizeof (buffer), whole, std::chars_format::fixed, 0);
    }
    else
    {
        r = std::to_chars (buffer, buffer + sizeof (buffer), (double)value, std::chars_format::fixed,
                           decimals < 100 ? decimals : 100);
    }

    if (r.ec != std::errc())
        return {};

    return std::string (buffer, r.ptr);
}
} // namespace

ParameterDescription::ParameterDescription (float minimum, float maximum, int curve, const String& labelText,
                                            int numDecimals)
    : range (minimum, maximum, curve, true, true), decimals (numDecimals), label (labelText)
{
}

String ParameterDescription::makeValueText (float value, int maximumLength) const
{
    const std::string number = formatNumber (value, decimals);
    const String labelText = label.isNull() ? String ("") : label;
    const String full = String (number.c_str()) + " " + labelText;

    if (maximumLength > 0 && full.length() > maximumLength)
    {
        const long long keep = (long long)maximumLength - labelText.length() - 1;
        const std::size_t n = keep > 0 ? (std::size_t)keep : 0;
        return String (number.substr (0, n).c_str()) + labelText;
    }

    return full;
}

ParametricComponent::Parameter::Parameter (const String& parameterName, float initialValue,
                                           const ParameterRange& parameterRange, const String& shownName,
                                           bool isMetaParameter, int hint)
    : name (parameterName), value (initialValue), defaultValue (initialValue)
{
    description.owner = this;
    description.range = parameterRange;
    description.displayName = shownName.isNullOrEmpty() ? parameterName : shownName;
    description.metaParameter = isMetaParameter;
    description.versionHint = hint;
}
} // namespace Vantor
