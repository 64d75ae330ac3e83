// The sprite atlas's tables against plain parsing: a sprite table of 2,000 rows and its UV table
// read into sprite records, against splitting the same text by hand and parsing its numbers with
// std::from_chars into plain structs.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Game/Utility/SpriteAtlas.h"
#include "Platform/Managed/Managed.h"

namespace
{
// Generates two tab-separated texts and times two readers on them: the atlas's table functions and
// ParsePlain, which is built on Split. Both texts are made before timing starts, while the records
// are built anew and destroyed in each iteration. In either reader the sprite rows come first,
// because a UV row is matched by id to a record that already exists.
constexpr int kRows = 2000;

std::string SpriteTable()
{
    // The heading line has only four fields, so ParsePlain drops it by its field count.
    std::string text = "# id\tname\tnote\tnumbers\n";
    for (int i = 0; i < kRows; ++i)
    {
        // Appended piece by piece: a literal in front of a temporary string trips a false overlap
        // warning in GCC 12's optimiser.
        text += "sprite_";
        text += std::to_string(i);
        text += "\t\"Sprite ";
        text += std::to_string(i);
        text += "\"\tui";
        // With id, name and note this makes 15 fields a row. Row 1 starts its numbers with 7, 20,
        // 33, and the remainder keeps them all below 1024.
        for (int field = 0; field < 12; ++field)
        {
            text += '\t';
            text += std::to_string((i * 7 + field * 13) % 1024);
        }
        text += "\r\n";
    }
    return text;
}

std::string UvTable()
{
    std::string text;
    // Five fields a row, the id and four numbers; row 1000 gets "0.3" as its first number, since
    // 1000 % 997 is 3.
    for (int i = 0; i < kRows; ++i)
        text += "sprite_" + std::to_string(i) + "\t0." + std::to_string(i % 997) + "\t0.25\t0.125\t0.0625\n";
    return text;
}

struct PlainSprite
{
    // The strings own their text, so a record does not depend on the table it was read from.
    std::string id, name, note;
    int values[12] = {};
    float uv[4] = {};
};

template <class Each>
void Split(std::string_view text, char separator, Each&& each)
{
    size_t start = 0;
    // When no separator is left, end becomes the text's size and start moves one past it, which
    // ends the loop. A text that ends in a separator gets one more round with nothing to report.
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        // Empty pieces are skipped and not counted, so "a\t\tb" yields two fields and later fields
        // move down.
        if (end > start)
            each(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<PlainSprite> ParsePlain(std::string_view sprites, std::string_view uvs)
{
    std::vector<PlainSprite> list;
    std::unordered_map<std::string_view, size_t> byId;
    Split(sprites, '\n', [&](std::string_view row) {
        std::string_view fields[16];
        size_t count = 0;
        Split(row, '\t', [&](std::string_view field) {
            if (count < 16)
                fields[count] = field;
            // Counting goes on past the array's end, so an overlong row is stored only in part and
            // then rejected by its count.
            ++count;
        });
        // Three texts plus 11 or 12 numbers; the upper limit also keeps i - 3 within the 12
        // values.
        if (count != 14 && count != 15)
            return;
        // Cuts the first and last character of the name, which are its quotes in the generated
        // table. Split passes no empty field, so position 1 is never out of range.
        PlainSprite sprite{std::string(fields[0]), std::string(fields[1].substr(1, fields[1].size() - 2)),
                           std::string(fields[2])};
        for (size_t i = 3; i < count; ++i)
        {
            std::string_view field = fields[i];
            // Rows are cut at '\n', so the last field still ends in '\r'.
            while (!field.empty() && (field.back() == '\r' || field.back() == ' '))
                field.remove_suffix(1);
            // On a failed parse from_chars leaves its target alone, so the value stays 0.
            std::from_chars(field.data(), field.data() + field.size(), sprite.values[i - 3]);
        }
        list.push_back(std::move(sprite));
    });
    // The keys are views of the ids inside the list, so the map is built only after the list has
    // stopped growing; a reallocation would move short ids and leave the views dangling. With a
    // repeated id the last row wins.
    for (size_t i = 0; i < list.size(); ++i)
        byId[list[i].id] = i;
    Split(uvs, '\n', [&](std::string_view row) {
        std::string_view fields[6];
        size_t count = 0;
        Split(row, '\t', [&](std::string_view field) {
            if (count < 6)
                fields[count] = field;
            ++count;
        });
        if (count != 5)
            return;
        float uv[4];
        for (int i = 0; i < 4; ++i)
            std::from_chars(fields[i + 1].data(), fields[i + 1].data() + fields[i + 1].size(), uv[i]);
        auto found = byId.find(fields[0]);
        if (found != byId.end())
            std::copy(uv, uv + 4, list[found->second].uv);
    });
    return list;
}

void BM_SpriteAtlasTables(benchmark::State& state)
{
    // The conversion to managed strings happens once, outside the measured time.
    const managed::Ref<managed::String> sprites = managed::String::FromUtf8(SpriteTable());
    const managed::Ref<managed::String> uvs = managed::String::FromUtf8(UvTable());
    for (auto _ : state)
    {
        managed::Ref<Game::SpriteAtlas::SpriteList> list = managed::New<Game::SpriteAtlas::SpriteList>();
        Game::SpriteAtlas::ReadSpriteTable(sprites->View(), *list);
        // Needs the list that ReadSpriteTable has just filled, to have sprites to give the
        // rectangles to.
        Game::SpriteAtlas::ReadUvTable(uvs->View(), *list);
        benchmark::DoNotOptimize(list->get_Count());
    }
}
BENCHMARK(BM_SpriteAtlasTables)->Unit(benchmark::kMicrosecond);

void BM_PlainFromChars(benchmark::State& state)
{
    const std::string sprites = SpriteTable();
    const std::string uvs = UvTable();
    for (auto _ : state)
    {
        // The list is destroyed at the end of each iteration, so freeing its strings is part of
        // the time.
        std::vector<PlainSprite> list = ParsePlain(sprites, uvs);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_PlainFromChars)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
