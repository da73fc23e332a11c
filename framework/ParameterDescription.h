#pragma once

#include "framework/ParametricComponent.h"

#include "core/common/Array.h"
#include "core/common/RelaxedAtomic.h"
#include "core/common/String.h"
#include "framework/ParameterRange.h"

#include <cstdint>
#include <functional>

namespace Vantor
{
// How one parameter is shown and handled: its range, value type (1 continuous, 2 or more a choice),
// decimals, unit label, choice names, flags, display name, optional value-to-text function, meta
// flag and the version hint of its host identifier.
// Flag bit 2 keeps the parameter out of a program's JSON form; bit 4 locks it against changes
// through a programmable component. Not synchronised; used by one thread at a time.
struct ParameterDescription
{
    static constexpr std::uint64_t notSavedFlag = 2;
    static constexpr std::uint64_t lockedFlag = 4;

    using ValueToTextFunction = std::function<String (float value, int maximumLength)>;

    ParameterDescription() = default;
    ParameterDescription (float minimum, float maximum, int curve, const String& label, int decimals);

    // The number (truncated toward zero when decimals <= 0, else fixed with that many decimals), a
    // blank and the label; cut to fit maximumLength characters when that is above 0.
    String makeValueText (float value, int maximumLength) const;

    ParametricComponent::Parameter* owner = nullptr;
    ParameterRange range;
    int valueType = 1;
    int decimals = 2;
    String label{""};
    Array<String> valueNames;
    std::uint64_t flags = 0;
    String displayName{""};
    ValueToTextFunction valueToText;
    bool metaParameter = false;
    int versionHint = 1;
};

// One parameter of a component: its identity (names compare exactly), normalised value and default,
// and its description. The value is written by host threads, the audio thread and the message thread
// while the others read it, so it is a relaxed atomic; the rest belongs to the message thread.
struct ParametricComponent::Parameter
{
    Parameter (const String& name, float value, const ParameterRange& range, const String& displayName,
               bool metaParameter, int versionHint);
    Parameter (const Parameter& other) = default;
    Parameter& operator= (const Parameter& other) = default;

    String name;
    RelaxedAtomic<float> value;
    float defaultValue;
    ParameterDescription description;
};
} // namespace Vantor
