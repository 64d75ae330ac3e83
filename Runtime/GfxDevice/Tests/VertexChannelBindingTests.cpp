/*
 * Covers the lookup of vertex channels by name and the table that binds channels to shader inputs.
 * A binding keeps a mask of bound inputs, a mask of source channels and a flag telling whether the
 * pairs form the default layout. Bind can only clear that flag, while Unbind works it out again
 * from the pairs that remain, so the tests depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/VertexChannels.h"

namespace vertexchannelbindingtests
{
TEST(VertexChannels, NamesMatchCaseInsensitively)
{
    // A channel of -1 means no match. The whole name has to match apart from case: a trailing
    // space fails, and the first texture coordinate is found without a digit, so "TEXCOORD0" is
    // unknown.
    struct Case
    {
        const char* name;
        int channel;
    };
    const Case cases[] = {
        {"VERTEX", 0},   {"normal", 1},     {"Color", 2},    {"texcoord", 3}, {"texcoord1", 4},
        {"TANGENT", 5},  {"TEXCOORD2", -1}, {"COLOUR", -1},  {"", -1},        {"vertex ", -1},
        {"TEXCOORD0", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetVertexChannelByName(c.name), c.channel) << c.name;
    EXPECT_EQ(GetVertexChannelByName(nullptr), -1);
}

TEST(VertexChannelBinding, DefaultLayoutIsLostOnOtherPairsAndRecomputedByUnbind)
{
    VertexChannelBinding binding;
    // An empty binding counts as the default layout, since no pair departs from it.
    EXPECT_TRUE(binding.IsDefaultLayout());
    EXPECT_EQ(binding.GetInputMask(), 0u);
    EXPECT_EQ(binding.GetSourceMask(), 0u);
    for (int input = 0; input < VertexChannelBinding::kShaderInputCount; ++input)
        EXPECT_EQ(binding.GetChannelOfInput(input), -1);

    binding.Bind(kVertexChannelVertex, 1);
    binding.Bind(kVertexChannelNormal, 3);
    binding.Bind(kVertexChannelColor, 2);
    EXPECT_TRUE(binding.IsDefaultLayout());
    // Inputs 1, 2 and 3 give 0xE, while channels 0, 1 and 2 give 0x7: the first mask is indexed by
    // input, the second by channel.
    EXPECT_EQ(binding.GetInputMask(), (1u << 1) | (1u << 3) | (1u << 2));
    EXPECT_EQ(binding.GetSourceMask(), 0x7u);
    EXPECT_EQ(binding.GetChannelOfInput(3), kVertexChannelNormal);

    binding.Bind(kVertexChannelTexCoord0, 6);
    EXPECT_FALSE(binding.IsDefaultLayout());
    // Binding a default pair afterwards does not bring the flag back.
    binding.Bind(kVertexChannelTangent, 7);
    EXPECT_FALSE(binding.IsDefaultLayout());

    // Removing the odd pair leaves inputs 1, 2, 3 and 7, all with their default channels, so the
    // recomputed flag is true again.
    binding.Unbind(6);
    EXPECT_TRUE(binding.IsDefaultLayout());
    EXPECT_EQ(binding.GetChannelOfInput(6), -1);
    EXPECT_EQ(binding.GetInputMask() & (1u << 6), 0u);
    EXPECT_NE(binding.GetSourceMask() & (1u << kVertexChannelTexCoord0), 0u); // source mask keeps it
}

TEST(VertexChannelBinding, InputZeroOnlyMarksTheSource)
{
    VertexChannelBinding binding;
    // Input 0 is accepted but stores no pair: the channel is marked as a source and the default
    // flag is lost, while the input mask and the lookup still report nothing bound.
    binding.Bind(kVertexChannelColor, 0);
    EXPECT_EQ(binding.GetInputMask(), 0u);
    EXPECT_EQ(binding.GetSourceMask(), 1u << kVertexChannelColor);
    EXPECT_EQ(binding.GetChannelOfInput(0), -1);
    EXPECT_FALSE(binding.IsDefaultLayout());
}

TEST(VertexChannelBinding, ChannelAboveTangentIsNeverDefault)
{
    VertexChannelBinding binding;
    // Channel 7 is a valid channel without a default input, so the layout stays non-default for as
    // long as input 9 holds it.
    binding.Bind(7, 9);
    EXPECT_FALSE(binding.IsDefaultLayout());
    binding.Bind(kVertexChannelVertex, 1);
    binding.Unbind(1);
    EXPECT_FALSE(binding.IsDefaultLayout()); // input 9 still holds channel 7
    binding.Unbind(9);
    EXPECT_TRUE(binding.IsDefaultLayout());
}

TEST(VertexChannelBinding, OutOfRangeInputsAndChannelsAreIgnored)
{
    VertexChannelBinding binding;
    // The input count is itself one past the last valid input, and channel 32 is one past the last
    // bit of a 32-bit mask. Rejected calls must leave both masks and the default flag untouched.
    binding.Bind(kVertexChannelVertex, VertexChannelBinding::kShaderInputCount);
    binding.Bind(kVertexChannelVertex, -1);
    binding.Bind(32, 1);
    binding.Bind(-1, 1);
    binding.Unbind(40);
    EXPECT_EQ(binding.GetInputMask(), 0u);
    EXPECT_EQ(binding.GetSourceMask(), 0u);
    EXPECT_TRUE(binding.IsDefaultLayout());
    EXPECT_EQ(binding.GetChannelOfInput(40), -1);
}
} // namespace vertexchannelbindingtests
