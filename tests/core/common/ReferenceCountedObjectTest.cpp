/*
 * Checks the life cycle of an intrusively counted object: references are added and released by
 * hand, and the last release runs the hook and then deletes the object. Both steps write to a log
 * outside the object, which can still be read after the deletion.
 */
#include "core/common/ReferenceCountedObject.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
struct Counted : Vantor::ReferenceCountedObject<Counted>
{
    explicit Counted (std::string& log) : log (log) {}
    ~Counted() override { log += "delete;"; }
    void releaseHook() override { log += "hook;"; }
    std::string& log;
};
} // namespace

TEST (ReferenceCountedObject, LastReleaseCallsTheHookThenDeletes)
{
    std::string log;
    auto* object = new Counted (log);
    // Creation takes no reference, so the creator has to add the first one.
    EXPECT_EQ (object->getReferenceCount(), 0);
    object->incReferenceCount();
    object->incReferenceCount();
    EXPECT_FALSE (object->decReferenceCount());
    EXPECT_EQ (log, "");
    EXPECT_EQ (object->getReferenceCount(), 1);
    // True means the object is gone; from here on the test may read just the log, not the pointer.
    EXPECT_TRUE (object->decReferenceCount());
    EXPECT_EQ (log, "hook;delete;");
}

TEST (ReferenceCountedObject, ReferencesFromManyThreadsReleaseExactlyOnce)
{
    std::string log;
    auto* object = new Counted (log);
    // This reference keeps the count at 1 or more while the threads run, so none of their releases
    // can delete the object early.
    object->incReferenceCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [object]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    object->incReferenceCount();
                    object->decReferenceCount();
                }
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (log, "");
    EXPECT_EQ (object->getReferenceCount(), 1);
    object->decReferenceCount();
    EXPECT_EQ (log, "hook;delete;");
}
