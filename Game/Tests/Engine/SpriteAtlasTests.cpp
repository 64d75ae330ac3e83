// The sprite atlas's two tables: rows read and skipped, the UV pass, loading through the resources
// once, and failed loads that the next lookup repeats.
#include <gtest/gtest.h>

#include <string>

#include "Game/Utility/SpriteAtlas.h"
#include "Game/Tests/Engine/ResourcesFixture.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/ManagedExceptions.h"

namespace spriteatlastests
{
using Game::SpriteAtlas;
using Game::SpriteDef;
using managed::Ref;
using managed::String;

// Feeds tab-separated text to the two table readers and checks the records that come out, then
// does the same through the atlas's own lookup. The sprite table makes the records and the UV
// table fills in rectangles on records already there, so the sprite table has to be read first.
// GetSprite loads both tables when none are held yet and keeps the result only if both read
// without error. Bad values surface as the number parser's or string handling's own exceptions.
std::u16string U(const std::string& text)
{
    Ref<String> s = String::FromUtf8(text);
    return std::u16string(s->View());
}

// A UV row whose id has no record adds none, so swapping the two reads would leave the rectangles
// at zero.
Ref<SpriteAtlas::SpriteList> ReadBoth(const std::string& sprites, const std::string& uvs)
{
    Ref<SpriteAtlas::SpriteList> list = managed::New<SpriteAtlas::SpriteList>();
    SpriteAtlas::ReadSpriteTable(U(sprites), *list);
    SpriteAtlas::ReadUvTable(U(uvs), *list);
    return list;
}

// A null string is given a text of its own, so that a comparison can tell it from an empty one.
std::string Utf8(const Ref<String>& text) { return text.IsNull() ? "<null>" : text->ToUtf8(); }

// The btn row has 15 fields and the star row 14, without the last one, the border. The heading has
// four and is skipped for its count. Names lose their first and last character, whatever it is:
// "Button" in quotes and [Star] in brackets both come out bare.
const char* const kRows = "# id\tname\tnote\tposition and sizes\n"
                          "btn\t\"Button\"\tui\t1\t2\t128\t64\t3\t4\t5\t6\t128\t64\t7\t4\n"
                          "star\t[Star]\t-\t0\t0\t32\t32\t0\t0\t0\t0\t32\t32\t0\n";
}  // namespace spriteatlastests

using namespace spriteatlastests;

TEST(SpriteAtlasTables, RecordsFromFourteenAndFifteenFieldRowsOnly)
{
    for (const char* newline : {"\n", "\r\n"})
    {
        // The added rows miss the accepted counts by one on either side: the first has 13 fields,
        // the second 16. The two-field heading and the empty line are skipped as well.
        std::string rows = std::string("h1\th2\n") + kRows + "too\tfew\tfields\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n" +
                           "too\tmany\tx\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\n\n";
        std::string table;
        for (char c : rows)
            table += c == '\n' ? std::string(newline) : std::string(1, c);
        // The UV text mixes both line ends whichever one the sprite table uses, and its ghost row
        // matches no sprite.
        Ref<SpriteAtlas::SpriteList> list = ReadBoth(table, "btn\t0.5\t0.25\t0.125\t0.0625\r\nghost\t1\t1\t1\t1\n");
        ASSERT_EQ(list->get_Count(), 2) << "newline " << (newline[1] ? "CR LF" : "LF");
        Ref<SpriteDef> button = list->get_Item(0);
        EXPECT_EQ(Utf8(button->id), "btn");
        EXPECT_EQ(Utf8(button->name), "Button");
        EXPECT_EQ(Utf8(button->note), "ui");
        // After reading, extra is null while tag is an empty string, so the two are not
        // interchangeable.
        EXPECT_TRUE(button->extra.IsNull());
        EXPECT_EQ(Utf8(button->tag), "");
        EXPECT_EQ(button->x, 1);
        EXPECT_EQ(button->rectWidth, 128);
        EXPECT_EQ(button->pivotY, 6);
        EXPECT_EQ(button->height, 64);
        EXPECT_EQ(button->aux, 7);
        EXPECT_EQ(button->border, 4) << "the carriage return before the line feed is white space to the parser";
        EXPECT_FLOAT_EQ(button->uvRect.x, 0.5f);
        EXPECT_FLOAT_EQ(button->uvRect.height, 0.0625f);
        Ref<SpriteDef> star = list->get_Item(1);
        EXPECT_EQ(star->border, 0) << "a 14-field row has no border";
        EXPECT_EQ(star->uvRect.width, 0.0f) << "no UV row: all zero";
    }
}

TEST(SpriteAtlasTables, DoubleTabsCountAsOneAndSignsAndSpacesParse)
{
    // Empty fields from leading, doubled and trailing tabs do not count, which leaves exactly 14
    // here: 11 is the last field and lands in aux. Spaces around -1 and the plus sign in +2 are
    // accepted by the number parser.
    Ref<SpriteAtlas::SpriteList> list =
        ReadBoth("\tgap\t\t'N'\t\tn\t -1 \t+2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t\t\n", "\t\tgap\t\t.5\t1\t2\t3\t\n");
    ASSERT_EQ(list->get_Count(), 1);
    EXPECT_EQ(list->get_Item(0)->x, -1);
    EXPECT_EQ(list->get_Item(0)->y, 2);
    EXPECT_EQ(list->get_Item(0)->aux, 11);
    EXPECT_FLOAT_EQ(list->get_Item(0)->uvRect.x, 0.5f);
    EXPECT_FLOAT_EQ(list->get_Item(0)->uvRect.height, 3.0f);
}

