// Reading a keyed value document of 1,000 rows into the table's rows against the JSON reader the
// table uses, alone on the same text, in the same run. Aim: at most 1.5 times.
#include <benchmark/benchmark.h>

#include <string>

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
}  // namespace

BENCHMARK_MAIN();
