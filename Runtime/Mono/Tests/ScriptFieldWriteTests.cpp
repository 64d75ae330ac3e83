/*
 * Compares the bytes that script fields are written as with a buffer put together by hand, field
 * by field. The string test also reads the bytes back into a second object, and the callback test
 * follows one log through a write and a read.
 */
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
class ScriptFieldWriteTest : public ScriptFieldClassesTest {};

// The bytes Small writes with the given text and shorts, everything else at its defaults.
std::vector<uint8_t> ExpectedSmallBytes(const std::string& text, const std::vector<int16_t>& shorts,
                                        const float (&matrixRows)[16])
{
    // Byte 7 and int -2 are fixed here, so a caller must give its object the same two values. With
    // "xyz" and three shorts the text ends at offset 15 and is padded to 16, the shorts end at 26
    // and are padded to 28, and the whole comes to 104 bytes.
    std::vector<uint8_t> bytes;
    Append<uint8_t>(bytes, 7);
    bytes.insert(bytes.end(), 3, 0);  // a byte is padded to 4
    Append<int32_t>(bytes, -2);
    Append<int32_t>(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // Padding goes by the size of the whole buffer, which works because the object starts at
    // offset 0.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    Append<int32_t>(bytes, static_cast<int32_t>(shorts.size()));
    for (int16_t value : shorts)
        Append(bytes, value);
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    for (float value : matrixRows)
        Append(bytes, value);
    Append<int32_t>(bytes, 0);  // null array: count 0
    Append<int32_t>(bytes, 0);  // null reference: (0, 0)
    Append<int32_t>(bytes, 0);
    return bytes;
}

TEST_F(ScriptFieldWriteTest, WritesTheBinaryFormWithPaddingAndRowOrderedMatrices)
{
    Ref<Small> small = New<Small>();
    small->m_Byte = 7;
    small->m_Int = -2;
    small->m_Text = String::FromUtf8("xyz");
    small->m_Shorts = New<List<int16_t>>();
    for (int16_t value : {10, -20, 30, 40, 50, 60, 70, 80})
        small->m_Shorts->Add(value);
    // Only 10, -20 and 30 remain, so the writer has to go by the list's count and not by the
    // length of its backing array.
    for (int i = 0; i < 5; ++i)
        small->m_Shorts->RemoveAt(small->m_Shorts->get_Count() - 1);  // capacity 8, size 3
    for (int i = 0; i < 16; ++i)
        small->m_Matrix.m[i] = static_cast<float>(i + 1);  // column by column

    // The same matrix read along its rows: m[4], the top of the second column, holds 5 and comes
    // second.
    const float rows[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    EXPECT_EQ(WriteFields(small.Get()), ExpectedSmallBytes("xyz", {10, -20, 30}, rows));
    EXPECT_TRUE(small->m_Ints.IsNull());  // written as empty, left as it was
}

TEST_F(ScriptFieldWriteTest, StringsKeepEveryCharacterIncludingNul)
{
    const float zeroRows[16] = {};
    // The text with the NUL is given with its length, 4, on both sides; without it the literals
    // would end at "ab".
    struct Case
    {
        Ref<String> text;
        std::string stored;
    } cases[] = {
        {nullptr, ""},
        {String::FromUtf8(""), ""},
        {String::New(std::u16string_view(u"ab\0c", 4)), std::string("ab\0c", 4)},
    };
    for (const Case& test : cases)
    {
        Ref<Small> small = New<Small>();
        small->m_Byte = 7;
        small->m_Int = -2;
        small->m_Text = test.text;
        small->m_Shorts = New<List<int16_t>>();
        std::vector<uint8_t> bytes = WriteFields(small.Get());
        EXPECT_EQ(bytes, ExpectedSmallBytes(test.stored, {}, zeroRows)) << test.stored.size();

        Ref<Small> copy = New<Small>();
        ReadFields(bytes, copy.Get());
        // A null text does not survive the round trip as null: reading leaves a string object in
        // the field.
        ASSERT_FALSE(copy->m_Text.IsNull());
        EXPECT_EQ(copy->m_Text->View(), std::u16string_view(test.text.IsNull() ? u"" : test.text->View()));
    }
}

TEST_F(ScriptFieldWriteTest, CallbacksRunBeforeWritingAndAfterReadingOnly)
{
    std::vector<std::string> calls;
    Ref<CallbackScript> script = New<CallbackScript>();
    // Both scripts append to this one local list, so it shows the order of calls across the write
    // and the read.
    script->m_Log = &calls;
    script->m_Value = 5;
    std::vector<uint8_t> bytes = WriteFields(script.Get());
    EXPECT_EQ(calls, std::vector<std::string>{"before:5"});

    Ref<CallbackScript> copy = New<CallbackScript>();
    copy->m_Log = &calls;
    ReadFields(bytes, copy.Get());
    // The exact list also proves that reading made no "before" call. The test gives the copy no
    // value, so the 5 shows that the fields were filled before the callback ran.
    EXPECT_EQ(calls, (std::vector<std::string>{"before:5", "after:5"}));
}
}  // namespace
