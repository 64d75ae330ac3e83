#include <gtest/gtest.h>

#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"

using namespace sftest;
using managed::Array;
using managed::List;
using managed::New;
using managed::Ref;
using managed::String;

namespace
{
class ScriptFieldReadTest : public ScriptFieldClassesTest
{
protected:
    EngineObjects m_Objects;
};

// Small's stored form with the given ints array count and elements and a reference.
std::vector<uint8_t> SmallBytes(int32_t intsCount, const std::vector<int32_t>& ints, int32_t reference = 0)
{
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 3);  // m_Byte, padded
    Append<int32_t>(bytes, 9);  // m_Int
    Append<int32_t>(bytes, 0);  // m_Text
    Append<int32_t>(bytes, 0);  // m_Shorts
    for (int i = 0; i < 16; ++i)
        Append<float>(bytes, static_cast<float>(i + 1));
    Append<int32_t>(bytes, intsCount);
    for (int32_t value : ints)
        Append(bytes, value);
    Append<int32_t>(bytes, reference);
    Append<int32_t>(bytes, 0);
    return bytes;
}

TEST_F(ScriptFieldReadTest, ReadsRowOrderedMatricesIntoColumnStorage)
{
    Ref<Small> small = New<Small>();
    std::vector<uint8_t> bytes = SmallBytes(0, {});
    EXPECT_EQ(ReadFields(bytes, small.Get()), bytes.size());
    EXPECT_EQ(small->m_Byte, 3);
    EXPECT_EQ(small->m_Int, 9);
    EXPECT_EQ(small->m_Matrix.m[1 * 4 + 0], 2.0f);  // row 0, column 1
    EXPECT_EQ(small->m_Matrix.m[0 * 4 + 1], 5.0f);  // row 1, column 0
    ASSERT_FALSE(small->m_Shorts.IsNull());         // a null list becomes a new empty list
    EXPECT_EQ(small->m_Shorts->get_Count(), 0);
}

TEST_F(ScriptFieldReadTest, ExistingArraysAreReusedOnlyWhenTheCountMatches)
{
    Ref<Small> small = New<Small>();
    small->m_Ints = Array<int32_t>::New(3);
    Array<int32_t>* original = small->m_Ints.Get();
    ReadFields(SmallBytes(3, {7, 8, 9}), small.Get());
    EXPECT_EQ(small->m_Ints.Get(), original);
    EXPECT_EQ((*small->m_Ints)[2], 9);

    ReadFields(SmallBytes(5, {1, 2, 3, 4, 5}), small.Get());
    EXPECT_NE(small->m_Ints.Get(), original);
    EXPECT_EQ(small->m_Ints->GetLength(), 5);

    // A list whose size matches keeps its items array whatever its capacity.
    Ref<AllArrays> arrays = New<AllArrays>();
    arrays->m_Longs = New<List<int64_t>>();
    for (int64_t value : {1, 2, 3, 4, 5})
        arrays->m_Longs->Add(value);
    arrays->m_Longs->RemoveAt(4);
    arrays->m_Longs->RemoveAt(3);
    int64_t* items = &(*arrays->m_Longs)[0];
    items[3] = 4;
    Ref<AllArrays> source = New<AllArrays>();
    source->m_Longs = New<List<int64_t>>();
    for (int64_t value : {10, 20, 30})
        source->m_Longs->Add(value);
    ReadFields(WriteFields(source.Get()), arrays.Get());
    EXPECT_EQ(&(*arrays->m_Longs)[0], items);
    EXPECT_EQ(arrays->m_Longs->get_Count(), 3);
    EXPECT_EQ(items[2], 30);
    EXPECT_EQ(items[3], 4);  // beyond the count: untouched
}

TEST_F(ScriptFieldReadTest, CountsAreCheckedAgainstTheRemainingBytes)
{
    LogMessageCapture log;
    for (int32_t count : {1 << 28, -5, 3})  // 3 elements promised, only 1 present
    {
        Ref<Small> small = New<Small>();
        std::vector<uint8_t> bytes = SmallBytes(count, {42});
        bytes.resize(bytes.size() - 8);  // and the reference is cut off too
        ReadFields(bytes, small.Get());
        ASSERT_FALSE(small->m_Ints.IsNull()) << count;
        EXPECT_EQ(small->m_Ints->GetLength(), 0) << count;
        EXPECT_TRUE(small->m_Texture.IsNull());
    }
    EXPECT_GE(log.Messages().size(), 3u);

    // Nested arrays and string arrays of a corrupt count read as empty.
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 0x7FFFFFFF);
    Ref<AllArrays> arrays = New<AllArrays>();
    ReadFields(bytes, arrays.Get());
    EXPECT_EQ(arrays->m_Bools->GetLength(), 0);
    EXPECT_EQ(arrays->m_Points->GetLength(), 0);
    EXPECT_EQ(arrays->m_NestedList->get_Count(), 0);
    EXPECT_EQ(arrays->m_Strings->GetLength(), 0);
}

TEST_F(ScriptFieldReadTest, ReferencesOfAnotherClassOrToNothingReadAsNull)
{
    int texture = m_Objects.Create(kTexture2DClassID);
    int mesh = m_Objects.Create(kMeshClassID);
    struct Case
    {
        int32_t instanceID;
        bool expectNull;
    } cases[] = {{texture, false}, {mesh, true}, {0, true}, {texture + 1000, true}};
    for (const Case& test : cases)
    {
        Ref<Small> small = New<Small>();
        ReadFields(SmallBytes(0, {}, test.instanceID), small.Get());
        EXPECT_EQ(small->m_Texture.IsNull(), test.expectNull) << test.instanceID;
        if (!test.expectNull)
        {
            EXPECT_EQ(ScriptingWrapperToInstanceID(small->m_Texture.Get()), texture);
        }
    }
}

TEST_F(ScriptFieldReadTest, DataOfAnOlderClassVersionStillReads)
{
    Ref<VersionOne> older = New<VersionOne>();
    older->m_Kept = 31;
    older->m_Name = String::FromUtf8("kept name");
    older->m_Removed = 2.5f;
    std::vector<uint8_t> bytes = WriteFields(older.Get());

    // Fields added at the end read as empty values; fields removed from the end are skipped.
    Ref<VersionTwo> grown = New<VersionTwo>();
    ReadFields(bytes, grown.Get());
    EXPECT_EQ(grown->m_Kept, 31);
    EXPECT_EQ(grown->m_Name->ToUtf8(), "kept name");
    ASSERT_FALSE(grown->m_Added.IsNull());
    EXPECT_EQ(grown->m_Added->get_Length(), 0);
    ASSERT_FALSE(grown->m_AddedArray.IsNull());
    EXPECT_EQ(grown->m_AddedArray->GetLength(), 0);

    Ref<VersionThree> shrunk = New<VersionThree>();
    EXPECT_EQ(ReadFields(bytes, shrunk.Get()), 4u);
    EXPECT_EQ(shrunk->m_Kept, 31);
}
}  // namespace
