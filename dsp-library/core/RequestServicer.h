#pragma once

#include <atomic>

namespace VantorLib
{
// Lock-free servicing of control requests from any number of threads. A request is stored first,
// then flagged; whoever takes the service applies every flagged request and, after letting go, looks
// again, so a request is never left behind by a caller that found the service taken. A caller that
// runs out of rounds leaves the rest to the audio thread, which services leftovers only (a producer's
// request in flight is that producer's to finish).
// Real time: wait-free; the apply step runs on whichever thread holds the service.
class RequestServicer
{
public:
    static constexpr int producerRounds = 4;

    template<typename Apply>
    void request (Apply&& apply)
    {
        pending.store (true, std::memory_order_seq_cst);
        service (apply, producerRounds);
    }

    template<typename Apply>
    void service (Apply&& apply, int rounds)
    {
        for (int round = 0; round < rounds; ++round)
        {
            if (updating.exchange (true, std::memory_order_seq_cst))
                return;
            if (pending.exchange (false, std::memory_order_seq_cst))
                apply();
            updating.store (false, std::memory_order_seq_cst);
            if (!pending.load (std::memory_order_seq_cst))
                return;
        }
        leftover.store (true, std::memory_order_release);
    }

    // The audio thread's call: services what a capped producer left behind.
    template<typename Apply>
    void serviceLeftover (Apply&& apply, int rounds = 1)
    {
        if (leftover.load (std::memory_order_relaxed) && leftover.exchange (false, std::memory_order_acq_rel))
            service (apply, rounds);
    }

private:
    std::atomic<bool> pending {false};
    std::atomic<bool> leftover {false};
    std::atomic<bool> updating {false};
};
} // namespace VantorLib
