// The client framework's JSON against nlohmann-json on the same text: a
// 256 KiB document shaped like a service answer (nested objects and arrays,
// strings with escapes and non-ASCII text, integers and floats), parsed into
// each library's own value, and that value printed compactly. The two
// parsers run alternately in one loop, both on glibc's default heap
// settings (the process is not tuned for either side).

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "Quillon/source/util/JSON.h"
#include "bench/AlternatingPair.h"

namespace
{

// Appends whole entries until the text reaches targetBytes, so the result is never shorter than
// asked and runs over by at most one entry and the closing brackets. The fixed seed gives a build
// the same document in each run.
std::string makeServiceAnswer(size_t targetBytes)
{
    std::mt19937 random(20240601);
    // UTF-8 sequences of two, three and four bytes beside plain ASCII. One literal is split before
    // "bius" because a hex escape takes in all the hex digits that follow it, and b is one. The
    // pick below uses % 8, which has to match the number of names.
    const char* const names[] = {"Zo\xC3\xAB", "Ren\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC", "J\xC3\xBCrgen", "Ana",
                                 "M\xC3\xB6" "bius", "\xF0\x9F\x9A\x80 Rocket", "Plain Name"};
    std::string text = "{\"status\":\"ok\",\"version\":3,\"server\":{\"region\":\"eu-west\",\"time\":1718000000123},"
                       "\"entries\":[";
    for (int i = 0; text.size() < targetBytes; ++i)
    {
        if (i > 0)
            text += ',';
        text += "{\"id\":" + std::to_string(100000 + i) + ",\"rank\":" + std::to_string(i + 1);
        // The quotes round the number are escaped in the JSON itself, so each name makes a parser
        // handle escapes.
        text += ",\"name\":\"" + std::string(names[random() % 8]) + " \\\"" + std::to_string(i) + "\\\"\"";
        text += ",\"message\":\"line one\\nline two\\tend \\u00e9\\u20ac\\/path\"";
        text += ",\"score\":" + std::to_string((random() % 1000000) / 7.0);
        // to_string writes six decimals and the suffix adds an exponent, as in 0.123000e-2, so
        // this number takes a parser through its fraction and exponent handling.
        text += ",\"ratio\":" + std::to_string((random() % 1000) / 1000.0) + "e-2";
        text += ",\"active\":" + std::string(random() % 2 ? "true" : "false");
        text += ",\"avatar\":null";
        text += ",\"tags\":[\"alpha\",\"beta\",\"" + std::to_string(random() % 50) + "\"]";
        text += ",\"stats\":{\"wins\":" + std::to_string(random() % 500) + ",\"losses\":" + std::to_string(random() % 500) +
                ",\"history\":[" + std::to_string(random() % 90) + "," + std::to_string(random() % 90) + ",-" +
                std::to_string(random() % 90) + "],\"best\":{\"level\":" + std::to_string(random() % 40) +
                ",\"time\":" + std::to_string((random() % 100000) / 100.0) + "}}}";
    }
    text += "]}";
    return text;
}

// Built on the first call and then shared. The benchmarks call it ahead of their loops, so making
// the text is not timed.
const std::string& document()
{
    static const std::string text = makeServiceAnswer(256 * 1024);
    return text;
}

void BM_ParseClientJSON(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state)
    {
        // Declared inside the loop so that each iteration parses into a fresh value; its
        // destruction is timed as well, as on the other side.
        util::JSON value;
        value.parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseNlohmann(benchmark::State& state)
{
    const std::string& text = document();
    for (auto _ : state)
    {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Both parsers in one loop, each leading every other iteration.
void BM_ParseClientAgainstNlohmann(benchmark::State& state)
{
    const std::string& text = document();
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            util::JSON value;
            value.parse(text);
            benchmark::DoNotOptimize(value);
        },
        [&] {
            nlohmann::json value = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(value);
        });
    // The side times are in seconds, and 1e6 turns them into microseconds. A ratio below 1 means
    // that the client's parser was the faster one.
    state.counters["client_us"] = times.first * 1e6;
    state.counters["nlohmann_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}

void BM_PrintClientJSON(benchmark::State& state)
{
    util::JSON value;
    value.parse(document());
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::string printed = value.toString(false);
        // The rate counts the bytes printed, not those parsed: the printed text can differ in
        // length from the source, for instance where an escape comes out as plain UTF-8. Compare
        // the times of the two printers rather than their rates if their lengths differ.
        bytes = printed.size();
        benchmark::DoNotOptimize(printed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_PrintNlohmann(benchmark::State& state)
{
    const nlohmann::json value = nlohmann::json::parse(document());
    size_t bytes = 0;
    for (auto _ : state)
    {
        std::string printed = value.dump();
        bytes = printed.size();
        benchmark::DoNotOptimize(printed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}

BENCHMARK(BM_ParseClientJSON)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseClientAgainstNlohmann)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintClientJSON)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintNlohmann)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
