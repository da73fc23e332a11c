// Feeds arbitrary bytes to the JSON reader. Whatever it builds (also the partly filled root left
// by a failure) must be written as text that the reader accepts, and writing is stable after one
// round: parse(write(v)) succeeds and write(parse(write(parse(write(v))))) == write(parse(write(v))).
#include "core/JSON.h"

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
    const String second = reread (first, "written text does not read back");
    const String third = reread (second, "rewritten text does not read back");
    if (!(third == second))
        fail ("writing is not stable", second, Vantor::Result (false, third));
    return 0;
}
