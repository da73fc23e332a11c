#include "online/AutoLoginManager.h"

#include "online/OnlineSettings.h"
#include "online/SessionFile.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/online/support/TestPlugin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using OnlineTest::LoopbackServer;
using OnlineTest::makeToken;
using OnlineTest::secondsFromNow;

namespace
{
const std::string testKey = "test-session-key";

class AutoLoginManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = OnlineSettings::get();
        OnlineSettings::set ({ "", "", testKey, "" });
        ServiceSession::getInstance().clear();
        serviceToken = makeToken ("user-1", secondsFromNow (3600));
        server.on ("/v1/login_v2", LoopbackServer::json (201, R"({"username":"ansel"})", "Bearer " + serviceToken.toStdString()));
    }

    void TearDown() override
    {
        ServiceSession::getInstance().clear();
        OnlineSettings::set (saved);
    }

    std::shared_ptr<AutoLoginManager> start (const juce::String& version = "2.0.0")
    {
        plugin = std::make_unique<OnlineTest::TestPlugin> (server.baseUrl(), folder.get().getFullPathName(), provider, version);
        auto manager = AutoLoginManager::getInstance (*plugin);
        manager->waitForFirstCheck();
        return manager;
    }

    // A new process: the session in memory is gone, the file stays.
    void restart() { ServiceSession::getInstance().clear(); }

    int logins() const { return server.count ("/v1/login_v2"); }
    std::string sessionPath() const { return folder.path (".qx"); }

    OnlineSettings saved;
    LoopbackServer server;
    OnlineTest::TemporaryFolder folder;
    AccountProvider provider;
    std::unique_ptr<OnlineTest::TestPlugin> plugin;
    juce::String serviceToken;
};
} // namespace

TEST_F (AutoLoginManagerTest, AStoredSessionOfTheSameAccountAndVersionNeedsNoRequest)
{
    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (3600)).toStdString());
    start();
    EXPECT_EQ (logins(), 1);
    auto fields = ServiceSession::getInstance().getFields();
    EXPECT_EQ (fields.token, serviceToken);
    EXPECT_EQ (fields.username, "ansel");
    EXPECT_EQ (fields.version, "2.0.0");

    struct stat file {}, dir {};
    ASSERT_EQ (::stat (sessionPath().c_str(), &file), 0);
    ASSERT_EQ (::stat (folder.get().getFullPathName().toRawUTF8(), &dir), 0);
    EXPECT_EQ (file.st_mode & 0777, 0600u);
    EXPECT_EQ (file.st_size % 16, 0);
    const auto stored = *SessionFile::readFile (sessionPath());
    EXPECT_EQ (stored.find ("a@b.example"), std::string::npos);
    EXPECT_EQ (*SessionFile::decrypt (stored, testKey), (serviceToken + "|a@b.example|2.0.0|ansel").toStdString());

    restart();
    start();
    EXPECT_EQ (logins(), 1);
    fields = ServiceSession::getInstance().getFields();
    EXPECT_EQ (fields.token, serviceToken);
    EXPECT_EQ (fields.email, "a@b.example");
    EXPECT_EQ (fields.username, "ansel");
}

TEST_F (AutoLoginManagerTest, SessionFilesThatAreNotOursGiveASignIn)
{
    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (3600)).toStdString());
    start();
    const std::string good = *SessionFile::readFile (sessionPath());
    const std::string cases[] = {
        "",
        std::string (17, 'x'),
        good.substr (0, 16),
        SessionFile::encrypt ((serviceToken + "|a@b.example|2.0.0|ansel").toStdString(), "another-key-1234"),
        SessionFile::encrypt ("no separator at all", testKey),
    };
    int expected = 1;
    for (const auto& bytes : cases)
    {
        ASSERT_EQ (SessionFile::writePrivateFile (sessionPath(), bytes), "");
        restart();
        start();
        EXPECT_EQ (logins(), ++expected) << bytes.size();
        EXPECT_TRUE (ServiceSession::getInstance().getFields().isComplete());
    }
}

TEST_F (AutoLoginManagerTest, AChangedAccountOrVersionIsRenewedAndNoAccountSendsNothing)
{
    start();
    EXPECT_EQ (logins(), 0);
    EXPECT_FALSE (juce::File (sessionPath()).exists());

    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (3600)).toStdString());
    start();
    EXPECT_EQ (logins(), 1);

    struct Case
    {
        const char* email;
        const char* version;
        int logins;
    };
    const Case cases[] = { { "a@b.example", "2.0.0", 1 }, { "A@b.example", "2.0.0", 2 }, { "A@b.example", "2.0.1", 3 } };
    for (const auto& c : cases)
    {
        provider.setAccount (c.email, makeToken ("acct", secondsFromNow (3600)).toStdString());
        restart();
        start (c.version);
        EXPECT_EQ (logins(), c.logins) << c.email << " " << c.version;
        EXPECT_EQ (ServiceSession::getInstance().getFields().version, c.version);
    }
}

TEST_F (AutoLoginManagerTest, AnExpiringAccessTokenIsRenewedAtTheProviderFirst)
{
    const auto fresh = makeToken ("fresh", secondsFromNow (3600)).toStdString();
    int reSignIns = 0;
    provider.setSignInAgainFunction ([&] (bool interactive, std::string& token) {
        EXPECT_TRUE (interactive);
        ++reSignIns;
        token = fresh;
        return std::string();
    });
    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (120)).toStdString());
    start();
    EXPECT_EQ (reSignIns, 1);
    ASSERT_EQ (logins(), 1);
    EXPECT_EQ (server.received().back().header ("authorization"), "Bearer " + fresh);
}

TEST_F (AutoLoginManagerTest, AFailedReSignInOrSignInLeavesNoSessionAndNoFile)
{
    provider.setSignInAgainFunction ([] (bool, std::string&) { return std::string ("provider is offline"); });
    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (60)).toStdString());
    start();
    EXPECT_EQ (logins(), 0);
    EXPECT_FALSE (ServiceSession::getInstance().getFields().isComplete());

    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (3600)).toStdString());
    server.on ("/v1/login_v2", LoopbackServer::json (500, "{}"));
    restart();
    start();
    EXPECT_EQ (logins(), 1);
    EXPECT_FALSE (ServiceSession::getInstance().getFields().isComplete());
    EXPECT_FALSE (juce::File (sessionPath()).exists());
}

TEST_F (AutoLoginManagerTest, AccountEventsSignInAndOutAndTheUploadCheckRenewsAnExpiringSession)
{
    auto manager = start();
    provider.setAccount ("a@b.example", makeToken ("acct", secondsFromNow (3600)).toStdString());
    EXPECT_EQ (logins(), 1);
    EXPECT_TRUE (juce::File (sessionPath()).existsAsFile());

    // Good for more than 3 minutes: the upload check leaves it alone; then one that is not.
    manager->ensureLoggedIn (false);
    EXPECT_EQ (logins(), 1);
    const auto soon = makeToken ("user-1", secondsFromNow (120));
    server.on ("/v1/login_v2", LoopbackServer::json (201, R"({"username":"ansel"})", "Bearer " + soon.toStdString()));
    manager->ensureLoggedIn (true);
    EXPECT_EQ (logins(), 1);
    ServiceSession::getInstance().set (soon, "a@b.example", "ansel");
    manager->ensureLoggedIn (false);
    EXPECT_EQ (logins(), 2);

    provider.signOut();
    EXPECT_TRUE (ServiceSession::getInstance().getEmail().empty());
    EXPECT_FALSE (juce::File (sessionPath()).exists());
}
