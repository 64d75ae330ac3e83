// Typing 1,000 characters, one a frame through the scripted on-screen keyboard, at the end of a
// 10,000-character multi-line input field (the keyboard's text pulled and checked, the label's
// window and the caret rebuilt in the canvas update), against appending the same characters to a
// string and generating the whole text with the text generator after each (aim: at most 1.5 times).
#include <benchmark/benchmark.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Input/InputManager.h"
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
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/IMGUI/Tests/FakeKeyboard.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "ScriptApi/UI/Text.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uiinputfieldbench
{
using managed::Ref;
using ZelvoEngine::UI::InputField;
using ZelvoEngine::UI::Text;

// Both counts are multiples of 25, the length of a line with its line feed: 400 full lines at the
// start and 40 more typed, so typing begins on an empty line.
constexpr int kStartCharacters = 10000;
constexpr int kTyped = 1000;

template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

// Adds the component by its managed type, so T needs a registered script class; the native
// component that comes back is wrapped first and then cast to T.
template <class T>
Ref<T> AddScript(::GameObject& gameObject)
{
    return managed::As<T>(Wrap<managed::Object>(ScriptingAddComponentByType(gameObject, T::StaticClass()->GetSystemType())));
}

struct Scene
{
    // Held by value, and its address goes to SetKeyboardShell, so the Scene must not move or be
    // freed while that keyboard is in use.
    FakeKeyboard keyboard;
    Ref<InputField> field;
    Ref<Text> label;
    std::string start;
};

// Lines of 24 letters and a line feed; the label, 250 x 400 units of 10-unit glyphs, shows 40.
std::string StartText()
{
    std::string text;
    // At i = 24 comes a line feed, and i = 25 opens the next line with 'z', because the letters
    // cycle by 26 against lines of 25. The text is plain ASCII, so its bytes and characters count
    // the same.
    for (int i = 0; i < kStartCharacters; ++i)
        text.push_back(i % 25 == 24 ? '\n' : char('a' + i % 26));
    return text;
}

// The same pattern in capitals, which keeps typed characters distinct from the lower-case start
// text; i counts from 0 in each iteration.
char Typed(int i) { return i % 25 == 24 ? '\n' : char('A' + i % 26); }

Scene& GetScene()
{
    // Built on the first call and never deleted. Both benchmarks, and repeated runs of each, share
    // this scene, so a run finds the field and keyboard as the last one left them.
    static Scene* s_Scene = [] {
        // Swallows console output, so that log lines do not mix with the benchmark's report.
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterUICanvasClasses();
        RegisterInputManagerClass();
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
        RegisterGUIInternalCalls();
        RegisterTextInternalCalls();
        InitScreenManager();
        // The screen size is fixed before the overlay canvas is created, so the canvas never sees
        // another one.
        GetShellScreenState().currentWidth = 1024;
        GetShellScreenState().currentHeight = 768;

        auto* scene = new Scene;
        SetKeyboardShell(&scene->keyboard);
        ::GameObject& canvasObject = CreateGameObjectWithComponents("canvas", {"RectTransform"});
        auto* canvas = static_cast<::Canvas*>(AddComponentByName(canvasObject, "Canvas", nullptr));
        // The render mode changes while the canvas is disabled, and it comes back on already as an
        // overlay.
        canvas->SetEnabled(false);
        canvas->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        canvas->SetEnabled(true);
        auto* canvasTransform = static_cast<::Transform*>(canvasObject.QueryTransform());
        ::GameObject& labelObject = CreateGameObjectWithComponents("label", {"RectTransform", "CanvasRenderer"});
        // Label and field are siblings under the canvas; set_textComponent below is what ties them
        // together.
        static_cast<::Transform*>(labelObject.QueryTransform())->SetParent(canvasTransform, ::Transform::kLocalPositionStays);
        ::GameObject& fieldObject = CreateGameObjectWithComponents("field", {"RectTransform"});
        static_cast<::Transform*>(fieldObject.QueryTransform())->SetParent(canvasTransform, ::Transform::kLocalPositionStays);
        scene->label = AddScript<Text>(labelObject);
        // At 10 units a glyph, 250 units hold 25, so a line of 24 letters fits without wrapping.
        Wrap<ZelvoEngine::RectTransform>(labelObject.QueryTransform())->set_sizeDelta(ZelvoEngine::Vector2(250, 400));
        ::Font* font = MakeBoxGlyphFont(128, 10, 8, 10);
        font->SetFontSize(10);
        scene->label->set_font(Wrap<ZelvoEngine::Font>(font));
        scene->label->set_fontSize(10);
        scene->field = AddScript<InputField>(fieldObject);
        scene->field->set_textComponent(scene->label);
        // The multi-line type is set before the text, which contains line feeds.
        scene->field->set_lineType(InputField::LineType::MultiLineNewline);
        scene->field->set_hideMobileInput(true);
        scene->start = StartText();
        scene->field->set_text(managed::String::FromUtf8(scene->start));
        scene->field->ActivateInputField();
        // One frame in the order the typing benchmark uses, so that field and label are built
        // before the scene is handed out.
        scene->field->LateUpdate();
        ZelvoEngine::Canvas::SendWillRenderCanvases();
        return scene;
    }();
    return *s_Scene;
}

void BM_TypingIntoTheFieldThroughTheKeyboard(benchmark::State& state)
{
    Scene& scene = GetScene();
    for (auto _ : state)
    {
        // Puts the field back to the start text outside the timing. Without this the text would
        // grow by 1,000 characters an iteration, and the final length check would fail.
        state.PauseTiming();
        scene.keyboard.text = scene.start;
        scene.field->LateUpdate();
        ZelvoEngine::Canvas::SendWillRenderCanvases();
        state.ResumeTiming();
        for (int i = 0; i < kTyped; ++i)
        {
            scene.keyboard.text.push_back(Typed(i));
            // LateUpdate takes the keyboard's text into the field, and the canvas update then
            // rebuilds what changed. Swapping the two would leave each character's rebuild to the
            // following frame.
            scene.field->LateUpdate();
            ZelvoEngine::Canvas::SendWillRenderCanvases();
        }
    }
    // Looks at the state after the last iteration: still focused, and 10,000 + 1,000 = 11,000
    // characters long.
    if (!scene.field->get_isFocused() || scene.field->get_text()->get_Length() != kStartCharacters + kTyped)
        state.SkipWithError("the field did not take every character");
    // The label's own text, not the field's: it shows how large a window of the 11,000 characters
    // is kept in the label.
    state.counters["label characters"] = double(scene.label->get_text()->get_Length());
}
BENCHMARK(BM_TypingIntoTheFieldThroughTheKeyboard)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Takes only the rectangle and settings from the label, not its text, so whatever the typing
// benchmark left there does not matter.
void BM_AppendingAndGeneratingTheWholeText(benchmark::State& state)
{
    Scene& scene = GetScene();
    const ZelvoEngine::Rect r = scene.label->get_rectTransform()->get_rect();
    ZelvoEngine::TextGenerationSettings settings = scene.label->GetGenerationSettings(ZelvoEngine::Vector2(r.width, r.height));
    // Has the generator go on past the label's rectangle; otherwise the peer would not be
    // generating the whole text.
    settings.generateOutOfBounds = true;
    auto generator = managed::New<ZelvoEngine::TextGenerator>();
    for (auto _ : state)
    {
        // Starts afresh each iteration. Widening byte by byte is correct only because the start
        // text is ASCII.
        std::u16string text(scene.start.begin(), scene.start.end());
        for (int i = 0; i < kTyped; ++i)
        {
            text.push_back(static_cast<char16_t>(Typed(i)));
            // The managed string is made anew from the whole text at every step, from 10,001 up to
            // 11,000 characters, and that cost is part of the timing.
            benchmark::DoNotOptimize(generator->Populate(managed::String::New(text), settings));
        }
    }
    state.counters["characters"] = double(generator->get_characterCount());
}
BENCHMARK(BM_AppendingAndGeneratingTheWholeText)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}  // namespace uiinputfieldbench

BENCHMARK_MAIN();
