/*
 * Checks an owning set of pointers: which additions it refuses, and which operations delete an
 * object rather than just drop its pointer. Objects log their letter on destruction, so the log
 * gives both the deletions and their order.
 */
#include "core/common/OwnedPointersSet.h"
#include "core/common/PointersArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::OwnedPointersSet;
using Vantor::PointersArray;

namespace
{
struct Object
{
    std::string* log;
    char name;
    Object (std::string& l, char n) : log (&l), name (n) {}
    ~Object() { *log += name; }
};
} // namespace

TEST (OwnedPointersSet, RefusesAPointerItHoldsAndDeletesFrontToBack)
{
    std::string deleted;
    {
        OwnedPointersSet<Object> set (16);
        Object* a = new Object (deleted, 'a');
        Object* b = new Object (deleted, 'b');
        EXPECT_TRUE (set.add (a));
        // Goes in front of a, so the order is b, a and later c, which is the order of the final
        // log.
        EXPECT_TRUE (set.addFirst (b));
        EXPECT_FALSE (set.add (a));
        EXPECT_FALSE (set.insert (0, b));

        PointersArray<Object> more;
        more.add (a);
        more.add (new Object (deleted, 'c'));
        // One refused element makes the result false, yet the others are still added. The refused
        // a is not deleted, since the set already owns it.
        EXPECT_FALSE (set.addAll (more)) << "a is refused, c taken";
        EXPECT_EQ (set.size(), 3);
        EXPECT_EQ (deleted, "");
    }
    EXPECT_EQ (deleted, "bac");
}

TEST (OwnedPointersSet, SetReplacesWithoutAPresenceTest)
{
    std::string deleted;
    OwnedPointersSet<Object> set;
    Object* a = new Object (deleted, 'a');
    set.add (a);
    set.add (new Object (deleted, 'b'));
    // Putting a back into its own slot changes nothing and keeps it alive.
    EXPECT_FALSE (set.set (0, a));
    EXPECT_TRUE (set.set (1, new Object (deleted, 'c')));
    EXPECT_EQ (deleted, "b");

    EXPECT_EQ (set.removeAt (0), nullptr);
    EXPECT_EQ (deleted, "ba");

    const int capacity = set.getCapacity();
    set.clear();
    EXPECT_EQ (deleted, "bac");
    EXPECT_EQ (set.getCapacity(), capacity);
}

TEST (OwnedPointersSet, TruncateOnlyDropsThePointers)
{
    std::string deleted;
    // Lives on the stack, so a deletion by truncate would be an invalid delete. Its own 'k' is
    // logged after the check below, at the end of the test.
    Object kept (deleted, 'k');
    {
        OwnedPointersSet<Object> set;
        set.add (new Object (deleted, 'a'));
        set.add (&kept);
        set.truncate (1);
    }
    EXPECT_EQ (deleted, "a");
}
