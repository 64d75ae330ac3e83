/*
 * Turns two text assets into a dictionary of sprite records, on demand. GetSprite treats a null
 * dictionary as "not loaded" and runs Build, which parses into a temporary list and then indexes
 * that list by ID. The sprite pass creates the records and the UV pass fills in their rectangles,
 * so their order is fixed. Both passes cut the text into views without copying it; new strings are
 * made for what a record keeps and for a number that fails to parse.
 */
#include "Game/Utility/SpriteAtlas.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/NumberParser.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextAsset.h"

MANAGED_REGISTER(Game::SpriteAtlas, Game::kGameImage, "", "SpriteAtlas")
{
    MANAGED_FIELD(sprites);
    MANAGED_METHOD(GetSprite);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(FillDictionary);
    MANAGED_METHOD(TextAssetDataParser);
    MANAGED_METHOD(Awake);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
constexpr size_t kMaxFields = 16;

// Calls each(row) for every piece between line feeds; empty pieces too when keepEmpty.
template <class Each>
void ForEachRow(std::u16string_view text, bool keepEmpty, Each&& each)
{
    size_t start = 0;
    while (true)
    {
        // With "a\n\nb" the rows are "a", an empty one and "b". A closing line feed leaves one
        // more empty row at the end, which keepEmpty also decides on.
        const size_t end = text.find(u'\n', start);
        const std::u16string_view row = text.substr(start, end == std::u16string_view::npos ? text.size() - start : end - start);
        if (keepEmpty || !row.empty())
            each(row);
        if (end == std::u16string_view::npos)
            return;
        start = end + 1;
    }
}

// The non-empty pieces between tabs; counts past kMaxFields without storing them.
size_t SplitFields(std::u16string_view row, std::array<std::u16string_view, kMaxFields>& fields)
{
    size_t count = 0;
    const char16_t* at = row.data();
    const char16_t* const end = at + row.size();
    while (at != end)
    {
        // Tabs are skipped one by one, so a run of them separates just once: "a\t\tb" gives two
        // fields, not three. No stored field is ever empty.
        if (*at == u'\t')
        {
            ++at;
            continue;
        }
        const char16_t* const start = at;
        while (at != end && *at != u'\t')
            ++at;
        // The count keeps growing past the array, so a row that is too long still fails the
        // callers' exact field counts. Entries beyond the count keep views from earlier rows and
        // must not be read.
        if (count < kMaxFields)
            fields[count] = std::u16string_view(start, static_cast<size_t>(at - start));
        ++count;
    }
    return count;
}

// Numbers are read straight from the table's text; one that does not parse goes through the runtime's
// parser, which raises its error.
int32_t ParseInt(std::u16string_view field)
{
    // The limits passed to ParseInteger make the narrowing cast lossless; a value outside them is
    // not Ok and takes the slower path below, which needs a string.
    int64_t value = 0;
    if (managed::ParseInteger(field, INT32_MIN, INT32_MAX, value) == managed::ParseStatus::Ok)
        return static_cast<int32_t>(value);
    return managed::Int32::Parse(String::New(field));
}

float ParseFloat(std::u16string_view field)
{
    float value = 0;
    if (managed::ParseSingle(field, value) == managed::ParseStatus::Ok)
        return value;
    return managed::Single::Parse(String::New(field));
}
}  // namespace

Ref<SpriteDef> SpriteAtlas::GetSprite(Ref<String> id)
{
    if (sprites.IsNull())
        Build();
    Ref<SpriteDef> sprite;
    sprites->TryGetValue(id, sprite);
    return sprite;
}

void SpriteAtlas::Build()
{
    // The dictionary is assigned after parsing has succeeded. If it were created first, an
    // exception in the parser would leave an empty, non-null table, and GetSprite would never load
    // again.
    Ref<SpriteList> list = managed::New<SpriteList>();
    TextAssetDataParser(list);
    sprites = managed::New<SpriteTable>();
    FillDictionary(list);
}

