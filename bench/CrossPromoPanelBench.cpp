// One frame of the open promotion panel (dim quad, background, eight tiles with badges, dots,
// handle, overlay, the counter with a text of 40 glyphs) against drawing the same meshes with the
// same materials through Graphics.DrawMeshNow in a plain loop; and reading a 64 KB font file
// against copying its bytes. Both draw on the tests' recording device, whose call list both empty
// every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Tests/PromoPanelFixture.h"
#include "Game/Utility/BitmapFont.h"
#include "Game/Utility/CrossPromoPanel.h"
#include "Game/Utility/PromoAtlas.h"
#include "Game/Utility/PromoImage.h"
#include "Game/Utility/PromoTile.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/GfxDevice/CombinerRecordingDevice.h"

namespace
{
using managed::Ref;
using managed::String;

// A fixed-function shader: the texture is multiplied by the vertex colour and blended by alpha,
// with no culling or depth writes. So what is drawn later lies over what was drawn before, and
// draw order matters.
const char* const kSpriteShader = R"(Shader "Sprites/Default" {
    Properties { _MainTex ("Sprite Texture", 2D) = "white" {} }
    SubShader { Cull Off Lighting Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        Pass { SetTexture [_MainTex] { combine texture * primary } } }
})";

// Swallows every console line, so engine logging does not mix with the benchmark's table.
int QuietConsole(int, const char*, va_list) { return 0; }

// Builds a shader from source text. With a mapper it is also registered under the name the shader
// reports after SetScript, so the two steps cannot be swapped. The error shader passes null
// because it is made before the mapper exists.
Shader* MakeShader(const std::string& text, ScriptMapper* mapper)
{
    auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(text);
    if (mapper != nullptr)
        mapper->AddShader(shader, shader->GetName());
    return shader;
}

// One device for the whole process. The engine keeps the pointer given to SetGfxDevice, so the
// device has to outlive the setup function, and the benchmarks read and empty its call list
// through this same accessor.
CombinerRecordingDevice& BenchDevice()
{
    static CombinerRecordingDevice s_Device;
    return s_Device;
}

// Brings up just enough engine for the panel to draw. The steps build on each other: the device is
// installed before any shader is made, the mapper exists before the sprite shader is added to it,
// and the assembly loader is set before the script manager is created with that assembly's name.
void StartDrawingEngine()
{
    CombinerRecordingDevice& s_Device = BenchDevice();
    SetConsolePrintHook(&QuietConsole);
    StartRenderingTestEngine();
    // Set ahead of the shaders below, whose passes are fixed-function commands (SetTexture with
    // combine, Color) while the device reports itself as OpenGL ES 2.0.
    GetDeviceCaps().hasFixedFunction = true;
    s_Device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&s_Device);
    GetGlobalShaderKeywords() = ShaderKeywordSet();
    InitializeShaderRuntime();
    AdoptErrorShader(MakeShader(R"(Shader "Hidden/Error" { SubShader { Pass { Color (1,0,1,1) } } })", nullptr));
    auto* mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
    SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    SetManagerInContext(ManagerContext::kQualitySettings, CreateManagerFromCode(kQualitySettingsClassID));
    MakeShader(kSpriteShader, mapper);
    InitScreenManager();
    GetShellScreenState().currentWidth = 640;
    GetShellScreenState().currentHeight = 960;
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
}

