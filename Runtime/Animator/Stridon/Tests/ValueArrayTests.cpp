/*
 * Checks how typed values are described, stored, masked, blended and copied, then the port name
 * IDs and the blending of motion outputs. In the fixture, a ValueArrayConstant gives each value a
 * type, an ID and an index within its kind, and arrays and masks are created to fit it. Describe
 * therefore has to run before NewValues or NewMask, which dereference the constant. The fixture
 * frees what these three create, while a test destroys what it creates directly. The port name and
 * motion tests at the end stand apart from the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animator/Stridon/PortNames.h"
#include "Runtime/Animator/Stridon/Quaternion.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"
#include "Runtime/Core/Hash.h"

using namespace stridon;

namespace valuearraytests
{
// One value of each kind given, numbered per kind in order.
class ValueArrayTest : public ::testing::Test
{
protected:
    // Arrays and masks go before the constant they were created from, and all of it happens while
    // m_Allocator is still alive.
    ~ValueArrayTest() override
    {
        for (ValueArray* values : m_Arrays)
            DestroyValueArray(values, m_Allocator);
        for (ValueArrayMask* mask : m_Masks)
            DestroyValueArrayMask(mask, m_Allocator);
        DestroyValueArrayConstant(m_Constant, m_Allocator);
    }

    // Call it once per test, because it overwrites m_Constant. The types {float, int, float} get
    // the IDs 100, 101 and 102 and the indices 0, 0 and 1.
    void Describe(const std::vector<uint32_t>& types)
    {
        m_Constant = CreateValueArrayConstant(kUnusedValueType, static_cast<uint32_t>(types.size()), m_Allocator);
        // One counter per type number, so a type has to be below 11.
        uint32_t next[11] = {};
        for (uint32_t i = 0; i < types.size(); ++i)
        {
            ValueConstant& value = m_Constant->m_ValueArray[i];
            value.m_Type = types[i];
            value.m_ID = 100 + i;
            // Triggers are stored among the bools and so draw from the same counter: a trigger
            // followed by a bool gets the indices 0 and 1. Separate counters would give both the
            // same slot.
            const uint32_t slot = types[i] == kTriggerValueType ? kBoolValueType : types[i];
            value.m_Index = next[slot]++;
        }
    }
    // The vector holds pointers, so a returned reference stays valid when later calls make the
    // vector grow.
    ValueArray& NewValues() { return *m_Arrays.emplace_back(CreateValueArray(*m_Constant, m_Allocator)); }
    ValueArrayMask& NewMask(bool value)
    {
        ValueArrayMask& mask = *m_Masks.emplace_back(CreateValueArrayMask(*m_Constant, m_Allocator));
        ValueArrayMaskFill(mask, value);
        return mask;
    }

    memory::StridonAllocator m_Allocator{kMemAnimation};
    ValueArrayConstant* m_Constant = nullptr;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueArrayMask*> m_Masks;
};
}  // namespace valuearraytests

using namespace valuearraytests;

TEST_F(ValueArrayTest, LookupsTakeTheFirstMatchAndAnEmptyConstantHasNone)
{
    // A null constant is accepted and gives the same -1 as an ID that is not there.
    EXPECT_EQ(FindValueIndex(nullptr, 5), -1);
    ValueArrayConstant* empty = CreateValueArrayConstant(kFloatValueType, 0, m_Allocator);
    EXPECT_EQ(FindValueIndex(empty, 0), -1);
    DestroyValueArrayConstant(empty, m_Allocator);

    Describe({kFloatValueType, kIntValueType, kFloatValueType});
    // Changes the third ID from 102 to 100 to make a duplicate of the first.
    m_Constant->m_ValueArray[2].m_ID = 100;
    EXPECT_EQ(FindValueIndex(m_Constant, 100), 0) << "the first of two equal IDs";
    EXPECT_EQ(FindValueIndex(m_Constant, 101), 1);
    EXPECT_EQ(FindValueIndex(m_Constant, 7), -1);

    // Copies the first two of the three values into a constant of its own, which the test has to
    // destroy itself.
    ValueArrayConstant* prefix = CopyValueArrayConstant(*m_Constant, 2, m_Allocator);
    ASSERT_EQ(prefix->m_ValueArray.size(), 2u);
    EXPECT_EQ(prefix->m_ValueArray[1].m_Type, kIntValueType);
    DestroyValueArrayConstant(prefix, m_Allocator);
}

TEST_F(ValueArrayTest, ArraysAreLaidOutByKindWithTheirStartingValues)
{
    Describe({kTriggerValueType, kBoolValueType, kQuaternionValueType, kScaleValueType, kPositionValueType, 2, 10});
    ValueArray& values = NewValues();
    EXPECT_EQ(values.m_BoolValues.size(), 2u) << "a trigger and a bool share the bool array";
    EXPECT_EQ(values.m_IntValues.size(), 0u);
    EXPECT_TRUE(values.m_IntValues.data.IsNull()) << "an empty kind holds no address";
    EXPECT_EQ(values.m_QuaternionValues[0], (float4{0, 0, 0, 1}));
    EXPECT_EQ(values.m_ScaleValues[0], (float4{1, 1, 1, 1}));
    EXPECT_EQ(values.m_PositionValues[0], (float4{0, 0, 0, 0}));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values.m_PositionValues.begin()) % 16, 0u);
    ValueArrayMask& mask = NewMask(true);
    EXPECT_EQ(mask.m_BoolValues.size(), 0u) << "masks never cover bools";
    EXPECT_EQ(mask.m_PositionValues.size(), 1u);
}

TEST_F(ValueArrayTest, BlendWeightsInputsFillsFromTheDefaultsAndKeepsQuaternionsOnOneSide)
{
    Describe({kFloatValueType, kIntValueType, kQuaternionValueType, kPositionValueType});
    ValueArray& a = NewValues();
    ValueArray& b = NewValues();
    ValueArray& defaults = NewValues();
    ValueArray& out = NewValues();
    a.m_FloatValues[0] = 4;
    b.m_FloatValues[0] = 8;
    defaults.m_FloatValues[0] = 2;
    a.m_IntValues[0] = 11;
    b.m_IntValues[0] = 22;
    a.m_PositionValues[0] = {4, 0, 0, 0};
    b.m_PositionValues[0] = {0, 8, 0, 0};
    const float4 q = QuatNormalize(float4{0.2f, 0.4f, 0.1f, 0.9f});
    a.m_QuaternionValues[0] = q;
    b.m_QuaternionValues[0] = -q;
    defaults.m_QuaternionValues[0] = q;
    const ValueArray* inputs[2] = {&a, &b};
    // The weights sum to 0.5, so the defaults supply the other half: the float is 1 + 2 + 1 = 4,
    // and the position is (1, 2, 0) because its default is zero. Ints cannot be mixed, so the
    // input with the greatest weight gives its value whole.
    const float weights[2] = {0.25f, 0.25f};
    ValueArrayMask& all = NewMask(true);

    ValueArrayBlend(&defaults, out, inputs, weights, 2, all);
    EXPECT_EQ(out.m_FloatValues[0], 0.25f * 4 + 0.25f * 8 + 0.5f * 2);
    EXPECT_EQ(out.m_IntValues[0], 11) << "the first of equal weights";
    EXPECT_EQ(out.m_PositionValues[0], (float4{1, 2, 0, 0}));
    EXPECT_NEAR(Dot4(out.m_QuaternionValues[0], q), 1.0f, 1e-6f) << "-q joins q's side: q, not zero";

    // Without defaults the missing weight is neither filled nor divided out: the float is 1 + 2 =
    // 3, not 6.
    ValueArrayBlend(nullptr, out, inputs, weights, 2, all);
    EXPECT_EQ(out.m_FloatValues[0], 0.25f * 4 + 0.25f * 8);
    const float later[2] = {0.25f, 0.5f};
    ValueArrayBlend(nullptr, out, inputs, later, 2, all);
    EXPECT_EQ(out.m_IntValues[0], 22);

    ValueArrayMask& none = NewMask(false);
    // A value that no input or default holds, so any write would show.
    out.m_FloatValues[0] = -1;
    ValueArrayBlend(&defaults, out, inputs, weights, 2, none);
    EXPECT_EQ(out.m_FloatValues[0], -1) << "unmasked values stay";
}

TEST_F(ValueArrayTest, LayerBlendTakesIntsAboveHalfAndBlendsOverTheDefaultsUntilWritten)
{
    Describe({kFloatValueType, kIntValueType, kQuaternionValueType});
    ValueArray& defaults = NewValues();
    ValueArray& input = NewValues();
    ValueArray& out = NewValues();
    defaults.m_FloatValues[0] = 10;
    defaults.m_IntValues[0] = 1;
    input.m_FloatValues[0] = 20;
    input.m_IntValues[0] = 2;
    // The 100 tells the two possible bases apart: blending over the output would give 60, while
    // blending over the default gives 15.
    out.m_FloatValues[0] = 100;
    ValueArrayMask& layer = NewMask(true);
    ValueArrayMask& unwritten = NewMask(true);

    // A set flag in unwritten means that no layer has written the value yet. The blend then starts
    // from the default, 10 + (20 - 10) * 0.5 = 15, and clears the flag, so the same mask has to be
    // passed on from layer to layer.
    ValueArrayLayerBlend(defaults, input, layer, false, out, unwritten, 0.5f);
    EXPECT_EQ(out.m_FloatValues[0], 15) << "over the default: nothing was written yet";
    EXPECT_EQ(out.m_IntValues[0], 1) << "0.5 is not above 0.5";
    EXPECT_FALSE(unwritten.m_FloatValues[0]);
    EXPECT_FALSE(unwritten.m_QuaternionValues[0]);

    // The flag is now clear, so the base is the 15 already in the output: 15 + 5 * 0.51 = 17.55.
    // The int switches because its weight is now above one half.
    ValueArrayLayerBlend(defaults, input, layer, false, out, unwritten, 0.51f);
    EXPECT_EQ(out.m_IntValues[0], 2);
    EXPECT_EQ(out.m_FloatValues[0], 15 + (20 - 15) * 0.51f) << "now over what the layer before wrote";

    // Adds 20 * 0.5 to 17.55 for 27.55; the default is not subtracted from the input first.
    ValueArrayLayerBlend(defaults, input, layer, true, out, unwritten, 0.5f);
    EXPECT_EQ(out.m_FloatValues[0], 15 + (20 - 15) * 0.51f + 20 * 0.5f) << "additive adds the weighted value";
}

TEST_F(ValueArrayTest, CopiesTakeTheCommonPrefixAndMasksCombineFlagByFlag)
{
    Describe({kFloatValueType, kFloatValueType, kBoolValueType});
    ValueArray& two = NewValues();
    two.m_FloatValues[0] = 1;
    two.m_FloatValues[1] = 2;
    two.m_BoolValues[0] = true;
    ValueArrayConstant* smaller = CreateValueArrayConstant(kFloatValueType, 1, m_Allocator);
    ValueArray* one = CreateValueArray(*smaller, m_Allocator);
    // The source comes first. Only the first float fits into the smaller array, and copying back
    // replaces only that one, so the second float and the bool keep their values.
    ValueArrayCopy(two, *one);
    EXPECT_EQ(one->m_FloatValues[0], 1);
    one->m_FloatValues[0] = 9;
    ValueArrayCopy(*one, two);
    EXPECT_EQ(two.m_FloatValues[0], 9);
    EXPECT_EQ(two.m_FloatValues[1], 2);
    EXPECT_TRUE(two.m_BoolValues[0]);
    DestroyValueArray(one, m_Allocator);
    DestroyValueArrayConstant(smaller, m_Allocator);

    ValueArrayMask& a = NewMask(false);
    ValueArrayMask& b = NewMask(false);
    a.m_FloatValues[0] = true;
    b.m_FloatValues[1] = true;
    // The result goes into the first mask. With a = {1, 0} and b = {0, 1}, Or makes a {1, 1}, And
    // with b makes it {0, 1}, and Invert makes it {1, 0}.
    ValueArrayMaskOr(a, b);
    EXPECT_TRUE(a.m_FloatValues[0] && a.m_FloatValues[1]);
    ValueArrayMaskAnd(a, b);
    EXPECT_FALSE(a.m_FloatValues[0]);
    EXPECT_TRUE(a.m_FloatValues[1]);
    ValueArrayMaskInvert(a);
    EXPECT_TRUE(a.m_FloatValues[0]);
    EXPECT_FALSE(a.m_FloatValues[1]);
}

TEST(PortNamesTest, EveryNameCarriesItsCrc)
{
    // The table is indexed by port number. Checking its first and last entries pins both ends, and
    // an index just past the end gives the ID 0.
    const PortName* names = StridonPortNames();
    EXPECT_STREQ(names[kGravityWeightPort].name, "GravityWeight");
    EXPECT_EQ(GetPortNameID(kGravityWeightPort), CRC32("GravityWeight"));
    EXPECT_STREQ(names[kPortNameCount - 1].name, "DynamicCurve");
    EXPECT_EQ(GetPortNameID(0), CRC32("T"));
    EXPECT_EQ(GetPortNameID(kPortNameCount), 0u);
}

#include "Runtime/Animator/Stridon/LayerBlending.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"

TEST(MotionBlendTest, SlotsSumTheirWeightedTranslationsAndFillRotationsWithIdentity)
{
    MotionOutput a, b, out;
    a.m_DX.t = {1, 0, 0, 0};
    b.m_DX.t = {0, 2, 0, 0};
    a.m_DX.q = QuatNormalize(float4{0, 0.6f, 0, 0.8f});
    // The same rotation with the opposite sign. A plain weighted sum would cancel the two and
    // leave only the identity part.
    b.m_DX.q = -a.m_DX.q;
    a.m_GravityWeight = 1;
    b.m_GravityWeight = 0;
    const MotionOutput* sources[2] = {&a, &b};
    // The weights sum to 0.6. Translations are not divided by that, so they give 0.3 and 0.6, but
    // the gravity weight is averaged: 1 and 0 at equal weights give 0.5, not the sum 0.3.
    const float weights[2] = {0.3f, 0.3f};
    MotionSelection selection;
    selection.rootBone = true;
    BlendMotionOutputs(out, sources, weights, 2, selection);
    EXPECT_FLOAT_EQ(out.m_DX.t.x, 0.3f);
    EXPECT_FLOAT_EQ(out.m_DX.t.y, 0.6f) << "summed, not averaged";
    // 0.6 of the rotation (b flipped to a's side) and 0.4 of identity, normalised.
    const float4 expected = QuatNormalize(float4{0, 0.6f * 0.6f, 0, 0.6f * 0.8f + 0.4f});
    EXPECT_NEAR(out.m_DX.q.y, expected.y, 1e-6f);
    EXPECT_NEAR(out.m_DX.q.w, expected.w, 1e-6f);
    EXPECT_FLOAT_EQ(out.m_GravityWeight, 0.5f) << "the average gravity weight";

    MotionSelection none;
    MotionOutput untouched;
    untouched.m_DX.t = {5, 5, 5, 0};
    // The layer has full weight and a translation of its own, so only the empty selection keeps
    // the 5 in place.
    MixLayerMotion(a, true, false, untouched, none, 1);
    EXPECT_EQ(untouched.m_DX.t.x, 5.0f) << "without the root bone a later layer changes nothing of the motion";
}
