#include "effects/graph/ConcurrentObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using Cell = Vantor::ConcurrentObject<Vantor::ParameterChange>;

TEST (GraphConcurrentObject, EachPublicationIsTakenAtMostOnceAndTheLastWins)
{
    Cell cell (3);
    Vantor::ParameterChange change {0, 0};
    EXPECT_FALSE (cell.take (change));
    EXPECT_EQ (cell.lastTaken(), -1.0f);
    cell.publish (0.25f);
    cell.publish (0.75f);
    ASSERT_TRUE (cell.take (change));
    EXPECT_EQ (change.index, 3);
    EXPECT_EQ (change.value, 0.75f);
    EXPECT_FALSE (cell.take (change));
    cell.publish (0.75f); // the same value again is still a publication
    EXPECT_TRUE (cell.take (change));
}

// A writer that publishes many times between two reads of the two-record form could overwrite the
// record being read. Here several writers race the reader: every taken value is one that was
// published (whole), each writer's values arrive in its own order, and the last one arrives.
TEST (GraphConcurrentObject, SeveralWritersAndOneReaderConcurrency)
{
    Cell cell (0);
    constexpr int writers = 4, count = 20000;
    std::atomic<int> running {writers};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back (
            [&, w]
            {
                for (int k = 1; k <= count; ++k)
                    cell.publish (static_cast<float> (w * 100000 + k));
                --running;
            });
    std::vector<int> lastSeen (writers, 0);
    int torn = 0, backwards = 0;
    Vantor::ParameterChange change {};
    const auto check = [&]
    {
        const int v = static_cast<int> (change.value);
        const int w = v / 100000, k = v % 100000;
        if (static_cast<float> (v) != change.value || w < 0 || w >= writers || k < 1 || k > count)
            return void (++torn);
        backwards += k < lastSeen[w];
        lastSeen[w] = k;
    };
    while (running.load() > 0)
        if (cell.take (change))
            check();
    for (auto& t : threads)
        t.join();
    if (cell.take (change))
        check();
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_EQ (static_cast<int> (cell.lastTaken()) % 100000, count) << "the final value arrives";
}
} // namespace
