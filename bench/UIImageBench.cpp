// The image generator against a plain loop writing the same vertices: a tiled image at its cap of
// 100 x 100 tiles, with borders (41,616 vertices), generated into the graphic's pooled vertex
// list against appending the precomputed vertices to the same kind of list (aim: at most 1.5
// times). Both run in each iteration, alternating which goes first.
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/UI/ImageGeometry.h"
#include "bench/AlternatingPair.h"

namespace
{
using ZelvoEngine::Color32;
using ZelvoEngine::Rect;
using ZelvoEngine::UIVertex;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector4;
using ZelvoEngine::UI::ImageGeometry::VertexList;

// A 10-pixel sprite with 2-pixel borders at 1 pixel per unit in a 2,000-unit square: 6-unit
// tiles, capped to 100 per axis.
ZelvoEngine::UI::ImageGeometryInput TiledAtCap()
{
    ZelvoEngine::UI::ImageGeometryInput input;
    input.sprite.present = true;
    input.sprite.rect = Rect(0, 0, 10, 10);
    input.sprite.border = Vector4(2, 2, 2, 2);
    input.sprite.outerUV = Vector4(0, 0, 1, 1);
    input.sprite.innerUV = Vector4(0.2f, 0.2f, 0.8f, 0.8f);
    input.pixelsPerUnit = 1;
    input.rect = Rect(-1000, -1000, 2000, 2000);
    input.color = Color32(255, 255, 255, 255);
    input.type = ZelvoEngine::UI::ImageType::Tiled;
    return input;
}
}  // namespace

static void BM_TiledImageAtCapAgainstPlainLoop(benchmark::State& state)
{
    const ZelvoEngine::UI::ImageGeometryInput input = TiledAtCap();
    managed::Ref<VertexList> generated = managed::New<VertexList>();
    ZelvoEngine::UI::ImageGeometry::Generate(input, *generated);
    std::vector<UIVertex> expected;
    for (int32_t i = 0; i < generated->get_Count(); ++i)
        expected.push_back((*generated)[i]);
    if (expected.size() != 41616)
    {
        state.SkipWithError("the tiled image is not at its cap");
        return;
    }
    managed::Ref<VertexList> plain = managed::New<VertexList>();
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            generated->Clear();
            ZelvoEngine::UI::ImageGeometry::Generate(input, *generated);
            benchmark::DoNotOptimize(generated.Get());
        },
        [&] {
            plain->Clear();
            for (const UIVertex& vertex : expected)
                plain->Add(vertex);
            benchmark::DoNotOptimize(plain.Get());
        });
    state.counters["generate_us"] = times.first * 1e6;
    state.counters["plain_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}
BENCHMARK(BM_TiledImageAtCapAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
