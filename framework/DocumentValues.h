#pragma once

#include "core/common/String.h"
#include "core/common/Variant.h"

namespace Vantor
{
// Shared rules of the program, bank and collection documents for values that come from outside or
// go out as text. Pure functions; any thread.
class DocumentValues
{
public:
    // An integer member: an int as it is, a finite double truncated toward zero and held within the
    // 32-bit range (the writer prints a double zero as "0", so either number form may come back);
    // anything else gives the fallback.
    static int readInteger (const Variant& value, int fallback);

    // A normalised parameter value read from a document: brought into 0..1, a non-finite number
    // replaced by the fallback (the parameter's default).
    static float readNormalisedValue (const Variant& value, float fallback);

    // A normalised value as written: non-finite values (which the JSON text cannot hold) give the fallback.
    static double writableValue (float value, float fallback);

    // The text itself, or the empty text for a null string (which would be written as null).
    static String nonNullText (const String& text);
};
} // namespace Vantor