TEST(SpriteAtlasTables, BadNumbersAndShortNamesRaiseTheParsersErrors)
{
    struct Case
    {
        const char* sprites;
        const char* uvs;
        managed::Class* error;
    };
    // Each sprite row has 14 fields, so it passes the count and fails on one value: x2 is no
    // number, 99999999999 exceeds the 32-bit limit of 2147483647, and the name n is too short to
    // lose two characters. The two-letter nn is long enough, so the last case fails in its UV row.
    const Case cases[] = {
        {"a\tnn\tc\t1\tx2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n", "", managed::FormatException::StaticClass()},
        {"a\tnn\tc\t99999999999\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n", "", managed::OverflowException::StaticClass()},
        {"a\tn\tc\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n", "", managed::ArgumentOutOfRangeException::StaticClass()},
        {"a\tnn\tc\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n", "a\t0.5.5\t0\t1\t1\n", managed::FormatException::StaticClass()},
    };
    for (const Case& item : cases)
    {
        managed::Class* thrown = testsupport::ThrownClass([&] { ReadBoth(item.sprites, item.uvs); });
        ASSERT_NE(thrown, nullptr) << item.sprites << item.uvs;
        EXPECT_TRUE(thrown->IsSubclassOf(item.error)) << thrown->GetFullName();
    }
}

namespace spriteatlastests
{
using SpriteAtlasResourcesTest = gametest::ResourcesFixture;
}  // namespace spriteatlastests

TEST_F(SpriteAtlasResourcesTest, LoadsOnceOnTheFirstLookupAndRetriesAFailedLoad)
{
    Ref<SpriteAtlas> atlas = managed::New<SpriteAtlas>();
    EXPECT_MANAGED_THROW(atlas->GetSprite(String::FromUtf8("btn")), managed::NullReferenceException)
        << "no tables in the resources";
    // A table left half built here would keep the next lookup from loading.
    EXPECT_TRUE(atlas->sprites.IsNull());

    ::TextAsset& sprites = StoreText(SpriteAtlas::kSpriteTablePath, std::string("\xEF\xBB\xBF") + kRows);
    ::TextAsset& uvs = StoreText(SpriteAtlas::kUvTablePath, "btn\t0.5\tbad\t0.1\t0.1\n");
    // The sprite table is good this time and the UV table is not; one bad number fails the whole
    // load.
    EXPECT_MANAGED_THROW(atlas->GetSprite(String::FromUtf8("btn")), managed::FormatException);
    EXPECT_TRUE(atlas->sprites.IsNull()) << "a failed load leaves the table unbuilt";

    // Changed in place on the same atlas, so the lookup below proves that the failure was not
    // remembered.
    uvs.SetScriptText("btn\t0.5\t0.25\t0.1\t0.1\n");
    Ref<SpriteDef> button = atlas->GetSprite(String::FromUtf8("btn"));
    ASSERT_FALSE(button.IsNull()) << "the next lookup loads again";
    EXPECT_EQ(Utf8(button->id), "btn") << "the byte-order mark is not part of the first ID";
    EXPECT_FLOAT_EQ(button->uvRect.y, 0.25f);

    // With the text now empty, star can only come from the records already held.
    sprites.SetScriptText("");
    EXPECT_FALSE(atlas->GetSprite(String::FromUtf8("star")).IsNull()) << "loaded once: later changes are not read";
}

TEST_F(SpriteAtlasResourcesTest, ARepeatedIdDrawsWithTheRectangleOfTheRecordTheLookupFinds)
{
    // Both rows share an id and differ in name and x, so the name shows which record was found.
    Ref<SpriteAtlas::SpriteList> list =
        ReadBoth("dup\tAfirstA\tn\t1\t0\t0\t0\t0\t0\t0\t0\t8\t8\t0\ndup\tAlastA\tn\t2\t0\t0\t0\t0\t0\t0\t0\t8\t8\t0\n",
                 "dup\t0.25\t0.5\t0.125\t0.125\n");
    Ref<SpriteAtlas> atlas = managed::New<SpriteAtlas>();
    // Filled directly, so GetSprite finds a table in place and does not go to the resources, which
    // hold none here. Of two records with one id, the later one stays.
    atlas->FillDictionary(list);
    Ref<SpriteDef> found = atlas->GetSprite(String::FromUtf8("dup"));
    ASSERT_FALSE(found.IsNull());
    EXPECT_EQ(Utf8(found->name), "last");
    EXPECT_FLOAT_EQ(found->uvRect.x, 0.25f) << "the UV row lands on the record the dictionary keeps";
    // Once a table is held, an unknown id gives null and does not raise.
    EXPECT_TRUE(atlas->GetSprite(String::FromUtf8("missing")).IsNull());
}

