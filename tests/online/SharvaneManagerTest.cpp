#include "online/SharvaneManager.h"

#include "online/OnlineSettings.h"
#include "online/PluginProcessorReporter.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/online/support/TestPlugin.h"

#include <gtest/gtest.h>

using OnlineTest::LoopbackServer;
using OnlineTest::makeToken;
using OnlineTest::secondsFromNow;

namespace
{
const std::string databaseKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// What a processor holds of the online services, in the order it builds and releases them.
struct Processor
{
    Processor (juce::String base, juce::String folder, AccountProvider& provider, juce::String version = "2.0.0")
        : manager (std::make_unique<OnlineTest::TestPlugin> (base, folder, provider, version)),
          reporter (std::make_unique<PluginProcessorReporter> (manager.getReportHandler(), provider))
    {
    }
    ~Processor() { reporter.reset(); }

    SharvaneManager manager;
    std::unique_ptr<PluginProcessorReporter> reporter;
};

class SharvaneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = OnlineSettings::get();
        OnlineSettings::set ({ "", "", "test-session-key", databaseKey });
        ServiceSession::getInstance().clear();
        server.on ("/v1/login_v2", LoopbackServer::json (201, R"({"username":"ansel"})",
                                                         "Bearer " + makeToken ("user-1", secondsFromNow (3600)).toStdString()));
    }

    void TearDown() override
    {
        ServiceSession::getInstance().clear();
        OnlineSettings::set (saved);
    }

    std::unique_ptr<Processor> makeProcessor (juce::String version = "2.0.0")
    {
        return std::make_unique<Processor> (server.baseUrl(), folder.get().getFullPathName(), provider, version);
    }

    OnlineSettings saved;
    LoopbackServer server;
    OnlineTest::TemporaryFolder folder;
    AccountProvider provider;
};
} // namespace

TEST_F (SharvaneManagerTest, ThreadsOfTwoProcessorsAreSharedAndMadeAnewAfterTheLastGoes)
{
    std::weak_ptr<AutoLoginManager> firstLogin;
    std::weak_ptr<ReportHandler> firstHandler;
    {
        auto a = makeProcessor();
        auto b = makeProcessor ("9.9.9");
        EXPECT_EQ (a->manager.getAutoLogin(), b->manager.getAutoLogin());
        EXPECT_EQ (a->manager.getReportHandler(), b->manager.getReportHandler());
        EXPECT_EQ (a->manager.getAutoLogin()->getClient().getConfiguration().productVersion, "2.0.0");
        EXPECT_EQ (b->reporter->getInstanceId(), a->reporter->getInstanceId() + 1);
        EXPECT_TRUE (a->reporter->reportBlock (48000.0, 480));
        firstLogin = a->manager.getAutoLogin();
        firstHandler = a->manager.getReportHandler();
        a.reset();
        EXPECT_FALSE (firstHandler.expired());
        EXPECT_TRUE (b->reporter->reportBlock (48000.0, 480));
    }
    EXPECT_TRUE (firstHandler.expired());
    EXPECT_TRUE (firstLogin.expired());

    // The threads were joined: every record is in a closed row.
    {
        const auto rows = ReportStorage (folder.path (".dbqx"), databaseKey).getAll();
        ASSERT_EQ (rows.size(), 2u);
        for (const auto& row : rows)
            EXPECT_EQ (row.mEntryState, ReportRow::closed);
    }

    auto c = makeProcessor();
    EXPECT_TRUE (firstLogin.expired());
    EXPECT_NE (c->manager.getReportHandler(), nullptr);
    EXPECT_NE (c->manager.getAutoLogin(), nullptr);
}

TEST_F (SharvaneManagerTest, ThreadOfTheFirstSignInNeverHoldsUpAProcessorsConstruction)
{
    server.on ("/v1/login_v2", [this] (const httplib::Request&, httplib::Response& response) {
        server.holdFor (std::chrono::seconds (20));
        response.status = 401;
    });
    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (3600)).toStdString());
    const auto start = std::chrono::steady_clock::now();
    auto processor = makeProcessor();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (2));
    EXPECT_TRUE (processor->reporter->reportBlock (48000.0, 480));
    ASSERT_TRUE (processor->manager.getReportHandler()->waitForStorage (std::chrono::seconds (10)));

    server.release();
    processor->manager.getAutoLogin()->waitForFirstCheck();
    EXPECT_EQ (server.count ("/v1/login_v2"), 1);
    EXPECT_FALSE (ServiceSession::getInstance().getFields().isComplete());
    processor.reset();
    EXPECT_FALSE (juce::File (folder.path (".qx")).exists());
}
