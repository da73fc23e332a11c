#include "online/Base64.h"

namespace
{
int sixBits (char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    if (c == '=') return 0;
    return -1;
}
} // namespace

std::optional<std::string> Base64::decode (const std::string& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve (text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4)
    {
        unsigned group = 0;
        for (size_t k = 0; k < 4; ++k)
        {
            const int v = sixBits (text[i + k]);
            if (v < 0)
                return std::nullopt;
            group = (group << 6) | (unsigned) v;
        }
        out.push_back ((char) ((group >> 16) & 0xff));
        out.push_back ((char) ((group >> 8) & 0xff));
        out.push_back ((char) (group & 0xff));
    }
    const size_t n = text.size();
    size_t drop = 0;
    if (n >= 1 && text[n - 1] == '=') ++drop;
    if (n >= 2 && text[n - 2] == '=') ++drop;
    out.resize (out.size() - drop);
    return out;
}