// The open panel with the fixtures' content, laid out as a load would leave it.
Ref<Game::CrossPromoPanel> MakeOpenPanel()
{
    // A failure here ends the process with its message, since no benchmark that needs the panel
    // could give a figure without it.
    try
    {
        StartDrawingEngine();
        GameObject& object = CreateGameObjectWithComponents("Panel", {"Transform"});
        Ref<Game::CrossPromoPanel> panel = managed::Cast<Game::CrossPromoPanel>(Ref<managed::Object>(ObjectToScriptingWrapper(
            ScriptingAddComponentByType(object, Game::CrossPromoPanel::StaticClass()->GetSystemType()))));
        promowriters::FillOpenPanel(*panel);
        // The counter's text, 40 glyphs long.
        if (panel->countTextMesh)
            ZelvoEngine::Object::Destroy(panel->countTextMesh.Get());
        // The ten digits four times over give the 40 glyphs. This mesh replaces the one from the
        // fixtures, which is destroyed just above.
        panel->countTextMesh =
            panel->currentFont->BuildTextMesh(String::FromUtf8("0123456789012345678901234567890123456789"), 0, 0, -0.7f);
        return panel;
    }
    catch (const managed::ManagedException& failure)
    {
        std::fprintf(stderr, "setting up the panel failed: %s\n", failure.GetException()->get_Message()->ToUtf8().c_str());
        std::abort();
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "setting up the panel failed: %s\n", failure.what());
        std::abort();
    }
}

// The first call starts the engine and builds the panel; later calls return the same one. The
// library may enter a benchmark function several times, and this keeps the setup from running
// again.
Ref<Game::CrossPromoPanel>& OpenPanel()
{
    static Ref<Game::CrossPromoPanel> s_Panel = MakeOpenPanel();
    return s_Panel;
}

// One step of the plain loop: pass 0 of the material is set, then the mesh is drawn.
struct PlainDraw
{
    Ref<ZelvoEngine::Material> material;
    Ref<ZelvoEngine::Mesh> mesh;
};

// The meshes the panel draws, in its order, each with its material: the grid's are those of the
// page in view (the panel culls the others).
std::vector<PlainDraw> SameMeshes(Game::CrossPromoPanel& panel)
{
    std::vector<PlainDraw> draws = {{panel.dimMaterial, panel.dimMesh}, {panel.backgroundImage->material, panel.backgroundImage->mesh}};
    for (const Game::CrossPromoPanel::MeshGroups* groups : {&panel.tileMeshes, &panel.badgeMeshes})
        for (const auto& group : *groups)
            for (const auto& quad : group.quads)
                if (quad.left < panel.backgroundImage->Width())
                    draws.push_back({group.material, quad.mesh});
    // The bound is inclusive, so there is one dot more than pageCount: with pageCount 3, one
    // active dot and three plain ones. The active dot has its own mesh but is drawn with the plain
    // dot's material.
    for (int32_t i = 0; i <= panel.pageCount; ++i)
        draws.push_back({panel.dotImage->material, i == 0 ? panel.activeDotImage->mesh : panel.dotImage->mesh});
    for (const auto& group : panel.overlayMeshes)
        for (const auto& quad : group.quads)
            draws.push_back({group.material, quad.mesh});
    draws.push_back({panel.countImage->material, panel.countImage->mesh});
    draws.push_back({panel.currentFont->material, panel.countTextMesh});
    return draws;
}
}  // namespace

static void BM_PanelFrame(benchmark::State& state)
{
    // Fetched before the loop, so a first call's engine start and panel setup stay out of the
    // measured time.
    Ref<Game::CrossPromoPanel> panel = OpenPanel();
    for (auto _ : state)
    {
        panel->OnPostRender();
        // The device lists every call; both sides empty the list each frame.
        BenchDevice().calls.clear();
    }
    // One extra frame, untimed, on an emptied list: the number of SetWorldMatrix calls stands for
    // the number of draws. The plain loop counts the same way, so differing "draws" figures mean
    // SameMeshes no longer matches what the panel draws.
    BenchDevice().calls.clear();
    panel->OnPostRender();
    state.counters["draws"] = double(BenchDevice().CallsNamed("SetWorldMatrix").size());
}
BENCHMARK(BM_PanelFrame)->Unit(benchmark::kMicrosecond);

