/*
 * Checks the variant value, which holds null, a bool, an int, a double, a string, an object or an
 * array, and the named members that make up an object. Objects are arrays of name and value pairs,
 * so the static NamedVariant calls work on the array that getMembers returns. The tests cover
 * defaults, strict equality, deep copies, reuse of storage on assignment, and replacing a value by
 * a part of itself. Null equals nothing, and that rule carries over to whatever contains a null.
 */
#include "core/common/NamedVariant.h"
#include "core/common/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Vantor::Array;
using Vantor::NamedVariant;
using Vantor::String;
using Vantor::Variant;
using Type = Vantor::Variant::Type;

namespace
{
// Keeps the order of the list, which matters because objects compare member by member in order.
Array<NamedVariant> members (std::initializer_list<NamedVariant> list)
{
    Array<NamedVariant> a;
    for (const auto& m : list)
        a.add (m);
    return a;
}

Variant arrayOf (std::initializer_list<Variant> list)
{
    // Starts as an array, so even an empty list gives an empty array and not null.
    Variant v (Type::Array);
    for (const auto& e : list)
        v.getArray().add (e);
    return v;
}
} // namespace

TEST (Variant, TypeDefaults)
{
    EXPECT_TRUE (Variant().isNull());
    EXPECT_TRUE (Variant (Type::Null).isNull());

    Variant b (Type::Bool), i (Type::Int), d (Type::Double);
    EXPECT_TRUE (b.isBool());
    EXPECT_FALSE (b.getBool());
    EXPECT_TRUE (i.isInt());
    EXPECT_EQ (i.getInt(), 0);
    EXPECT_EQ (d.getType(), Type::Double);
    EXPECT_TRUE (d.isNumber());
    EXPECT_EQ (d.getDouble(), 0.0);

    // A string value without text: a null string, not the empty one.
    Variant s (Type::String);
    EXPECT_TRUE (s.isString());
    EXPECT_TRUE (s.getString().isNull());

    Variant o (Type::Object);
    EXPECT_TRUE (o.isObject());
    EXPECT_EQ (o.getMembers().size(), 0);
    // A new object reserves no room for members, while a new array below starts with 16 slots.
    EXPECT_EQ (o.getMembers().getCapacity(), 0);

    Variant a (Type::Array);
    EXPECT_TRUE (a.isArray());
    EXPECT_EQ (a.getArray().size(), 0);
    EXPECT_EQ (a.getArray().getCapacity(), 16);
}

TEST (Variant, Equality)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Variant nullString (Type::String);
    struct Case
    {
        const char* what;
        Variant a, b;
        bool equal;
    };
    // Types must match before values are compared, so int 1 and double 1.0 differ. Doubles follow
    // the usual floating-point rules: both zeros are equal and NaN is not equal to itself. Null
    // and null strings equal nothing, and one of them inside an array makes the arrays unequal.
    const Case cases[] = {
        { "null and null", Variant(), Variant(), false },
        { "int 1 and double 1.0", Variant (1), Variant (1.0), false },
        { "0.0 and -0.0", Variant (0.0), Variant (-0.0), true },
        { "NaN and NaN", Variant (nan), Variant (nan), false },
        { "true and true", Variant (true), Variant (true), true },
        { "true and false", Variant (true), Variant (false), false },
        { "same texts", Variant ("abc"), Variant (String ("abc")), true },
        { "empty texts", Variant (""), Variant (""), true },
        { "null strings", nullString, nullString, false },
        { "a=1,b=2 and b=2,a=1",
          Variant (members ({ { "a", 1 }, { "b", 2 } })),
          Variant (members ({ { "b", 2 }, { "a", 1 } })),
          false },
        { "equal objects",
          Variant (members ({ { "a", 1 }, { "b", "x" } })),
          Variant (members ({ { "a", 1 }, { "b", "x" } })),
          true },
        { "arrays in order", arrayOf ({ 1, "x", true }), arrayOf ({ 1, "x", true }), true },
        { "arrays of other lengths", arrayOf ({ 1 }), arrayOf ({ 1, 1 }), false },
        { "arrays holding null", arrayOf ({ Variant() }), arrayOf ({ Variant() }), false },
        { "int and string", Variant (1), Variant ("1"), false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.a == c.b, c.equal) << c.what;
        // Inequality must be the exact opposite, so null != null is true.
        EXPECT_EQ (c.a != c.b, !c.equal) << c.what;
    }
}

TEST (Variant, AnObjectEqualsItselfEvenWhenHoldingNull)
{
    // The very same member array is equal without looking at the members; a copy is compared
    // member by member, and its null member equals nothing.
    Variant o (members ({ { "n", Variant() } }));
    EXPECT_TRUE (o == o);
    EXPECT_FALSE (o == Variant (o));
}

TEST (Variant, CopiesAreDeep)
{
    Variant original (members ({ { "list", arrayOf ({ 1, 2 }) }, { "name", "amp" } }));
    Variant copy (original);
    EXPECT_TRUE (copy == original);

    // Edits the nested list through a reference into the copy; with shared storage the original's
    // list would grow to 3 as well.
    NamedVariant::getValueAt (copy.getMembers(), 0).getArray().add (3);
    NamedVariant::set (copy.getMembers(), "name", "cab");

    EXPECT_EQ (NamedVariant::getValue (original.getMembers(), "list").getArray().size(), 2);
    EXPECT_TRUE (NamedVariant::getValue (original.getMembers(), "name") == Variant ("amp"));
    EXPECT_FALSE (copy == original);

    Variant assigned;
    assigned = original;
    EXPECT_TRUE (assigned == original);
    // Equal contents, but separate member arrays: assignment copies deeply, just like the copy
    // constructor.
    EXPECT_NE (&assigned.getMembers(), &original.getMembers());
}

