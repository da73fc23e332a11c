#include "effects/CircularBuffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

// The window slides along twice its storage: after any mix of pushes (short, exactly the size,
// longer than it) and clears it holds the latest samples, oldest first, as a plain window would.
TEST (CircularBuffer, HoldsTheLatestSamplesAcrossEveryPushSize)
{
    constexpr int size = 16;
    Vantor::CircularBuffer<double> window (size);
    std::deque<double> expected (size, 0.0);
    std::mt19937 random (11);
    double next = 1.0;
    for (int step = 0; step < 400; ++step)
    {
        if (step == 150)
        {
            window.clear();
            expected.assign (size, 0.0);
        }
        const int n = static_cast<int> (random() % 40);
        std::vector<double> samples (static_cast<std::size_t> (n));
        for (auto& s : samples)
            s = next++;
        window.push (samples.data(), n);
        for (double s : samples)
        {
            expected.push_back (s);
            expected.pop_front();
        }
        ASSERT_EQ (std::vector<double> (window.getData(), window.getData() + size),
                   std::vector<double> (expected.begin(), expected.end()))
            << step;
    }
    window.push (next);
    EXPECT_EQ (window.getData()[size - 1], next);
}
