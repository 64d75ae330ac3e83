/*
 * Checks how enum values turn into text and back for two small enums declared here: one unsigned
 * with single-bit values, one signed with a negative member. Their names come from the metadata
 * macros. The first test calls the typed helpers and the boxed Enum functions directly; the second
 * registers the text library and reaches Parse by name through Invoke.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Text/TextLibrary.h"
#include "TestSupport/ManagedExceptions.h"

namespace enumtest {
// The non-zero values are separate bits, so a comma list combines cleanly: "Bronze, Gold" parses
// to 1 | 4 = 5.
enum class Medal : uint8_t { None = 0, Bronze = 1, Silver = 2, Gold = 4 };
MANAGED_ENUM_DECL(Medal)
enum class Offset : int16_t { Back = -2, Zero = 0, Ahead = 3 };
MANAGED_ENUM_DECL(Offset)

MANAGED_ENUM(Medal, "EnumTests", "Game", "Medal")
MANAGED_ENUM_NAMES(Medal, {"None", Medal::None}, {"Bronze", Medal::Bronze}, {"Silver", Medal::Silver}, {"Gold", Medal::Gold})
MANAGED_ENUM(Offset, "EnumTests", "Game", "Offset")
MANAGED_ENUM_NAMES(Offset, {"Back", Offset::Back}, {"Zero", Offset::Zero}, {"Ahead", Offset::Ahead})
}  // namespace enumtest

using namespace managed;
using enumtest::Medal;
using enumtest::Offset;

TEST(EnumTest, NamesAndValuesByMetadata) {
    struct Case {
        Ref<Object> boxed;
        const char* name;
    };
    const Case cases[] = {
        {Box(Medal::Gold), "Gold"},
        {Box(Medal::None), "None"},
        {Box(static_cast<Medal>(3)), "3"},
        {Box(Offset::Back), "Back"},
        {Box(static_cast<Offset>(-7)), "-7"},
    };
    // The box carries the enum's class, so one call serves both types. A value without a name
    // falls back to its number: 3 stays "3" although it equals Bronze | Silver, and -7 keeps its
    // sign.
    for (const Case& c : cases) EXPECT_EQ(Enum::ToString(c.boxed.Get())->ToUtf8(), c.name);
    EXPECT_EQ(EnumToString(Medal::Silver)->ToUtf8(), "Silver");
    EXPECT_EQ(Format("{0} medal", Box(Medal::Bronze))->ToUtf8(), "Bronze medal");

    EXPECT_EQ(EnumParse<Medal>(String::FromUtf8("Gold")), Medal::Gold);
    EXPECT_EQ(EnumParse<Medal>(String::FromUtf8(" silver "), true), Medal::Silver);
    EXPECT_EQ(EnumParse<Medal>(String::FromUtf8("Bronze, Gold")), static_cast<Medal>(5));
    EXPECT_EQ(EnumParse<Medal>(String::FromUtf8("2")), Medal::Silver);
    EXPECT_EQ(EnumParse<Offset>(String::FromUtf8("-2")), Offset::Back);
    EXPECT_MANAGED_THROW(EnumParse<Medal>(String::FromUtf8("silver")), ArgumentException) << "case matters by default";
    EXPECT_MANAGED_THROW(EnumParse<Medal>(String::FromUtf8("Platinum")), ArgumentException);
    EXPECT_MANAGED_THROW(EnumParse<Medal>(String::FromUtf8("")), ArgumentException);
    EXPECT_MANAGED_THROW(EnumParse<Medal>(nullptr), ArgumentNullException);
    // Int32 is not an enum, so the type is refused even though "1" is a valid number.
    EXPECT_MANAGED_THROW(Enum::Parse(ClassOf<int32_t>()->GetSystemType(), String::FromUtf8("1")), ArgumentException);

    Object* type = ClassOf<Offset>()->GetSystemType();
    Ref<Array<Ref<Object>>> values = Enum::GetValues(type);
    ASSERT_EQ(values->GetLength(), 3);
    // Back (-2) comes first; ordering by the unsigned bit pattern would put it last.
    EXPECT_EQ(Unbox<Offset>((*values)[0].Get()), Offset::Back) << "declaration order";
    EXPECT_EQ(Unbox<Offset>((*values)[2].Get()), Offset::Ahead);
    Ref<Array<Ref<String>>> names = Enum::GetNames(type);
    EXPECT_EQ((*names)[1]->ToUtf8(), "Zero");
    EXPECT_TRUE(Enum::IsDefined(type, Box(Offset::Ahead).Get()));
    // 1 lies between Zero and Ahead but names no member, so a range check would not do.
    EXPECT_FALSE(Enum::IsDefined(type, Box(static_cast<Offset>(1)).Get()));
    EXPECT_TRUE(Enum::IsDefined(type, String::FromUtf8("Zero").Get()));

    const Field* gold = ClassOf<Medal>()->FindField("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->IsStatic());
}

TEST(EnumTest, RegisteredOnSystemEnum) {
    RegisterTextLibrary();
    Class* enumClass = GetCorlibImage()->FindClass("System", "Enum");
    ASSERT_NE(enumClass, nullptr);
    const Method* parse = enumClass->FindMethod("Parse", 2);
    ASSERT_NE(parse, nullptr);
    Ref<String> gold = String::FromUtf8("Gold");
    // Reference arguments go in as the object pointers themselves; the gold Ref keeps the string
    // held while the array has only its raw pointer.
    void* arguments[] = {ClassOf<Medal>()->GetSystemType(), gold.Get()};
    Ref<Exception> exception;
    Ref<Object> result = Invoke(parse, nullptr, arguments, &exception);
    ASSERT_TRUE(exception.IsNull());
    EXPECT_EQ(Unbox<Medal>(result.Get()), Medal::Gold);
    EXPECT_EQ(Enum::GetNames(ClassOf<StringSplitOptions>()->GetSystemType())->GetLength(), 2);
}
