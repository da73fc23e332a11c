/*
 * Drives the growable Array through its public calls and compares the resulting contents,
 * capacity, return values and element lifetimes with values worked out by hand. Most tests build a
 * small array with arrayOf, edit it, and read it back with contents, so that a whole sequence is
 * compared at once. The helper types each expose one aspect: Tracked counts constructions against
 * destructions, Record has no equality, NanRecord has one that can fail for the same object, and
 * IntComparator counts comparisons. Tracked::live is shared static state, so the test that uses it
 * sets it to zero before creating an array.
 */
#include "core/common/Array.h"
#include "core/common/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Vantor::Array;

namespace
{
// Copies through begin and end, so slots between the size and the capacity are left out of the
// comparison.
std::vector<int> contents (const Array<int>& a)
{
    return {a.begin(), a.end()};
}

// Appends one value at a time, so the block grows by the append rule instead of being sized in
// advance. Five values therefore end with capacity 5: the first append gives 2 and the third gives
// 5.
Array<int> arrayOf (std::initializer_list<int> values)
{
    Array<int> a;
    for (int v : values)
        a.add (v);
    return a;
}

// Counts live non-empty values; like a null string, the all-zero value owns nothing.
struct Tracked
{
    // Goes up for a constructed non-zero value and down for a destroyed one. An element destroyed
    // twice or not at all leaves it off the expected number.
    static inline int live = 0;
    int value = 0;

