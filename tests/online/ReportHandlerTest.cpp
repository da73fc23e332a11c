#include "online/ReportHandler.h"

#include "online/OnlineSettings.h"
#include "online/PluginProcessorReporter.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/online/support/TestPlugin.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>

using OnlineTest::LoopbackServer;
using OnlineTest::makeToken;
using OnlineTest::secondsFromNow;

namespace
{
const std::string databaseKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

ReportRow closedRow (const std::string& email, std::int64_t time)
{
    ReportRow r;
    r.mUserEmail = email;
    r.mPackName = "Ansel Fenwright";
    r.mSamplerate = 48000;
    r.mTotalNumSamples = 48000;
    r.mTotalUsec = 1000000;
    r.mPluginInstanceId = 1;
    r.mInitialTstamp = time;
    r.mLastCallTstamp = time + 1000;
    r.mEntryState = ReportRow::closed;
    return r;
}

template<typename Condition>
bool eventually (Condition condition, std::chrono::milliseconds limit = std::chrono::seconds (10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

class ReportHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = OnlineSettings::get();
        OnlineSettings::set ({ "", "", "test-session-key", "" });
        ServiceSession::getInstance().clear();
        server.on ("/v1/login_v2", LoopbackServer::json (201, R"({"username":"ansel"})",
                                                         "Bearer " + makeToken ("user-1", secondsFromNow (3600)).toStdString()));
        plugin = std::make_unique<OnlineTest::TestPlugin> (server.baseUrl(), folder.get().getFullPathName(), provider);
        autoLogin = AutoLoginManager::getInstance (*plugin);
        autoLogin->waitForFirstCheck();
        timing.uploadInterval = std::chrono::milliseconds (150);
        timing.uploadAttemptInterval = std::chrono::milliseconds (20);
        timing.idleSleep = std::chrono::milliseconds (2);
    }

    void TearDown() override
    {
        autoLogin.reset();
        ServiceSession::getInstance().clear();
        OnlineSettings::set (saved);
    }

    void signIn (const std::string& email)
    {
        provider.setAccount (email, makeToken ("acct", secondsFromNow (3600)).toStdString());
        ASSERT_TRUE (ServiceSession::getInstance().getFields().isComplete());
    }

    std::shared_ptr<ReportHandler> makeHandler()
    {
        auto handler = ReportHandler::create (autoLogin, timing, databaseKey);
        EXPECT_TRUE (handler->waitForStorage (std::chrono::seconds (10)));
        return handler;
    }

    // Rows without an account are pruned at each upload cycle; tests that keep such rows run one
    // cycle (the first, on an empty store) and then none.
    std::shared_ptr<ReportHandler> makeHandlerWithoutPruning()
    {
        timing.uploadInterval = std::chrono::hours (1);
        auto handler = makeHandler();
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return handler;
    }

    std::vector<ReportRow> storedRows() { return ReportStorage (folder.path (".dbqx"), databaseKey).getAll(); }

    static std::vector<ReportRow> rowsOf (ReportHandler& handler)
    {
        std::vector<ReportRow> rows;
        handler.withStorage ([&] (ReportStorage& store) { rows = store.getAll(); });
        return rows;
    }

    void storeRows (const std::string& email, int count)
    {
        ReportStorage store (folder.path (".dbqx"), databaseKey);
        for (int i = 0; i < count; ++i)
            store.insert (closedRow (email, juce::Time::currentTimeMillis() - 60000 + i));
    }

    OnlineSettings saved;
    LoopbackServer server;
    OnlineTest::TemporaryFolder folder;
    AccountProvider provider;
    std::unique_ptr<OnlineTest::TestPlugin> plugin;
    std::shared_ptr<AutoLoginManager> autoLogin;
    ReportHandler::Timing timing;
};
} // namespace

