#pragma once

#include "core/common/NamedVariant.h"
#include "core/common/Result.h"
#include "core/common/String.h"
#include "core/common/Variant.h"

namespace Vantor
{
// Reads JSON text into a Variant tree and writes a tree back as one line of text.
// The reader takes the writer's form and a lenient superset (trailing commas, '+' before numbers,
// text skipped before a member's colon); the only escapes are \\ and \". Numbers are read and
// written in the C locale. Failures come back as a Result with a fixed message.
// Thread safety: no shared state beyond the read-only null value; any thread may read or write.
class JSON
{
public:
    // Reads the text into value. After a failure value is null, or the root container filled with
    // what was completed before the error ("Not a valid JSON root." leaves value as it was).
    static Result parse (const String& text, Variant& value);

    // The value read, starting from null, whatever the result.
    static Variant parse (const String& text);

    // One line: { "a" : 1, "b" : [ true, null ] }; doubles with "%f", an exact zero as 0.
    // NaN and the infinities are written as null, which the reader accepts.
    static String toString (const Variant& value);

    // Deepest nesting of arrays and objects the reader accepts; deeper text fails with
    // "Maximum nesting depth exceeded." instead of exhausting the stack.
    static constexpr int maxDepth = 256;

    static String escape (const String& text);
    static String unescape (const String& text);

private:
    static Result parseValue (const char*& cursor, Variant& value, int depth);
    static Result parseArray (const char*& cursor, Variant& value, int depth);
    static Result parseObject (const char*& cursor, Variant& value, int depth);
    static Result parseString (const char*& cursor, Variant& value);
    static Result parseNumber (const char*& cursor, Variant& value);
};
} // namespace Vantor
