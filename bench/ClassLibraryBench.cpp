// The class library against plain C++: composite formatting of three items against fmt, and a
// dictionary of 100,000 int keys against std::unordered_map.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <unordered_map>

#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/Text/Format.h"
#include "bench/AlternatingPair.h"

using namespace managed;

namespace {
constexpr int32_t kKeys = 100000;

// Keys spread over the int range, as object IDs and hashes are.
int32_t KeyAt(int32_t i) { return static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u); }
}  // namespace

// A line as game code writes it: a name, a count and a time with two decimals.
static void BM_StringFormatThreeItems(benchmark::State& state) {
    Ref<String> name = String::FromUtf8("Ann");
    Ref<String> format = String::FromUtf8("{0} scored {1} in {2:F2} s");
    int32_t points = 12345;
    double seconds = 9.876;
    for (auto _ : state) {
        benchmark::DoNotOptimize(points);
        Ref<String> line = Format(format, name, points, seconds);
        benchmark::DoNotOptimize(line.Get());
    }
}
BENCHMARK(BM_StringFormatThreeItems);

static void BM_FmtFormatThreeItems(benchmark::State& state) {
    std::string name = "Ann";
    int32_t points = 12345;
    double seconds = 9.876;
    for (auto _ : state) {
        benchmark::DoNotOptimize(points);
        std::string line = fmt::format("{} scored {} in {:.2f} s", name, points, seconds);
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_FmtFormatThreeItems);

// The same two lines written alternately in one loop, a run of each side at a time so that
// reading the clock weighs little beside a line.
static void BM_StringFormatAgainstFmt(benchmark::State& state) {
    constexpr int kLinesPerRun = 32;
    Ref<String> name = String::FromUtf8("Ann");
    Ref<String> format = String::FromUtf8("{0} scored {1} in {2:F2} s");
    std::string fmtName = "Ann";
    int32_t points = 12345;
    double seconds = 9.876;
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            for (int i = 0; i < kLinesPerRun; ++i) {
                benchmark::DoNotOptimize(points);
                Ref<String> line = Format(format, name, points, seconds);
                benchmark::DoNotOptimize(line.Get());
            }
        },
        [&] {
            for (int i = 0; i < kLinesPerRun; ++i) {
                benchmark::DoNotOptimize(points);
                std::string line = fmt::format("{} scored {} in {:.2f} s", fmtName, points, seconds);
                benchmark::DoNotOptimize(line.data());
            }
        });
    state.counters["format_ns"] = times.first * 1e9 / kLinesPerRun;
    state.counters["fmt_ns"] = times.second * 1e9 / kLinesPerRun;
    state.counters["ratio"] = times.first / times.second;
}
BENCHMARK(BM_StringFormatAgainstFmt)->UseManualTime();

static void BM_DictionaryInsertAndLookup(benchmark::State& state) {
    for (auto _ : state) {
        auto map = New<Dictionary<int32_t, int32_t>>();
        for (int32_t i = 0; i < kKeys; ++i) map->Add(KeyAt(i), i);
        int64_t sum = 0;
        for (int32_t i = 0; i < kKeys; ++i) sum += map->get_Item(KeyAt(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_DictionaryInsertAndLookup)->Unit(benchmark::kMillisecond);

static void BM_UnorderedMapInsertAndLookup(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<int32_t, int32_t> map;
        for (int32_t i = 0; i < kKeys; ++i) map.emplace(KeyAt(i), i);
        int64_t sum = 0;
        for (int32_t i = 0; i < kKeys; ++i) sum += map.at(KeyAt(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_UnorderedMapInsertAndLookup)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
