/*
 * Checks the array of plain, non-owning pointers: moving an element into a gap, null filling on
 * resize, growth, and search by address. Addresses inside one char array serve as the objects, so
 * nothing has to be allocated or deleted.
 */
#include "core/common/PointersArray.h"

#include <gtest/gtest.h>

#include <vector>

using Vantor::PointersArray;

namespace
{
char objects[] = "ABCDEFG";
char* const A = objects + 0;
char* const B = objects + 1;
char* const C = objects + 2;
char* const D = objects + 3;
char* const E = objects + 4;

PointersArray<char> arrayOf (std::initializer_list<char*> pointers)
{
    PointersArray<char> a;
    for (char* p : pointers)
        a.add (p);
    return a;
}

std::vector<char*> contents (const PointersArray<char>& a)
{
    return {a.begin(), a.end()};
}
} // namespace

TEST (PointersArray, MoveUsingEmptySlotShiftsOnlyUpToTheGap)
{
    struct Case
    {
        int from, to;
        bool useEmptySlot;
        std::vector<char*> before, after;
    };
    // In the first case E moves from 5 to 1, B and C shift right into the gap at 3, and D keeps
    // index 4; the vacated slot 5 becomes the null. Without the flag the same move shifts D as
    // well, and the null travels along to index 4.
    const std::vector<Case> cases{
        {5, 1, true, {A, B, C, nullptr, D, E}, {A, E, B, C, D, nullptr}},
        {0, 4, true, {A, B, nullptr, C, D, E}, {nullptr, B, C, D, A, E}},
        {5, 1, false, {A, B, C, nullptr, D, E}, {A, E, B, C, nullptr, D}},
        {3, 0, true, {A, B, C, D}, {D, A, B, C}},                   // no gap: move
        {0, 3, true, {A, B, C, D}, {B, C, D, A}},                   // no gap: move
        {1, 3, true, {A, B, C, D, nullptr}, {A, C, D, B, nullptr}}, // gap beyond to
        {2, 2, true, {A, nullptr, C}, {A, nullptr, C}},
    };
    for (const auto& c : cases)
    {
        PointersArray<char> a;
        for (char* p : c.before)
            a.add (p);
        a.moveUsingEmptySlot (c.from, c.to, c.useEmptySlot);
        EXPECT_EQ (contents (a), c.after) << c.from << " -> " << c.to << " " << c.useEmptySlot;
    }
}

TEST (PointersArray, ResizeAddsNullSlots)
{
    PointersArray<char> a = arrayOf ({A, B, C, D});
    // The array is now B, C, D. Cutting it to 2 and growing it to 6 must give nulls from index 2
    // on, not the stale D.
    a.removeAt (0); // leaves the old last slot behind the size
    a.resize (2);
    a.resize (6);
    EXPECT_EQ (contents (a), (std::vector<char*>{B, C, nullptr, nullptr, nullptr, nullptr}));
}

TEST (PointersArray, GrowsByTheArrayRuleAndComparesByIdentity)
{
    PointersArray<char> a (16);
    for (int i = 0; i < 17; ++i)
        a.add (objects + (i % 7));
    // The 17th element does not fit the initial 16 slots and triggers the growth to 26.
    EXPECT_EQ (a.getCapacity(), 26);
    EXPECT_EQ (a.indexOf (C), 2);
    // The index wraps at 7, so A was added at positions 0, 7 and 14.
    EXPECT_EQ (a.countOccurrences (A), 3);

    // Same text at another address, so it must not be found.
    char sameText[] = "A";
    EXPECT_EQ (a.indexOf (sameText), -1);
}
