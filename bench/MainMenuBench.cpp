// The main menu and the episode carousel on the scripting engine, in one run:
// - the main menu's Start (its objects found by name, the more-options panel instantiated from its
//   prefab, the buttons refreshed, the first-run check, the service buttons hidden and the stack laid
//   out again, the stored-message check) against instantiating the same panel prefab without the
//   menu's behaviours (aim: at most 2 times); the instances are destroyed untimed after each pass;
// - a frame of the flip carousel with 10 episodes (its Update) while a finger drags it, against a
//   frame of the carousel at rest (aim: no allocation a frame; "allocs/frame" counts the memory
//   manager's heap blocks).
#include <benchmark/benchmark.h>

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/ChildStacker.h"
#include "Game/Menus/EpisodeButton.h"
#include "Game/Menus/EpisodeFlipCarousel.h"
#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/Services/PlatformSignIn.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;

constexpr int kEpisodes = 10;
// With a label under each button, the prefab holds 25 objects: the panel, 12 buttons and 12
// labels. Both panel benchmarks clone this same tree, so changing the count moves both results.
constexpr int kPanelButtons = 12;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Parenting goes through the transforms, and the new child is returned so that calls can be
// nested, as for a label under a button.
Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name)
{
    Ref<GameObject> child = GameObject::Create(S(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// Holds what the benchmarks share. The one instance is never deleted, so these references keep
// their objects reachable for the whole run.
struct MenuScene
{
    testsupport::TempDirectory folder;
    Ref<Game::MainMenuScreen> menu;
    Ref<GameObject> panelPrefab;
    Ref<ZelvoEngine::Transform> peerContainer;
    Ref<Game::EpisodeFlipCarousel> carousel;
    Ref<Game::InputRouter> router;
};

// The more-options panel: a frame with its buttons and their labels.
Ref<GameObject> MakePanelPrefab()
{
    Ref<GameObject> panel = GameObject::Create(S("MorePanel"));
    for (int i = 0; i < kPanelButtons; ++i)
        Child(Child(panel, "Button" + std::to_string(i)), "Label");
    panel->SetActive(false);
    return panel;
}

// Adds the menu component to an inactive object and leaves Start uncalled, as the benchmark calls
// it by hand. Each stack button is both a child of the stack and an entry in the stacker's list.
void MakeMenu(MenuScene& scene)
{
    Ref<GameObject> mainPanel = GameObject::Create(S("MainPanel"));
    Ref<GameObject> stack = Child(mainPanel, Game::MainMenuScreen::kButtonStack);
    Ref<Game::ChildStacker> stacker = stack->AddComponent<Game::ChildStacker>();
    stacker->items = managed::New<managed::List<Ref<GameObject>>>();
    for (const char* name : {"PlayButton", "ServicesButton", "BoardsButton", "InfoButton", "MoreButton"})
        stacker->items->Add(Child(stack, name));
    Ref<GameObject> menuObject = GameObject::Create(S("Menu"));
    menuObject->SetActive(false);
    scene.menu = menuObject->AddComponent<Game::MainMenuScreen>();
    scene.menu->mainPanel = mainPanel;
    scene.panelPrefab = MakePanelPrefab();
    scene.peerContainer = GameObject::Create(S("Peer"))->get_transform();
}

// Puts the carousel by hand into the state its Update expects: camera, row and items first, then
// the set-up flag and screen size, and the layout last.
void MakeCarousel(MenuScene& scene)
{
    Ref<GameObject> cameraObject = GameObject::Create(S("Camera"));
    cameraObject->get_transform()->set_position(ZelvoEngine::Vector3(0, 0, -10));
    Ref<ZelvoEngine::Camera> camera = cameraObject->AddComponent<ZelvoEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(10);

    Ref<GameObject> routerObject = GameObject::Create(S("Input"));
    routerObject->SetActive(false);
    scene.router = routerObject->AddComponent<Game::InputRouter>();
    // Called directly because the object is inactive. Nothing else in this setup prepares the
    // router's states, of which CarouselFrames later fetches index 0.
    scene.router->Awake();

    Ref<GameObject> carouselObject = GameObject::Create(S("Carousel"));
    carouselObject->SetActive(false);
    Ref<GameObject> row = Child(carouselObject, Game::EpisodeFlipCarousel::kRowChild);
    scene.carousel = carouselObject->AddComponent<Game::EpisodeFlipCarousel>();
    scene.carousel->row = row;
    scene.carousel->menuCamera = camera;
    for (int i = 0; i < kEpisodes; ++i)
    {
        Ref<GameObject> item = Child(row, "Episode" + std::to_string(i));
        item->AddComponent<Game::EpisodeButton>();
        Ref<Game::PixelSprite> sprite = item->AddComponent<Game::PixelSprite>();
        sprite->pixelWidth = sprite->pixelHeight = 115;
        scene.carousel->firstItems->Add(item);
    }
    // These three are bare objects without button or sprite, in the same row, which then has 13
    // children.
    for (int i = 0; i < 3; ++i)
        scene.carousel->secondItems->Add(Child(row, "Back" + std::to_string(i)));
    scene.carousel->initialised = true;
    // Recording the current size means a comparison with the real screen finds no change when the
    // frames are timed.
    scene.carousel->lastScreenWidth = ZelvoEngine::Screen::get_width();
    scene.carousel->lastScreenHeight = ZelvoEngine::Screen::get_height();
    scene.carousel->Layout();
}

// Builds the engine and both scenes on the first call, and hands the same instance to every
// benchmark after that. Whatever one benchmark changes is seen by the next, so each has to put
// back what it alters.
MenuScene& Scene()
{
    static MenuScene* s_Scene = [] {
        // The animation module, for the carousels' scale curve.
        GetAnimationEngineModule().registerClasses();
        StartRenderingTestEngine();
        // The loader has to be in place before the script manager is created, since the manager is
        // given the game assembly by name.
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({"ZelvoEngine.dll", Game::kGameAssemblyName});
        RegisterAnimationInternalCalls();
        // Created ahead of the two stores because their files lie in its folder.
        auto* scene = new MenuScene();
        Game::ProgressStore::OpenStore(S(scene->folder.File("progress.dat")));
        Game::SaveFileStoreHost::sharedStore =
            managed::New<Game::SaveFileStore>(S(scene->folder.File("settings.xml")), false, String::Empty());
        MakeMenu(*scene);
        MakeCarousel(*scene);
        return scene;
    }();
    return *s_Scene;
}

void BM_MainMenuStart(benchmark::State& state)
{
    MenuScene& scene = Scene();
    for (auto _ : state)
    {
        // Start leaves its new panel in this same field, and that panel is destroyed below, so the
        // prefab has to be set again before each pass. Without this, the second pass would start
        // from a destroyed object.
        scene.menu->morePanel = scene.panelPrefab;
        scene.menu->Start();
        state.PauseTiming();
        ZelvoEngine::Object::DestroyImmediate(scene.menu->morePanel.Get());
        // This is static and outlives the pass; clearing it gives every Start the same beginning.
        Game::PlatformSignIn::signedIn = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuStart);

// The baseline for the menu's Start: one clone and one deactivation are timed. It pauses the timer
// once a pass as the other does, so that overhead falls on both alike.
void BM_InstantiateMenuPanelPrefab(benchmark::State& state)
{
    MenuScene& scene = Scene();
    for (auto _ : state)
    {
        Ref<GameObject> copy = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(scene.panelPrefab.Get()));
        copy->SetActive(false);
        state.PauseTiming();
        ZelvoEngine::Object::DestroyImmediate(copy.Get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateMenuPanelPrefab);

// A laid-out carousel; dragging: a held finger moves 3 pixels a frame, 10 frames one way, then back.
void CarouselFrames(benchmark::State& state, bool dragging)
{
    MenuScene& scene = Scene();
    // A reference to the router's own state, not a copy, so the writes below change the router's
    // input directly.
    Ref<Game::InputState> input = scene.router->states->get_Item(0);
    const float centreX = static_cast<float>(ZelvoEngine::Screen::get_width()) * 0.5f;
    input->x = centreX;
    input->y = static_cast<float>(ZelvoEngine::Screen::get_height()) * 0.5f;
    scene.carousel->dragging = dragging;
    input->held = dragging;
    // Untimed frames with the finger still, so that motion left by an earlier run can settle and
    // first-use allocations fall before the count is read.
    for (int i = 0; i < 200; ++i)
        scene.carousel->Update();
    int64_t allocations = GetMemoryManager().GetHeapAllocationCount();
    int frame = 0;
    for (auto _ : state)
    {
        if (dragging)
        {
            // A triangle wave that returns to its start, so the drag never drifts however many
            // frames run. Step 3 gives 9 pixels right of centre, step 10 the peak of 30, step 13
            // gives 21, and step 20 wraps to 0.
            const int step = frame++ % 20;
            input->x = centreX + 3.0f * static_cast<float>(step < 10 ? step : 20 - step);
        }
        scene.carousel->Update();
    }
    allocations = GetMemoryManager().GetHeapAllocationCount() - allocations;
    // An average over the timed frames, so a rare allocation shows as a fraction: 1 in 1000 frames
    // gives 0.001.
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // The library may call this function several times, and the scene is shared, so the finger is
    // lifted before leaving.
    input->held = false;
    scene.carousel->dragging = false;
}

void BM_CarouselFrameDragging(benchmark::State& state) { CarouselFrames(state, true); }
BENCHMARK(BM_CarouselFrameDragging);

void BM_CarouselFrameIdle(benchmark::State& state) { CarouselFrames(state, false); }
BENCHMARK(BM_CarouselFrameIdle);
}  // namespace

// The scene is built only when a selected benchmark first asks for it, so merely listing the
// benchmarks does not start the engine.
BENCHMARK_MAIN();
