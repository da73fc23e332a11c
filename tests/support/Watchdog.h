#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace VantorTest
{
// Fails the test process when its scope outlives the limit: a test of a lock cycle that hangs ends
// with its own message instead of the runner's time-out.
class Watchdog
{
public:
    Watchdog (std::chrono::seconds limit, const char* what)
        : thread ([this, limit, what]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (condition.wait_for (lock, limit, [this] { return done; }))
                          return;
                      std::fprintf (stderr, "watchdog: %s did not end within %lld s\n", what,
                                    (long long)limit.count());
                      std::fflush (stderr);
                      std::_Exit (EXIT_FAILURE);
                  })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        condition.notify_one();
        thread.join();
    }

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    std::thread thread;
};
} // namespace VantorTest
