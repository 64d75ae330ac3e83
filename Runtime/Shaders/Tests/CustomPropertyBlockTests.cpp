// Per-renderer property blocks: shapes, in-place overwrites, colour
// conversion in a linear project, views over outside arrays and assignment
// into storage already large enough.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Tests/LinearColorSpaceScope.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace custompropertyblocktests
{
using Tintforge::GetPropertyID;

// The wrong-shape test looks for this text in the log after each rejected call, so it must match
// what the block reports.
const char* const kShapeMessage = "The material property is different from already stored property.";

// A texture's identifier sits in a float slot as raw integer bits. Copying the bytes reads it back
// without a numeric conversion and without breaking the aliasing rules.
int32_t SlotAsID(const float* slot)
{
    int32_t id;
    std::memcpy(&id, slot, sizeof(id));
    return id;
}

TEST(CustomPropertyBlock, SettersOverwriteInPlaceOrAppend)
{
    CustomPropertyBlock block;
    const FastPropertyName shininess = GetPropertyID("_Shininess");
    block.SetFloat(shininess, 0.25f);
    block.SetFloat(shininess, 0.75f);
    // The second set found the entry of the first, so there is still one entry with one value.
    ASSERT_EQ(block.GetEntryCount(), 1);
    EXPECT_EQ(block.GetValueCount(), 1);
    EXPECT_EQ(*block.FindFloat(shininess), 0.75f);

    // A missing property gets a row of the given columns, zero but the component.
    const FastPropertyName tint = GetPropertyID("_Tint");
    // Four columns, component 2: the block appends four values and writes only the third.
    block.SetComponent(tint, 4, 2, 5.0f);
    const float* values = block.FindVector(tint);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 5.0f);
    EXPECT_EQ(values[3], 0.0f);
    // The float took value slot 0, so the row of four starts at 1.
    EXPECT_EQ(block.GetEntries()[1].offset, 1);

    // One texture entry whatever the number of sets; the last identifier and dimension win.
    const FastPropertyName mainTex = GetPropertyID("_MainTex");
    block.SetTexture(mainTex, 2, 11);
    // Remembered so that the check below only asks that the second set adds no values.
    const int valuesAfterFirst = block.GetValueCount();
    block.SetTexture(mainTex, 3, 12);
    ASSERT_EQ(block.GetEntryCount(), 3);
    EXPECT_EQ(block.GetValueCount(), valuesAfterFirst);
    EXPECT_EQ(block.GetEntries()[2].textureDimension, 3);
    EXPECT_EQ(SlotAsID(block.FindFloat(mainTex)), 12);

    // A matrix is not a vector.
    const FastPropertyName matrix = GetPropertyID("_Projector");
    float identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    block.AddMatrix(matrix, identity);
    EXPECT_EQ(block.FindVector(matrix), nullptr);
    ASSERT_NE(block.FindValues(matrix, 4, 4), nullptr);
    // Element 15 is the last of the sixteen, so a 1 here shows that the copy reached the end of
    // the matrix.
    EXPECT_EQ(block.FindValues(matrix, 4, 4)[15], 1.0f);
}

