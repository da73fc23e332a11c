/*
 * Pins the basic types that two namespaces share, at compile time by type identity and at run time
 * by behaviour: how doubles become text, how arrays compare records that have no equality
 * operator, and that pointer arrays do not own what they hold.
 */
#include "dsp-library/core/CoreTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace
{
static_assert (std::is_same_v<VantorLib::String, Vantor::String>, "one string implementation");
static_assert (std::is_same_v<VantorLib::Array<int>, Vantor::Array<int>>, "one array implementation");
static_assert (std::is_same_v<VantorLib::Variant, Vantor::Variant>, "one variant implementation");

// A plain record with no equality of its own, like the filter library's sections.
struct Section
{
    double b0, b1, a1;
    int order;
};

TEST (CoreTypes, DoubleTextsForTransferFunctions)
{
    struct Case
    {
        double value;
        const char* format;
        const char* text;
    };
    // Zero of either sign becomes a bare "0" whatever the format says, so no "-0.000000" appears;
    // other values follow the format.
    const Case cases[] = {{0.0, "%f", "0"},    {-0.0, "%f", "0"},          {0.5, "%f", "0.500000"},
                          {-0.0, "%.3e", "0"}, {-2.25, "%f", "-2.250000"}, {1e-3, "%g", "0.001"}};
    for (const auto& c : cases)
        EXPECT_STREQ (VantorLib::String (c.value, c.format).toUTF8(), c.text) << c.value << " " << c.format;
}

TEST (CoreTypes, ArraysOfRecordsWithoutEqualityCompareByIdentity)
{
    VantorLib::Array<Section> a, b;
    EXPECT_TRUE (a.equals (b)) << "two empty arrays are equal";

    const Section s{1.0, 0.5, -0.25, 2};
    a.add (s);
    b.add (s);
    EXPECT_FALSE (a.equals (b)) << "equal contents in separate storage";
    EXPECT_TRUE (a.equals (a));

    EXPECT_EQ (a.indexOf (a.getReference (0)), 0) << "found by the address of its own element";
    // The array stores a copy of s, so the address of s matches no element even though the
    // contents are equal.
    EXPECT_EQ (a.indexOf (s), -1);
    EXPECT_EQ (a.indexOf (b.getReference (0)), -1);

    // Copies are plain member-wise data.
    VantorLib::Array<Section> c (a);
    EXPECT_EQ (std::memcmp (&c.getReference (0), &s, sizeof (Section)), 0);
}

TEST (CoreTypes, PointerArraysCompareByIdentityAndDoNotOwn)
{
    Section x{}, y{};
    VantorLib::PointersArray<Section> listeners;
    listeners.add (&x);
    listeners.add (&y);
    // The result is the position of the same pointer. The two records have equal contents, so
    // comparing those would already match at 0.
    EXPECT_EQ (listeners.indexOf (&y), 1);
    listeners.clear(); // x and y are on the stack: a non-owning array must not delete them
    EXPECT_EQ (listeners.size(), 0);
}
} // namespace
