#include "online/ServiceClient.h"

#include <memory>

ServiceClient::ServiceClient (const ServiceConfiguration& c)
    : configuration (c)
{
    headerBlock = "CRV-Product-Name: " + c.productName + "\nCRV-Product-Version: " + c.productVersion
                  + "\nCRV-Preset-API-Version: " + c.presetApiVersion
                  + "\nCRV-System-Information: " + c.systemInformation;
}

const char* ServiceClient::connectionFailureText()
{
    return "An error has occurred while trying to connect to the Kivora Server.\n"
           "Please check you internet connection and try again.";
}

bool ServiceClient::isPermittedAddress (const juce::URL& address)
{
    const auto scheme = address.getScheme().toLowerCase();
    if (scheme == "https")
        return true;
    if (scheme != "http")
        return false;
    const auto host = address.getDomain().toLowerCase();
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

juce::String ServiceClient::makeRequestHeaders (const juce::URL& address, const juce::String& bearerToken, bool jsonContent) const
{
    juce::String headers = headerBlock;
    headers << "\nauthorization: Bearer " << bearerToken;
    headers << "\norigin: " << address.getScheme() << "://" << address.getDomain();
    if (address.getPort() != 0)
        headers << ":" << juce::String (address.getPort());
    if (jsonContent)
        headers << "\nContent-Type: application/json";
    return headers;
}

juce::String ServiceClient::sendRequest (const juce::URL& address,
                                         juce::URL::InputStreamOptions options,
                                         juce::var* answer,
                                         ServiceSession& session) const
{
    int localStatus = 0;
    int* status = options.getStatusCode() != nullptr ? options.getStatusCode() : &localStatus;
    *status = 0;
    const bool jsonContent = options.getParameterHandling() == juce::URL::ParameterHandling::inAddress;
    const juce::String token = session.getToken();
    if (!isPermittedAddress (address))
        return connectionFailureText();

    const auto finalOptions = options.withStatusCode (status)
                                  .withConnectionTimeoutMs (configuration.timeOutMs)
                                  .withExtraHeaders (makeRequestHeaders (address, token, jsonContent));
    std::unique_ptr<juce::InputStream> stream = address.createInputStream (finalOptions);
    if (stream == nullptr)
        return connectionFailureText();

    juce::var localAnswer;
    juce::var& parsed = answer != nullptr ? *answer : localAnswer;
    const bool parsedOk = juce::JSON::parse (stream->readEntireStreamAsString(), parsed).wasOk();

    const int code = *status;
    if (code >= 200 && code <= 299)
        return {};
    if (code == 401)
        session.clear();
    if (code == 500)
        return "Unexpected server error. Please try again later.";
    if (parsedOk && parsed.isObject())
    {
        const juce::String detail = parsed["detail"].toString();
        if (detail.isNotEmpty())
            return detail;
    }
    return "Unexpected response from server";
}

juce::String ServiceClient::login (const juce::String& accessToken, LoginResult& result) const
{
    const juce::URL address (configuration.getEndpoint (ServiceConfiguration::loginV2));
    if (!isPermittedAddress (address))
        return connectionFailureText();

    juce::StringPairArray responseHeaders (true);
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                             .withConnectionTimeoutMs (configuration.timeOutMs)
                             .withExtraHeaders (makeRequestHeaders (address, accessToken, false))
                             .withStatusCode (&result.statusCode)
                             .withResponseHeaders (&responseHeaders);
    result.statusCode = 0;
    std::unique_ptr<juce::InputStream> stream = address.createInputStream (options);
    if (stream == nullptr)
        return connectionFailureText();

    juce::var parsed;
    if (juce::JSON::parse (stream->readEntireStreamAsString(), parsed).failed())
        parsed = juce::var();

    if (result.statusCode == 401)
        return "Login failed";
    if (result.statusCode != 201)
        return "Unexpected error occurred.";

    const juce::String authorization = responseHeaders["authorization"];
    if (!responseHeaders.containsKey ("authorization") || !authorization.startsWith ("Bearer "))
        return "Couldn't parse authorization header.";
    result.token = authorization.substring (7);
    result.username = parsed.isObject() ? parsed["username"].toString() : juce::String();
    return {};
}

juce::String ServiceClient::makeUsageReportBody (const std::vector<UsageReportItem>& batch) const
{
    juce::Array<juce::var> items;
    for (const auto& item : batch)
    {
        // DynamicObject keeps the keys in the order they are set.
        auto* object = new juce::DynamicObject();
        object->setProperty ("product_type", configuration.productType);
        object->setProperty ("pack_name", item.packName);
        object->setProperty ("total_usec", (int) item.totalUsec);
        object->setProperty ("initial_tstamp", (juce::int64) item.initialTstamp);
        object->setProperty ("last_call_tstamp", (juce::int64) item.lastCallTstamp);
        items.add (juce::var (object));
    }
    return juce::JSON::toString (juce::var (items), false, 15);
}

juce::String ServiceClient::uploadUsageReports (const std::vector<UsageReportItem>& batch, int* statusCode) const
{
    const juce::URL address = juce::URL (configuration.getEndpoint (ServiceConfiguration::usageReports))
                                  .withPOSTData (makeUsageReportBody (batch));
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withStatusCode (statusCode);
    return sendRequest (address, options, nullptr, ServiceSession::getInstance());
}