    // The bool converts to 0 or 1, so Tracked (7) adds one and Tracked (0) adds nothing.
    Tracked (int v) : value (v) { live += value != 0; }
    Tracked (const Tracked& other) : value (other.value) { live += value != 0; }
    // Assignment replaces a value without running a destructor, so the count moves by the
    // difference: 0 over 5 gives -1, 5 over 0 gives +1, and 5 over 7 gives 0. Self-assignment also
    // gives 0.
    Tracked& operator= (const Tracked& other)
    {
        live += (other.value != 0) - (value != 0);
        value = other.value;
        return *this;
    }
    // Declaring the copy constructor and the destructor leaves the type without an implicit move,
    // so moving a Tracked goes through the counted copy.
    ~Tracked() { live -= value != 0; }
    bool operator== (const Tracked& other) const { return value == other.value; }
};

// A plain record without an equality of its own.
struct Record
{
    // With no operator== here, Array has to fall back on another way to match elements;
    // TypesWithoutEqualityCompareByIdentity shows that it uses the address.
    double gain;
    int order;
};

// A record whose equality fails for NaN, as the half-band prototypes do.
struct NanRecord
{
    // Holding NaN makes x == x false, so an element does not even match itself.
    double x;
    bool operator== (const NanRecord& other) const { return x == other.x; }
};

// Orders ints ascending. The direction is a separate argument of sort, so this class does not
// change for a descending sort.
struct IntComparator : Vantor::AbstractComparator<int>
{
    // Mutable because compare is const but still has to count. The count runs on across sorts that
    // share one comparator.
    mutable int calls = 0;
    int compare (const int& a, const int& b) const override
    {
        ++calls;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    bool equals (const int& a, const int& b) const override { return a == b; }
};
} // namespace

// Growth happens only when an append does not fit, and the new capacity is n + n/2 + 1 for the
// needed size n. For n = 6 that is 6 + 3 + 1 = 10, which lasts until size 11 asks for 11 + 5 + 1 =
// 17.
TEST (Array, GrowsToHalfAgainPlusOneAndNeverShrinks)
{
    // size reached -> capacity after that append
    const std::vector<std::pair<int, int>> steps{{1, 2}, {3, 5}, {6, 10}, {11, 17}, {18, 28}, {29, 44}, {45, 68}};
    Array<int> a;
    EXPECT_EQ (a.getCapacity(), 0);
    int previous = 0;
    for (int n = 1; n <= 45; ++n)
    {
        a.add (n);
        for (auto [size, capacity] : steps)
        {
            if (size == n)
            {
                EXPECT_EQ (a.getCapacity(), capacity) << "after " << n;
            }
        }
        // Covers the sizes that are missing from steps as well: capacity may stay or rise, but not
        // fall, while appending.
        EXPECT_GE (a.getCapacity(), previous);
        previous = a.getCapacity();
    }

    // Leaves 5 of the 45 elements, then 1, and the block keeps its 68 slots. Only clear gives the
    // storage up and returns the capacity to 0.
    a.removeRange (0, 40, false);
    a.truncate (1);
    EXPECT_EQ (a.getCapacity(), 68);
    a.clear();
    EXPECT_EQ (a.getCapacity(), 0);

    // The constructor argument reserves slots without creating elements. The 17th append overflows
    // the 16 slots and grows by the same rule: 17 + 8 + 1 = 26.
    Array<int> presized (16);
    EXPECT_EQ (presized.size(), 0);
    EXPECT_EQ (presized.getCapacity(), 16);
    for (int n = 1; n <= 17; ++n)
        presized.add (n);
    EXPECT_EQ (presized.getCapacity(), 26);
}

// Table-driven: each edit runs on a new array {1, 2, 3, 4, 5}, so cases do not affect one another
// and can be added in any order. Return values are checked inside the lambdas, the contents in the
// loop below.
TEST (Array, EditsShiftTheOtherElements)
{
    struct Case
    {
        const char* name;
        std::function<void (Array<int>&)> edit;
        std::vector<int> expected;
    };
    // Captured by reference in the lambdas of the table, so this array and the empty one have to
    // be declared before cases and outlive its use.
    const Array<int> seven = arrayOf ({7, 8});
    const Array<int> none;
    // Some rows fix details that are easy to change by accident. Inserting an empty array returns
    // true but appending one returns false. The end index of removeRange is exclusive unless the
    // flag is true, and that of clearRange is exclusive. The second argument of move is the final
    // position, so move (0, 3) puts 1 at index 3. The self rows need the source read as it was
    // before the edit began.
    const std::vector<Case> cases{
        {"insert front", [] (Array<int>& a) { a.insert (0, 9); }, {9, 1, 2, 3, 4, 5}},
        {"insert middle", [] (Array<int>& a) { a.insert (2, 9); }, {1, 2, 9, 3, 4, 5}},
        {"insert end", [] (Array<int>& a) { a.insert (5, 9); }, {1, 2, 3, 4, 5, 9}},
        {"addFirst", [] (Array<int>& a) { a.addFirst (9); }, {9, 1, 2, 3, 4, 5}},
        {"insertAll", [&] (Array<int>& a) { EXPECT_TRUE (a.insertAll (1, seven)); }, {1, 7, 8, 2, 3, 4, 5}},
        {"insertAll empty", [&] (Array<int>& a) { EXPECT_TRUE (a.insertAll (1, none)); }, {1, 2, 3, 4, 5}},
        {"addAll", [&] (Array<int>& a) { EXPECT_TRUE (a.addAll (seven)); }, {1, 2, 3, 4, 5, 7, 8}},
        {"addAll empty", [&] (Array<int>& a) { EXPECT_FALSE (a.addAll (none)); }, {1, 2, 3, 4, 5}},
        {"removeAt front", [] (Array<int>& a) { EXPECT_EQ (a.removeAt (0), 1); }, {2, 3, 4, 5}},
        {"removeAt middle", [] (Array<int>& a) { EXPECT_EQ (a.removeAt (2), 3); }, {1, 2, 4, 5}},
        {"removeLast", [] (Array<int>& a) { EXPECT_EQ (a.removeLast(), 5); }, {1, 2, 3, 4}},
        {"removeRange", [] (Array<int>& a) { a.removeRange (1, 3, false); }, {1, 4, 5}},
        {"removeRange inclusive", [] (Array<int>& a) { a.removeRange (1, 3, true); }, {1, 5}},
        {"truncate", [] (Array<int>& a) { a.truncate (2); }, {1, 2}},
        {"truncate above size", [] (Array<int>& a) { a.truncate (9); }, {1, 2, 3, 4, 5}},
        {"move up", [] (Array<int>& a) { a.move (0, 3); }, {2, 3, 4, 1, 5}},
        {"move down", [] (Array<int>& a) { a.move (3, 0); }, {4, 1, 2, 3, 5}},
        {"swap", [] (Array<int>& a) { a.swap (0, 4); }, {5, 2, 3, 4, 1}},
        {"set", [] (Array<int>& a) { EXPECT_TRUE (a.set (1, 9)); }, {1, 9, 3, 4, 5}},
        {"removeAll",
         [] (Array<int>& a) {
             // The 6 has no match and is ignored; the order of the argument does not matter.
             a.removeAll (arrayOf ({5, 1, 6}));
         },
         {2, 3, 4}},
        {"retainAll",
         [] (Array<int>& a) {
             // Survivors keep the order they had in a, giving {2, 4} and not the argument's {4,
             // 2}.
             a.retainAll (arrayOf ({4, 2, 6}));
         },
         {2, 4}},
        {"retainAll empty", [&] (Array<int>& a) { a.retainAll (none); }, {}},
        {"addIfAbsent present", [] (Array<int>& a) { EXPECT_FALSE (a.addIfAbsent (3)); }, {1, 2, 3, 4, 5}},
        {"addIfAbsent absent", [] (Array<int>& a) { EXPECT_TRUE (a.addIfAbsent (6)); }, {1, 2, 3, 4, 5, 6}},
        {"resetElements", [] (Array<int>& a) { a.resetElements(); }, {0, 0, 0, 0, 0}},
        {"clearRange", [] (Array<int>& a) { a.clearRange (1, 3); }, {1, 0, 0, 4, 5}},
        {"addAll self", [] (Array<int>& a) { a.addAll (a); }, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}},
        {"insertAll self", [] (Array<int>& a) { a.insertAll (1, a); }, {1, 1, 2, 3, 4, 5, 2, 3, 4, 5}},
        {"removeAll self", [] (Array<int>& a) { a.removeAll (a); }, {}},
        {"add own element", [] (Array<int>& a) { a.add (a.getReference (0)); }, {1, 2, 3, 4, 5, 1}},
    };
    for (const auto& c : cases)
    {
        Array<int> a = arrayOf ({1, 2, 3, 4, 5}); // full: "add own element" must grow the block
        c.edit (a);
        EXPECT_EQ (contents (a), c.expected) << c.name;
    }
}

