/*
 * Checks how pushed samples are cut into overlapping frames, whatever the sizes of the pushes, and
 * how the pitch accumulator analyses those frames. FrameRecorder stands in for an analysis and
 * notes where each frame lies; the second test runs the real detector. Both rely on the base class
 * to keep the window, the frame count and the sample position across pushes until reset clears
 * them.
 */
#include "effects/PitchAccumulator.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Records, for every frame, its first and last sample (the input is a ramp of sample indices).
class FrameRecorder final : public Vantor::BufferedAccumulator<double, double>
{
public:
    FrameRecorder (int n, int hop) : BufferedAccumulator<double, double> (n, hop) {}
    // Before the first frame there is nothing to report, so the result is 0.
    void getResult (double& result) const override { result = frames.empty() ? 0.0 : frames.back().first; }
    std::vector<std::pair<double, double>> frames;

protected:
    void processFrame (const double* frame, int n) override { frames.emplace_back (frame[0], frame[n - 1]); }
};

TEST (PitchAccumulator, FramesCoverTheLatestSamplesAndAdvanceByTheHop)
{
    // A hop of 0 means that frames follow one another without overlap, here a step of 8.
    for (int hop : {3, 8, 0})
    {
        FrameRecorder recorder (8, hop);
        const int step = hop == 0 ? 8 : hop;
        std::vector<double> ramp (200);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<double> (i);
        // Pushes hold 0 to 11 samples, so they include empty ones and ones that complete several
        // frames at a hop of 3.
        std::mt19937 random (5);
        for (std::size_t at = 0; at < ramp.size();)
        {
            const int n = std::min<int> (static_cast<int> (ramp.size() - at), static_cast<int> (random() % 12));
            recorder.push (ramp.data() + at, n);
            at += static_cast<std::size_t> (n);
        }
        // The first frame needs 8 samples and each further one a hop: at hop 3 that is 192 / 3 + 1
        // = 65 frames.
        ASSERT_EQ (static_cast<int> (recorder.frames.size()), (200 - 8) / step + 1) << hop;
        for (std::size_t k = 0; k < recorder.frames.size(); ++k)
        {
            EXPECT_EQ (recorder.frames[k].first, static_cast<double> (k * step)) << hop << " frame " << k;
            EXPECT_EQ (recorder.frames[k].second, static_cast<double> (k * step + 7)) << hop << " frame " << k;
        }
        // The position is the end of the latest frame: 3 * 64 + 8 = 200 at hop 3.
        EXPECT_EQ (recorder.getSamplesPushed(), static_cast<std::int64_t> (step) * (recorder.getFrameCount() - 1) + 8);
    }
}

TEST (PitchAccumulator, AnalysesOneFrameAfterNSamplesAndOneMorePerHop)
{
    Vantor::PitchAccumulator<double> accumulator (4096, 1024, 44100.0f, 2);
    std::vector<double> sine (4096 + 3 * 1024);
    for (std::size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5 * std::sin (2.0 * M_PI * static_cast<double> (i) / 100.0);

    // One sample short of a frame: nothing is analysed, the position stays 0, and getResult
    // replaces the -1 with 0.
    accumulator.push (sine.data(), 4095);
    double result = -1.0;
    accumulator.getResult (result);
    EXPECT_EQ (result, 0.0);
    EXPECT_EQ (accumulator.getFrameCount(), 0);
    EXPECT_EQ (accumulator.getSamplesPushed(), 0);

    accumulator.reset();
    // Pushes of 100 do not line up with the hop of 1024, so frames are completed in the middle of
    // a push.
    for (std::size_t at = 0; at < sine.size(); at += 100)
        EXPECT_NO_ALLOCATION (
            accumulator.push (sine.data() + at, static_cast<int> (std::min<std::size_t> (100, sine.size() - at))));
    EXPECT_EQ (accumulator.getFrameCount(), 4);
    EXPECT_EQ (accumulator.getSamplesPushed(), 4096 + 3 * 1024);
    accumulator.getResult (result);
    // The result is in cycles per sample, not in Hz: a period of 100 samples reads 0.01.
    EXPECT_NEAR (result, 0.01, 1e-6);

    // Reset forgets the window, the framing and the result.
    accumulator.reset();
    accumulator.push (sine.data(), 4000);
    EXPECT_EQ (accumulator.getLastResult(), 0.0);
    EXPECT_EQ (accumulator.getFrameCount(), 0);
}
} // namespace