TEST_F (ReportHandlerTest, ThreadsMergeRecordsIntoRowsThatCloseOnAChangeAndAtStop)
{
    auto handler = makeHandlerWithoutPruning();
    std::uint32_t firstId, secondId;
    {
        PluginProcessorReporter first (handler, provider), second (handler, provider);
        firstId = first.getInstanceId();
        secondId = second.getInstanceId();
        EXPECT_GE (firstId, 100u);
        EXPECT_LE (firstId, 999999u);
        EXPECT_EQ (secondId, firstId + 1);

        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE (first.reportBlock (48000.0, 480));
        signIn ("a@b.example");
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE (first.reportBlock (48000.0, 4800));
        EXPECT_TRUE (first.reportBlock (44100.0, 441));
        EXPECT_TRUE (second.reportBlock (96000.0, 96000));
    }
    handler.reset();

    const auto rows = storedRows();
    ASSERT_EQ (rows.size(), 4u);
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.mEntryState, ReportRow::closed);
        EXPECT_EQ (row.mPackName, "Ansel Fenwright");
    }
    EXPECT_EQ (rows[0].mUserEmail, "");
    EXPECT_EQ (rows[0].mTotalNumSamples, 48000u);
    EXPECT_EQ (rows[0].mTotalUsec, 1000000u);
    EXPECT_EQ (rows[0].mPluginInstanceId, firstId);
    EXPECT_LE (rows[0].mInitialTstamp, rows[0].mLastCallTstamp);
    EXPECT_EQ (rows[1].mUserEmail, "a@b.example");
    EXPECT_EQ (rows[1].mTotalNumSamples, 48000u);
    // The queue keeps each producer's order, not the order between producers.
    const auto& third = rows[2].mPluginInstanceId == firstId ? rows[2] : rows[3];
    const auto& other = rows[2].mPluginInstanceId == firstId ? rows[3] : rows[2];
    EXPECT_EQ (third.mSamplerate, 44100u);
    EXPECT_EQ (third.mTotalUsec, 10000u);
    EXPECT_EQ (other.mPluginInstanceId, secondId);
    EXPECT_EQ (other.mTotalUsec, 1000000u);
}

TEST_F (ReportHandlerTest, ThreadClosesARowWithTheBlockThatPassesFifteenHundredSeconds)
{
    auto handler = makeHandlerWithoutPruning();
    {
        PluginProcessorReporter reporter (handler, provider);
        EXPECT_TRUE (reporter.reportBlock (48000.0, 36000000));
        EXPECT_TRUE (reporter.reportBlock (48000.0, 36000000));
        ASSERT_TRUE (eventually ([&] { return rowsOf (*handler).size() == 1; }));
        const auto first = rowsOf (*handler);
        ASSERT_EQ (first.size(), 1u);
        EXPECT_EQ (first[0].mEntryState, ReportRow::open);
        EXPECT_TRUE (reporter.reportBlock (48000.0, 1));
        ASSERT_TRUE (eventually ([&] {
            const auto rows = rowsOf (*handler);
            return rows.size() == 1 && rows[0].mEntryState == ReportRow::closed;
        }));
        EXPECT_TRUE (reporter.reportBlock (48000.0, 480));
    }
    handler.reset();
    const auto rows = storedRows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].mTotalNumSamples, 72000001u);
    EXPECT_EQ (rows[1].mTotalNumSamples, 480u);
}

TEST_F (ReportHandlerTest, ThreadUploadsTheSignedInAccountsClosedRowsInBatches)
{
    storeRows ("a@b.example", 60);
    storeRows ("c@d.example", 12);
    storeRows ("", 3);
    signIn ("a@b.example");
    std::vector<std::chrono::steady_clock::time_point> times;
    std::mutex timesLock;
    server.on ("/v1/usage_reports", [&] (const httplib::Request&, httplib::Response& response) {
        const std::lock_guard<std::mutex> guard (timesLock);
        times.push_back (std::chrono::steady_clock::now());
        response.status = 201;
    });
    auto handler = makeHandler();
    ASSERT_TRUE (eventually ([&] { return server.count ("/v1/usage_reports") == 2; }));
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    handler.reset();

    std::vector<int> sizes;
    for (const auto& request : server.received())
    {
        if (request.path != "/v1/usage_reports")
            continue;
        juce::var body;
        ASSERT_TRUE (juce::JSON::parse (request.body, body).wasOk());
        sizes.push_back (body.size());
        EXPECT_EQ (body[0]["product_type"].toString(), "sonmora_ansel_fenwright");
        EXPECT_EQ (request.header ("authorization").rfind ("Bearer ey", 0), 0u);
    }
    EXPECT_EQ (sizes, (std::vector<int> { 50, 10 }));
    ASSERT_EQ (times.size(), 2u);
    // Spaced from the moments the requests were made; their arrival jitters by a few ms.
    EXPECT_GE (times[1] - times[0], timing.uploadInterval - std::chrono::milliseconds (25));

    const auto rows = storedRows();
    ASSERT_EQ (rows.size(), 12u) << "the other account's rows stay; rows without an e-mail are pruned";
    for (const auto& row : rows)
        EXPECT_EQ (row.mUserEmail, "c@d.example");
}

TEST_F (ReportHandlerTest, ThreadKeepsRowsWhenTheUploadFailsOrTooFewAreClosed)
{
    storeRows ("a@b.example", 9);
    signIn ("a@b.example");
    server.on ("/v1/usage_reports", LoopbackServer::json (500, "{}"));
    {
        auto handler = makeHandler();
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
    }
    EXPECT_EQ (server.count ("/v1/usage_reports"), 0);

    storeRows ("a@b.example", 1);
    {
        auto handler = makeHandler();
        ASSERT_TRUE (eventually ([&] { return server.count ("/v1/usage_reports") >= 2; }));
    }
    EXPECT_EQ (storedRows().size(), 10u);
}

