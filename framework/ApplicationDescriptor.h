#pragma once

#include "core/common/String.h"

#include <cstdint>

namespace Vantor
{
// The identity of an application: code, name, vendor, version and parameter count. The identifier,
// the version texts and the title are derived and rebuilt by the setters that change what they are
// made of. Version numbers encode 1000 x major + 100 x minor + 10 x patch + build, or with two-digit
// parts 10000 x major + 100 x minor + patch.
// Written while the application is built, read from any thread afterwards.
class ApplicationDescriptor
{
public:
    explicit ApplicationDescriptor (bool twoDigitVersionParts = false);
    virtual ~ApplicationDescriptor();

    // Same code and byte-equal names.
    virtual bool operator== (const ApplicationDescriptor& other) const;

    virtual std::int32_t getCode() const { return code; }
    virtual std::int32_t getVersionNumber() const { return versionNumber; }
    virtual std::int32_t getNumParameters() const { return numParameters; }
    virtual const String& getName() const { return name; }
    // The display name, or the name while the display name is empty.
    virtual const String& getDisplayName() const;
    virtual const String& getDescription() const { return description; }
    virtual const String& getVendor() const { return vendor; }
    virtual const String& getWebAddress() const { return webAddress; }
    virtual const String& getEmail() const { return email; }
    virtual const String& getIdentifier() const { return identifier; }
    virtual const String& getTitle() const { return title; }
    virtual const String& getVersionString (bool full) const { return full ? fullVersion : version; }
    virtual const String& getExtraInfo() const { return extraInfo; }
    virtual const String& getProductId() const { return productId; }
    virtual const String& getCompatibleVersion() const { return compatibleVersion; }

    virtual void setCode (std::int32_t newCode) { code = newCode; }
    virtual void setVersionNumber (std::int32_t newVersionNumber);
    virtual void setNumParameters (std::int32_t count) { numParameters = count; }
    virtual void setName (const String& newName);
    virtual void setDisplayName (const String& newDisplayName) { displayName = newDisplayName; }
    virtual void setDescription (const String& newDescription) { description = newDescription; }
    virtual void setVendor (const String& newVendor);
    virtual void setWebAddress (const String& newWebAddress) { webAddress = newWebAddress; }
    virtual void setEmail (const String& newEmail) { email = newEmail; }
    virtual void setExtraInfo (const String& newExtraInfo) { extraInfo = newExtraInfo; }
    virtual void setProductId (const String& newProductId) { productId = newProductId; }
    virtual void setCompatibleVersion (const String& newCompatibleVersion) { compatibleVersion = newCompatibleVersion; }
    // Parses a dotted version text ("2.0.0") into a version number and sets it.
    virtual void setVersion (const String& text);

    // The number a dotted version text stands for (unreadable parts count as 0).
    std::int32_t parseVersion (const String& text) const;

private:
    void updateIdentifier();
    void updateTitle();
    void updateVersionStrings();

    std::int32_t code = 0;
    std::int32_t versionNumber = 100;
    std::int32_t numParameters = 0;
    String name{"My Application"};
    String displayName{""};
    String description{"My Application Description"};
    String vendor{"Vantor Amps"};
    String webAddress{"https://www.vantoramps.com"};
    String email{"support@vantoramps.com"};
    String identifier{"com.vantoramps.myapplication"};
    String version{"0.1.0"};
    String fullVersion{"0.1.0.0"};
    String title{"My Application v0.1.0"};
    String extraInfo{""};
    String architecture{"x86_64"};
    String productId{"0"};
    String compatibleVersion{"0.0.0"};
    bool twoDigitVersionParts;
};
} // namespace Vantor
