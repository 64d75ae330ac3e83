// The building screen, in the player run headless on the demo's contraption level with its grid
// widened to 14 x 8 cells (a copy of the demo's description, compiled by the scene compiler program
// as scripts/run.sh does):
//
// - a whole frame (the player loop with the game's behaviours, physics and drawing, presented and
//   read back) while a part taken from the tray is dragged over the grid, the finger moved to the
//   next cell every frame (the controller's Update and HandlePointer with the dragged part and the
//   cell marker updates), against the same frame with the building screen idle, in the same run.
//   Aim: the drag adds at most 10% to the frame. Times are wall-clock: the software renderer works
//   on threads of its own.
// - the part tray rebuilt with 40 entries (its item prefab and each part's icon instantiated, the
//   counts shown and the items laid out) against instantiating the same 40 item prefabs and icons
//   directly under the tray's grid. Both sides' objects are destroyed untimed after each pass.
//   Aim: at most 1.3 times.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/Utility/ItemGrid.h"
#include "Game/Utility/TrayItem.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "bench/DemoLevelShell.h"

namespace
{
using demolevelshell::DemoShell;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

constexpr int kColumns = 14;
constexpr int kRows = 8;
constexpr int kTrayEntries = 40;
// The intro and the building view (the intro tapped away as the replay test does).
constexpr int kLeadInFrames = 200;
const std::vector<demolevelshell::Tap> kTaps = {{110, 480, 100}};
// The first tray item (the plain frames) and a point above the tray the finger takes the part to.
constexpr double kTrayX = 360, kTrayY = 568, kTakenY = 448;
// Cell (x, y) of the grid is at (480 + 64 x, 512 - 64 y) in window points (64 points a unit); the
// grid's columns run from -6 to 7.
constexpr double kCellPoints = 64, kOriginX = 480, kOriginY = 512;
constexpr int kMinColumn = (1 - kColumns) / 2;

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// A copy of the demo (its shaders beside it, as the description expects) whose grid has 14 x 8
// buildable cells; its description's path, empty on failure.
std::string WideGridDescription(const std::string& folder)
{
    const std::string source = LEVEL_DESCRIPTION;
    const std::string demo = source.substr(0, source.rfind('/'));
    const std::string data = demo.substr(0, demo.rfind('/'));
    const std::string command = "mkdir -p '" + folder + "' && cp -r '" + demo + "' '" + folder + "/Demo' && ln -sfn '" +
                                data + "/Shaders' '" + folder + "/Shaders'";
    if (std::system(command.c_str()) != 0)
        return "";
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    std::string description = text.str();
    const size_t key = description.find("\"gridRowsDefault\"");
    const size_t open = description.find('[', key);
    const size_t close = description.find(']', open);
    if (key == std::string::npos || open == std::string::npos || close == std::string::npos)
        return "";
    std::string rows = "[";
    for (int row = 0; row < kRows; ++row)
        rows += (row ? ", " : "") + std::to_string((1 << kColumns) - 1);
    description.replace(open, close - open + 1, rows + "]");
    const std::string path = folder + "/Demo/" + source.substr(source.rfind('/') + 1);
    std::ofstream out(path);
    out << description;
    return out ? path : "";
}

struct Run
{
    std::string folder = "/tmp/build-screen-bench-" + std::to_string(getpid());
    std::unique_ptr<DemoShell> shell;
    Ref<Game::BuildScreenController> screen;
    std::string error;

    Run()
    {
        const std::string description = WideGridDescription(folder);
        if (description.empty())
        {
            error = "could not write the widened level description";
            return;
        }
        shell = std::make_unique<DemoShell>(kLeadInFrames, kTaps, std::vector<demolevelshell::Drag>{}, description);
        Ref<Game::GameplayDirector> director = Game::SceneRefs::gameplayDirector;
        if (!shell->IsRunning() || !director || director->get_GameState() != Game::GameState::Building)
        {
            error = "the level did not reach its building screen";
            return;
        }
        if (director->get_GridRowCount() != kRows || !director->IsBuildCell(kMinColumn, 0) ||
            !director->IsBuildCell(kMinColumn + kColumns - 1, kRows - 1))
        {
            error = "the grid is not 14 x 8";
            return;
        }
        screen = director->get_ConstructionUi();
        if (!screen || !screen->partTray || !screen->partTray->grid)
            error = "the building screen has no part tray";
    }
    ~Run()
    {
        screen = nullptr;
        shell.reset();
        DeleteFileOrDirectory(folder);
    }
};

std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run;
    if (!run)
        run = std::make_unique<Run>();
    return run;
}

bool Ready(benchmark::State& state)
{
    Run& run = *TheRun();
    if (!run.error.empty())
        state.SkipWithError(run.error.c_str());
    return run.error.empty();
}

void BM_BuildScreenIdleFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    DemoShell& shell = *TheRun()->shell;
    for (auto _ : state)
        shell.PresentOneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The finger goes down on the tray's first item and takes its part off the tray; from then on it
