#include "effects/graph/ProcessorCrossfader.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <thread>
#include <vector>

namespace
{
// A one-sample delay with a mix: parameter 0 the mix, 1 a gain.
template<typename T>
struct Mixer
{
    T processSample (T x)
    {
        const T y = (T (1) - mix) * x + mix * last;
        last = x;
        return gain * y;
    }
    T getParameter (int index) const { return index == 0 ? mix : gain; }
    void setParameter (int index, T value) { (index == 0 ? mix : gain) = value; }
    void clear()
    {
        last = T (0);
        ++clears;
    }
    void copyFrom (const Mixer& other) { last = other.last; }
    T mix = T (0), gain = T (1), last = T (0);
    int clears = 0;
};

template<typename T>
struct PlainRig
{
    PlainRig() : fader (new Mixer<T>, new Mixer<T>)
    {
        fader.setFade (44100.0f, 10.0f, 1);
        fader.prepare (256);
        fader.addCrossfadedParameter (0);
    }
    std::vector<T> run (int n)
    {
        std::vector<T> in ((std::size_t)n), out ((std::size_t)n);
        for (int i = 0; i < n; ++i)
            in[i] = T (i % 2 == 0 ? 1 : -1);
        fader.process (in.data(), out.data(), n);
        return out;
    }
    Vantor::ProcessorCrossfader<Mixer<T>, T> fader;
};

template<typename T>
void checkFadeAndSwap()
{
    PlainRig<T> rig;
    EXPECT_EQ (rig.fader.getFadeLength(), 441);
    rig.fader.setParameter (1, 0.5f); // not crossfaded: both at once
    EXPECT_EQ (rig.fader.getCurrent().gain, T (0.5));
    EXPECT_EQ (rig.fader.getIdle().gain, T (0.5));

    Mixer<T>* before = &rig.fader.getCurrent();
    rig.fader.setParameter (0, 0.25f);
    rig.fader.setParameter (0, 1.0f);
    const auto out = rig.run (441);
    EXPECT_EQ (out[0], T (0.5)) << "the old instance alone on the first sample";
    // Curve 1 weights the new instance (a pure one-sample delay) by t / (9 - 8t).
    const T t = T (200) / T (441);
    EXPECT_NEAR (out[200], T (0.5) * (1 - t / (9 - 8 * t)) * T (1) + T (0.5) * (t / (9 - 8 * t)) * T (-1),
                 (std::is_same_v<T, float> ? 1e-5 : 1e-12));
    EXPECT_FALSE (rig.fader.isFading());
    EXPECT_NE (&rig.fader.getCurrent(), before);
    EXPECT_EQ (before->clears, 1);
    EXPECT_EQ (before->mix, T (1)) << "the last of two changes, on both instances";
    EXPECT_EQ (rig.fader.getCurrent().mix, T (1));

    // Without a change waiting, any split gives the same output.
    PlainRig<T> whole, split;
    const auto a = whole.run (300);
    std::vector<T> in (300), b (300);
    for (int i = 0; i < 300; ++i)
        in[i] = T (i % 2 == 0 ? 1 : -1);
    for (int start = 0, n = 1; start < 300; start += n, n = n % 37 + 1)
        split.fader.process (in.data() + start, b.data() + start, std::min (n, 300 - start));
    EXPECT_EQ (a, b);
}

TEST (GraphProcessorCrossfader, FadesWithItsCurveAndSwapsInBothSampleTypes)
{
    checkFadeAndSwap<float>();
    checkFadeAndSwap<double>();
}

TEST (GraphProcessorCrossfader, ProcessingAndHandOverDoNotAllocate)
{
    PlainRig<double> rig;
    std::vector<double> in (256, 0.5), out (256);
    VantorTest::AllocationGuard guard;
    for (int i = 0; i < 40; ++i)
    {
        rig.fader.setParameter (0, static_cast<float> (i % 3) / 2.0f);
        rig.fader.process (in.data(), out.data(), i % 2 == 0 ? 256 : 17);
    }
    rig.fader.clear();
    EXPECT_EQ (guard.count(), 0);
}

// Several producers publish to the plain crossfader while the audio thread processes; after they stop,
// the instances settle on a value that one of them published last.
TEST (GraphProcessorCrossfader, SeveralProducersAndTheAudioThreadConcurrency)
{
    PlainRig<float> rig;
    constexpr int producers = 3, changes = 5000;
    std::atomic<int> running {producers};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back (
            [&, p]
            {
                for (int k = 1; k <= changes; ++k)
                    rig.fader.setParameter (0, static_cast<float> (p) + static_cast<float> (k) / (changes + 1));
                --running;
            });
    std::vector<float> in (128, 1.0f), out (128);
    while (running.load() > 0)
        rig.fader.process (in.data(), out.data(), 128);
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 10; ++i)
        rig.fader.process (in.data(), out.data(), 128);
    const float mix = rig.fader.getCurrent().mix;
    const float last = std::floor (mix) + static_cast<float> (changes) / (changes + 1);
    EXPECT_EQ (mix, last) << "the settled value is some producer's final change";
    EXPECT_EQ (rig.fader.getIdle().mix, mix);
}
} // namespace
