/*
 * Checks when an owning pointer array deletes its objects and when it merely lets them go. Objects
 * append their letter to a log string as they are destroyed, so a text such as "BDC" shows what
 * was deleted and in which order. The fixture hands A to D to the array; a test then edits the
 * array and reads the log.
 */
#include "core/common/OwnedPointersArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::OwnedPointersArray;
using Vantor::PointersArray;

namespace
{
struct Base
{
    virtual ~Base() = default;
};

// Records its destruction through the base's virtual destructor.
struct Object : Base
{
    std::string* log;
    char name;
    Object (std::string& l, char n) : log (&l), name (n) {}
    ~Object() override { *log += name; }
};

struct OwnedFixture : testing::Test
{
    // Declared before the array because members are destroyed in reverse order: objects still held
    // at teardown write into this string.
    std::string deleted;
    OwnedPointersArray<Base> array;
    Base* objects[4];

    OwnedFixture()
    {
        for (int i = 0; i < 4; ++i)
        {
            objects[i] = new Object (deleted, static_cast<char> ('A' + i));
            array.add (objects[i]);
        }
    }
};
} // namespace

TEST_F (OwnedFixture, DestructorDeletesInIndexOrderSkippingNulls)
{
    {
        OwnedPointersArray<Base> local;
        local.add (new Object (deleted, 'x'));
        local.add (nullptr);
        local.add (new Object (deleted, 'y'));
    }
    EXPECT_EQ (deleted, "xy");
}

TEST_F (OwnedFixture, SetDeletesTheReplacedObjectOnly)
{
    // Storing the pointer a slot already holds must delete nothing, or the slot would be left
    // pointing at a dead object.
    EXPECT_FALSE (array.set (1, objects[1]));
    EXPECT_EQ (deleted, "");
    EXPECT_TRUE (array.set (1, new Object (deleted, 'n')));
    EXPECT_EQ (deleted, "B");
}

TEST_F (OwnedFixture, RemovalsDeleteWhatTheyRemove)
{
    // The result is null because the removed object is already deleted. What remains is A, C, D,
    // so removing D by pointer leaves C as the last element and the log grows to "BDC".
    EXPECT_EQ (array.removeAt (1), nullptr);
    EXPECT_EQ (deleted, "B");
    EXPECT_TRUE (array.removeFirstOccurrence (objects[3]));
    array.removeLast();
    EXPECT_EQ (deleted, "BDC");
    EXPECT_EQ (array.size(), 1);
}

TEST_F (OwnedFixture, TruncateAndResizeDeleteTheTail)
{
    array.truncate (1);
    EXPECT_EQ (deleted, "BCD");
    EXPECT_EQ (array.size(), 1);

    OwnedPointersArray<Base> other;
    std::string log;
    for (char c : std::string ("abcd"))
        other.add (new Object (log, c));
    other.resize (2);
    EXPECT_EQ (log, "cd");
    // Growing from 2 to 6 fills slots 2 to 5 with null, not with the old pointers to c and d.
    other.resize (6);
    ASSERT_EQ (other.size(), 6);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ (other.getReference (i), nullptr);
}

TEST_F (OwnedFixture, RemoveAllAndRetainAllDeleteByIdentity)
{
    PointersArray<Base> pick;
    pick.add (objects[2]);
    pick.add (objects[0]);
    // For a while B has two owners; without resetElements below, both would delete it.
    OwnedPointersArray<Base> keep;
    keep.add (objects[1]);

    array.removeAll (pick);
    // Deletion follows the order of pick, C before A, not the index order.
    EXPECT_EQ (deleted, "CA");
    array.retainAll (keep);
    EXPECT_EQ (deleted, "CAD");
    ASSERT_EQ (array.size(), 1);
    EXPECT_EQ (array.getReference (0), objects[1]);
    keep.resetElements(); // only nulls the slot: array still owns B
    EXPECT_EQ (deleted, "CAD");
}

TEST_F (OwnedFixture, ClearDeletesAllAndKeepsTheStorage)
{
    const int capacity = array.getCapacity();
    array.clear();
    EXPECT_EQ (deleted, "ABCD");
    EXPECT_EQ (array.size(), 0);
    EXPECT_EQ (array.getCapacity(), capacity);
}

TEST_F (OwnedFixture, RemoveRangeOnlyDropsThePointers)
{
    // The end index is exclusive: B and C leave, A and D stay. The test must then delete the two
    // itself.
    array.removeRange (1, 3, false);
    EXPECT_EQ (deleted, "");
    EXPECT_EQ (array.size(), 2);
    delete objects[1];
    delete objects[2];
    EXPECT_EQ (deleted, "BC");
}

TEST_F (OwnedFixture, AddAllTakesOwnership)
{
    PointersArray<Base> more;
    EXPECT_TRUE (array.addAll (more));
    // The plain array does not own e, so clearing the owning array is its single deletion.
    more.add (new Object (deleted, 'e'));
    EXPECT_TRUE (array.addAll (more));
    array.clear();
    EXPECT_EQ (deleted, "ABCDe");
}