// stays down and moves a cell a frame, row by row over the whole grid.
void BM_BuildScreenDragFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Run& run = *TheRun();
    DemoShell& shell = *run.shell;
    static bool s_Taken = false;
    if (!s_Taken)
    {
        s_Taken = true;
        shell.Touch(3, kTrayX, kTrayY, uikit::kTouchPhaseBegan);
        shell.PresentOneFrame();
        shell.Touch(3, kTrayX, kTakenY, uikit::kTouchPhaseMoved);
        shell.PresentOneFrame();
    }
    if (!run.screen->IsDragging())
    {
        state.SkipWithError("no part was taken from the tray");
        return;
    }
    static int s_Cell = 0;
    Ref<ZelvoEngine::Transform> shownMarker;
    int markerChanges = 0;
    for (auto _ : state)
    {
        const int cell = s_Cell++ % (kColumns * kRows);
        shell.Touch(3, kOriginX + kCellPoints * (kMinColumn + cell % kColumns), kOriginY - kCellPoints * (cell / kColumns),
                    uikit::kTouchPhaseMoved);
        shell.PresentOneFrame();
        if (run.screen->highlightedMarker.Get() != shownMarker.Get())
        {
            shownMarker = run.screen->highlightedMarker;
            ++markerChanges;
        }
    }
    if (!run.screen->IsDragging())
        state.SkipWithError("the drag ended while timed");
    // Every frame the dragged part reaches a new cell, whose marker is highlighted.
    state.counters["markerChanges"] = markerChanges;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The tray's 40 entries: the level's entries repeated.
Ref<Game::PartTray::EntryList> FortyEntries(const Ref<Game::BuildScreenController>& screen)
{
    Ref<Game::PartTray::EntryList> forty = managed::New<Game::PartTray::EntryList>();
    Ref<Game::BuildScreenController::EntryList> level = screen->get_Entries();
    for (int32_t i = 0; level && level->get_Count() > 0 && i < kTrayEntries; ++i)
        forty->Add(level->get_Item(i % level->get_Count()));
    return forty;
}

void DestroyChildren(const Ref<ZelvoEngine::Transform>& parent)
{
    for (int32_t i = parent->get_childCount() - 1; i >= 0; --i)
        ZelvoEngine::Object::DestroyImmediate(parent->GetChild(i)->get_gameObject().Get());
}

void BM_PartTrayRebuild(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Ref<Game::PartTray> tray = TheRun()->screen->partTray;
    Ref<Game::PartTray::EntryList> kept = tray->entries;
    tray->entries = FortyEntries(TheRun()->screen);
    Ref<ZelvoEngine::Transform> grid = tray->grid->get_transform();
    DestroyChildren(grid);
    tray->grid->items->Clear();
    for (auto _ : state)
    {
        tray->Rebuild(false);
        state.PauseTiming();
        if (tray->grid->items->get_Count() != kTrayEntries)
            state.SkipWithError("the tray did not show 40 items");
        DestroyChildren(grid);
        tray->grid->items->Clear();
        state.ResumeTiming();
    }
    tray->entries = kept;
    tray->Rebuild(false);
}

// The same prefab and icons instantiated straight under the tray's grid.
void BM_Instantiate40TrayItems(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Ref<Game::PartTray> tray = TheRun()->screen->partTray;
    Ref<Game::PartTray::EntryList> forty = FortyEntries(TheRun()->screen);
    Ref<ZelvoEngine::Transform> grid = tray->grid->get_transform();
    std::vector<Ref<GameObject>> icons;
    for (int32_t i = 0; i < forty->get_Count(); ++i)
        icons.push_back(forty->get_Item(i)->definition->GetVisualObject());
    const int32_t before = grid->get_childCount();
    for (auto _ : state)
    {
        for (const Ref<GameObject>& icon : icons)
        {
            Ref<GameObject> item = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(tray->availableItemPrefab.Get()));
            item->get_transform()->SetParent(grid, false);
            Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(icon.Get()));
            Ref<ZelvoEngine::Transform> transform = clone->get_transform();
            transform->SetParent(item->get_transform(), false);
            transform->set_localPosition(Vector3(0, 0, -0.1f));
            transform->set_localScale(Vector3(Game::PartTray::kIconScale, Game::PartTray::kIconScale, 1));
        }
        state.PauseTiming();
        if (grid->get_childCount() != before + kTrayEntries)
            state.SkipWithError("the grid did not get 40 items");
        for (int32_t i = grid->get_childCount() - 1; i >= before; --i)
            ZelvoEngine::Object::DestroyImmediate(grid->GetChild(i)->get_gameObject().Get());
        state.ResumeTiming();
    }
}
}  // namespace

BENCHMARK(BM_BuildScreenIdleFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(112)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
// 112 frames: the finger crosses every cell of the grid once a repetition.
BENCHMARK(BM_BuildScreenDragFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(112)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PartTrayRebuild)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_Instantiate40TrayItems)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    TheRun().reset();
    benchmark::Shutdown();
    return 0;
}
