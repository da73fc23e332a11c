#include "framework/ApplicationDescriptor.h"

#include <gtest/gtest.h>

using Vantor::ApplicationDescriptor;
using Vantor::String;

TEST (ApplicationDescriptor, VersionTexts)
{
    const struct
    {
        bool twoDigitParts;
        const char* text;
        int number;
        const char* version;
        const char* fullVersion;
    } cases[] = {
        {false, "2.0.0", 2000, "2.0.0", "2.0.0.0"},
        {false, "1.2.3.4", 1234, "1.2.3", "1.2.3.4"},
        {false, "1.2.3.4.5", 1234, "1.2.3", "1.2.3.4"},
        {false, "", 0, "0.0.0", "0.0.0.0"},
        {false, ".1..2.", 1200, "1.2.0", "1.2.0.0"},
        {false, "1.x.3", 1030, "1.0.3", "1.0.3.0"},
        {true, "1.2.3.4", 10207, "1.2.7", "1.2.7.0"},
        {true, "2.10.5", 21005, "2.10.5", "2.10.5.0"},
        {false, "99999999999.1", 2147483647, "2147483.6.4", "2147483.6.4.7"},
    };

    for (const auto& c : cases)
    {
        ApplicationDescriptor descriptor (c.twoDigitParts);
        descriptor.setName ("Amp");
        descriptor.setVersion (String (c.text));
        EXPECT_EQ (descriptor.getVersionNumber(), c.number) << c.text;
        EXPECT_EQ (descriptor.getVersionString (false), String (c.version)) << c.text;
        EXPECT_EQ (descriptor.getVersionString (true), String (c.fullVersion)) << c.text;
        EXPECT_EQ (descriptor.getTitle(), String ("Amp v") + c.version + " x86_64") << c.text;
    }
}

TEST (ApplicationDescriptor, DefaultsAreStoredNotDerived)
{
    const ApplicationDescriptor descriptor;
    EXPECT_EQ (descriptor.getTitle(), String ("My Application v0.1.0"));
    EXPECT_EQ (descriptor.getIdentifier(), String ("com.vantoramps.myapplication"));
    EXPECT_EQ (descriptor.getVersionNumber(), 100);
    EXPECT_EQ (descriptor.getVersionString (true), String ("0.1.0.0"));
    EXPECT_EQ (descriptor.getVendor(), String ("Vantor Amps"));
    EXPECT_EQ (descriptor.getProductId(), String ("0"));
    EXPECT_EQ (descriptor.getCompatibleVersion(), String ("0.0.0"));
}

TEST (ApplicationDescriptor, IdentifierDropsBlanksAndLowerCases)
{
    ApplicationDescriptor descriptor;
    descriptor.setName ("My New App");
    descriptor.setVendor ("A B");
    EXPECT_EQ (descriptor.getIdentifier(), String ("com.ab.mynewapp"));

    descriptor.setVendor ("Ärger-Co");
    EXPECT_EQ (descriptor.getIdentifier(), String ("com.ärger-co.mynewapp"));
}

TEST (ApplicationDescriptor, DisplayNameFallsBackToName)
{
    ApplicationDescriptor descriptor;
    descriptor.setName ("Amp");
    EXPECT_EQ (descriptor.getDisplayName(), String ("Amp"));
    descriptor.setDisplayName ("Amp Deluxe");
    EXPECT_EQ (descriptor.getDisplayName(), String ("Amp Deluxe"));
}

TEST (ApplicationDescriptor, EqualityIsCodeAndName)
{
    ApplicationDescriptor a, b;
    a.setCode (42);
    b.setCode (42);
    a.setVersion ("1.0.0");
    b.setVersion ("3.0.0");
    EXPECT_TRUE (a == b);
    b.setName ("my application");
    EXPECT_FALSE (a == b);
}
