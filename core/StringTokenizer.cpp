/*
 * Walks a text from one separator to the next, with position marking the start of what is still to
 * be returned. Call hasMoreTokens before each nextToken.
 */
#include "core/StringTokenizer.h"

namespace Vantor
{
StringTokenizer::StringTokenizer (const String& textToSplit, const String& separatorText, bool returnSeparatorTokens)
    : text (textToSplit), separator (separatorText), returnSeparators (returnSeparatorTokens)
{
    if (!returnSeparators && !text.isNull() && !separator.isNull())
        text = text.trim (separator);
}

// Going through unsigned char keeps a negative char from becoming a huge code point.
StringTokenizer::StringTokenizer (const String& textToSplit, char separatorChar, bool returnSeparatorTokens)
    : text (textToSplit), separator (new String::Buffer ((char32_t)(unsigned char)separatorChar)),
      returnSeparators (returnSeparatorTokens)
{
    if (!returnSeparators && !text.isNull())
        text = text.trim (separatorChar);
}

StringTokenizer::~StringTokenizer() = default;

bool StringTokenizer::hasMoreTokens() const noexcept
{
    return position < text.length();
}

String StringTokenizer::nextToken()
{
    const std::int64_t n = text.length();
    const std::int64_t s = separator.length();
    std::int64_t p = text.indexOf (separator, position);

    if (!returnSeparators && p >= 0)
        p += s;
    if (p < 0)
        p = n;

    if (returnSeparators)
    {
        // A separator right at position is the token itself; otherwise the text before it comes
        // first, so "a,b" gives "a", "," and "b".
        if (p == position)
        {
            position = p + s;
            return separator;
        }
        String token = text.substring (position, p);
        position = p;
        return token;
    }

    String token = text.substring (position, p == n ? p : p - s);
    position = p;
    // Skips the rest of a run: "a,,b" gives "a", moves from 2 to 3, then gives "b". An empty
    // separator would loop forever without the s > 0 test.
    while (s > 0 && position < n && text.startsWith (separator, position))
        position += s;
    return token;
}
} // namespace Vantor