// Runs each mismatched call on the same block of one float and one vector. A case passes when the
// message is logged and both entries keep their values, so the cases do not depend on their order.
TEST(CustomPropertyBlock, WrongShapesAndComponentsChangeNothing)
{
    LogMessageCapture log;
    CustomPropertyBlock block;
    const FastPropertyName first = GetPropertyID("_First");
    const FastPropertyName second = GetPropertyID("_Second");
    block.SetFloat(first, 1.0f);
    const float vector[4] = { 1, 2, 3, 4 };
    block.AddVector(second, vector);

    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. The arguments are the
        // block, the float property and the vector property, and each case names only the one it
        // uses.
        void (*apply)(CustomPropertyBlock&, FastPropertyName, FastPropertyName);
    };
    const Case cases[] = {
        { "vector over a float", [](CustomPropertyBlock& b, FastPropertyName f, FastPropertyName) {
             const float v[4] = { 9, 9, 9, 9 };
             b.SetVector(f, v);
         } },
        { "component 4 of a vector",
          [](CustomPropertyBlock& b, FastPropertyName, FastPropertyName s) { b.SetComponent(s, 4, 4, 9.0f); } },
        { "negative component",
          [](CustomPropertyBlock& b, FastPropertyName, FastPropertyName s) { b.SetComponent(s, 4, -1, 9.0f); } },
        { "component past one column",
          [](CustomPropertyBlock& b, FastPropertyName f, FastPropertyName) { b.SetComponent(f, 1, 1, 9.0f); } },
        { "texture over a vector",
          [](CustomPropertyBlock& b, FastPropertyName, FastPropertyName s) { b.SetTexture(s, 2, 5); } },
        { "colour component past the columns",
          [](CustomPropertyBlock& b, FastPropertyName, FastPropertyName s) { b.SetColorComponent(s, 4, 7, 9.0f); } },
    };
    for (const Case& c : cases)
    {
        // Without this, a case that logs nothing would pass on the message of the one before it.
        log.Clear();
        c.apply(block, first, second);
        EXPECT_TRUE(log.Contains(kShapeMessage)) << c.what;
        ASSERT_EQ(block.GetEntryCount(), 2) << c.what;
        // One value for the float plus four for the vector.
        ASSERT_EQ(block.GetValueCount(), 5) << c.what;
        EXPECT_EQ(*block.FindFloat(first), 1.0f) << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(block.FindVector(second)[i], vector[i]) << c.what;
    }
}

TEST(CustomPropertyBlock, ColoursAreLinearInsideInALinearProject)
{
    const FastPropertyName color = GetPropertyID("_Color");
    const float half[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    {
        // This block is filled before the linear scope exists, so the colour is stored as given.
        CustomPropertyBlock gamma;
        gamma.AddColor(color, half);
        EXPECT_EQ(gamma.FindVector(color)[0], 0.5f);
    }
    // Lasts until the end of the test, so all the calls below run in a linear project.
    LinearColorSpaceScope linear;
    CustomPropertyBlock block;
    block.AddColor(color, half);
    const float* stored = block.FindVector(color);
    // The sRGB curve gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
    EXPECT_NEAR(stored[0], 0.214f, 0.001f);
    EXPECT_NEAR(stored[2], 0.214f, 0.001f);
    // AddColor leaves alpha alone, hence the exact comparison.
    EXPECT_EQ(stored[3], 0.5f);
    float back[4] = {};
    ASSERT_TRUE(block.GetColor(color, back));
    // The three colour channels come back through the inverse curve, within rounding; alpha is 0.5
    // on both sides.
    for (float channel : back)
        EXPECT_NEAR(channel, 0.5f, 0.001f);
    EXPECT_FALSE(block.GetColor(GetPropertyID("_Missing"), back));

    // A colour component converts whatever its index, alpha included.
    block.SetColorComponent(color, 4, 3, 0.5f);
    EXPECT_NEAR(block.FindVector(color)[3], 0.214f, 0.001f);
}

TEST(ColorSpaceConversion, BothDirectionsFollowTheirRanges)
{
    // 0.04 lies just inside the straight part of the curve near black, where the conversion is a
    // plain division, giving about 0.0031.
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.04f), 0.04f / 12.92f);
    EXPECT_NEAR(GammaToLinearSpace(0.5f), 0.214f, 0.001f);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(2.0f), std::pow(2.0f, 2.4f)); // no offset above 1
    // Negative input is clamped to zero, as a fractional power of it would not be a number.
    EXPECT_EQ(LinearToGammaSpace(-1.0f), 0.0f);
    // Again the straight part, now in the other direction: 0.003 becomes about 0.0388.
    EXPECT_FLOAT_EQ(LinearToGammaSpace(0.003f), 0.003f * 12.92f);
    // The tolerance is needed because 0.41666 only approximates 1 / 2.4, so a round trip is not
    // exact.
    EXPECT_NEAR(LinearToGammaSpace(GammaToLinearSpace(0.5f)), 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(LinearToGammaSpace(4.0f), std::pow(4.0f, 0.41666f));
}

