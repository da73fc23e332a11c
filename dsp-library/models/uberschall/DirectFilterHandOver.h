#pragma once

#include "dsp-library/core/RequestServicer.h"
#include "dsp-library/filters/BaseIIRFilter.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace VantorLib
{
// A parametric filter that plays its knob changes at once (no crossfade, its transposed-direct-form
// state carried over) without being recomputed while the audio thread runs it. Two copies: the
// producer's copy computes each new set, the audio thread's copy plays; whole coefficient records
// (analogue and digital, with their rate) cross through a triple buffer, and the audio thread copies
// the newest one into its filter between two samples.
//
// Real time: construction allocates (two filters); processSample and reset are wait-free and
// allocation-free; setParameter and setSampleRate are lock-free, never allocate and may be called
// from several threads at once, the audio thread included: requests are combined, whoever finds the
// producer copy free applies every pending one, nobody waits.
template<typename Filter>
class DirectFilterHandOver
{
public:
    static constexpr int order = Filter::order;
    static constexpr int numParameters = Filter::numParameters;

    template<typename... Args>
    explicit DirectFilterHandOver (Args&&... args) : playing (args...), producer (std::forward<Args> (args)...)
    {
        for (auto& k : requestedKnobs)
            k.store (0.0f, std::memory_order_relaxed);
    }

    DirectFilterHandOver (const DirectFilterHandOver&) = delete;
    DirectFilterHandOver& operator= (const DirectFilterHandOver&) = delete;

    //==============================================================================================
    // Producer side: any thread. An index outside the knobs is ignored.
    void setParameter (int index, float value)
    {
        if (index < 0 || index >= numParameters)
            return;
        requestedKnobs[index].store (value, std::memory_order_relaxed);
        knobDirty[index].store (true, std::memory_order_release);
        requestAndService();
    }

    // The filter's own rule: the same rate changes nothing; a new one transforms again.
    void setSampleRate (float rate)
    {
        requestedRate.store (rate, std::memory_order_relaxed);
        rateDirty.store (true, std::memory_order_release);
        requestAndService();
    }

    //==============================================================================================
    // Audio thread.
    double processSample (double x) noexcept
    {
        takePendingSet();
        return playing.processSample (x);
    }

    void reset() noexcept { playing.reset(); }

    // Takes the newest published set now (a render does this at every sample).
    void takePendingSet() noexcept
    {
        requests.serviceLeftover ([this] { applyRequests(); }, RequestServicer::producerRounds);
        if ((latest.load (std::memory_order_acquire) & newFlag) == 0)
            return;
        current = latest.exchange (current, std::memory_order_acq_rel) & indexMask;
        const Record& r = records[current];
        for (int k = 0; k <= order; ++k)
        {
            playing.analogDenominator[k] = r.analogDenominator[k];
            playing.analogNumerator[k] = r.analogNumerator[k];
            playing.digitalDenominator[k] = r.digitalDenominator[k];
            playing.digitalNumerator[k] = r.digitalNumerator[k];
        }
        for (int i = 0; i < numParameters; ++i)
            playing.parameterValues[i] = r.knobs[i];
        // The rate only: the digital set came with the record.
        playing.RateBase::setSampleRate (r.rate);
    }

    // The playing filter (audio thread, or any thread while nothing plays).
    const Filter& getFilter() const noexcept { return playing; }

private:
    using RateBase = BaseIIRFilter<double>;

    struct Record
    {
        double analogDenominator[order + 1]{}, analogNumerator[order + 1]{};
        double digitalDenominator[order + 1]{}, digitalNumerator[order + 1]{};
        float knobs[numParameters > 0 ? numParameters : 1]{};
        float rate = 0.0f;
    };

    static constexpr int newFlag = 4, indexMask = 3;

    void requestAndService() { requests.request ([this] { applyRequests(); }); }

    // Only the holder of the request service gets here: it alone touches the producer copy and the spare record.
    void applyRequests()
    {
        bool changed = false;
        if (rateDirty.exchange (false, std::memory_order_acquire))
        {
            const float rate = requestedRate.load (std::memory_order_relaxed);
            changed = !(producer.getSampleRate() == rate);
            producer.setSampleRate (rate);
        }
        for (int i = 0; i < numParameters; ++i)
            if (knobDirty[i].exchange (false, std::memory_order_acquire))
            {
                producer.setParameter (i, requestedKnobs[i].load (std::memory_order_relaxed), true);
                changed = true;
            }
        if (!changed)
            return;
        Record& r = records[spare];
        for (int k = 0; k <= order; ++k)
        {
            r.analogDenominator[k] = producer.analogDenominator[k];
            r.analogNumerator[k] = producer.analogNumerator[k];
            r.digitalDenominator[k] = producer.digitalDenominator[k];
            r.digitalNumerator[k] = producer.digitalNumerator[k];
        }
        for (int i = 0; i < numParameters; ++i)
            r.knobs[i] = producer.parameterValues[i];
        r.rate = producer.getSampleRate();
        spare = latest.exchange (spare | newFlag, std::memory_order_acq_rel) & indexMask;
    }

    Filter playing;  // audio thread
    Filter producer; // holder of the request service

    Record records[3];
    int current = 0;            // audio thread
    std::atomic<int> latest{1}; // with newFlag while nobody took it
    int spare = 2;              // holder of the request service

    std::atomic<float> requestedKnobs[numParameters > 0 ? numParameters : 1];
    std::atomic<bool> knobDirty[numParameters > 0 ? numParameters : 1]{};
    std::atomic<float> requestedRate{0.0f};
    std::atomic<bool> rateDirty{false};
    RequestServicer requests;
};
} // namespace VantorLib