TEST (Variant, AssignmentAndSetters)
{
    Variant v (5);
    v = Variant ("text");
    EXPECT_EQ (v.getType(), Type::String);
    EXPECT_TRUE (v.getString() == String ("text"));

    // Self-assignment must not release the text before it has been copied.
    v = v;
    EXPECT_TRUE (v == Variant ("text"));

    // The setters change the type as well as the value, here from string to int.
    v.setInt (3);
    EXPECT_TRUE (v == Variant (3));
    v.setDouble (0.25);
    EXPECT_TRUE (v == Variant (0.25));
    v.setBool (true);
    EXPECT_TRUE (v == Variant (true));

    const String shared ("shared");
    v.setString (shared);
    // Setting a text that is already held must leave it intact.
    v.setString (shared);
    EXPECT_TRUE (v.getString() == shared);

    v.clear();
    EXPECT_TRUE (v.isNull());
}

TEST (Variant, SetObjectRefillsTheSameMemberArray)
{
    Variant v (Type::Object);
    auto* before = &v.getMembers();
    v.setObject (members ({ { "a", 1 } }));
    // The member array keeps its address and is refilled, so a reference taken earlier still
    // refers to the current members.
    EXPECT_EQ (&v.getMembers(), before);
    EXPECT_EQ (v.getMembers().size(), 1);

    Variant a (Type::Array);
    auto* elements = &a.getArray();
    Array<Variant> two;
    two.add (1);
    two.add (2);
    a.setArray (two);
    EXPECT_EQ (&a.getArray(), elements);
    EXPECT_TRUE (a == arrayOf ({ 1, 2 }));

    Variant n;
    // Null has no array to refill, so the call has to switch the type and create one; setObject
    // then does the same starting from an array.
    n.setArray (two);
    EXPECT_TRUE (n == arrayOf ({ 1, 2 }));
    n.setObject (members ({ { "x", "y" } }));
    EXPECT_TRUE (n.isObject());
    EXPECT_EQ (n.getObject().size(), 1);
}

TEST (Variant, AssignmentFromOwnDescendantIsSafe)
{
    // Mended: the copy is taken before the old tree is released, so a value may be replaced by
    // one of its own elements or members.
    Variant v = arrayOf ({ arrayOf ({ "inner", 7 }), 1 });
    // The right side lives inside the tree that this assignment releases.
    v = v.getArray().getReference (0);
    EXPECT_TRUE (v == arrayOf ({ "inner", 7 }));

    Variant o (members ({ { "child", Variant (members ({ { "k", "v" } })) } }));
    // Same hazard through the setter: the new members come from inside the very array that is
    // being refilled.
    o.setObject (NamedVariant::getValue (o.getMembers(), "child").getMembers());
    EXPECT_TRUE (o == Variant (members ({ { "k", "v" } })));
}

TEST (NamedVariant, MemberOperations)
{
    Array<NamedVariant> m;
    NamedVariant::set (m, "a", 1);
    // An existing name is overwritten in place, so the size stays 1; an unknown name such as "b"
    // is appended at the end.
    NamedVariant::set (m, "a", 2);
    ASSERT_EQ (m.size(), 1);
    EXPECT_TRUE (m.getReference (0).name == String ("a"));
    EXPECT_TRUE (NamedVariant::getValueAt (m, 0) == Variant (2));

    NamedVariant::set (m, "b", "x");
    ASSERT_EQ (m.size(), 2);
    EXPECT_TRUE (m.getReference (1).name == String ("b"));

    EXPECT_TRUE (NamedVariant::containsName (m, "b"));
    EXPECT_FALSE (NamedVariant::containsName (m, "B")); // names are case-sensitive
    // A null name finds nothing, since a null string equals no other string.
    EXPECT_FALSE (NamedVariant::containsName (m, String()));

    // A missing name yields a reference to the one shared null value, so callers can test isNull
    // without a separate lookup; comparing addresses proves that it is the shared one.
    EXPECT_EQ (&NamedVariant::getValue (m, "missing"), &Variant::getNull());
    EXPECT_TRUE (NamedVariant::getValue (m, "missing").isNull());
    EXPECT_EQ (&NamedVariant::getValue (m, String()), &Variant::getNull());
}

TEST (NamedVariant, Equality)
{
    EXPECT_TRUE (NamedVariant ("a", 1) == NamedVariant ("a", 1));
    EXPECT_FALSE (NamedVariant ("a", 1) == NamedVariant ("a", 2));
    EXPECT_FALSE (NamedVariant ("a", 1) == NamedVariant ("A", 1));
    // Equal values do not help here: the null names already make the members unequal.
    EXPECT_FALSE (NamedVariant (String(), 1) == NamedVariant (String(), 1));

    NamedVariant n ("name", "value");
    NamedVariant copy (n);
    EXPECT_TRUE (copy == n);
    // Assigning a member to itself must keep both its name and its value.
    copy = copy;
    EXPECT_TRUE (copy == n);
}
