/*
 * Turns JSON text into a Variant tree and back. Parsing is recursive descent over one cursor, a
 * pointer reference that the parse functions move past what they consume: a container reads its
 * elements through parseValue, which calls parseArray or parseObject again for a nested one, one
 * level deeper. The text must be zero-terminated, because the scans know its end by the terminator
 * alone. New values are built directly in their place in the tree, so a failure has to take the
 * half-read element out again before it is handed up. Writing recurses over the tree and returns
 * each subtree as a string.
 */
#include "core/JSON.h"

#include "core/StringBuilder.h"
#include "core/common/HashMap.h"
#include "core/common/TextEncoding.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Vantor
{
namespace
{
// The range takes in vertical tab and form feed besides tab, LF and CR. The zero terminator is
// outside it, which is what stops skipWhiteSpace at the end of the text.
bool isWhiteSpace (char c) noexcept
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

void skipWhiteSpace (const char*& p) noexcept
{
    while (isWhiteSpace (*p))
        ++p;
}

Result ok()
{
    return Result (true, "OK");
}

Result failure (const String& message)
{
    return Result (false, message);
}

// The cast matters where char is signed: a byte such as 0xC3 would be negative there and never
// compare as 0x80 or more.
bool isAscii (const String& s) noexcept
{
    for (const char* p = s.toUTF8(); *p != 0; ++p)
        if ((unsigned char)*p >= 0x80)
            return false;
    return true;
}

// Texts taken from outside as raw bytes may hold malformed UTF-8, which re-encoding turns into
// other characters (an overlong form can become a double quote). The writer re-encodes each text
// before escaping it, so what it escapes is what it finally writes.
String normalised (const String& s)
{
    return isAscii (s) ? s : String (s.toUTF8());
}

String textOf (const char* begin, const char* end)
{
    return String::fromBytes (begin, 0, end - begin);
}

bool isNumberStart (char c) noexcept
{
    return c == '+' || c == '-' || (c >= '0' && c <= '9');
}

// The terminator is an end too, so parseNumber's scan cannot run past the text. A colon is not, so
// 1:2 is taken as one token and judged as a whole.
bool endsNumber (char c) noexcept
{
    return c == 0 || isWhiteSpace (c) || c == ',' || c == ']' || c == '}';
}
} // namespace

//==============================================================================
Result JSON::parse (const String& text, Variant& value)
{
    // A null text is read as an empty one; both, like text of white space only, give a null value
    // and success.
    const char* p = text.isNull() ? "" : text.toUTF8();
    skipWhiteSpace (p);

    if (*p == 0)
    {
        value = Variant::getNull();
        return ok();
    }

    // The root is level 1. The cursor moves past the bracket first, because parseArray and
    // parseObject expect to start behind it.
    if (*p == '[')
        return parseArray (++p, value, 1);

    if (*p == '{')
        return parseObject (++p, value, 1);

    // Only an array or object can be the root, so what toString writes for a lone number or string
    // is not accepted here.
    return failure ("Not a valid JSON root.");
}

// Drops the Result; a caller that must tell a failure from a text without content needs the other
// overload.
Variant JSON::parse (const String& text)
{
    Variant value;
    parse (text, value);
    return value;
}

// The depth passed in is that of the container holding the value, and only a nested container
// raises it. The first character picks the branch. parseNumber gets the cursor still on that
// character, since a sign or digit belongs to the token.
Result JSON::parseValue (const char*& p, Variant& value, int depth)
{
    skipWhiteSpace (p);

    switch (*p)
    {
    case '"':
        return parseString (++p, value);
    case '[':
        return parseArray (++p, value, depth + 1);
    case '{':
        return parseObject (++p, value, depth + 1);
    case 't':
        if (std::strncmp (p, "true", 4) == 0)
            p += 4;
        value.setBool (true);
        return ok();
    case 'f':
        if (std::strncmp (p, "false", 5) == 0)
            p += 5;
        value.setBool (false);
        return ok();
    case 'n':
        if (std::strncmp (p, "null", 4) == 0)
            p += 4;
        value = Variant::getNull();
        return ok();
    default:
        if (isNumberStart (*p))
            return parseNumber (p, value);
        return failure ("Unexpected value.");
    }
}

Result JSON::parseArray (const char*& p, Variant& value, int depth)
{
    // Level 256 is still read; the 257th nested bracket fails before a container is made for it.
    if (depth > maxDepth)
    {
        value = Variant::getNull();
        return failure ("Maximum nesting depth exceeded.");
    }

    value = Variant (Variant::Type::Array);
    // This refers into value, so it must not be used once value is set to null; those paths return
    // at once.
    auto& elements = value.getArray();

    for (;;)
    {
        skipWhiteSpace (p);

        // Tested behind a comma as well, so [1,] gives one element and [] none.
        if (*p == ']')
        {
            ++p;
            return ok();
        }

        if (*p == 0)
        {
            value = Variant::getNull();
            return failure ("Unexpected end-of-input in object declaration.");
        }

        // Read in place: appending a finished element would deep-copy its whole subtree.
        elements.add (Variant::getNull());
        // The reference passed down stays valid because nothing is added to this array until
        // parseValue returns; nested containers grow their own storage.
        const int index = elements.size() - 1;
        auto result = parseValue (p, elements.getReference (index), depth);
        if (!result.success)
        {
            // Removes the unfinished element: [1, 2, x] fails at x and leaves [1, 2]. In [1, [2,
            // x]] the inner array goes as a whole, leaving [1].
            elements.truncate (index);
            return result;
        }

        skipWhiteSpace (p);
        const char c = *p;
        // Stepping over the terminator would put the cursor outside the text; a zero falls through
        // to the failure below.
        if (c != 0)
            ++p;

        if (c == ']')
            return ok();

        if (c != ',')
        {
            value = Variant::getNull();
            return failure ("Expected end of array character ']'.");
        }
    }
}

Result JSON::parseObject (const char*& p, Variant& value, int depth)
{
    if (depth > maxDepth)
    {
        value = Variant::getNull();
        return failure ("Maximum nesting depth exceeded.");
    }

    value = Variant (Variant::Type::Object);
    auto& members = value.getMembers();

    // Repeated names are looked up by a linear scan while the object is small; past that an index
    // keeps a hostile file with millions of members from taking quadratic time.
    constexpr int linearLookupLimit = 32;
    HashMap<String, int> positions;
    bool indexed = false;
    // Gives a member's index, or -1. Up to 32 members are scanned; the first lookup that finds 33
    // fills the map from all of them, and from then on each added member must be entered in it
    // too.
    auto positionOf = [&] (const String& name) {
        if (!indexed && members.size() <= linearLookupLimit)
            return NamedVariant::indexOfName (members, name);
        if (!indexed)
        {
            for (int i = 0; i < members.size(); ++i)
                positions.set (members.getReference (i).name, i);
            indexed = true;
        }
        const auto* entry = positions.findEntry (name);
        return entry != nullptr ? entry->value : -1;
    };

    for (;;)
    {
        skipWhiteSpace (p);

        if (*p == '}')
        {
            ++p;
            return ok();
        }

        if (*p == 0)
        {
            value = Variant::getNull();
            return failure ("Unexpected end-of-input in object declaration");
        }

        if (*p != '"')
        {
            value = Variant::getNull();
            return failure ("Expected object member declaration.");
        }

        // Names have no escapes: the first quote ends the name and a backslash is an ordinary
        // character. toString matches this by writing names without escaping them.
        const char* const nameStart = ++p;
        while (*p != 0 && *p != '"')
            p = nextUtf8Character (p);

        if (*p == 0)
        {
            value = Variant::getNull();
            return failure ("Expected terminating \" char.");
        }

        // The cursor is on the closing quote; the post-increment passes that place as the end of
        // the name and moves on behind it.
        const String name = textOf (nameStart, p++);

        // A name the writer could not give back (empty, or malformed bytes that re-encode to a
        // quote or to nothing) is refused like an empty one.
        const String written = normalised (name);
        if (written.isEmpty() || written.indexOf ('"', 0) >= 0)
        {
            value = Variant::getNull();
            return failure ("Expected object member declaration.");
        }

        skipWhiteSpace (p);
        while (*p != 0 && *p != ':')
            p = nextUtf8Character (p);

        if (*p == 0)
        {
            value = Variant::getNull();
            return failure ("Expected ':' char.");
        }
        ++p;

        // Names are kept, and repeated names found, in the form they are written: two names that
        // differ only in malformed bytes are one member, or writing would give it twice.
        const int existing = positionOf (written);

        if (existing >= 0)
        {
            // A repeated name keeps its first position; the earlier value stays if this one fails.
            Variant member;
            auto result = parseValue (p, member, depth);
            if (!result.success)
                return result;
            // For { "a" : 1, "b" : 2, "a" : 3 } this leaves a with 3 in first place, then b with
            // 2.
            members.getReference (existing).value = member;
        }
        else
        {
            members.add (NamedVariant (written, Variant::getNull()));
            const int index = members.size() - 1;
            // The lookup ran before this member was added, so a map built there lacks the name;
            // without this entry a later repeat would become a second member.
            if (indexed)
                positions.set (written, index);
            auto result = parseValue (p, members.getReference (index).value, depth);
            if (!result.success)
            {
                // Takes the name out along with its unfinished value, so { "a" : 1, "b" : x }
                // keeps only a.
                members.truncate (index);
                return result;
            }
        }

        skipWhiteSpace (p);
        const char c = *p;
        if (c != 0)
            ++p;

        if (c == '}')
            return ok();

        if (c != ',')
        {
            value = Variant::getNull();
            return failure ("Expected object member declaration.");
        }
    }
}

Result JSON::parseString (const char*& p, Variant& value)
{
    const char* const start = p;
    bool escaped = false;

    for (;;)
    {
        const char c = *p;

        if (c == 0)
        {
            value = Variant::getNull();
            return failure ("Expected end of string character '\"'.");
        }

        if (c == '\\')
        {
            const char next = p[1];
            if (next == 0)
            {
                value = Variant::getNull();
                return failure ("Expected end of string character '\"'.");
            }
            if (next != '\\' && next != '"')
            {
                value = Variant::getNull();
                return failure ("Invalid character escaping sequence.");
            }
            escaped = true;
            p += 2;
            continue;
        }

        if (c == '"')
            break;

        p = nextUtf8Character (p);
    }

    const String text = textOf (start, p++);
    // A string without escapes skips unescape and keeps its bytes as read.
    value.setString (escaped ? unescape (text) : text);
    return ok();
}

// The spelling decides the type: a dot or an e makes a Double, so 3.0 and 3e0 are Double and 3 is
// Int. A double zero, which toString writes as 0, therefore comes back as an Int.
Result JSON::parseNumber (const char*& p, Variant& value)
{
    const char* const start = p;
    bool floating = false;

    while (!endsNumber (*p))
    {
        floating = floating || *p == '.' || *p == 'e' || *p == 'E';
        p = nextUtf8Character (p);
    }

    const String token = textOf (start, p);

    const auto numBytes = p - start;
    // isNumber takes an int length, so the range is tested first; the cast would change a larger
    // one.
    if (numBytes > std::numeric_limits<int>::max() || !String::isNumber (start, (int)numBytes))
    {
        value = Variant::getNull();
        return failure (String ("Number format not valid: ") + token);
    }

    if (floating)
        value.setDouble (token.getDoubleValue());
    else
        value.setInt (token.getIntValue());

    return ok();
}

//==============================================================================
String JSON::escape (const String& text)
{
    // Backslashes must be doubled first. In the other order a quote would become \" and then \\",
    // where the reader sees an escaped backslash and ends the string.
    return text.replace ("\\", "\\\\").replace ("\"", "\\\"");
}

String JSON::unescape (const String& text)
{
    // A backslash and a quote arrive as \\\" here: the first replacement leaves \\" and the second
    // \".
    StringBuilder builder;
    builder.append (text.replace ("\\\"", "\"").replace ("\\\\", "\\"), 0);
    return builder.toString();
}

String JSON::toString (const Variant& value)
{
    switch (value.getType())
    {
    case Variant::Type::Bool:
        return value.getBool() ? "true" : "false";

    case Variant::Type::Int:
        return String (value.getInt(), "%i");

    case Variant::Type::Double:
    {
        // "%f" would give nan or inf, which no JSON reader accepts.
        const double d = value.getDouble();
        return std::isfinite (d) ? String (d, "%f") : String ("null");
    }

    case Variant::Type::String:
    {
        const auto& s = value.getString();
        // Null and empty strings are told apart: null is written without quotes, so it reads back
        // as the null value, while an empty one gives "".
        if (s.isNull())
            return "null";
        StringBuilder builder;
        builder.append ("\"", 0).append (escape (normalised (s)), 0).append ("\"", 0);
        return builder.toString();
    }

    case Variant::Type::Object:
    {
        const auto& members = value.getMembers();
        StringBuilder builder;
        builder.append ("{ ", 0);
        for (int k = 0; k < members.size(); ++k)
        {
            const auto& member = members.getReference (k);
            if (k > 0)
                builder.append (", ", 0);
            builder.append ("\"", 0);
            if (!member.name.isNull())
                builder.append (normalised (member.name), 0);
            builder.append ("\" : ", 0).append (toString (member.value), 0);
        }
        builder.append (" }", 0);
        return builder.toString();
    }

    case Variant::Type::Array:
    {
        const auto& elements = value.getArray();
        StringBuilder builder;
        builder.append ("[ ", 0);
        for (int k = 0; k < elements.size(); ++k)
        {
            if (k > 0)
                builder.append (", ", 0);
            builder.append (toString (elements.getReference (k)), 0);
        }
        builder.append (" ]", 0);
        return builder.toString();
    }

    default:
        return "null";
    }
}
} // namespace Vantor
