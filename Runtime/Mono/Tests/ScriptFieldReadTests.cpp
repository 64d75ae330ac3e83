#include <gtest/gtest.h>

#include <cstring>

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

// The byte a managed bool holds; reading it as a bool would be undefined for other values than 0 and 1.
uint8_t StoredByte(const bool& value)
{
    uint8_t byte;
    std::memcpy(&byte, &value, 1);
    return byte;
}

TEST_F(ScriptFieldReadTest, AnyNonZeroStoredByteReadsAsTrue)
{
    // Markers: m_Enabled (1 byte, padded), m_Count, then two empty collections.
    for (uint8_t stored : {0, 1, 2, 0x80, 0xFF})
    {
        std::vector<uint8_t> bytes = {stored, 0, 0, 0};
        Append<int32_t>(bytes, 5);
        Append<int32_t>(bytes, 0);
        Append<int32_t>(bytes, 0);
        Ref<Markers> markers = New<Markers>();
        EXPECT_EQ(ReadFields(bytes, markers.Get()), bytes.size());
        EXPECT_EQ(StoredByte(markers->m_Enabled), stored != 0 ? 1 : 0) << int(stored);
        EXPECT_EQ(markers->m_Count, 5);
    }

    // A bool array (the first field of AllArrays), read into a new array and over an existing one.
    Ref<AllArrays> source = New<AllArrays>();
    source->m_Bools = Array<bool>::New(5);
    std::vector<uint8_t> bytes = WriteFields(source.Get());
    const uint8_t stored[5] = {2, 0, 0xFF, 1, 0x40};
    std::memcpy(bytes.data() + 4, stored, sizeof(stored));
    for (bool reuse : {false, true})
    {
        Ref<AllArrays> arrays = New<AllArrays>();
        if (reuse)
            arrays->m_Bools = Array<bool>::New(5);
        ReadFields(bytes, arrays.Get());
        ASSERT_EQ(arrays->m_Bools->GetLength(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(StoredByte((*arrays->m_Bools)[i]), stored[i] != 0 ? 1 : 0) << i;
    }
}

TEST_F(ScriptFieldReadTest, ElementsThatStoreNothingMayEndTheData)
{
    Ref<Markers> source = New<Markers>();
    source->m_Count = 7;
    source->m_MarkerArray = Array<Ref<Marker>>::New(3);
    source->m_MarkerList = New<managed::List<Ref<Marker>>>();
    for (int i = 0; i < 2; ++i)
        source->m_MarkerList->Add(New<Marker>());
    std::vector<uint8_t> bytes = WriteFields(source.Get());
    ASSERT_EQ(bytes.size(), 16u);  // the flag, the int and the two counts: nothing per element

    LogMessageCapture log;
    Ref<Markers> copy = New<Markers>();
    EXPECT_EQ(ReadFields(bytes, copy.Get()), bytes.size());
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(copy->m_Count, 7);
    ASSERT_EQ(copy->m_MarkerArray->GetLength(), 3);
    ASSERT_EQ(copy->m_MarkerList->get_Count(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE((*copy->m_MarkerArray)[i].IsNull()) << i;
    EXPECT_FALSE((*copy->m_MarkerList)[1].IsNull());

    // A count that no data bounds is still refused beyond reason, and a negative one always.
    for (int32_t count : {0x7FFFFFFF, -1})
    {
        std::vector<uint8_t> corrupt = bytes;
        std::memcpy(corrupt.data() + 12, &count, sizeof(count));
        log.Clear();
        Ref<Markers> read = New<Markers>();
        ReadFields(corrupt, read.Get());
        EXPECT_EQ(read->m_MarkerList->get_Count(), 0) << count;
        EXPECT_FALSE(log.Messages().empty()) << count;
    }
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