// The results are true only when something was removed, so repeating a removal that has used up
// its matches gives false.
TEST (Array, OccurrenceRemovals)
{
    Array<int> a = arrayOf ({1, 2, 1, 3, 1});
    EXPECT_EQ (a.countOccurrences (1), 3);
    EXPECT_TRUE (a.removeAllOccurrences (1));
    EXPECT_EQ (contents (a), (std::vector<int>{2, 3}));
    EXPECT_FALSE (a.removeAllOccurrences (1));

    a = arrayOf ({4, 5, 4, 5});
    // Takes index 1 from {4, 5, 4, 5}; the following call takes the later of the two 4s, now at
    // index 1, and leaves {4, 5}.
    EXPECT_TRUE (a.removeFirstOccurrence (5));
    EXPECT_EQ (contents (a), (std::vector<int>{4, 4, 5}));
    EXPECT_TRUE (a.removeLastOccurrence (4));
    EXPECT_EQ (contents (a), (std::vector<int>{4, 5}));
    EXPECT_FALSE (a.removeFirstOccurrence (9));
    EXPECT_TRUE (a.removeLastOccurrence (4)) << "an only match at index 0";
    EXPECT_EQ (contents (a), (std::vector<int>{5}));

    // A backward search over no elements has to report no match and must not read a slot.
    Array<int> empty;
    EXPECT_FALSE (empty.removeLastOccurrence (4));
}

// Closing a gap moves the tail down and would leave its old bytes behind. The vacated slots have
// to be zeroed, since later code may treat unused slots as empty values.
TEST (Array, RemovalLeavesNoByteCopiesBehindTheSize)
{
    Array<int> a = arrayOf ({1, 2, 3, 4});
    a.removeAt (0);
    a.removeRange (0, 1, false);
    // Slots 2 and 3 lie past the size but inside the block: four appends gave capacity 5 and
    // removals do not shrink it. That is why the test can read them through the raw pointer.
    const int* raw = a.begin();
    EXPECT_EQ (raw[0], 3);
    EXPECT_EQ (raw[1], 4);
    EXPECT_EQ (raw[2], 0);
    EXPECT_EQ (raw[3], 0);
}

