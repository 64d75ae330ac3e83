// Reading a keyed value document of 1,000 rows into the table's rows against the JSON reader the
// table uses, alone on the same text, in the same run. Aim: at most 1.5 times. The rows' objects
// made alone from a document read beforehand (a row, its key, two lists and a text per cell, in a
// dictionary by key; each column name made once) are the floor of what the table adds to the reading.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Game/Framework/KeyedValueTable.h"
#include "Platform/Managed/Json/JsonValue.h"

namespace
{
constexpr int kRows = 1000;

const std::string& Document()
{
    static const std::string text = [] {
        std::string document = "{";
        for (int row = 0; row < kRows; ++row)
            document += (row ? ",\n\"row_" : "\"row_") + std::to_string(row) + "\": {\"coins\": \"" + std::to_string(row * 7) +
                        "\", \"parts\": \"" + std::to_string(row % 13) + "\", \"note\": \"level " + std::to_string(row) + "\"}";
        return document + "}";
    }();
    return text;
}

void BM_KeyedValueRowsRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        managed::Ref<Game::KeyedValueTable::Rows> rows = Game::KeyedValueTable::ReadRows(Document());
        if (!rows || rows->get_Count() != kRows)
            state.SkipWithError("the document did not read");
        benchmark::DoNotOptimize(rows.Get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_KeyedValueRowsRead)->Unit(benchmark::kMicrosecond);

void BM_JsonReaderAlone(benchmark::State& state)
{
    for (auto _ : state)
    {
        managed::JsonValue value;
        managed::JsonError error;
        if (!managed::ParseJson(Document(), value, error))
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(value.members.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_JsonReaderAlone)->Unit(benchmark::kMicrosecond);
void BM_RowObjectsAlone(benchmark::State& state)
{
    using Game::KeyedValueRow;
    using managed::String;
    managed::JsonValue document;
    managed::JsonError error;
    if (!managed::ParseJson(Document(), document, error))
        state.SkipWithError("the document did not parse");
    for (auto _ : state)
    {
        auto rows = managed::New<Game::KeyedValueTable::Rows>();
        std::vector<std::pair<std::u16string_view, managed::Ref<String>>> names;
        auto nameOf = [&](const std::u16string& name) {
            for (const auto& [text, made] : names)
                if (text == name)
                    return made;
            return names.emplace_back(name, String::New(name)).second;
        };
        for (const managed::JsonMember& member : document.members)
        {
            auto columns = managed::New<KeyedValueRow::TextList>();
            auto values = managed::New<KeyedValueRow::TextList>();
            columns->set_Capacity(static_cast<int32_t>(member.value.members.size()));
            values->set_Capacity(static_cast<int32_t>(member.value.members.size()));
            for (const managed::JsonMember& cell : member.value.members)
            {
                columns->Add(nameOf(cell.name));
                values->Add(String::New(cell.value.text));
            }
            auto row = managed::New<KeyedValueRow>(String::New(member.name), columns, values);
            rows->set_Item(row->key, row);
        }
        benchmark::DoNotOptimize(rows.Get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Document().size()));
}
BENCHMARK(BM_RowObjectsAlone)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
