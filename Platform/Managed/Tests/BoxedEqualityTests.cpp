// Boxed primitives and enums compare by value, so that they serve as keys of untyped dictionaries;
// other boxed values keep their own Equals or compare by identity.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;

TEST(BoxedEquality, PrimitivesAndEnumsCompareAndHashByValue)
{
    EXPECT_TRUE(Box<int32_t>(5)->Equals(Box<int32_t>(5).Get()));
    EXPECT_EQ(Box<int32_t>(5)->GetHashCode(), Box<int32_t>(5)->GetHashCode());
    EXPECT_FALSE(Box<int32_t>(5)->Equals(Box<int32_t>(6).Get()));
    EXPECT_FALSE(Box<int32_t>(5)->Equals(Box<int64_t>(5).Get())) << "another type";
    EXPECT_FALSE(Box<int32_t>(5)->Equals(nullptr));
    EXPECT_TRUE(Box<double>(std::nan(""))->Equals(Box<double>(std::nan("")).Get()));
    EXPECT_TRUE(Box<bool>(true)->Equals(Box<bool>(true).Get()));
    EXPECT_TRUE(Box<managedtest::Mood>(managedtest::Mood::Angry)->Equals(Box<managedtest::Mood>(managedtest::Mood::Angry).Get()));
    EXPECT_FALSE(Box<managedtest::Mood>(managedtest::Mood::Angry)->Equals(Box<managedtest::Mood>(managedtest::Mood::Calm).Get()));
}

TEST(BoxedEquality, OtherValuesCompareByIdentity)
{
    Ref<Object> point = Box<managedtest::Vector2>(managedtest::Vector2{1, 2});
    EXPECT_TRUE(point->Equals(point.Get()));
    EXPECT_FALSE(point->Equals(Box<managedtest::Vector2>(managedtest::Vector2{1, 2}).Get()));
}
