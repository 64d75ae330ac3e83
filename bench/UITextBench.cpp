// A 1,000-character UI text regenerated after a colour change (the canvas update that rebuilds it:
// generation, scaling to canvas units, snapping and the hand-over to its canvas renderer) against
// the text generator's PopulateWithCache alone for the same text and settings, whose colour
// changes as often (aim: at most 1.3 times), also timed in turns in one loop.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "bench/AlternatingPair.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "ScriptApi/UI/Text.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uitextbench
{
using managed::Ref;

constexpr int kCharacters = 1000;

template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

struct Scene
{
    Ref<ZelvoEngine::UI::Text> text;
    Ref<managed::String> string;
};

// One text of 1,000 characters, wrapped in 40 lines of 25, on an overlay canvas.
Scene& GetScene()
{
    static Scene* s_Scene = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterUICanvasClasses();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterMeshClass();
        RegisterFontClass();
        RegisterScriptApiRenderingClasses();
        RegisterScriptApiUIClasses();
        StartScriptingEngineOnce();
        CreateScriptManager({kEngineAssemblyName});
        RegisterScriptingCalls();
        RegisterCanvasInternalCalls();
        RegisterTextInternalCalls();
        InitScreenManager();
        GetShellScreenState().currentWidth = 1024;
        GetShellScreenState().currentHeight = 768;

        auto* scene = new Scene;
        ::GameObject& canvasObject = CreateGameObjectWithComponents("canvas", {"RectTransform"});
        auto* canvas = static_cast<::Canvas*>(AddComponentByName(canvasObject, "Canvas", nullptr));
        canvas->SetEnabled(false);
        canvas->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        canvas->SetEnabled(true);
        ::GameObject& element = CreateGameObjectWithComponents("text", {"RectTransform", "CanvasRenderer"});
        static_cast<::Transform*>(element.QueryTransform())
            ->SetParent(static_cast<::Transform*>(canvasObject.QueryTransform()), ::Transform::kLocalPositionStays);
        scene->text = managed::As<ZelvoEngine::UI::Text>(
            Wrap<managed::Object>(ScriptingAddComponentByType(element, ZelvoEngine::UI::Text::StaticClass()->GetSystemType())));
        Wrap<ZelvoEngine::RectTransform>(element.QueryTransform())->set_sizeDelta(ZelvoEngine::Vector2(250, 400));
        // Printable glyphs are boxes 10 pixels wide and 8 high.
        ::Font* font = MakeBoxGlyphFont(128, 10, 8, 10);
        font->SetFontSize(10);
        scene->text->set_font(Wrap<ZelvoEngine::Font>(font));
        scene->text->set_fontSize(10);
        std::string characters;
        for (int i = 0; i < kCharacters; ++i)
            characters.push_back(char('A' + i % 26));
        scene->string = managed::String::FromUtf8(characters);
        scene->text->set_text(scene->string);
        ZelvoEngine::Canvas::SendWillRenderCanvases();
        return scene;
    }();
    return *s_Scene;
}

const ZelvoEngine::Color kColors[2] = {ZelvoEngine::Color(1, 0, 0, 1), ZelvoEngine::Color(0, 0, 1, 1)};

void BM_TextRegeneratedAfterAColourChange(benchmark::State& state)
{
    Scene& scene = GetScene();
    int flip = 0;
    for (auto _ : state)
    {
        scene.text->set_color(kColors[flip ^= 1]);
        ZelvoEngine::Canvas::SendWillRenderCanvases();
    }
    state.counters["vertices"] = double(scene.text->get_cachedTextGenerator()->get_vertexCount());
}
BENCHMARK(BM_TextRegeneratedAfterAColourChange)->Unit(benchmark::kMicrosecond);

// The peer: a generator of its own, given the text's settings with the colour changed as often.
struct PopulateAlone
{
    ZelvoEngine::TextGenerationSettings settings;
    Ref<ZelvoEngine::TextGenerator> generator;
    int flip = 0;

    explicit PopulateAlone(Scene& scene)
    {
        const ZelvoEngine::Rect r = scene.text->get_rectTransform()->get_rect();
        settings = scene.text->GetGenerationSettings(ZelvoEngine::Vector2(r.width, r.height));
        generator = managed::New<ZelvoEngine::TextGenerator>();
        generator->Construct(kCharacters);
    }
    void Run(Scene& scene)
    {
        settings.color = kColors[flip ^= 1];
        benchmark::DoNotOptimize(generator->PopulateWithCache(scene.string, settings));
    }
};

void BM_PopulateWithCacheAloneAfterAColourChange(benchmark::State& state)
{
    Scene& scene = GetScene();
    PopulateAlone peer(scene);
    for (auto _ : state)
        peer.Run(scene);
    state.counters["vertices"] = double(peer.generator->get_vertexCount());
}
BENCHMARK(BM_PopulateWithCacheAloneAfterAColourChange)->Unit(benchmark::kMicrosecond);

// The two above in one loop, taking turns at going first, so that a shared machine's load weighs
// on both alike. Each side then also finds the caches as the other left them.
void BM_TextRegeneratedAgainstPopulateWithCacheAlone(benchmark::State& state)
{
    Scene& scene = GetScene();
    PopulateAlone peer(scene);
    int flip = 0;
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            scene.text->set_color(kColors[flip ^= 1]);
            ZelvoEngine::Canvas::SendWillRenderCanvases();
        },
        [&] { peer.Run(scene); });
    state.counters["regenerate_us"] = times.first * 1e6;
    state.counters["populate_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}
BENCHMARK(BM_TextRegeneratedAgainstPopulateWithCacheAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace uitextbench

BENCHMARK_MAIN();
