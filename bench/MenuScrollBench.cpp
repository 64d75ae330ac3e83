// The menus' long columns, in the player run headless on a scene of their own (the classes only;
// the objects are made at run time):
//
// - laying out credits of 300 lines (ten sections of a title and 29 body lines, each line with its
//   shadow copy, cleared again after), against cloning and filling the same 300 lines and their
//   shadows directly, in the same run. Aim: at most 1.5 times.
// - a frame of a drag scroller over a list of 100 items while the finger drags it (the drag state,
//   the damped move and the clamp), against an idle frame of the same scroller. Aim: no allocation
//   per frame; the allocations counted are the engine heap's blocks (managed objects come from it too).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Game/Menus/CreditsLine.h"
#include "Game/Menus/CreditsScroller.h"
#include "Game/Menus/CreditsSection.h"
#include "Game/MenusTwo/DragScroller.h"
#include "Game/MenusTwo/ScrollListBuilder.h"
#include "Game/Utility/InputEvent.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "bench/DemoLevelShell.h"


namespace
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

// Runs the player's menu components by calling their methods directly and times them against
// simpler baselines. All benchmarks share one Run, built on first use, which writes a scene
// description, starts the player from it and then makes the credits, the direct-clone root and the
// scroll list. Each benchmark calls Ready first, which skips it if the player did not start.
// Because the scroller is shared, its drag state carries over from one benchmark to the next.
constexpr int kSections = 10;
// One title is added to these, so a section has 30 lines and the whole layout 300, or 600 objects
// with the shadow copies.
constexpr int kBodyLines = 29;
constexpr int kListItems = 100;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Builds the scene description as JSON. Each class name yields a MonoScript object with the id
// "<name>.script" and a reference to that id in the MonoManager's list, so the two must be spelled
// alike; one loop makes both.
std::string Description()
{
    std::string scripts, refs;
    for (const char* name : {"CreditsScroller", "CreditsSection", "CreditsLine", "CreditsTitle", "DragScroller", "ScrollListBuilder"})
    {
        scripts += std::string(R"(, {"class": "MonoScript", "id": ")") + name + R"(.script", "fields": {"m_Name": ")" + name +
                   R"(", "m_ClassName": ")" + name + R"(", "m_AssemblyName": "GameScripts.dll", "m_ExecutionOrder": 0}})";
        // The references open their own array, so the first takes no comma. The script objects
        // follow the MonoManager entry, so each of them starts with one.
        refs += (refs.empty() ? "" : ", ") + std::string(R"({"ref": ")") + name + ".script\"}";
    }
    return R"({"mainData": {"objects": [{"class": "PlayerSettings"}, {"class": "InputManager"}, {"class": "TimeManager"},
        {"class": "QualitySettings"}, {"class": "GraphicsSettings"}, {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1"}},
        {"class": "PhysicsManager"}, {"class": "TagManager"},
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "GameScripts.dll"], "m_Scripts": [)" +
           refs + "]}}" + scripts + R"(], "gameObjects": []}})";
}

// Holds the player and the objects the benchmarks work on. If error is not empty, the references
// were never filled and must not be used.
struct Run
{
    // The process ID keeps runs at the same time from sharing, or deleting, each other's folder.
    std::string folder = "/tmp/menu-scroll-bench-" + std::to_string(getpid());
    std::unique_ptr<demolevelshell::DemoShell> shell;
    Ref<GameObject> prefab;
    Ref<ZelvoEngine::Object> shadowMaterial;
    Ref<Game::CreditsScroller> credits;
    Ref<GameObject> directRoot;
    Ref<Game::DragScroller> scroller;
    std::string error;

    Run()
    {
        CreateDirectoryRecursive(folder);
        const std::string description = folder + "/menus.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the shell is given its path.
        std::ofstream(description) << Description();
        shell = std::make_unique<demolevelshell::DemoShell>(2, std::vector<demolevelshell::Tap>{},
                                                           std::vector<demolevelshell::Drag>{}, description);
        if (!shell->IsRunning())
        {
            error = "the player did not start";
            return;
        }
        prefab = GameObject::Create(S("LinePrefab"));
        prefab->AddComponent<ZelvoEngine::MeshRenderer>();
        prefab->AddComponent<ZelvoEngine::TextMesh>();
        // An ordinary object in the scene serves as the prefab, so it is parked far from the
        // origin.
        prefab->get_transform()->set_position(Vector3(1000, 1000, 0));
        shadowMaterial = prefab->get_renderer()->get_sharedMaterial();
        MakeCredits();
        directRoot = GameObject::Create(S("Direct"));
        MakeList();
    }
    // The component references are dropped while the player still exists. The shell goes next, and
    // the folder holding its scene description last.
    ~Run()
    {
        credits = nullptr;
        scroller = nullptr;
        shell.reset();
        DeleteFileOrDirectory(folder);
    }

