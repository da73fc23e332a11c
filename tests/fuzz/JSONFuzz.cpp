// Feeds arbitrary bytes to the JSON reader. Whatever it builds (also the partly filled root left
// by a failure) must be written as text that the reader reads back as the same value (texts
// compared re-encoded, doubles to the written precision), and writing is stable after one round:
// write(parse(write(parse(write(v))))) == write(parse(write(v))).
#include "core/JSON.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Vantor::JSON;
using Vantor::String;
using Vantor::Variant;

namespace
{
[[noreturn]] void fail (const char* what, const String& text, const Vantor::Result& result)
{
    std::fprintf (stderr, "%s\ntext: %s\nmessage: %s\n", what, text.toUTF8(),
                  result.message.isNull() ? "<null>" : result.message.toUTF8());
    std::abort();
}

// Texts as the writer gives them: malformed UTF-8 re-encoded.
String reencoded (const String& s)
{
    return String (s.toUTF8());
}

// b is what reading the written form of a gives.
bool sameOnceWritten (const Variant& a, const Variant& b)
{
    switch (a.getType())
    {
    case Variant::Type::Double:
    {
        const double d = a.getDouble();
        if (!std::isfinite (d))
            return b.isNull();
        // An exact zero is written "0", which reads back as an integer.
        if (d == 0.0)
            return (b.getType() == Variant::Type::Int && b.getInt() == 0) ||
                   (b.getType() == Variant::Type::Double && b.getDouble() == 0.0);
        // "%f" keeps six decimals; reading the digits back may round once more.
        return b.getType() == Variant::Type::Double && std::fabs (b.getDouble() - d) <= 5.0e-7 + std::fabs (d) * 4.0e-16;
    }
    case Variant::Type::String:
        if (a.getString().isNull())
            return b.isNull();
        return b.isString() && reencoded (a.getString()) == b.getString();
    case Variant::Type::Array:
    {
        if (!b.isArray() || a.getArray().size() != b.getArray().size())
            return false;
        for (int i = 0; i < a.getArray().size(); ++i)
            if (!sameOnceWritten (a.getArray().getReference (i), b.getArray().getReference (i)))
                return false;
        return true;
    }
    case Variant::Type::Object:
    {
        const auto& m = a.getMembers();
        if (!b.isObject() || m.size() != b.getMembers().size())
            return false;
        for (int i = 0; i < m.size(); ++i)
        {
            const auto& back = b.getMembers().getReference (i);
            if (!(reencoded (m.getReference (i).name) == back.name) ||
                !sameOnceWritten (m.getReference (i).value, back.value))
                return false;
        }
        return true;
    }
    case Variant::Type::Bool:
        return b.isBool() && a.getBool() == b.getBool();
    case Variant::Type::Int:
        return b.getType() == Variant::Type::Int && a.getInt() == b.getInt();
    default:
        return b.isNull();
    }
}

String reread (const String& text, const char* what)
{
    Variant value;
    const auto result = JSON::parse (text, value);
    if (!result.success)
        fail (what, text, result);
    return JSON::toString (value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto length = (std::int64_t)strnlen (bytes, size);

    Variant value;
    const auto result = JSON::parse (String::fromBytes (bytes, 0, length), value);

    if (result.success != (result.message == String ("OK")) || result.code != 0)
        fail ("result flag and message disagree", result.message, result);

    // Only arrays and objects can be roots of a text.
    if (!value.isArray() && !value.isObject())
        return 0;

    const String first = JSON::toString (value);
    Variant back;
    const auto backResult = JSON::parse (first, back);
    if (!backResult.success)
        fail ("written text does not read back", first, backResult);
    if (!sameOnceWritten (value, back))
        fail ("written text reads back as another value", first, Vantor::Result (false, JSON::toString (back)));
    const String second = reread (first, "written text does not read back");
    const String third = reread (second, "rewritten text does not read back");
    if (!(third == second))
        fail ("writing is not stable", second, Vantor::Result (false, third));
    return 0;
}
