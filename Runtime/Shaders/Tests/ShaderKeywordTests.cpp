/*
 * Checks that shader keyword names map to registry indices and that keyword sets turn those
 * indices into bits of a 64-bit mask. The registry is shared by the whole process, so the ordinary
 * tests call CleanupShaderKeywords at both ends and can then expect new names to start at 19. The
 * death test needs a registry nobody has touched and gets it from a new process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"

namespace shaderkeywordtests
{
// Fills the registry up to its 64 names with made-up ones.
void FillRegistry()
{
    // The lookup in the condition does the registering, so the body is empty. From a cleaned
    // registry FILL_0 gets 19 and FILL_44 gets 63, which ends the loop.
    for (int i = 0; GetShaderKeywordIndex("FILL_" + std::to_string(i)) < kMaxShaderKeywords - 1; ++i)
    {
    }
}

// The registry is process-wide: the very first lookups are checked in a child process.
TEST(ShaderKeywordsDeathTest, FirstLookupsInAProcessGetTheBuiltinIndices)
{
    // This style runs the test program anew for the child, so names registered by earlier tests
    // are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = GetShaderKeywordIndex("SPOT") == 0 && GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON") == 18
                && GetShaderKeywordIndex("MY_NEW_KEYWORD") == 19 && GetShaderKeywordIndex("MY_NEW_KEYWORD") == 19;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ShaderKeywords, BuiltinNamesHaveFixedIndicesAndNewNamesFollow)
{
    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("LIGHTMAP_ON"), 13);
    EXPECT_EQ(GetShaderKeywordIndex("POINT_COOKIE"), 4);
    EXPECT_EQ(GetShaderKeywordIndex("ENABLE_LOD_FADE"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("ANOTHER"), 20);
    EXPECT_EQ(GetShaderKeywordIndex("ENABLE_LOD_FADE"), 19);
    CleanupShaderKeywords();
}

TEST(ShaderKeywords, SixtyFifthNameGetsSixtyFourAndIsNotRegistered)
{
    CleanupShaderKeywords();
    FillRegistry();
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordIndex("FILL_0"), 19);
    // Index 64 has no bit in the mask, so the set stays empty.
    EXPECT_EQ(MakeShaderKeywordSet({ "ONE_TOO_MANY" }).mask, 0u);
    CleanupShaderKeywords();
}

TEST(ShaderKeywords, CleanupKeepsBuiltinsAndRenumbersOthersFromNineteen)
{
    CleanupShaderKeywords();
    GetShaderKeywordIndex("FIRST");
    GetShaderKeywordIndex("SECOND");
    CleanupShaderKeywords();
    // Numbers follow the order of lookup after the clean-up: SECOND had 20 before and now comes
    // first.
    EXPECT_EQ(GetShaderKeywordIndex("SECOND"), 19);
    EXPECT_EQ(GetShaderKeywordIndex("SHADOWS_NATIVE"), 11);
    EXPECT_EQ(GetShaderKeywordIndex("FIRST"), 20);
    CleanupShaderKeywords();
}

TEST(ShaderKeywordSet, BuildsFromNamesAndIgnoresIndicesOutOfRange)
{
    CleanupShaderKeywords();
    // Bits 7 and 13: 0x80 + 0x2000.
    EXPECT_EQ(MakeShaderKeywordSet({ "SHADOWS_SCREEN", "LIGHTMAP_ON" }).mask, 0x2080u);

    ShaderKeywordSet set;
    set.Enable(63);
    set.Enable(0);
    for (int outside : { -1, 64, 65, 1000 })
    {
        const uint64_t before = set.mask;
        set.Enable(outside);
        set.Disable(outside);
        EXPECT_EQ(set.mask, before) << outside;
        EXPECT_FALSE(set.IsEnabled(outside));
    }
    EXPECT_EQ(set.mask, 0x8000000000000001u);
    set.Disable(63);
    EXPECT_EQ(set.mask, 1u);
    ShaderKeywordSet other;
    other.Enable(5);
    set.Union(other);
    // Bit 0 was left and bit 5 came from the other set: 0x01 + 0x20.
    EXPECT_EQ(set.mask, 0x21u);
    EXPECT_TRUE(set.IsEnabled(5));
    CleanupShaderKeywords();
}
}