    void MakeCredits()
    {
        Ref<GameObject> root = GameObject::Create(S("Credits"));
        // The root is left inactive, and the layout happens when the benchmark calls
        // LayoutSections, not as part of a frame.
        root->SetActive(false);
        credits = root->AddComponent<Game::CreditsScroller>();
        credits->frozen = true;
        for (int s = 0; s < kSections; ++s)
        {
            Ref<GameObject> host = GameObject::Create(S("Section" + std::to_string(s)));
            host->get_transform()->SetParent(root->get_transform(), false);
            Ref<Game::CreditsSection> section = host->AddComponent<Game::CreditsSection>();
            section->title = S("Section title " + std::to_string(s));
            // A new array holds null references, so every element is filled below.
            section->lines = managed::Array<Ref<String>>::New(kBodyLines);
            for (int i = 0; i < kBodyLines; ++i)
                (*section->lines)[i] = S("A contributor's name " + std::to_string(i));
            section->textPrefab = prefab;
            section->shadowMaterial = shadowMaterial;
        }
    }
    // What the layout makes, made directly: a clone per line and per shadow, parented, moved and
    // given its text; destroyed again after.
    void CloneLinesDirectly()
    {
        Ref<Transform> parent = directRoot->get_transform();
        for (int s = 0; s < kSections; ++s)
            for (int i = 0; i <= kBodyLines; ++i)
                for (int copy = 0; copy < 2; ++copy)
                {
                    Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
                    clone->get_transform()->set_parent(parent);
                    clone->get_transform()->Translate(Vector3(0.1f * copy, -1.0f * i, 0));
                    clone->GetComponent<ZelvoEngine::TextMesh>()->set_text(S("A contributor's name " + std::to_string(i)));
                }
        // Goes backwards because DestroyImmediate removes the child at once and moves the later
        // ones down; counting up would skip every second child. Emptying the parent also lets each
        // iteration start from the same state.
        for (int i = parent->get_childCount() - 1; i >= 0; --i)
            ZelvoEngine::Object::DestroyImmediate(parent->GetChild(i)->get_gameObject().Get());
    }
    void MakeList()
    {
        Ref<GameObject> content = GameObject::Create(S("List"));
        content->AddComponent<ZelvoEngine::BoxCollider>();
        scroller = content->AddComponent<Game::DragScroller>();
        Ref<Game::ScrollListBuilder> builder = content->AddComponent<Game::ScrollListBuilder>();
        builder->StepY = 2;
        builder->ViewLength = 10;
        // Lets a frame pass between adding the components and adding the items, so that work done
        // on a component's first frame is over before AddItem is called.
        shell->PresentOneFrame();
        for (int i = 0; i < kListItems; ++i)
        {
            Ref<GameObject> item = GameObject::Create(S("Item" + std::to_string(i)));
            item->AddComponent<ZelvoEngine::MeshRenderer>();
            item->get_transform()->SetParent(content->get_transform(), false);
            builder->AddItem(item);
        }
        // Starts the drag that the hold events in ScrollerFrames continue, at the same point, y =
        // 300. No release is sent, so the finger stays down for all the scroller benchmarks.
        scroller->OnWidgetState(Game::InputEvent::kPress, Vector3(400, 300, 0));
    }
};

// Returns the pointer by reference so that main can reset it. Any call while it is empty builds a
// new Run and starts the player.
std::unique_ptr<Run>& TheRun()
{
    static std::unique_ptr<Run> run;
    if (!run)
        run = std::make_unique<Run>();
    return run;
}

// The first call pays for starting the player, so it has to come before the timed loop.
bool Ready(benchmark::State& state)
{
    if (!TheRun()->error.empty())
    {
        state.SkipWithError(TheRun()->error.c_str());
        return false;
    }
    return true;
}

void BM_CreditsLayout(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Game::CreditsScroller& credits = *TheRun()->credits;
    for (auto _ : state)
    {
        credits.LayoutSections();
        // Part of the timed work, as the destruction is in the direct version. It also keeps the
        // next layout from adding to the lines of this one.
        credits.ClearGenerated();
    }
    // Counts titles and body lines, 300 in all, but not their shadow copies.
    state.counters["lines"] = kSections * (kBodyLines + 1);
}

void BM_CreditsLinesCreatedDirectly(benchmark::State& state)
{
    if (!Ready(state))
        return;
    for (auto _ : state)
        TheRun()->CloneLinesDirectly();
}

// The idle case sends no events in the loop, so the finger is held still, not lifted.
void ScrollerFrames(benchmark::State& state, bool dragging)
{
    if (!Ready(state))
        return;
    Game::DragScroller& scroller = *TheRun()->scroller;
    float y = 300;
    // One untimed frame, so that lazily made state is in place before counting.
    scroller.OnWidgetState(Game::InputEvent::kHold, Vector3(400, y, 0));
    scroller.Update();
    const int64_t before = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
    {
        if (dragging)
        {
            // Moves 3 pixels a frame from 300 to 501, then jumps back to 300, a cycle of 68
            // frames. The drag thus includes one large reverse move per cycle.
            y = y > 500 ? 300 : y + 3;
            scroller.OnWidgetState(Game::InputEvent::kHold, Vector3(400, y, 0));
        }
        scroller.Update();
    }
    const int64_t made = GetMemoryManager().GetHeapAllocationCount() - before;
    // An average over the loop, so a rare allocation shows as a small fraction: one in 20,000
    // frames gives 0.00005.
    state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

void BM_ScrollerFrameDragging(benchmark::State& state) { ScrollerFrames(state, true); }
void BM_ScrollerFrameIdle(benchmark::State& state) { ScrollerFrames(state, false); }

// Fixed at 40 iterations, as is the direct version, so both do the same amount of work and the
// library makes no trial runs to choose a count.
BENCHMARK(BM_CreditsLayout)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_CreditsLinesCreatedDirectly)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_ScrollerFrameDragging)->Unit(benchmark::kNanosecond)->Iterations(20000);
BENCHMARK(BM_ScrollerFrameIdle)->Unit(benchmark::kNanosecond)->Iterations(20000);
}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the player is shut down here, after the last
// benchmark, and not during static destruction.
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
