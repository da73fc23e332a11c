#pragma once

#include "core/common/String.h"

namespace Vantor
{
// Outcome of an operation: a success flag, a numeric code (0 in every result the system makes)
// and a message ("OK" on success by convention, otherwise the reason in words).
// Plain copyable value; not synchronised.
class Result
{
public:
    Result (bool success, const String& message, int code = 0) : success (success), code (code), message (message) {}

    Result (const Result& other) = default;

    Result& operator= (const Result& other)
    {
        if (this != &other)
        {
            success = other.success;
            code = other.code;
            message = other.message;
        }
        return *this;
    }

    ~Result() = default;

    bool success;
    int code;
    String message;
};
} // namespace Vantor
