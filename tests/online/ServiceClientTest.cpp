#include "online/ServiceClient.h"

#include "tests/online/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using OnlineTest::LoopbackServer;

namespace
{
ServiceConfiguration configurationFor (const juce::String& base)
{
    return makeServiceConfiguration ("sonmora_ansel_fenwright", base, "CRV Sonmora - Ansel Fenwright", "2.0.0", "2.0.0",
                                     "/nowhere/.qx", "/nowhere/.dbqx", "/nowhere/img_cache");
}

const juce::String connectionFailure = "An error has occurred while trying to connect to the Kivora Server.\n"
                                       "Please check you internet connection and try again.";

class ServiceClientTest : public ::testing::Test
{
protected:
    void TearDown() override { ServiceSession::getInstance().clear(); }

    LoopbackServer server;
    ServiceClient client { configurationFor (server.baseUrl()) };
};
} // namespace

TEST (ServiceConfigurationTest, EndpointsFollowTheBaseAddressAndTheTimeOutIsTenSeconds)
{
    const auto c = configurationFor ("https://service.example");
    EXPECT_EQ (c.getEndpoint (ServiceConfiguration::loginV2), "https://service.example/v1/login_v2");
    EXPECT_EQ (c.getEndpoint (ServiceConfiguration::usageReports), "https://service.example/v1/usage_reports");
    EXPECT_EQ (c.endpoints[0], "https://service.example/v1/register");
    EXPECT_EQ (c.endpoints[15], "https://service.example/v1/search_user");
    EXPECT_EQ (c.timeOutMs, 10000);
    EXPECT_EQ (juce::StringArray::fromTokens (c.systemInformation, "||", "").size() >= 3, true);
}

TEST_F (ServiceClientTest, HeadersCarryTheProductLinesBearerOriginAndContentTypeInOrder)
{
    const auto c = configurationFor ("https://service.example");
    const ServiceClient plain (c);
    const juce::String block = "CRV-Product-Name: CRV Sonmora - Ansel Fenwright\nCRV-Product-Version: 2.0.0\n"
                               "CRV-Preset-API-Version: 2.0.0\nCRV-System-Information: "
                               + c.systemInformation;
    EXPECT_EQ (plain.makeRequestHeaders (juce::URL ("https://service.example/v1/x"), "tok", true),
               block + "\nauthorization: Bearer tok\norigin: https://service.example\nContent-Type: application/json");
    EXPECT_EQ (plain.makeRequestHeaders (juce::URL ("http://127.0.0.1:8123/v1/x"), "", false),
               block + "\nauthorization: Bearer \norigin: http://127.0.0.1:8123");
}

TEST_F (ServiceClientTest, SignInTakesTheBearerTokenAndUserNameOfA201)
{
    server.on ("/v1/login_v2", LoopbackServer::json (201, R"({"username":"ansel"})", "Bearer service-token"));
    LoginResult result;
    EXPECT_EQ (client.login ("access-token", result), "");
    EXPECT_EQ (result.statusCode, 201);
    EXPECT_EQ (result.token, "service-token");
    EXPECT_EQ (result.username, "ansel");

    const auto requests = server.received();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].header ("authorization"), "Bearer access-token");
    EXPECT_EQ (requests[0].header ("CRV-Product-Name"), "CRV Sonmora - Ansel Fenwright");
    EXPECT_EQ (requests[0].header ("origin"), "http://127.0.0.1:" + std::to_string (server.getPort()));
    EXPECT_EQ (requests[0].header ("Content-Type").find ("application/json"), std::string::npos);
}

TEST_F (ServiceClientTest, SignInAnswersAreMappedToTheirTexts)
{
    struct Case
    {
        int status;
        std::string body, authorization;
        juce::String error, username;
    };
    const Case cases[] = {
        { 201, "not json {", "Bearer t", "", "" },
        { 201, R"(["array"])", "Bearer t", "", "" },
        { 201, R"({"username":"u"})", "", "Couldn't parse authorization header.", "" },
        { 201, R"({"username":"u"})", "bearer t", "Couldn't parse authorization header.", "" },
        { 200, R"({"username":"u"})", "Bearer t", "Unexpected error occurred.", "" },
        { 401, R"({"detail":"no"})", "", "Login failed", "" },
        { 500, "", "", "Unexpected error occurred.", "" },
    };
    for (const auto& c : cases)
    {
        server.on ("/v1/login_v2", LoopbackServer::json (c.status, c.body, c.authorization));
        LoginResult result;
        result.username = "before";
        EXPECT_EQ (client.login ("a", result), c.error) << c.status << " " << c.body << " " << c.authorization;
        EXPECT_EQ (result.statusCode, c.status);
        EXPECT_EQ (result.username, c.error.isEmpty() ? c.username : juce::String ("before"));
    }
}

