#include "online/PluginProcessorReporter.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/FakeReportHandler.h"

#include <gtest/gtest.h>

#include <chrono>

TEST (PluginProcessorReporterTest, EachBlockGivesOneRecordWithoutAllocating)
{
    auto handler = std::make_shared<VantorTest::FakeReportHandler>();
    AccountProvider provider;
    provider.setAccount ("a@b.example", "token");
    PluginProcessorReporter reporter (handler, provider);
    EXPECT_EQ (reporter.getInstanceId(), 100u);

    const auto before = std::chrono::duration_cast<std::chrono::milliseconds> (
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    EXPECT_NO_ALLOCATION (reporter.reportBlock (44100.9, 512));
    provider.signOut();
    EXPECT_NO_ALLOCATION (reporter.reportBlock (48000.0, 64));

    ASSERT_EQ (handler->size(), 2);
    const auto& first = (*handler)[0];
    EXPECT_STREQ (first.userEmail, "a@b.example");
    EXPECT_STREQ (first.packName, "Ansel Fenwright");
    EXPECT_EQ (first.sampleRate, 44100u);
    EXPECT_EQ (first.numSamples, 512u);
    EXPECT_EQ (first.instanceId, 100u);
    EXPECT_GE (first.timeMs, before);
    EXPECT_STREQ ((*handler)[1].userEmail, "");
}

TEST (PluginProcessorReporterTest, AnAddressTooLongToBeOneIsReportedAsNone)
{
    auto handler = std::make_shared<VantorTest::FakeReportHandler>();
    AccountProvider provider;
    provider.setAccount (std::string (300, 'a') + "@b.example", "token");
    PluginProcessorReporter reporter (handler, provider);
    reporter.reportBlock (48000.0, 64);
    EXPECT_STREQ ((*handler)[0].userEmail, "");
}
