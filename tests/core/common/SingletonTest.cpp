/*
 * Starts eight threads that ask for the same singleton at once, then checks that one construction
 * took place and that all of them got the same address.
 */
#include "core/common/Singleton.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class Counted : public Vantor::Singleton<Counted>
{
public:
    static inline int constructions = 0;

private:
    // The constructor is private, so the base needs this to create the instance.
    friend class Vantor::Singleton<Counted>;
    Counted() { ++constructions; }
};
} // namespace

TEST (Singleton, BuildsOneInstanceOnFirstUseFromManyThreads)
{
    // Holds only while nothing has called getInstance yet; the instance is built on first use.
    EXPECT_EQ (Counted::constructions, 0);
    std::vector<std::thread> threads;
    std::vector<Counted*> seen (8);
    // Threads write to separate slots of a vector that no longer changes size, so no lock is
    // needed.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = &Counted::getInstance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (Counted::constructions, 1);
    for (auto* p : seen)
        EXPECT_EQ (p, &Counted::getInstance());
}
