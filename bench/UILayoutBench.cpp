// The layout rebuild of a vertical group of 500 children with layout elements, the content of a
// scroll view, against a hand-written loop that computes the same sizes from the same elements
// and sets the same anchored positions and size deltas (aim: at most 3 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/LayoutUtility.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "ScriptApi/UI/ScrollRect.h"
#include "ScriptApi/UI/VerticalLayoutGroup.h"
#include "TestSupport/Scripting/ScriptingEngine.h"
#include "bench/AlternatingPair.h"

namespace uilayoutbench
{
using managed::Ref;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;

constexpr int kChildren = 500;
constexpr float kWidth = 200;

template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

template <class T>
Ref<T> AddScript(::GameObject& gameObject)
{
    return managed::As<T>(Wrap<managed::Object>(ScriptingAddComponentByType(gameObject, T::StaticClass()->GetSystemType())));
}

struct Scene
{
    Ref<RectTransform> content;
    std::vector<Ref<RectTransform>> children;
    std::vector<Ref<ZelvoEngine::UI::LayoutElement>> elements;
};

::GameObject& MakeChild(const char* name, ::GameObject& parent)
{
    ::GameObject& child = CreateGameObjectWithComponents(name, {"RectTransform"});
    static_cast<::Transform*>(child.QueryTransform())
        ->SetParent(static_cast<::Transform*>(parent.QueryTransform()), ::Transform::kLocalPositionStays);
    return child;
}

// A 200 x 400 scroll view on an overlay canvas; its content a column of 500 children of minimum
// height 20 and preferred height 30 (elements also set a preferred width), 2 apart.
Scene& GetScene()
{
    static Scene* s_Scene = [] {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterUICanvasClasses();
        RegisterScriptApiRenderingClasses();
        RegisterScriptApiUIClasses();
        StartScriptingEngineOnce();
        CreateScriptManager({kEngineAssemblyName});
        RegisterScriptingCalls();
        RegisterCanvasInternalCalls();
        RegisterGUIInternalCalls();
        InitScreenManager();
        GetShellScreenState().currentWidth = 1024;
        GetShellScreenState().currentHeight = 768;

        auto* scene = new Scene;
        ::GameObject& canvasObject = CreateGameObjectWithComponents("canvas", {"RectTransform"});
        auto* canvas = static_cast<::Canvas*>(AddComponentByName(canvasObject, "Canvas", nullptr));
        canvas->SetEnabled(false);
        canvas->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        canvas->SetEnabled(true);
        ::GameObject& view = MakeChild("view", canvasObject);
        Wrap<RectTransform>(view.QueryTransform())->set_sizeDelta(Vector2(kWidth, 400));
        ::GameObject& content = MakeChild("content", view);
        scene->content = Wrap<RectTransform>(content.QueryTransform());
        scene->content->set_sizeDelta(Vector2(kWidth, kChildren * 32.0f));
        auto column = AddScript<ZelvoEngine::UI::VerticalLayoutGroup>(content);
        column->set_spacing(2);
        column->set_childForceExpandHeight(false);
        auto scroll = AddScript<ZelvoEngine::UI::ScrollRect>(view);
        scroll->set_content(scene->content);
        for (int i = 0; i < kChildren; ++i)
        {
            ::GameObject& child = MakeChild("row", content);
            auto element = AddScript<ZelvoEngine::UI::LayoutElement>(child);
            element->set_minHeight(20);
            element->set_preferredHeight(30);
            element->set_preferredWidth(150);
            scene->children.push_back(Wrap<RectTransform>(child.QueryTransform()));
            scene->elements.push_back(element);
        }
        ZelvoEngine::Canvas::SendWillRenderCanvases();
        return scene;
    }();
    return *s_Scene;
}

void RebuildLayout(const Scene& scene)
{
    ZelvoEngine::UI::LayoutRebuilder::MarkLayoutForRebuild(scene.content);
    ZelvoEngine::Canvas::SendWillRenderCanvases();
}

// The same answers by hand: each child as wide as the content, its preferred height tall,
// stacked 2 apart from the top, pinned to the top-left as the group pins it.
void LayOutByHand(const Scene& scene)
{
    float top = 0;
    for (int i = 0; i < kChildren; ++i)
    {
        const Ref<RectTransform>& child = scene.children[size_t(i)];
        const float height = std::max(scene.elements[size_t(i)]->get_minHeight(), scene.elements[size_t(i)]->get_preferredHeight());
        const Vector2 pivot = child->get_pivot();
        child->set_sizeDelta(Vector2(kWidth, height));
        child->set_anchoredPosition(Vector2(pivot.x * kWidth, -top - (1 - pivot.y) * height));
        top += height + 2;
    }
}

void BM_LayoutRebuild(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        RebuildLayout(scene);
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_LayoutRebuild)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenLayout(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
        LayOutByHand(scene);
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_HandWrittenLayout)->Unit(benchmark::kMicrosecond);

// Both of the above in every iteration, the side that leads alternating, so that the machine's
// load weighs on both alike; the ratio is the aim's figure.
void BM_LayoutRebuildAgainstHandWritten(benchmark::State& state)
{
    Scene& scene = GetScene();
    const alternatingpair::SideTimes times =
        alternatingpair::TimeAlternating(state, [&] { RebuildLayout(scene); }, [&] { LayOutByHand(scene); });
    state.counters["rebuild_us"] = times.first * 1e6;
    state.counters["by_hand_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}
BENCHMARK(BM_LayoutRebuildAgainstHandWritten)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The hand-written loop again, with each child's sizes asked of the layout queries as the group
// asks them (minimum, preferred and flexible on both axes): where the rebuild's time goes.
void BM_HandWrittenLayoutWithSizeQueries(benchmark::State& state)
{
    using ZelvoEngine::UI::LayoutUtility;
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        float top = 0;
        for (int i = 0; i < kChildren; ++i)
        {
            const Ref<RectTransform>& child = scene.children[size_t(i)];
            float flexible = 0;
            for (int axis = 0; axis < 2; ++axis)
                flexible += LayoutUtility::GetMinSize(child, axis) + LayoutUtility::GetFlexibleSize(child, axis);
            benchmark::DoNotOptimize(flexible);
            const float width = LayoutUtility::GetPreferredSize(child, 0);
            benchmark::DoNotOptimize(width);
            const float height = LayoutUtility::GetPreferredSize(child, 1);
            const Vector2 pivot = child->get_pivot();
            child->set_sizeDelta(Vector2(kWidth, height));
            child->set_anchoredPosition(Vector2(pivot.x * kWidth, -top - (1 - pivot.y) * height));
            top += height + 2;
        }
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}
BENCHMARK(BM_HandWrittenLayoutWithSizeQueries)->Unit(benchmark::kMicrosecond);
}  // namespace uilayoutbench

BENCHMARK_MAIN();