TEST (Array, EqualsComparesSizesThenPairs)
{
    EXPECT_TRUE (Array<int>().equals (Array<int>()));
    EXPECT_FALSE (arrayOf ({1}).equals (arrayOf ({1, 1})));
    EXPECT_TRUE (arrayOf ({1, 2}).equals (arrayOf ({1, 2})));
    EXPECT_FALSE (arrayOf ({1, 2}).equals (arrayOf ({2, 1})));
}

// Adding stores a copy, so outside has a different address from both elements although its fields
// are equal. A search succeeds only with a reference into the array itself.
TEST (Array, TypesWithoutEqualityCompareByIdentity)
{
    Array<Record> a;
    const Record outside{1.0, 2};
    a.add (outside);
    a.add (outside);
    EXPECT_EQ (a.indexOf (outside), -1);
    EXPECT_EQ (a.indexOf (a.getReference (1)), 1);
    EXPECT_EQ (a.countOccurrences (a.getReference (0)), 1);
    EXPECT_TRUE (a.equals (a));

    // Copying gives the elements new addresses, so an array differs from its own copy here. Two
    // empty arrays are still equal because there is no pair to compare.
    const Array<Record> copy (a);
    EXPECT_FALSE (a.equals (copy));
    EXPECT_TRUE (Array<Record>().equals (Array<Record>()));

    EXPECT_FALSE (a.removeAllOccurrences (outside));
    // The argument refers to slot 0, and the second record moves into that slot once the first is
    // gone. The size of 1 requires that the moved record is not matched again by its address.
    EXPECT_TRUE (a.removeAllOccurrences (a.getReference (0)));
    EXPECT_EQ (a.size(), 1);

    a.add (outside);
    a.retainAll (copy); // copy holds none of a's elements
    EXPECT_EQ (a.size(), 0);
}

// Removal by value would make no progress on a NaN element, because searching for it finds
// nothing. retainAll therefore has to drop elements by position to finish and leave only 1.0.
TEST (Array, RetainAllEndsForElementsUnequalToThemselves)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Array<NanRecord> a, other;
    a.add ({nan});
    a.add ({1.0});
    other.add ({1.0});
    a.retainAll (other);
    ASSERT_EQ (a.size(), 1);
    EXPECT_EQ (a.getReference (0).x, 1.0);
}

// Follows the live count through edits, copying, assignment and resetting. Temporaries passed to
// add are destroyed at the end of their statement, so the count checked afterwards equals the
// non-zero elements held.
TEST (Array, ElementsAreConstructedAndDestroyedExactlyOnce)
{
    Tracked::live = 0;
    {
        Array<Tracked> a;
        for (int v = 1; v <= 6; ++v)
            a.add (Tracked (v));
        EXPECT_EQ (Tracked::live, 6);

        // One element leaves and one arrives, while move and swap only reorder, so the count
        // returns to 6.
        a.removeAt (1);
        a.insert (0, Tracked (9));
        a.move (0, 4);
        a.swap (1, 2);
        EXPECT_EQ (Tracked::live, 6);

        Array<Tracked> b (a);
        EXPECT_EQ (Tracked::live, 12);
        // Assignment has to release b's six old values as it takes six new ones; otherwise the
        // count would reach 18.
        b = a;
        EXPECT_EQ (Tracked::live, 12);
        // The size stays 6 but the elements become zero values, which Tracked does not count, so
        // only a's six remain live.
        b.resetElements();
        EXPECT_EQ (b.size(), 6);
        EXPECT_EQ (Tracked::live, 6);
        EXPECT_EQ (b.getReference (3).value, 0);

        // From six elements, 6 - 2 = 4, and truncating to 3 removes one more.
        a.removeRange (0, 2, false);
        a.truncate (3);
        EXPECT_EQ (Tracked::live, 3);
        a.clear();
        EXPECT_EQ (Tracked::live, 0);
        // Leaves one live element for the array's destructor, which the check after the scope
        // depends on.
        a.add (Tracked (1));
    }
    EXPECT_EQ (Tracked::live, 0);
}

