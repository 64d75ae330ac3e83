// Parsing a scene description whose one object holds 80,000 keys (about
// 870 KB of JSON): the parser checks every key against those given before it
// in the same object. Against the same text parsed into the JSON library's own
// value tree, which keeps no check of its own (the limit).

#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tools/SceneCompiler/SceneValue.h"

namespace
{
constexpr int kKeyCount = 80000;

std::string ManyKeys()
{
    std::string text = "{\"fields\": {";
    for (int i = 0; i < kKeyCount; ++i)
    {
        if (i > 0)
            text += ",\n";
        text += "\"m_Field" + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "}}";
}

void ParseSceneDescription(benchmark::State& state)
{
    const std::string text = ManyKeys();
    for (auto _ : state)
    {
        SceneValue root;
        std::string error;
        bool parsed = ParseSceneValue(text, "scene.json", root, error);
        benchmark::DoNotOptimize(parsed);
        if (!parsed)
            state.SkipWithError(error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void ParseIntoLibraryTree(benchmark::State& state)
{
    const std::string text = ManyKeys();
    for (auto _ : state)
    {
        nlohmann::json value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
}  // namespace

// A pass takes a few hundred milliseconds: a floor of its own keeps it from being timed once, cold.
BENCHMARK(ParseSceneDescription)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ParseIntoLibraryTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