TEST_F (ServiceClientTest, RequestsMapStatusAndDetailAndA401EmptiesTheSession)
{
    auto& session = ServiceSession::getInstance();
    struct Case
    {
        int status;
        std::string body;
        juce::String error;
        bool clears;
    };
    const Case cases[] = {
        { 200, "not json", "", false },
        { 204, "", "", false },
        { 500, R"({"detail":"hidden"})", "Unexpected server error. Please try again later.", false },
        { 403, R"({"detail":"Forbidden here"})", "Forbidden here", false },
        { 403, R"({"detail":""})", "Unexpected response from server", false },
        { 401, R"({"detail":"Token expired"})", "Token expired", true },
        { 401, "", "Unexpected response from server", true },
    };
    for (const auto& c : cases)
    {
        session.set (OnlineTest::makeToken ("user-1", OnlineTest::secondsFromNow (3600)), "a@b.example", "ansel");
        server.on ("/v1/usage_reports", LoopbackServer::json (c.status, c.body));
        int status = 0;
        EXPECT_EQ (client.uploadUsageReports ({ { "Ansel Fenwright", 5, 1, 2 } }, &status), c.error) << c.status;
        EXPECT_EQ (status, c.status);
        EXPECT_EQ (session.getEmail().empty(), c.clears) << c.status;
    }
    const auto last = server.received().back();
    EXPECT_EQ (last.method, "POST");
    EXPECT_EQ (last.header ("Content-Type"), "application/json");
    EXPECT_EQ (juce::String (last.header ("authorization")).startsWith ("Bearer ey"), true);
}

TEST_F (ServiceClientTest, UploadBodyIsAnArrayOfObjectsWithTheFiveKeysInOrder)
{
    const auto body = client.makeUsageReportBody ({ { "Ansel Fenwright", 1000000, 1700000000000, 1700000001000 } });
    juce::var parsed;
    ASSERT_TRUE (juce::JSON::parse (body, parsed).wasOk());
    ASSERT_TRUE (parsed.isArray());
    ASSERT_EQ (parsed.size(), 1);
    auto* object = parsed[0].getDynamicObject();
    ASSERT_NE (object, nullptr);
    const auto& properties = object->getProperties();
    ASSERT_EQ (properties.size(), 5);
    const char* keys[] = { "product_type", "pack_name", "total_usec", "initial_tstamp", "last_call_tstamp" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (properties.getName (i).toString(), keys[i]);
    EXPECT_EQ (properties.getValueAt (0).toString(), "sonmora_ansel_fenwright");
    EXPECT_TRUE (properties.getValueAt (2).isInt() || properties.getValueAt (2).isInt64());
    EXPECT_EQ ((juce::int64) properties.getValueAt (4), 1700000001000);
    EXPECT_TRUE (body.containsChar ('\n')) << "multi-line layout";
}

TEST (ServiceClientFailureTest, NoListenerGivesTheConnectionText)
{
    int port;
    {
        LoopbackServer gone;
        port = gone.getPort();
    }
    const ServiceClient client (configurationFor ("http://127.0.0.1:" + juce::String (port)));
    LoginResult result;
    EXPECT_EQ (client.login ("a", result), connectionFailure);
    EXPECT_EQ (result.statusCode, 0);
}

TEST (ServiceClientFailureTest, AServerWhoseCertificateIsNotTrustedGetsNoRequest)
{
    OnlineTest::TemporaryFolder folder;
    const auto certificate = folder.path ("cert.pem"), key = folder.path ("key.pem");
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '"
                             + key + "' -out '" + certificate + "' >/dev/null 2>&1";
    ASSERT_EQ (std::system (make.c_str()), 0);
    LoopbackServer secure (certificate, key);
    secure.on ("/v1/login_v2", LoopbackServer::json (201, "{}", "Bearer t"));

    const ServiceClient client (configurationFor (secure.baseUrl ("https")));
    LoginResult result;
    EXPECT_EQ (client.login ("secret-access-token", result), connectionFailure);
    EXPECT_EQ (secure.count ("/v1/login_v2"), 0);

    // The server itself works for a client that trusts its certificate.
    httplib::SSLClient trusting ("127.0.0.1", secure.getPort());
    trusting.set_ca_cert_path (certificate.c_str());
    trusting.enable_server_certificate_verification (true);
    const auto reply = trusting.Post ("/v1/login_v2");
    ASSERT_TRUE (reply);
    EXPECT_EQ (reply->status, 201);
}

TEST (ServiceClientFailureTest, AddressesOtherThanHttpsOrLoopbackGetNothing)
{
    for (const char* base : { "http://service.example", "ftp://127.0.0.1", "file:///tmp" })
    {
        const ServiceClient client (configurationFor (base));
        LoginResult result;
        EXPECT_EQ (client.login ("secret-access-token", result), connectionFailure) << base;
    }
    EXPECT_TRUE (ServiceClient::isPermittedAddress (juce::URL ("https://service.example/v1")));
    EXPECT_TRUE (ServiceClient::isPermittedAddress (juce::URL ("http://localhost:9/v1")));
}

TEST_F (ServiceClientTest, AReplySlowerThanTheTimeOutFailsAsNoConnection)
{
    server.on ("/v1/login_v2", [this] (const httplib::Request&, httplib::Response& response) {
        server.holdFor (std::chrono::seconds (20));
        response.status = 201;
    });
    LoginResult result;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (client.login ("a", result), connectionFailure);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE (waited, std::chrono::seconds (9));
    EXPECT_LT (waited, std::chrono::seconds (15));
}
