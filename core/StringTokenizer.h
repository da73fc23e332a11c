#pragma once

#include "core/common/String.h"

#include <cstdint>

namespace Vantor
{
// Cuts a text into the pieces between occurrences of a separator. Without returnSeparators the
// text is trimmed of leading and trailing separators first and runs of separators give no
// empty tokens; with it, every separator comes back as a token of its own.
// Real time: making tokens allocates. One thread at a time.
class StringTokenizer
{
public:
    StringTokenizer (const String& text, const String& separator, bool returnSeparators);
    StringTokenizer (const String& text, char separator, bool returnSeparators);
    ~StringTokenizer();

    bool hasMoreTokens() const noexcept;
    String nextToken();

private:
    String text;
    String separator;
    std::int64_t position = 0;
    bool returnSeparators;
};
} // namespace Vantor
