#pragma once

#include <optional>
#include <string>

/** Base64 of RFC 4648, reading the URL-safe "-" and "_" as "+" and "/" (as JSON web tokens use them). */
class Base64
{
public:
    /** The bytes of a text whose length is a multiple of 4; none for another length or a character
        outside the alphabet. "=" stands for zero bits; each of the last two that is "=" drops a byte. */
    static std::optional<std::string> decode (const std::string& text);
};
