#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <mutex>
#include <string>

/**
    The process's one session with the online service: the service token with its subject and
    expiry taken from the token, the account's e-mail and user name, and the product version the
    session was signed in with. Every field is read and written under the session's lock, which is
    never held across a request. Never on the audio thread.
*/
class ServiceSession
{
public:
    static ServiceSession& getInstance();

    /** Stores the token with its "sub" and "exp" and the e-mail and user name; a token without a
        text "sub" and an integer "exp" leaves no token (and keeps the e-mail and user name). */
    void set (juce::String token, juce::String email, juce::String username);
    void clear();

    std::string getEmail() const;

    struct Fields
    {
        juce::String token, subject, email, username, version;
        std::int64_t expiryMs = 0;

        bool isComplete() const { return token.isNotEmpty() && subject.isNotEmpty() && email.isNotEmpty(); }
    };

    Fields getFields() const;
    juce::String getToken() const;
    void setVersion (juce::String version);

private:
    mutable std::mutex lock;
    Fields fields;
};
