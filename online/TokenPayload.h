#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** The payload of a JSON web token: void when the token has no three pieces, an empty middle
    piece, or a middle piece that is not Base64 of JSON. */
juce::var decodeTokenPayload (const juce::String& token);

/** Whether the payload's integer "exp" (seconds) lies more than the minutes ahead of now. */
bool isTokenValidFor (const juce::String& token, unsigned int minutes);

/** Whether now plus the minutes lies before the expiry (milliseconds since 1970). */
bool isExpiryAfter (std::int64_t expiryMs, unsigned int minutes);

/** An integer member of a JSON object (32 or 64 bits; a double or a text does not count). */
bool getIntegerMember (const juce::var& object, const char* name, std::int64_t& value);
