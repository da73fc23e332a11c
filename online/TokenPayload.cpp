/*
 * Reads the expiry out of a token's middle piece and compares it with the clock. isTokenValidFor
 * chains decodeTokenPayload and getIntegerMember; a failure on the way arrives as a void value or
 * false, so an unreadable token counts as not valid.
 */
#include "online/TokenPayload.h"

#include "online/Base64.h"

#include <algorithm>
#include <cstdint>

juce::var decodeTokenPayload (const juce::String& token)
{
    if (token.isEmpty())
        return {};
    juce::StringArray pieces;
    pieces.addTokens (token, ".", "");
    if (pieces.size() != 3 || pieces[1].isEmpty())
        return {};
    std::string middle = pieces[1].toStdString();
    // Base64 text is padded to a multiple of four: 10 characters gain two equals signs.
    while (middle.size() % 4 != 0)
        middle.push_back ('=');
    const auto bytes = Base64::decode (middle);
    if (!bytes)
        return {};
    juce::var payload;
    if (juce::JSON::parse (juce::String::fromUTF8 (bytes->data(), (int) bytes->size()), payload).failed())
        return {};
    return payload;
}

bool getIntegerMember (const juce::var& object, const char* name, std::int64_t& value)
{
    // The caller's value is left untouched on both false returns.
    if (!object.isObject())
        return false;
    const juce::var& member = object[name];
    if (!member.isInt() && !member.isInt64())
        return false;
    value = (std::int64_t) (juce::int64) member;
    // Seconds far beyond any real expiry would overflow in milliseconds.
    constexpr std::int64_t limit = INT64_MAX / 1000;
    value = std::clamp (value, -limit, limit);
    return true;
}

bool isTokenValidFor (const juce::String& token, unsigned int minutes)
{
    std::int64_t exp = 0;
    if (!getIntegerMember (decodeTokenPayload (token), "exp", exp))
        return false;
    return exp * 1000 > juce::Time::currentTimeMillis() + (std::int64_t) minutes * 60000;
}

bool isExpiryAfter (std::int64_t expiryMs, unsigned int minutes)
{
    return juce::Time::currentTimeMillis() + (std::int64_t) minutes * 60000 < expiryMs;
}
