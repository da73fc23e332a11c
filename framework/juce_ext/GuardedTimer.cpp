#include "framework/juce_ext/GuardedTimer.h"

#include <juce_events/juce_events.h>

namespace Vantor::juce_ext
{
class GuardedTimer::Ticker : public juce::Timer
{
public:
    explicit Ticker (std::function<void()> fn) : callback (std::move (fn)) {}
    ~Ticker() override { stopTimer(); }

    void timerCallback() override { gate.call (callback); }

    CallGate gate;

private:
    std::function<void()> callback;
};

GuardedTimer::GuardedTimer (std::function<void()> callback) : ticker (std::make_shared<Ticker> (std::move (callback)))
{
}

GuardedTimer::~GuardedTimer()
{
    stop();
}

void GuardedTimer::start (int intervalMs)
{
    if (ticker != nullptr)
        ticker->startTimer (intervalMs);
}

void GuardedTimer::stop()
{
    if (ticker == nullptr)
        return;
    ticker->gate.close();
    ticker->stopTimer();
    // Released by a message after the one that may be calling it now; without a message manager
    // (nothing calls back) the lambda goes at once and takes the timer with it.
    juce::MessageManager::callAsync ([last = std::move (ticker)] {});
}
} // namespace Vantor::juce_ext
