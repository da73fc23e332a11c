/*
 * Checks the set, an ordered array that refuses values equal to one it holds. A table runs one
 * edit per case on the set 1, 2, 3 and compares the returned flag and the resulting order. Further
 * tests show that the element's own equality operator decides what counts as present, for records
 * as well as for texts.
 */
#include "core/common/Set.h"
#include "core/common/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Vantor::Array;
using Vantor::Set;

namespace
{
template<typename A>
std::vector<int> contents (const A& a)
{
    return {a.begin(), a.end()};
}

// Adds one by one, so a repeated value is refused and the first position wins.
Set<int> setOf (std::initializer_list<int> values)
{
    Set<int> s;
    for (int v : values)
        s.add (v);
    return s;
}

// A binding-like record: only the target takes part in equality.
struct Binding
{
    int target;
    int message;
    bool operator== (const Binding& other) const { return target == other.target; }
};
} // namespace

TEST (Set, RefusesValuesAlreadyPresent)
{
    // The edit gets its own set; result is the flag it returns and expected the contents
    // afterwards, in order.
    struct Case
    {
        const char* name;
        std::function<bool (Set<int>&)> edit;
        bool result;
        std::vector<int> expected;
    };
    // Bulk calls return true when no element was refused, which includes adding an empty array.
    // Setting a slot to a value already in the set is refused, even if it is that slot's own
    // value.
    const std::vector<Case> cases{
        {"add present", [] (Set<int>& s) { return s.add (2); }, false, {1, 2, 3}},
        {"add absent", [] (Set<int>& s) { return s.add (4); }, true, {1, 2, 3, 4}},
        {"addFirst present", [] (Set<int>& s) { return s.addFirst (3); }, false, {1, 2, 3}},
        {"addFirst absent", [] (Set<int>& s) { return s.addFirst (0); }, true, {0, 1, 2, 3}},
        {"addLast present", [] (Set<int>& s) { return s.addLast (1); }, false, {1, 2, 3}},
        {"addIfAbsent present", [] (Set<int>& s) { return s.addIfAbsent (1); }, false, {1, 2, 3}},
        {"insert present", [] (Set<int>& s) { return s.insert (1, 3); }, false, {1, 2, 3}},
        {"insert absent", [] (Set<int>& s) { return s.insert (1, 7); }, true, {1, 7, 2, 3}},
        {"set to own value", [] (Set<int>& s) { return s.set (1, 2); }, false, {1, 2, 3}},
        {"set to other present", [] (Set<int>& s) { return s.set (0, 3); }, false, {1, 2, 3}},
        {"set absent", [] (Set<int>& s) { return s.set (0, 9); }, true, {9, 2, 3}},
        {"addAll empty", [] (Set<int>& s) { return s.addAll (Array<int>()); }, true, {1, 2, 3}},
        {"addAll some present",
         [] (Set<int>& s) {
             // 2 is refused and turns the result false, but 4 and 5 around it are still appended.
             return s.addAll (setOf ({4, 2, 5}));
         },
         false,
         {1, 2, 3, 4, 5}},
        {"addAll all new",
         [] (Set<int>& s) {
             return s.addAll (setOf ({4, 5}));
         },
         true,
         {1, 2, 3, 4, 5}},
        // element k goes to index + k whether or not the earlier ones were accepted
        {"insertAll",
         [] (Set<int>& s) {
             // 7 goes to index 0, giving 7, 1, 2, 3. The 2 is refused, and 8 still goes to index 0
             // + 2, which gives 7, 1, 8, 2, 3.
             return s.insertAll (0, setOf ({7, 2, 8}));
         },
         false,
         {7, 1, 8, 2, 3}},
        {"insertAll all new",
         [] (Set<int>& s) {
             return s.insertAll (1, setOf ({7, 8}));
         },
         true,
         {1, 7, 8, 2, 3}},
        {"insertAll self", [] (Set<int>& s) { return s.insertAll (0, s); }, false, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        // The second 2 is refused, so the starting point is 1, 2, 3 for the edits.
        Set<int> s = setOf ({1, 2, 3, 2});
        EXPECT_EQ (c.edit (s), c.result) << c.name;
        EXPECT_EQ (contents (s), c.expected) << c.name;
    }
}

TEST (Set, ElementEqualityDecidesWhatIsPresent)
{
    Set<Binding> bindings;
    EXPECT_TRUE (bindings.add ({5, 1}));
    // The refused record leaves the first one, with message 1, in place.
    EXPECT_FALSE (bindings.add ({5, 2})) << "same target, other message";
    EXPECT_TRUE (bindings.add ({6, 1}));
    EXPECT_EQ (bindings.size(), 2);

    const Set<Binding> copy (bindings);
    EXPECT_TRUE (copy.equals (bindings));
}

TEST (Set, RefusesATextItHolds)
{
    using Vantor::String;
    Set<String> names;
    EXPECT_TRUE (names.add (String ("Clean")));
    EXPECT_TRUE (names.add (String ("Crunch")));
    EXPECT_FALSE (names.add (String ("Clean")));
    // Case matters, so this is a third text beside "Clean" and "Crunch".
    EXPECT_TRUE (names.add (String ("clean"))) << "exact comparison";
    EXPECT_FALSE (names.set (1, String ("Crunch")));
    EXPECT_EQ (names.size(), 3);
}