TEST_F (ReportHandlerTest, TheBlockHookNeverAllocatesAndAFullQueueDrops)
{
    auto handler = makeHandler();
    signIn ("a@b.example");
    PluginProcessorReporter reporter (handler, provider);
    int accepted = 0, dropped = 0;
    // With the handler's lock held the insert thread cannot empty the queue.
    ASSERT_TRUE (handler->withStorage ([&] (ReportStorage&) {
        VantorTest::AllocationGuard guard;
        for (int i = 0; i < 3000; ++i)
            (reporter.reportBlock (48000.0, 256) ? accepted : dropped)++;
        EXPECT_EQ (guard.count(), 0);
    }));
    EXPECT_GE (accepted, 1000);
    EXPECT_LE (accepted, (int) ReportHandler::queueCapacity + 1);
    EXPECT_GT (dropped, 0);
}

TEST_F (ReportHandlerTest, ConcurrencyOfProducersAndTheInsertThreadLosesNoAcceptedRecord)
{
    // Rows without an account are pruned by design: every record here carries one.
    provider.setAccount ("a@b.example", "not-a-token");
    auto handler = makeHandler();
    constexpr int blocks = 20000;
    std::atomic<std::uint32_t> acceptedSamples[2] {};
    std::uint32_t ids[2];
    {
        PluginProcessorReporter a (handler, provider), b (handler, provider);
        ids[0] = a.getInstanceId();
        ids[1] = b.getInstanceId();
        PluginProcessorReporter* reporters[2] = { &a, &b };
        std::thread producers[2];
        for (int p = 0; p < 2; ++p)
            producers[p] = std::thread ([&, p] {
                for (int i = 0; i < blocks; ++i)
                    if (reporters[p]->reportBlock (48000.0, 64))
                        acceptedSamples[p] += 64;
            });
        std::thread accountChanges ([&] {
            for (int i = 0; i < 20; ++i)
                provider.setAccount (i % 2 == 0 ? "a@b.example" : "c@d.example", "not-a-token");
        });
        for (auto& t : producers)
            t.join();
        accountChanges.join();
    }
    handler.reset();
    std::uint64_t stored[2] = {};
    for (const auto& row : storedRows())
    {
        EXPECT_EQ (row.mEntryState, ReportRow::closed);
        stored[row.mPluginInstanceId == ids[0] ? 0 : 1] += row.mTotalNumSamples;
    }
    EXPECT_EQ (stored[0], acceptedSamples[0].load());
    EXPECT_EQ (stored[1], acceptedSamples[1].load());
    EXPECT_GT (stored[0] + stored[1], 0u);
}

TEST_F (ReportHandlerTest, ThreadStoppedDuringAnUploadFinishesItAndDeletesTheSentRows)
{
    storeRows ("a@b.example", 10);
    signIn ("a@b.example");
    server.on ("/v1/usage_reports", [this] (const httplib::Request&, httplib::Response& response) {
        server.holdFor (std::chrono::milliseconds (300));
        response.status = 201;
    });
    auto handler = makeHandler();
    ASSERT_TRUE (eventually ([&] { return server.count ("/v1/usage_reports") == 1; }));
    const auto start = std::chrono::steady_clock::now();
    handler.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));
    EXPECT_TRUE (storedRows().empty());
}

TEST_F (ReportHandlerTest, ThreadWritesAnOpenRowOnlyOncePerUpdateWindowForTheWholeHandler)
{
    timing.databaseUpdateInterval = std::chrono::milliseconds (600);
    auto handler = makeHandler();
    PluginProcessorReporter a (handler, provider), b (handler, provider);
    const auto samplesOf = [&] (std::uint32_t id) {
        for (const auto& row : rowsOf (*handler))
            if (row.mPluginInstanceId == id)
                return row.mTotalNumSamples;
        return 0u;
    };
    a.reportBlock (48000.0, 100);
    b.reportBlock (48000.0, 100);
    ASSERT_TRUE (eventually ([&] { return samplesOf (a.getInstanceId()) == 100 && samplesOf (b.getInstanceId()) == 100; }));
    std::this_thread::sleep_for (std::chrono::milliseconds (650));
    a.reportBlock (48000.0, 100);
    ASSERT_TRUE (eventually ([&] { return samplesOf (a.getInstanceId()) == 200; }));
    b.reportBlock (48000.0, 100);
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (samplesOf (b.getInstanceId()), 100u) << "merged in memory, written at its close";
}
