// The list of installed faces of the system's font folders (fontconfig's):
// built from the system font table, with the table filled beforehand and with
// its fill from fontconfig counted in, against opening every face of the same
// folders with FreeType (an empty table and no filler). Items are faces listed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Classes/SystemFontConfig.h"
#include "Runtime/SystemFonts/SystemFontList.h"
#include "Runtime/SystemFonts/SystemFontTable.h"

namespace
{
const std::vector<std::string>& Folders()
{
    static const std::vector<std::string> folders = GetFontConfigFolders();
    return folders;
}

void BM_ListFromAFilledTable(benchmark::State& state)
{
    SetSystemFontTableFiller(&FillSystemFontTable);
    SystemFontTable table;
    FillSystemFontTable(table);
    size_t faces = 0;
    for (auto _ : state)
        faces = ListInstalledFontFaces(Folders(), table).size();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * faces));
    state.counters["faces"] = static_cast<double>(faces);
}

void BM_ListWithTheTableFill(benchmark::State& state)
{
    SetSystemFontTableFiller(&FillSystemFontTable);
    size_t faces = 0;
    for (auto _ : state)
    {
        SystemFontTable table;
        faces = ListInstalledFontFaces(Folders(), table).size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * faces));
    state.counters["faces"] = static_cast<double>(faces);
}

void BM_ListByOpeningEveryFaceWithFreeType(benchmark::State& state)
{
    SetSystemFontTableFiller(nullptr);
    size_t faces = 0;
    for (auto _ : state)
    {
        SystemFontTable empty;
        faces = ListInstalledFontFaces(Folders(), empty).size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * faces));
    state.counters["faces"] = static_cast<double>(faces);
}

BENCHMARK(BM_ListFromAFilledTable)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ListWithTheTableFill)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ListByOpeningEveryFaceWithFreeType)->Unit(benchmark::kMillisecond)->Repetitions(5);
}  // namespace

BENCHMARK_MAIN();
