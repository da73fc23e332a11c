#include "framework/ParameterBinder.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using Vantor::ParameterBinder;
using Vantor::String;

TEST (ParameterBinder, IndicesBothWays)
{
    ParameterBinder binder;
    binder.bind (27, 4);
    binder.bind (28, 0);
    for (int i = 38; i <= 124; ++i)
        binder.bind (i, i - 17);

    EXPECT_EQ (binder.getNumBoundIndices(), 89);
    EXPECT_EQ (binder.getModuleIndex (27, -1), 4);
    EXPECT_EQ (binder.getModuleIndex (28, -1), 0);
    EXPECT_EQ (binder.getModuleIndex (29, -1), -1);
    EXPECT_EQ (binder.getModuleIndex (124), 107);
    EXPECT_EQ (binder.getApplicationIndex (21), 38);
    EXPECT_EQ (binder.getApplicationIndex (5, 99), 99);
    EXPECT_TRUE (binder.isApplicationIndexBound (28));
    EXPECT_FALSE (binder.isModuleIndexBound (-4));
}

TEST (ParameterBinder, RebindingLeavesTheOldModuleIndexPointingBack)
{
    ParameterBinder binder;
    binder.bind (5, 1);
    binder.bind (5, 2);

    EXPECT_EQ (binder.getModuleIndex (5), 2);
    EXPECT_EQ (binder.getApplicationIndex (1), 5);
    EXPECT_EQ (binder.getApplicationIndex (2), 5);
    EXPECT_EQ (binder.getNumBoundIndices(), 1);

    EXPECT_TRUE (binder.unbind (5, 2));
    EXPECT_FALSE (binder.isApplicationIndexBound (5));
    EXPECT_EQ (binder.getApplicationIndex (1), 5);
    EXPECT_FALSE (binder.unbind (5, 2));
}

TEST (ParameterBinder, KeysBothWays)
{
    ParameterBinder binder;
    binder.bindKey ("Cab A Model", "Model");
    binder.bindKey ("Cab A Model", "Cabinet");

    const String fallback ("none");
    EXPECT_EQ (&binder.getModuleKey ("Unbound", fallback), &fallback);
    EXPECT_EQ (binder.getModuleKey ("Cab A Model", fallback), String ("Cabinet"));
    EXPECT_EQ (binder.getApplicationKey ("Model"), String ("Cab A Model"));
    EXPECT_TRUE (binder.getApplicationKey ("cabinet").isNull());
    EXPECT_EQ (binder.getNumBoundKeys(), 1);

    EXPECT_TRUE (binder.unbindKey ("Cab A Model", "Model"));
    EXPECT_FALSE (binder.isModuleKeyBound ("Model"));
    EXPECT_TRUE (binder.isModuleKeyBound ("Cabinet"));
    EXPECT_FALSE (binder.isApplicationKeyBound ("Cab A Model"));
}

TEST (ParameterBinder, IndexLookupsDoNotAllocate)
{
    ParameterBinder binder;
    for (int i = 0; i < 100; ++i)
        binder.bind (i, 200 - i);

    int sum = 0;
    EXPECT_NO_ALLOCATION (for (int i = 0; i < 120; ++i) sum +=
                          binder.getModuleIndex (i, 0) + (binder.isModuleIndexBound (i) ? 1 : 0));
    EXPECT_GT (sum, 0);
}