TEST(CustomPropertyBlock, ViewCopiesOutsideArraysBeforeGrowing)
{
    const FastPropertyName a = GetPropertyID("_ViewA");
    const FastPropertyName b = GetPropertyID("_ViewB");
    // Only the property and offset are filled in; the entry's other defaults already describe a
    // single float, as the first lookup below shows.
    CustomPropertyEntry entries[1];
    entries[0].property = a;
    entries[0].offset = 0;
    float values[1] = { 3.0f };
    {
        // The view starts with one entry and one value, exactly the size of the outside arrays, so
        // it has no room for a second property.
        CustomPropertyBlock view(entries, 1, values, 1);
        EXPECT_EQ(*view.FindFloat(a), 3.0f);
        view.SetFloat(a, 4.0f); // in place: the view writes through
        EXPECT_EQ(values[0], 4.0f);
        view.SetFloat(b, 7.0f); // grows: copies first
        EXPECT_EQ(view.GetEntryCount(), 2);
        EXPECT_EQ(*view.FindFloat(a), 4.0f);
        EXPECT_EQ(*view.FindFloat(b), 7.0f);
        // The block now writes to its own copy, which is why values[0] is still 4 at the end.
        view.SetFloat(a, 5.0f);
        EXPECT_EQ(*view.FindFloat(a), 5.0f);
    }
    // Checked after the view is destroyed: neither its growth nor its destructor touched the
    // outside arrays.
    EXPECT_EQ(entries[0].property, a);
    EXPECT_EQ(values[0], 4.0f);

    // Copies own their arrays.
    CustomPropertyBlock original;
    original.AddFloat(a, 1.0f);
    CustomPropertyBlock copy = original;
    // Were the arrays shared, this write would show up in the original as well.
    copy.SetFloat(a, 2.0f);
    EXPECT_EQ(*original.FindFloat(a), 1.0f);
    EXPECT_EQ(*copy.FindFloat(a), 2.0f);
}

TEST(CustomPropertyBlock, AssignmentKeepsStorageLargeEnoughAndCopiesExactly)
{
    const FastPropertyName a = GetPropertyID("_KeepA");
    const FastPropertyName b = GetPropertyID("_KeepB");
    const float vector[4] = { 1.0f, 2.0f, 3.0f, 4.0f };
    // Two entries with 4 + 1 = 5 values, against one entry with one value in the small block.
    CustomPropertyBlock large;
    large.AddVector(a, vector);
    large.AddFloat(b, 5.0f);
    CustomPropertyBlock small;
    small.AddFloat(b, 6.0f);

    CustomPropertyBlock target;
    target = large;
    // The pointer is compared after later assignments: an unchanged address means that the storage
    // was reused.
    const float* storage = target.GetValues();
    target = small; // fits: the same storage, only the small block's entries
    EXPECT_EQ(target.GetValues(), storage);
    EXPECT_EQ(target.GetEntryCount(), 1);
    EXPECT_EQ(target.GetValueCount(), 1);
    EXPECT_EQ(*target.FindFloat(b), 6.0f);
    // The vector must be gone, not merely left behind in the larger storage.
    EXPECT_EQ(target.FindVector(a), nullptr);
    target = CustomPropertyBlock(); // emptied, storage kept for the next fill
    EXPECT_EQ(target.GetEntryCount(), 0);
    // This refill needs the same two entries and five values as the large block, so it fits
    // without a new allocation.
    target.AddVector(a, vector);
    target.AddFloat(b, 7.0f);
    EXPECT_EQ(target.GetValues(), storage);
    EXPECT_EQ(target.FindVector(a)[3], 4.0f);
    EXPECT_EQ(*target.FindFloat(b), 7.0f);
    EXPECT_EQ(*small.FindFloat(b), 6.0f) << "the source is untouched";

    // A view never keeps its outside arrays as storage: assigning to it copies.
    CustomPropertyEntry entries[1];
    float values[1] = { 0.0f };
    // The counts are zero although each array has room for one element, so the small block's
    // single float would fit there; the assignment must still leave them alone.
    CustomPropertyBlock view(entries, 0, values, 0);
    view = small;
    EXPECT_NE(view.GetValues(), values);
    EXPECT_EQ(*view.FindFloat(b), 6.0f);
}
}
