/*
 * Setters store a value and at once rebuild the texts made from it, so getters only return stored
 * strings. A version text is first parsed into a number, and the version strings are then
 * formatted back from that number. The title contains the short version string and so must be
 * rebuilt after it.
 */
#include "framework/ApplicationDescriptor.h"

#include "core/StringTokenizer.h"

namespace Vantor
{
// No text is rebuilt here: the default version number 100 reads as 0.1.0 in both encodings,
// matching the default strings.
ApplicationDescriptor::ApplicationDescriptor (bool useTwoDigitVersionParts)
    : twoDigitVersionParts (useTwoDigitVersionParts)
{
}

ApplicationDescriptor::~ApplicationDescriptor() = default;

bool ApplicationDescriptor::operator== (const ApplicationDescriptor& other) const
{
    return code == other.code && name == other.name;
}

const String& ApplicationDescriptor::getDisplayName() const
{
    return displayName.isNullOrEmpty() ? name : displayName;
}

void ApplicationDescriptor::setVersionNumber (std::int32_t newVersionNumber)
{
    versionNumber = newVersionNumber;
    updateVersionStrings();
    updateTitle();
}

void ApplicationDescriptor::setName (const String& newName)
{
    name = newName;
    updateIdentifier();
    updateTitle();
}

void ApplicationDescriptor::setVendor (const String& newVendor)
{
    vendor = newVendor;
    updateIdentifier();
}

void ApplicationDescriptor::setVersion (const String& text)
{
    setVersionNumber (parseVersion (text));
}

std::int32_t ApplicationDescriptor::parseVersion (const String& text) const
{
    if (text.isNullOrEmpty())
        return 0;

    // 64-bit sums held to the 32-bit range: a long token must not overflow.
    long long number = 0;
    StringTokenizer tokens (text, '.', false);

    for (int k = 0; tokens.hasMoreTokens(); ++k)
    {
        const long long part = tokens.nextToken().getIntValue();

        // "2.1.3" gives 20000 + 100 + 3 = 20103 with two-digit parts, otherwise 2000 + 100 + 30 =
        // 2130. In the latter form a fourth part is the build and later parts add nothing.
        if (twoDigitVersionParts)
            number += k == 0 ? part * 10000 : (k == 1 ? part * 100 : part);
        else
            number += k == 0 ? part * 1000 : (k == 1 ? part * 100 : (k == 2 ? part * 10 : (k == 3 ? part : 0)));

        if (number > 2147483647LL)
            number = 2147483647LL;
        else if (number < -2147483648LL)
            number = -2147483648LL;
    }

    return (std::int32_t)number;
}

void ApplicationDescriptor::updateIdentifier()
{
    // Spaces are removed and letters lowered, so vendor "Some Maker" and name "Test App" give
    // "com.somemaker.testapp".
    identifier = (String ("com.") + vendor + "." + name).replace (String (" "), String ("")).toLowerCase();
}

void ApplicationDescriptor::updateTitle()
{
    // The title uses the name even when a display name is set.
    title = name + " v" + version + " " + architecture;
}

void ApplicationDescriptor::updateVersionStrings()
{
    const std::int32_t n = versionNumber;
    const char* format = "%i";

    if (twoDigitVersionParts)
    {
        version = String (n / 10000, format) + "." + String ((n % 10000) / 100, format) + "." +
                  String ((n % 10000) % 100, format);
        fullVersion = version + ".0";
    }
    else
    {
        version = String (n / 1000, format) + "." + String ((n % 1000) / 100, format) + "." +
                  String (((n % 1000) % 100) / 10, format);
        fullVersion = version + "." + String (n % 10, format);
    }
}
} // namespace Vantor
