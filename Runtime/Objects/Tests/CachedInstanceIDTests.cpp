/*
 * Checks that ForgetCachedInstanceIDs resets live caches to 0, static or on the heap, copes with
 * one destroyed earlier, and leaves them usable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Objects/CachedInstanceID.h"

TEST(CachedInstanceIDTest, EveryLiveCacheIsForgottenAndAGoneOneLeavesTheList)
{
    static CachedInstanceID s_Kept;
    s_Kept.Set(42);
    auto first = std::make_unique<CachedInstanceID>();
    auto second = std::make_unique<CachedInstanceID>();
    first->Set(-12);
    second->Set(7);
    first.reset();
    ForgetCachedInstanceIDs();
    EXPECT_EQ(s_Kept.Get(), 0);
    EXPECT_EQ(second->Get(), 0);
    second->Set(9);
    EXPECT_EQ(second->Get(), 9);
}
