#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace Vantor::juce_ext
{
// Admits calls into an object until closed. close() waits for a call that has begun on another
// thread to return (one on the closing thread itself is not waited for), so that what the calls
// reach may be destroyed once it returns. Never on the audio thread.
class CallGate
{
public:
    // Runs fn unless the gate is closed; false when it did not run.
    template<typename Function>
    bool call (Function&& fn)
    {
        const std::lock_guard<std::recursive_mutex> guard (lock);
        if (closed)
            return false;
        fn();
        return true;
    }

    void close()
    {
        const std::lock_guard<std::recursive_mutex> guard (lock);
        closed = true;
    }

private:
    std::recursive_mutex lock;
    bool closed = false;
};

// A message-thread timer whose stop() waits for a callback that another thread has already begun.
// juce::Timer does not: its timer thread calls back after dropping its lock, and a plug-in's
// wrapper runs the timers on a message thread of its own while the host destroys the instance on
// another. The JUCE timer itself outlives stop(): it is released on the message thread, after any
// call JUCE had already picked it for, and that call finds the gate closed.
// start() and stop() from any thread but the audio thread; after stop() the timer never starts again.
class GuardedTimer
{
public:
    explicit GuardedTimer (std::function<void()> callback);
    ~GuardedTimer();
    GuardedTimer (const GuardedTimer&) = delete;
    GuardedTimer& operator= (const GuardedTimer&) = delete;

    void start (int intervalMs);
    void stop();

private:
    class Ticker;
    std::shared_ptr<Ticker> ticker;
};
} // namespace Vantor::juce_ext
