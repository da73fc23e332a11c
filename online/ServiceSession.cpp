#include "online/ServiceSession.h"

#include "online/TokenPayload.h"

ServiceSession& ServiceSession::getInstance()
{
    static ServiceSession instance;
    return instance;
}

void ServiceSession::set (juce::String token, juce::String email, juce::String username)
{
    // Decoding needs no lock; the fields change in one step.
    const juce::var payload = decodeTokenPayload (token);
    std::int64_t exp = 0;
    const bool usable = payload.isObject() && payload["sub"].isString() && getIntegerMember (payload, "exp", exp);

    const std::lock_guard<std::mutex> guard (lock);
    fields.token = {};
    fields.subject = {};
    fields.expiryMs = 0;
    if (!usable)
        return;
    fields.token = std::move (token);
    fields.subject = payload["sub"].toString();
    fields.email = std::move (email);
    fields.username = std::move (username);
    fields.expiryMs = exp * 1000;
}

void ServiceSession::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    fields = {};
}

std::string ServiceSession::getEmail() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return fields.email.toStdString();
}

ServiceSession::Fields ServiceSession::getFields() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return fields;
}

juce::String ServiceSession::getToken() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return fields.token;
}

void ServiceSession::setVersion (juce::String version)
{
    const std::lock_guard<std::mutex> guard (lock);
    fields.version = std::move (version);
}