void SpriteAtlas::FillDictionary(Ref<SpriteList> list)
{
    if (sprites.IsNull())
        sprites = managed::New<SpriteTable>();
    sprites->Clear();
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        Ref<SpriteDef> sprite = list->get_Item(i);
        // set_Item overwrites where Add would throw on a repeated ID. ReadUvTable's map follows
        // the same last-one-wins rule, so the rectangle lands on the record kept here; change both
        // together.
        sprites->set_Item(sprite->id, sprite);
    }
}

void SpriteAtlas::TextAssetDataParser(Ref<SpriteList> list)
{
    list->Clear();
    auto load = [](const char* path) {
        Ref<ZelvoEngine::TextAsset> asset = managed::As<ZelvoEngine::TextAsset>(ZelvoEngine::Resources::Load(
            String::FromUtf8(path), managed::TypeObjectOf<ZelvoEngine::TextAsset>()));
        return asset->get_text();
    };
    // The text strings stay in locals while they are read, because the rows and fields are views
    // into them. The sprite table goes first, since the UV pass adds no records and can just
    // update those already listed.
    Ref<String> spriteTable = load(kSpriteTablePath);
    ReadSpriteTable(spriteTable->View(), *list);
    Ref<String> uvTable = load(kUvTablePath);
    ReadUvTable(uvTable->View(), *list);
}

void SpriteAtlas::ReadSpriteTable(std::u16string_view text, SpriteList& list)
{
    std::array<std::u16string_view, kMaxFields> fields;
    ForEachRow(text, true, [&](std::u16string_view row) {
        const size_t count = SplitFields(row, fields);
        // Checked before any field is used; blank lines and other rows drop out here, without an
        // error.
        if (count != 14 && count != 15)
            return;
        const std::u16string_view name = fields[1];
        // The first and last characters of the name are cut off below, whatever they are. For a
        // one-character name, size() - 2 would wrap around to a huge length.
        if (name.size() < 2)
            managed::Throw<managed::ArgumentOutOfRangeException>("The sprite's name is shorter than two characters.");
        // Fields 3 to 13 fill numbers[0] to numbers[10]; a 15th field fills numbers[11], the
        // border. The array has exactly the 12 places that the longest accepted row needs.
        std::array<int32_t, 12> numbers{};
        for (size_t i = 3; i < count; ++i)
            numbers[i - 3] = ParseInt(fields[i]);
        list.Add(managed::New<SpriteDef>(String::New(fields[0]), String::New(name.substr(1, name.size() - 2)),
                                         String::New(fields[2]), Ref<String>(), numbers[0], numbers[1], numbers[2],
                                         numbers[3], numbers[4], numbers[5], numbers[6], numbers[7], numbers[8],
                                         numbers[9], numbers[10], count == 15 ? numbers[11] : 0, MANAGED_STR("")));
    });
}

void SpriteAtlas::ReadUvTable(std::u16string_view text, SpriteList& list)
{
    // The last record of each ID: the one the dictionary holds.
    std::unordered_map<std::u16string_view, SpriteDef*> byId;
    for (int32_t i = 0; i < list.get_Count(); ++i)
    {
        SpriteDef* sprite = list.get_Item(i).Get();
        // Keys view the records' own ID strings and values are raw pointers, so the list must keep
        // its records while the map is in use. A null ID gets the empty key, which no UV row
        // matches because fields are never empty.
        byId[sprite->id.IsNull() ? std::u16string_view() : sprite->id->View()] = sprite;
    }
    std::array<std::u16string_view, kMaxFields> fields;
    ForEachRow(text, false, [&](std::u16string_view row) {
        if (SplitFields(row, fields) != 5)
            return;
        // Parsed before the ID is looked up, so a bad number throws even in a row whose ID is
        // unknown.
        const ZelvoEngine::Rect rect(ParseFloat(fields[1]), ParseFloat(fields[2]), ParseFloat(fields[3]),
                                     ParseFloat(fields[4]));
        auto found = byId.find(fields[0]);
        if (found != byId.end())
            found->second->uvRect = rect;
    });
}

void SpriteAtlas::Awake() { SetPersistentInstance(); }
}  // namespace Game
