// The game's interface pieces against the same work done directly:
// - one Layout and clamp pass of a scrolling button grid of 200 buttons per frame while dragging (the
//   offset moves every frame), against setting the same 200 world positions directly through the
//   same transform calls (aim: at most 2 times);
// - one wrap of a 2,000-character text by words and by characters, against a plain copy of the same
//   text into a new string (aim: at most 5 times).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/ScrollingButtonGrid.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;

constexpr int kButtons = 200;

int QuietConsole(int, const char*, va_list) { return 0; }

void StartEngine()
{
    static const bool s_Started = [] {
        SetConsolePrintHook(&QuietConsole);
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        return true;
    }();
    (void)s_Started;
}

// A script component added to a new game object; inactive objects get no messages.
template <class T>
Ref<T> AddScript(const char* name, bool active)
{
    GameObject& object = CreateGameObjectWithComponents(name, {"Transform"});
    if (!active)
        object.SetActive(false);
    return managed::Cast<T>(Ref<managed::Object>(
        ObjectToScriptingWrapper(ScriptingAddComponentByType(object, T::StaticClass()->GetSystemType()))));
}

Ref<ZelvoEngine::Transform> Child(const Ref<ZelvoEngine::Transform>& parent, const char* name)
{
    Ref<ZelvoEngine::GameObject> child = ZelvoEngine::GameObject::Create(String::FromUtf8(name));
    child->get_transform()->set_parent(parent);
    return child->get_transform();
}

// A grid of 200 buttons in 2 rows, 26.7 units of visible width between arrows 1.25 units wide, the
// component on an inactive object so that only the calls below run.
Ref<Game::ScrollingButtonGrid> MakeGrid()
{
    StartEngine();
    try
    {
        Ref<Game::ScrollingButtonGrid> grid = AddScript<Game::ScrollingButtonGrid>("Grid", false);
        Ref<ZelvoEngine::Transform> root = grid->get_transform();
        for (const char* side : {"Left", "Right"})
        {
            Ref<ZelvoEngine::Transform> arrow = Child(root, side);
            Ref<Game::AtlasSprite> sprite = AddScript<Game::AtlasSprite>("Arrow", false);
            sprite->get_transform()->set_parent(arrow);
            sprite->builtWidth = 48;
            sprite->builtHeight = 48;
            (std::string(side) == "Left" ? grid->leftArrow : grid->rightArrow) = arrow->get_gameObject();
        }
        grid->content = Child(root, "Content")->get_gameObject();
        Ref<Game::AtlasSprite> cell = AddScript<Game::AtlasSprite>("Cell", false);
        cell->builtWidth = 96;
        cell->builtHeight = 96;
        grid->cellTemplate = cell->get_gameObject();
        grid->fitToScreen = false;
        grid->cachedVisibleWidth = 26.666666f;
        grid->arrowWidth = 1.25f;
        grid->spacing = ZelvoEngine::Vector2(4, 4);
        grid->rowsWhenCrowded = 2;
        Ref<ZelvoEngine::Transform> items = Child(root, "Items");
        for (int i = 0; i < kButtons; ++i)
            grid->items->Add(Child(items, "Button")->get_gameObject());
        grid->Layout();
        grid->ClampAndUpdateArrows();
        return grid;
    }
    catch (const managed::ManagedException& failure)
    {
        std::fprintf(stderr, "setting up the grid failed: %s\n", failure.GetException()->get_Message()->ToUtf8().c_str());
        std::abort();
    }
}

Ref<Game::ScrollingButtonGrid>& Grid()
{
    static Ref<Game::ScrollingButtonGrid> s_Grid = MakeGrid();
    return s_Grid;
}

// The drag moves the content a little every frame, back and forth inside the limits.
float DragOffset(int64_t frame) { return -20.0f + static_cast<float>(frame % 400) * 0.1f; }

void BM_GridLayoutWhileDragging(benchmark::State& state)
{
    Ref<Game::ScrollingButtonGrid>& grid = Grid();
    int64_t frame = 0;
    for (auto _ : state)
    {
        grid->offset = DragOffset(frame++);
        grid->atLeftLimit = grid->atRightLimit = false;
        grid->Layout();
        grid->ClampAndUpdateArrows();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_GridLayoutWhileDragging);

// The peer: the same 200 cells' world positions set directly.
void BM_SetTheSamePositionsDirectly(benchmark::State& state)
{
    Ref<Game::ScrollingButtonGrid>& grid = Grid();
    std::vector<Ref<ZelvoEngine::Transform>> transforms;
    for (const Ref<ZelvoEngine::GameObject>& item : *grid->items)
        transforms.push_back(item->get_transform());
    const int columns = (kButtons + 1) / 2;
    int64_t frame = 0;
    for (auto _ : state)
    {
        const float x0 = -(DragOffset(frame++) + 4.0f * static_cast<float>(columns - 1) * 0.5f);
        for (int i = 0; i < kButtons; ++i)
            transforms[static_cast<size_t>(i)]->set_position(
                Vector3(x0 + 4.0f * static_cast<float>(i % columns), 4.0f - 1.25f - 4.0f * static_cast<float>(i / columns), 0));
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_SetTheSamePositionsDirectly);

// 2,000 characters of words of 3 to 9 letters with a colour tag every 40 words.
const Ref<String>& LongText()
{
    static const Ref<String> s_Text = [] {
        StartEngine();
        std::string text;
        int word = 0;
        while (text.size() < 2000)
        {
            if (word % 40 == 20)
                text += "<color=#ff8000>";
            text += std::string(static_cast<size_t>(3 + word % 7), static_cast<char>('a' + word % 26));
            if (word % 40 == 22)
                text += "</color>";
            text += ' ';
            ++word;
        }
        text.resize(2000);
        return String::FromUtf8(text);
    }();
    return s_Text;
}

void BM_WrapByWords(benchmark::State& state)
{
    const Ref<String>& text = LongText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::TextMeshUtil::Wrap(text, 24, false).Get());
    state.SetBytesProcessed(state.iterations() * text->get_Length() * 2);
}
BENCHMARK(BM_WrapByWords);

void BM_WrapByCharacters(benchmark::State& state)
{
    const Ref<String>& text = LongText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::TextMeshUtil::Wrap(text, 20, true).Get());
    state.SetBytesProcessed(state.iterations() * text->get_Length() * 2);
}
BENCHMARK(BM_WrapByCharacters);

// The peer: the same text copied into a new string.
void BM_CopyTheText(benchmark::State& state)
{
    const Ref<String>& text = LongText();
    for (auto _ : state)
        benchmark::DoNotOptimize(String::New(text->View()).Get());
    state.SetBytesProcessed(state.iterations() * text->get_Length() * 2);
}
BENCHMARK(BM_CopyTheText);
}  // namespace

BENCHMARK_MAIN();
