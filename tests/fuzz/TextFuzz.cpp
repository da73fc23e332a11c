// Feeds arbitrary bytes to the string operations as raw texts (as JSON names and values and file
// names arrive): character stepping must stay inside every text, re-encoding must be idempotent and
// give text that the UTF-8 check accepts, and tokenizing must end.
#include "core/StringTokenizer.h"
#include "core/common/CharPointer.h"
#include "core/common/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using Vantor::CharPointer;
using Vantor::String;
using Vantor::StringTokenizer;

namespace
{
void require (bool condition)
{
    if (!condition)
        std::abort();
}

void tokenize (const String& text, const String& separator, bool returnSeparators)
{
    StringTokenizer tokens (text, separator, returnSeparators);
    std::int64_t count = 0;
    while (tokens.hasMoreTokens())
    {
        tokens.nextToken();
        require (++count <= text.length() + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    CharPointer<0>::isValidUTF8 (data, (std::int32_t)size, false);
    CharPointer<0>::isValidUTF8 (data, (std::int32_t)size, true);

    // The first zero byte splits the input into a text and a needle, both kept as raw bytes.
    const auto textLength = (std::int64_t)strnlen (bytes, size);
    const String text = String::fromBytes (bytes, 0, textLength);
    const std::int64_t needleStart = textLength < (std::int64_t)size ? textLength + 1 : textLength;
    const String needle = String::fromBytes (
        bytes, needleStart, needleStart + (std::int64_t)strnlen (bytes + needleStart, size - (size_t)needleStart));

    const String once (text.toUTF8());
    const String twice (once.toUTF8());
    require (once == twice);
    require (CharPointer<0>::isValidUTF8 (once.toUTF8(), (std::int32_t)once.getNumBytes (true), true));

    const std::int64_t n = text.length();
    for (std::int64_t start = 0; start <= n && start < 64; ++start)
    {
        const std::int64_t found = text.indexOf (needle, start);
        require (found == -1 || (found >= start && found < n));
        text.startsWith (needle, start);
        text.substring (start);
        text.substring (start, n);
    }
    const char c = needle.getNumBytes() > 0 ? needle.toUTF8()[0] : ',';
    require (text.lastIndexOf (c) < n);
    text.indexOf (c, 0);
    text.endsWith (needle);
    text.endsWith (c);
    text.trim (c);
    text.trim (needle);
    text.replace (needle, String ("x"));
    text.replace (c, 'y');
    text.toLowerCase().equalsIgnoreCase (needle);
    text.compareIgnoreCase (needle);
    text.upToFirstOccurrenceOf (needle, true);
    tokenize (text, needle, false);
    tokenize (text, needle, true);
    tokenize (once, String (once.substring (0, n < 2 ? n : 2)), false);
    return 0;
}