TEST (Array, SortUsesTheComparatorInEitherDirection)
{
    IntComparator comparator;
    // With fewer than two elements there is nothing to order, so the comparator must not be
    // called. This loop runs first because the later sorts raise the shared count.
    for (auto values : {std::vector<int>{}, std::vector<int>{4}})
    {
        Array<int> a;
        for (int v : values)
            a.add (v);
        a.sort (comparator, true);
        EXPECT_EQ (comparator.calls, 0);
    }

    // Covers an exchanged pair, repeated values, input already in order and all-equal input. Equal
    // ints look alike, so nothing here shows whether the sort is stable.
    const std::vector<std::vector<int>> inputs{{2, 1}, {5, 3, 9, 1, 3, 7}, {1, 2, 3, 4}, {4, 4, 4}};
    for (const auto& input : inputs)
    {
        Array<int> a;
        for (int v : input)
            a.add (v);
        auto sorted = input;
        std::sort (sorted.begin(), sorted.end());
        a.sort (comparator, true);
        EXPECT_EQ (contents (a), sorted);
        // Runs on the array just sorted ascending, so the descending sort starts from fully
        // reversed input.
        a.sort (comparator, false);
        EXPECT_EQ (contents (a), std::vector<int> (sorted.rbegin(), sorted.rend()));
    }
}

// Operations built on others must reach them through the virtual table.
TEST (Array, DerivedOverridesSeeTheBuiltOnOperations)
{
    // Each override logs one letter and then calls the base version by qualified name, which
    // avoids recursing into itself. The log therefore records the order of nested virtual calls.
    struct Recording : Array<int>
    {
        std::string log;
        bool insert (int index, const int& value) override
        {
            log += "i";
            return Array<int>::insert (index, value);
        }
        bool add (const int& value) override
        {
            log += "a";
            return Array<int>::add (value);
        }
        int removeAt (int index) override
        {
            log += "r";
            return Array<int>::removeAt (index);
        }
        void swap (int i, int j) override
        {
            log += "s";
            Array<int>::swap (i, j);
        }
    };

    Recording a;
    a.addFirst (3);
    a.addLast (1);
    a.addIfAbsent (2);
    // Split by call: addFirst gives "i", addLast gives "ai" and addIfAbsent gives "ai", because
    // add in turn goes through insert.
    EXPECT_EQ (a.log, "iaiai");
    a.log.clear();
    IntComparator comparator;
    a.sort (comparator, true);
    // Only the presence of a swap is checked, since the number depends on the sorting method.
    EXPECT_NE (a.log.find ('s'), std::string::npos);
    a.log.clear();
    a.removeFirst();
    a.removeLast();
    a.add (5);
    a.add (5);
    a.removeAllOccurrences (5);
    a.removeFirstOccurrence (2);
    // The two end removals give "rr", two appends "aiai", removing both 5s "rr", and removing the
    // 2 a last "r". Each removed element thus goes through removeAt once.
    EXPECT_EQ (a.log, "rraiairrr");
}

// hasNext has to be asked before next. The position counts the elements already returned, so it
// equals the size at the end.
TEST (Array, IteratorWalksFromTheFront)
{
    const Array<int> a = arrayOf ({3, 1, 2});
    std::vector<int> seen;
    Array<int>::Iterator it (a);
    while (it.hasNext())
        seen.push_back (it.next());
    EXPECT_EQ (seen, contents (a));
    EXPECT_EQ (it.getPosition(), 3);
}

// Strings own shared text, so shifting them inside the block must neither lose nor duplicate a
// reference.
TEST (Array, SharedTextsSurviveRelocation)
{
    using Vantor::String;
    Array<String> a;
    for (const char* text : {"one", "two", "three"})
        a.add (String (text));
    // The argument refers to an element that the insertion itself shifts, so its value has to be
    // secured first. The array goes from {one, two, three} to {one, three, two, three}, then to
    // {three, two, three} and finally {two, three, three}.
    a.insert (1, a.getReference (2));
    a.removeAt (0);
    a.move (0, 2);
    Array<String> copy (a);
    EXPECT_TRUE (copy.equals (a));
    EXPECT_EQ (std::string (copy.getReference (0).toUTF8()), "two");
    EXPECT_EQ (std::string (copy.getReference (2).toUTF8()), "three");

    // Resetting drops this array's hold on the texts; the copy keeps its own, so its strings must
    // stay non-null.
    a.resetElements();
    EXPECT_EQ (a.size(), 3);
    for (const auto& s : a)
        EXPECT_TRUE (s.isNull());
    EXPECT_FALSE (copy.getReference (1).isNull());
}
