#pragma once

#include "online/ServiceConfiguration.h"
#include "online/ServiceSession.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** What a sign-in gives: the HTTP status (0 for none), the service token and the user name. */
struct LoginResult
{
    int statusCode = 0;
    juce::String token;
    juce::String username;
};

/** One closed usage row as the service receives it. */
struct UsageReportItem
{
    juce::String packName;
    std::int32_t totalUsec = 0;
    std::int64_t initialTstamp = 0;
    std::int64_t lastCallTstamp = 0;
};

/**
    The client side of the service's HTTP interface: the product headers, sign-in, and requests
    that carry the session's token. Errors come back as texts, empty on success.

    Read-only after construction: several threads may send through one client at once. Every
    request blocks its caller until the answer is read or the time-out ends. Requests go only to
    https addresses, or to plain http on the loopback interface (the test server); any other
    address fails as a connection failure before anything is sent.
*/
class ServiceClient
{
public:
    explicit ServiceClient (const ServiceConfiguration& configuration);

    const ServiceConfiguration& getConfiguration() const noexcept { return configuration; }

    juce::String makeRequestHeaders (const juce::URL& address, const juce::String& bearerToken, bool jsonContent) const;

    juce::String sendRequest (const juce::URL& address,
                              juce::URL::InputStreamOptions options,
                              juce::var* answer,
                              ServiceSession& session) const;

    juce::String login (const juce::String& accessToken, LoginResult& result) const;

    juce::String uploadUsageReports (const std::vector<UsageReportItem>& batch, int* statusCode) const;

    /** The multi-line JSON array the upload sends. */
    juce::String makeUsageReportBody (const std::vector<UsageReportItem>& batch) const;

    /** https, or http to 127.0.0.1, ::1 or localhost. */
    static bool isPermittedAddress (const juce::URL& address);

    static const char* connectionFailureText();

private:
    ServiceConfiguration configuration;
    juce::String headerBlock;
};
