// One GUI frame of a script behaviour that draws 100 labels and 20 buttons with
// one style and a box-glyph font: the layout event, one mouse event and the
// repaint, through the GUI pass (control IDs, the hooks around OnGUI, the clip
// stack, event filtering) on a device that keeps what it is given; against the
// same 120 controls drawn by the native style drawing at the same rectangles in
// one repaint. Both report the text mesh cache's entries made per frame after
// the first (misses), out of 120 text requests per repaint.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUINativeControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/GfxDevice/ChunkKeepingDevice.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace guibench
{
constexpr int kLabels = 100;
constexpr int kButtons = 20;

struct Controls
{
    GUIStyle style;
    std::vector<Rectf> rects;
    std::vector<GUIContent> contents;
};

Controls& GetControls()
{
    static Controls s_Controls;
    return s_Controls;
}

// Draws every control for the current event: labels natively, buttons with their input handling.
void DrawControls()
{
    Controls& controls = GetControls();
    for (int index = 0; index < kLabels + kButtons; ++index)
    {
        const size_t at = static_cast<size_t>(index);
        if (index < kLabels)
            DoGUILabel(controls.rects[at], controls.contents[at], controls.style);
        else
            benchmark::DoNotOptimize(DoGUIButton(controls.rects[at], controls.contents[at], controls.style));
    }
}

class PanelScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PanelScript, ZelvoEngine::MonoBehaviour)
public:
    void OnGUI() { DrawControls(); }
};
}  // namespace guibench

MANAGED_REGISTER(guibench::PanelScript, "GUIBenchScripts.dll", "", "PanelScript")
{
    MANAGED_METHOD(OnGUI);
}

namespace
{
using namespace guibench;

int QuietConsole(int, const char*, va_list) { return 0; }

ChunkDevice& Device()
{
    static ChunkDevice s_Device;
    return s_Device;
}

void StartOnce()
{
    static bool s_Started = [] {
        SetConsolePrintHook(&QuietConsole);
        StartScriptingEngineOnce();
        RegisterGUIDrawingClasses();
        SetScriptAssemblyLoader("GUIBenchScripts.dll", [] {
            PanelScript::StaticClass();
            return managed::Image::Get("GUIBenchScripts.dll");
        });
        CreateScriptManager({kEngineAssemblyName, "GUIBenchScripts.dll"});
        GetDeviceCaps().hasFixedFunction = true;
        Device().SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&Device());
        InitializeShaderRuntime();
        InstallPlainGUIMaterials();
        Font* font = MakeBoxGlyphFont(128, 7, 10, 12);
        auto* background =
            static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
        background->Reset();
        background->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
        background->AwakeFromLoad(kCreatedAwakeFromLoad);

        Controls& controls = GetControls();
        controls.style.font = font->GetInstanceID();
        controls.style.states[GUIStyle::kNormal].background = background->GetInstanceID();
        controls.style.offsets[GUIStyle::kBorder] = RectOffset{2, 2, 2, 2};
        controls.style.offsets[GUIStyle::kPadding] = RectOffset{4, 4, 2, 2};
        for (int index = 0; index < kLabels + kButtons; ++index)
        {
            // Ten columns of twelve rows.
            controls.rects.emplace_back(static_cast<float>(index / 12) * 100.0f, static_cast<float>(index % 12) * 20.0f,
                                        96.0f, 18.0f);
            GUIContent content;
            const std::string text = (index < kLabels ? "Label " : "Button ") + std::to_string(index);
            content.text.assign(text.begin(), text.end());
            controls.contents.push_back(content);
        }
        InstallBehaviourGUIHooks();
        GUIManager::Create();
        SetConsolePrintHook(nullptr);
        return true;
    }();
    (void)s_Started;
}

InputEvent MouseDown()
{
    InputEvent event;
    event.SetType(GUIState::kMouseDown);
    // Between the controls' rows: nothing takes it.
    event.mousePosition = Vector2f(950.0f, 470.0f);
    return event;
}

// Times the frame after one warm-up frame; the text entries made meanwhile are the cache's misses.
template <class Frame>
void RunFrames(benchmark::State& state, Frame frame)
{
    frame();
    const size_t entriesBefore = TextMeshCache::GetEntryCount();
    for (auto _ : state)
        frame();
    const size_t entriesAfter = TextMeshCache::GetEntryCount();
    const double misses = static_cast<double>(entriesAfter - entriesBefore) / static_cast<double>(state.iterations());
    state.counters["textRequests"] = kLabels + kButtons;
    state.counters["textMisses"] = misses;
    state.counters["textHitRate"] = 1.0 - misses / (kLabels + kButtons);
}

void BM_GUIFrameThroughThePass(benchmark::State& state)
{
    StartOnce();
    GameObject& gameObject = CreateGameObjectWithComponents("Panel", {"Transform"});
    AddComponentByScriptClass(gameObject, kMonoBehaviourClassID, ToScriptingClass(PanelScript::StaticClass()), nullptr);
    GUIManager& manager = GetGUIManager();
    auto frame = [&manager] {
        GetGUIEventQueue().QueueEvent(MouseDown());
        benchmark::DoNotOptimize(manager.DoGUIPass());
        manager.Repaint();
        GetGUIEventQueue().Clear();
        // The recording device keeps a log of its calls: emptied so that frames stay alike.
        Device().calls.clear();
    };
    RunFrames(state, frame);
    DestroyObjectHighLevel(&gameObject, true);
}

void BM_GUIFrameNativeDrawing(benchmark::State& state)
{
    StartOnce();
    GUIState& gui = GetGUIState();
    ControlIDList list;
    auto frame = [&gui, &list] {
        gui.GetCurrentEvent() = InputEvent();
        gui.GetCurrentEvent().SetType(GUIState::kRepaint);
        GetGUIClipStack().BeginOnGUI(gui.GetCurrentEvent());
        gui.BeginOnGUI(list);
        Controls& controls = GetControls();
        for (int index = 0; index < kLabels + kButtons; ++index)
        {
            const size_t at = static_cast<size_t>(index);
            controls.style.Draw(controls.rects[at], controls.contents[at], false, false, false, false);
        }
        gui.EndOnGUI();
        GetGUIClipStack().EndOnGUI(gui.GetCurrentEvent());
        Device().calls.clear();
    };
    RunFrames(state, frame);
}
}  // namespace

BENCHMARK(BM_GUIFrameNativeDrawing)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_GUIFrameThroughThePass)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK_MAIN();
