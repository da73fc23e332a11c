#include "framework/TapTempoDetector.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using Vantor::TapTempoDetector;

namespace
{
struct TapCase
{
    const char* name;
    std::vector<std::int64_t> taps;
    std::vector<bool> accepted;
    double average; // after the last tap
};

// Times near the epoch clock's: the zeroed history gives huge first intervals.
constexpr std::int64_t t0 = 1'700'000'000'000;

class TapTempoDetectorCases : public ::testing::TestWithParam<TapCase>
{
};

TEST_P (TapTempoDetectorCases, AcceptsAndAverages)
{
    const TapCase& c = GetParam();
    TapTempoDetector detector (3, 3000, 2.0, 960.0);
    for (std::size_t i = 0; i < c.taps.size(); ++i)
        EXPECT_EQ (detector.addTap (c.taps[i]), c.accepted[i]) << "tap " << i;
    EXPECT_DOUBLE_EQ (detector.getAverageInterval(), c.average);
}

INSTANTIATE_TEST_SUITE_P (
    Taps, TapTempoDetectorCases,
    ::testing::Values (
        TapCase{"ThreeTaps", {t0, t0 + 500, t0 + 1000}, {false, false, true}, 500.0},
        TapCase{"FourthTapAveragesLastThree", {t0, t0 + 500, t0 + 1000, t0 + 1600}, {false, false, true, true}, 550.0},
        TapCase{"ExactlyMaximumAccepted", {t0, t0 + 3000, t0 + 6000}, {false, false, true}, 3000.0},
        TapCase{"LongerRefusedKeepsAverage", {t0, t0 + 500, t0 + 1000, t0 + 4001}, {false, false, true, false}, 500.0},
        TapCase{"PauseNeedsThreeNewTaps",
                {t0, t0 + 400, t0 + 800, t0 + 5000, t0 + 5600, t0 + 6200},
                {false, false, true, false, false, true},
                600.0},
        TapCase{"ClockSteppedBackRefused", {t0, t0 + 500, t0 + 1000, t0 + 400}, {false, false, true, false}, 500.0},
        // The zeroed history counts as taps at 0 ms: near time 0 the first taps already pass.
        TapCase{"HistoryStartsAtZero", {0, 500, 1000}, {true, true, true}, 500.0}),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (TapTempoDetector, TempoIsLimited)
{
    TapTempoDetector detector (3, 3000, 2.0, 960.0);
    EXPECT_DOUBLE_EQ (detector.getTempo(), 2.0); // no estimate yet

    for (std::int64_t t : {t0, t0 + 500, t0 + 1000})
        detector.addTap (t);
    EXPECT_DOUBLE_EQ (detector.getTempo(), 120.0);

    for (std::int64_t t : {t0 + 2000, t0 + 2020, t0 + 2040})
        detector.addTap (t);
    EXPECT_DOUBLE_EQ (detector.getAverageInterval(), 20.0);
    EXPECT_DOUBLE_EQ (detector.getTempo(), 960.0);
}

TEST (TapTempoDetector, TapsWithTheClockWithoutAllocating)
{
    TapTempoDetector detector (3, 3000, 2.0, 960.0);
    bool accepted = true;
    EXPECT_NO_ALLOCATION (accepted = detector.tap());
    EXPECT_FALSE (accepted);
    const auto now = TapTempoDetector::currentTimeMillis();
    EXPECT_GT (now, t0);
}
} // namespace