static void BM_SameMeshesDrawnInALoop(benchmark::State& state)
{
    Ref<Game::CrossPromoPanel> panel = OpenPanel();
    // The list is gathered once, outside the timing, so the loop pays only for setting passes and
    // drawing. If the panel's drawing changes, SameMeshes has to follow or the comparison loses
    // its meaning.
    const std::vector<PlainDraw> draws = SameMeshes(*panel);
    const ZelvoEngine::Matrix4x4 matrix = panel->panelProjection;
    for (auto _ : state)
    {
        for (const PlainDraw& draw : draws)
        {
            // Set for every mesh, even when the previous one had the same material.
            draw.material->SetPass(0);
            ZelvoEngine::Graphics::DrawMeshNow(draw.mesh, matrix);
        }
        BenchDevice().calls.clear();
    }
    BenchDevice().calls.clear();
    for (const PlainDraw& draw : draws)
    {
        draw.material->SetPass(0);
        ZelvoEngine::Graphics::DrawMeshNow(draw.mesh, matrix);
    }
    state.counters["draws"] = double(BenchDevice().CallsNamed("SetWorldMatrix").size());
}
BENCHMARK(BM_SameMeshesDrawnInALoop)->Unit(benchmark::kMicrosecond);

// A font file of 64 KB: a FONT chunk of 4,000 glyphs, then a chunk of another tag that the reader
// skips by its size.
static std::vector<uint8_t> LargeFontFile()
{
    // The second and third values form a grid of 40 columns and 20 rows that repeats every 800
    // codes. Code 850 gives 850 % 40 * 6 = 60 and 21 % 20 * 8 = 8; the largest values are 234 and
    // 152.
    std::vector<promowriters::Glyph> glyphs;
    for (uint32_t code = 0; code < 4000; ++code)
        glyphs.push_back({code + 32, int(code % 40) * 6, int(code / 40) % 20 * 8, 6, 8, 7});
    promowriters::FontWriter file = promowriters::FontFile(2, glyphs, 1);
    // The 8 is the second chunk's own header, a four-byte tag and a four-byte size. If the font
    // part took 60,000 bytes, padding would be 5,528, and 60,000 + 8 + 5,528 = 65,536. The font
    // part must stay at or below 65,528 bytes, or this unsigned subtraction wraps.
    const size_t padding = 64 * 1024 - file.bytes.size() - 8;
    file.Text("PADS").U32(uint32_t(padding));
    file.bytes.resize(64 * 1024, 0);
    return file.bytes;
}

static void BM_ReadFontFile64K(benchmark::State& state)
{
    // Called only for its side effect: loading a font makes a material, which needs the engine
    // running.
    OpenPanel();
    const std::vector<uint8_t> bytes = LargeFontFile();
    // The managed array and the texture are made once and shared by all iterations, so the time
    // covers the font object and its parsing, not the making of its input.
    Ref<managed::ByteArray> data = managed::ByteArray::New(int32_t(bytes.size()));
    std::memcpy(data->Data(), bytes.data(), bytes.size());
    Ref<ZelvoEngine::Texture2D> texture = ZelvoEngine::Texture2D::Create(256, 256);
    for (auto _ : state)
    {
        Ref<Game::BitmapFont> font = managed::New<Game::BitmapFont>();
        if (!font->Load(data, texture))
            state.SkipWithError("the font did not load");
        // The reader makes a material each time; it goes outside the measured time.
        state.PauseTiming();
        // Without this, each iteration would leave one more material behind.
        if (font->material)
            ZelvoEngine::Object::DestroyImmediate(font->material.Get());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadFontFile64K)->Unit(benchmark::kMicrosecond);

// Needs no panel or engine start. The new array is allocated inside the timed loop, so the
// baseline is an allocation plus a copy of the same bytes.
static void BM_CopyFontFile64K(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = LargeFontFile();
    for (auto _ : state)
    {
        Ref<managed::ByteArray> copy = managed::ByteArray::New(int32_t(bytes.size()));
        std::memcpy(copy->Data(), bytes.data(), bytes.size());
        // Makes the copy count as used, so the compiler cannot drop it.
        benchmark::DoNotOptimize(copy->Data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CopyFontFile64K)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
