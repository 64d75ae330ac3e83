// The level grid screen on the scripting engine, in one run:
// - starting a grid of 60 levels (the episode taken from the level context's catalogue and handed
//   back to it, 60 button prefabs instantiated, each button's rules and stars read from the
//   progress store, about six look-ups a button, the page dots and the layout) against
//   instantiating the same 60 prefabs under the same container without the grid's behaviours
//   (aim: at most 1.5 times); both sides' objects are destroyed untimed after each pass;
// - a frame of the grid (its Update) while it glides between pages, against a frame of the idle,
//   settled grid (aim: no allocation a frame, "allocs/frame" counts the memory manager's heap
//   blocks; at most 10% more time).
#include <benchmark/benchmark.h>

#include <string>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/LevelGridScreen.h"
#include "Game/MenusTwo/TwoStateSwitch.h"
#include "Game/Utility/UiWidget.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

constexpr int kLevels = 60;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name)
{
    Ref<GameObject> child = GameObject::Create(S(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// A level button as the grid's prefab: a widget, a label, a lock and the six stars.
Ref<GameObject> MakeButtonPrefab()
{
    Ref<GameObject> button = GameObject::Create(S("ButtonPrefab"));
    button->AddComponent<Game::UiWidget>();
    for (const char* name : {"Label", "Lock", "StarRow", "Glow", "BonusMark", "Requirement", "Star0", "Star1", "Star2", "Star3",
                             "Star4", "Star5"})
        Child(button, name);
    button->SetActive(false);
    return button;
}

struct GridScene
{
    testsupport::TempDirectory folder;
    Ref<Game::LevelGridScreen> screen;
    Ref<GameObject> prefab;
    Ref<ZelvoEngine::Transform> peerContainer;
};

GridScene& Scene()
{
    static GridScene* s_Scene = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({"ZelvoEngine.dll", Game::kGameAssemblyName});
        auto* scene = new GridScene();
        Game::ProgressStore::OpenStore(S(scene->folder.File("progress.dat")));

        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
        Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
        for (int i = 0; i < kLevels; ++i)
        {
            episode->content->Add(managed::New<Game::LevelInfo>(S("level" + std::to_string(i))));
            // A third of the levels done with two stars: the rules read a mix of answers.
            if (i % 3 == 0)
            {
                Game::ProgressStore::MarkLevelCompleted(S("level" + std::to_string(i)));
                Game::ProgressStore::SetObjectiveState(S("level" + std::to_string(i)), 0, true, true);
            }
        }
        for (int g = 0; g < kLevels / 5; ++g)
            episode->collectibleRequirements->Add(2);
        data->episodes->Add(episode);
        Ref<GameObject> contextObject = GameObject::Create(S("Context"));
        contextObject->SetActive(false);
        Ref<Game::LevelContext> context = contextObject->AddComponent<Game::LevelContext>();
        context->gameData = data;
        Game::LevelContext::instance = context;

        Ref<GameObject> cameraObject = GameObject::Create(S("Camera"));
        cameraObject->get_transform()->set_position(ZelvoEngine::Vector3(0, 0, -10));
        Ref<ZelvoEngine::Camera> camera = cameraObject->AddComponent<ZelvoEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(10);

        Ref<GameObject> screenObject = GameObject::Create(S("Levels"));
        screenObject->SetActive(false);
        Child(screenObject, Game::LevelGridScreen::kContentChild);
        scene->screen = screenObject->AddComponent<Game::LevelGridScreen>();
        scene->prefab = MakeButtonPrefab();
        scene->screen->levelButtonPrefab = scene->prefab;
        scene->screen->bonusButtonPrefab = scene->prefab;
        scene->screen->camera = camera;
        scene->peerContainer = Child(GameObject::Create(S("Peer")), "Grid")->get_transform();
        return scene;
    }();
    return *s_Scene;
}

void DestroyChildren(const Ref<ZelvoEngine::Transform>& parent)
{
    for (int32_t k = parent->get_childCount() - 1; k >= 0; --k)
        ZelvoEngine::Object::DestroyImmediate(parent->GetChild(k)->get_gameObject().Get());
}

void ClearGrid(GridScene& scene)
{
    if (scene.screen->content)
        DestroyChildren(scene.screen->content);
    if (Ref<ZelvoEngine::Transform> dots = scene.screen->get_transform()->Find(S(Game::LevelGridScreen::kDotContainer)))
        ZelvoEngine::Object::DestroyImmediate(dots->get_gameObject().Get());
    scene.screen->pageDots->Clear();
}

void BM_LevelGridStart(benchmark::State& state)
{
    GridScene& scene = Scene();
    for (auto _ : state)
    {
        scene.screen->Start();
        state.PauseTiming();
        ClearGrid(scene);
        state.ResumeTiming();
    }
    state.counters["buttons"] = kLevels;
}
BENCHMARK(BM_LevelGridStart);

void BM_InstantiateSixtyPrefabs(benchmark::State& state)
{
    GridScene& scene = Scene();
    for (auto _ : state)
    {
        for (int i = 0; i < kLevels; ++i)
        {
            Ref<GameObject> copy = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(scene.prefab.Get()));
            copy->get_transform()->set_parent(scene.peerContainer);
        }
        state.PauseTiming();
        DestroyChildren(scene.peerContainer);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateSixtyPrefabs);

// A started grid; gliding: its page flips every frame, so that it never settles.
void GridFrames(benchmark::State& state, bool gliding)
{
    GridScene& scene = Scene();
    ClearGrid(scene);
    scene.screen->Start();
    for (int i = 0; i < 200; ++i)
        scene.screen->Update();
    int64_t allocations = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
    {
        if (gliding)
            scene.screen->page = scene.screen->page == 0 ? 1 : 0;
        scene.screen->Update();
    }
    allocations = GetMemoryManager().GetHeapAllocationCount() - allocations;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    ClearGrid(scene);
}

void BM_LevelGridFrameGliding(benchmark::State& state) { GridFrames(state, true); }
BENCHMARK(BM_LevelGridFrameGliding);

void BM_LevelGridFrameIdle(benchmark::State& state) { GridFrames(state, false); }
BENCHMARK(BM_LevelGridFrameIdle);
}  // namespace

BENCHMARK_MAIN();
