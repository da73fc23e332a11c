/*
 * Checks at compile time that a class derived from Uncopyable can be neither copied nor assigned,
 * yet is still default constructible.
 */
#include "core/common/Uncopyable.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
struct Owner : Vantor::Uncopyable
{
    int value = 0;
};
} // namespace

TEST (Uncopyable, DerivedClassesCannotBeCopied)
{
    static_assert (!std::is_copy_constructible_v<Owner>);
    static_assert (!std::is_copy_assignable_v<Owner>);
    static_assert (std::is_default_constructible_v<Owner>);
    Owner o;
    EXPECT_EQ (o.value, 0);
}
