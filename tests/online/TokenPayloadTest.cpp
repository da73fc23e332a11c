#include "online/TokenPayload.h"

#include "online/Base64.h"
#include "online/ServiceSession.h"
#include "tests/online/support/LoopbackServer.h"

#include <gtest/gtest.h>

using OnlineTest::makeToken;

TEST (TokenPayloadTest, TokensWithoutThreePiecesOrAMiddleHaveNoPayload)
{
    const auto good = makeToken ("{\"sub\":\"s\",\"exp\":5}");
    const auto pieces = juce::StringArray::fromTokens (good, ".", "");
    EXPECT_TRUE (decodeTokenPayload (good).isObject());
    for (const juce::String& bad : { juce::String(), pieces[0] + "." + pieces[1], good + ".x", pieces[0] + ".." + pieces[2],
                                     pieces[0] + ".%%%%." + pieces[2], pieces[0] + "." + juce::String ("bm90IGpzb24") + "." + pieces[2] })
        EXPECT_TRUE (decodeTokenPayload (bad).isVoid()) << bad;
}

TEST (TokenPayloadTest, UrlSafeCharactersDecodeAsTheStandardOnes)
{
    EXPECT_EQ (Base64::decode ("-_-_"), Base64::decode ("+/+/"));
    EXPECT_EQ (*Base64::decode ("+/+/"), std::string ("\xfb\xff\xbf", 3));
    EXPECT_EQ (*Base64::decode ("YWI="), "ab");
    EXPECT_EQ (*Base64::decode ("YQ=="), "a");
    EXPECT_FALSE (Base64::decode ("YWJ").has_value());
    EXPECT_FALSE (Base64::decode ("YW*=").has_value());
}

TEST (TokenPayloadTest, ValidityNeedsAnIntegerExpiryBeyondTheMinutes)
{
    const auto in = [] (std::int64_t s) { return OnlineTest::secondsFromNow (s); };
    EXPECT_TRUE (isTokenValidFor (makeToken ("s", in (600)), 5));
    EXPECT_FALSE (isTokenValidFor (makeToken ("s", in (240)), 5));
    EXPECT_FALSE (isTokenValidFor (makeToken ("{\"exp\":\"99999999999\"}"), 0));
    EXPECT_FALSE (isTokenValidFor (makeToken ("{\"exp\":99999999999.5}"), 0));
    EXPECT_TRUE (isTokenValidFor (makeToken ("{\"exp\":99999999999}"), 0));
    EXPECT_TRUE (isExpiryAfter (juce::Time::currentTimeMillis() + 4 * 60000, 3));
    EXPECT_FALSE (isExpiryAfter (juce::Time::currentTimeMillis() + 2 * 60000, 3));
}

TEST (ServiceSessionTest, SetTakesSubjectAndExpiryFromTheTokenOrKeepsNoToken)
{
    ServiceSession session;
    session.set (makeToken ("user-7", 2000000000), "a@b.example", "ansel");
    auto f = session.getFields();
    EXPECT_EQ (f.subject, "user-7");
    EXPECT_EQ (f.expiryMs, 2000000000000);
    EXPECT_TRUE (f.isComplete());

    session.set ("no-payload", "c@d.example", "other");
    f = session.getFields();
    EXPECT_TRUE (f.token.isEmpty());
    EXPECT_TRUE (f.subject.isEmpty());
    EXPECT_EQ (f.expiryMs, 0);
    EXPECT_EQ (f.email, "a@b.example");
    EXPECT_EQ (f.username, "ansel");
    EXPECT_FALSE (f.isComplete());
}
