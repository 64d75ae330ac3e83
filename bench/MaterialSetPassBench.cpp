// A frame of 2,000 one-triangle draws on Mesa's headless context, each set up
// by Material::SetPass over 20 materials on 4 shaders (fixed-function and
// "!!GLES" passes, two keyword variants, blend and depth states from
// properties), one float property changed on 5 materials each frame, against
// the same frame issued straight to the OpenGL ES 2.0 device with the state
// objects, programs and uniform values those passes resolve to. Also a
// program's variant lookup on a cache hit and the heap allocations of the
// cached SetPass path.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/PassRenderState.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/GraphicsHelper.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace
{
// Compares two ways of setting up the same draws on one device. Each benchmark function builds its
// own MaterialScene, whose constructor brings up the context, the device, the shaders and the
// materials, then calls SetPass once per material and stores what that pass resolved to in a
// ResolvedPass. MaterialFrame goes through SetPass for each draw, while DirectFrame replays the
// stored records with plain device calls. Both change the same property on the same materials and
// emit the same triangles, so the difference between them is the cost of SetPass. The records
// borrow from the shaders and materials, so they are valid only while the scene lives.
const int kViewport = 64;
const int kDraws = 2000;
// Must stay a multiple of 4, since each of the four shaders gets a quarter of it and Valid()
// expects the full count. The constructor's keyword table has five names: with 24 materials its
// sixth entry would be null.
const int kMaterials = 20;
// The changed materials are at i * 4, so 0, 4, 8, 12 and 16, which touches all four shaders. A
// value of 6 would index material 20, past the end.
const int kChangedPerFrame = 5;

// Needs at least one value, because the iterator is dereferenced without a check.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void TimedFrames(benchmark::internal::Benchmark* benchmark)
{
    // Only aggregates are printed, and the minimum joins them as the figure least disturbed by
    // other load. Wall time is used so that time spent waiting for the rendering in Finish counts
    // too.
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimum)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}

// The raw string includes the double quotes at both ends, since the shader text needs the program
// as a quoted string. COLOR_G is a placeholder that GlesVariant replaces before the text is
// parsed.
const char* const kGlesProgram = R"("!!GLES
uniform mediump float _Intensity;
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(_Intensity, COLOR_G, 0.25, 0.5); }
#endif
")";

std::string GlesVariant(const char* keyword, const char* green)
{
    std::string text = kGlesProgram;
    // The 7 is the length of COLOR_G, and only the first occurrence is replaced. With "1.0" the
    // fragment colour becomes vec4(_Intensity, 1.0, 0.25, 0.5). If the placeholder were gone, find
    // would return npos and replace would throw.
    text.replace(text.find("COLOR_G"), 7, green);
    return std::string("SubProgram \"gles \" { Keywords { \"") + keyword + "\" } " + text + " }";
}

// The order of the texts fixes the material indices: 0 to 4 use Bench/Fixed, 5 to 9
// Bench/FixedAdd, 10 to 14 Bench/Variants and 15 to 19 Bench/Gles. BM_ProgramGetVariantCacheHit
// relies on this when it asks for material 10.
std::vector<std::string> ShaderTexts()
{
    // The scene overrides _SrcBlend and _ZTest per material, and the frames change _Intensity on
    // some. _DstBlend and _Color keep these defaults throughout.
    const std::string blendProperties =
        R"(_SrcBlend ("Source", Float) = 5 _DstBlend ("Destination", Float) = 10 _ZTest ("Depth test", Float) = 8
           _Intensity ("Intensity", Float) = 0.5 _Color ("Colour", Color) = (1,0.5,0.25,1))";
    const std::string state = "Blend [_SrcBlend] [_DstBlend] ZTest [_ZTest] ZWrite Off Cull Off Lighting Off";
    return {
        "Shader \"Bench/Fixed\" { Properties { " + blendProperties + " } SubShader { Pass { " + state +
            " Color [_Color] } } }",
        "Shader \"Bench/FixedAdd\" { Properties { " + blendProperties + " } SubShader { Pass { " + state +
            " Blend One One Color [_Color] } } }",
        "Shader \"Bench/Variants\" { Properties { " + blendProperties + " } SubShader { Pass { " + state +
            " Program \"vp\" { " + GlesVariant("BENCH_A", "0.0") + " " + GlesVariant("BENCH_B", "1.0") +
            " } } } }",
        "Shader \"Bench/Gles\" { Properties { " + blendProperties + " } SubShader { Pass { " + state +
            " Program \"vp\" { " + GlesVariant("BENCH_C", "0.5") + " } } } }",
    };
}

// What one material's pass resolves to, for the direct frame.
struct ResolvedPass
{
    // Borrowed from the shader, as the sheet is from the material; neither is released through
    // this record.
    Tintforge::Pass* pass = nullptr;
    Tintforge::SubProgram* programs[Tintforge::PassRenderState::kProgramSlotCount] = {};
    // A copy of the cache entry whose key matches the material. It stays default-constructed if no
    // entry matches.
    Tintforge::PassRenderState::CacheEntry states;
    const Tintforge::PropertySheet* sheet = nullptr;
    ShaderKeywordSet keywords;
    // Made as the pass makes its own, for fixed-function passes.
    TextureCombiners* combiners = nullptr;
};

// Owns the context, device, shaders and materials for one benchmark run. Construction can stop
// part way, so callers must check Valid() before running a frame.
class MaterialScene
{
public:
    explicit MaterialScene(benchmark::State& state)
    {
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = kViewport;
        m_Context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!m_Context->IsValid())
        {
            state.SkipWithError(("no headless OpenGL ES context: " + m_Context->Error()).c_str());
            return;
        }
        // A local static, so the classes are registered once per process although every benchmark
        // run constructs a new scene. It must come before the first object is created by class ID
        // below.
        static bool registered = []
        {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            RegisterSettingsClasses();
            RegisterTextAssetClass();
            RegisterTextureClasses();
            RegisterShaderAndMaterialClasses();
            CallClassRegisterCallbacks();
            GetManagerContext().InitializeClassIDs();
            return true;
        }();
        (void)registered;
        m_Device = CreateGfxDeviceGLES20();
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, kViewport, kViewport);
        // With all three matrices at identity, the coordinates Triangle emits are already clip
        // coordinates, which is also how the GLES vertex program treats them.
        const Matrix4x4f identity;
        m_Device->SetWorldMatrix(identity);
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        InitializeShaderRuntime();

        const char* keywords[kMaterials / 4] = { "BENCH_A", "BENCH_B", "BENCH_A", "BENCH_B", "BENCH_A" };
        for (const std::string& text : ShaderTexts())
        {
            Shader* shader =
                static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
            if (!shader->SetScript(text))
            {
                state.SkipWithError(("shader not supported: " + text).c_str());
                return;
            }
            m_Shaders.push_back(shader);
            for (int m = 0; m < kMaterials / 4; ++m)
            {
                Material* material = Material::CreateMaterial(*shader, 0);
                // Even m gets BENCH_C and odd m gets BENCH_UNUSED, a keyword that none of the
                // shader texts mentions. Material 1 of a shader therefore carries BENCH_B and
                // BENCH_UNUSED.
                material->SetShaderKeywords({ keywords[m], m % 2 == 0 ? "BENCH_C" : "BENCH_UNUSED" });
                // For m from 0 to 4 this gives 1, 5, 9, 1, 5, and the depth test below gives 4, 8,
                // 4, 8, 4. The five pairs all differ, so no two materials of one shader share the
                // same state values.
                material->SetFloat(Tintforge::GetPropertyID("_SrcBlend"), float(1 + m % 3 * 4));
                material->SetFloat(Tintforge::GetPropertyID("_ZTest"), float(4 + m % 2 * 4));
                m_Materials.push_back(material);
            }
        }
        // Each material's pass as SetPass resolves it, for the direct frame.
        for (Material* material : m_Materials)
        {
            // Has to run before the cache is searched below, so that the pass has resolved its
            // states for this material's key.
            material->SetPass(0);
            ResolvedPass resolved;
            Shader* shader = material->GetShader();
            resolved.pass = shader->GetRuntimeShader()->GetActiveSubShader().GetCountedPass(0);
            resolved.sheet = material->GetProperties();
            resolved.keywords = material->GetShaderKeywordSet();
            // SelectPrograms is not handed the material's keywords, so they are merged into the
            // global set for the call. Without the restore they would pile up: BENCH_A from
            // material 0 would still be on when material 1 asks for BENCH_B.
            const ShaderKeywordSet saved = GetGlobalShaderKeywords();
            GetGlobalShaderKeywords().Union(resolved.keywords);
            resolved.pass->renderState.SelectPrograms(shader->GetInstanceID(), resolved.programs);
            GetGlobalShaderKeywords() = saved;
            for (const auto& entry : resolved.pass->renderState.GetCache())
                if (entry.key == material->GetStateKey())
                    resolved.states = entry;
            const Tintforge::PassRenderState& passState = resolved.pass->renderState;
            // A pass with no program in slot 1 is treated as fixed-function and gets combiners of
            // its own, which the destructor deletes. The other passes keep a null pointer, which
            // DirectFrame tests.
            if (passState.GetProgram(1) == nullptr)
                resolved.combiners = m_Device->CreateTextureCombiners(
                    int(resolved.pass->textureStages.size()), resolved.pass->textureStages.data(), resolved.sheet,
                    passState.lighting || resolved.pass->channels.GetChannelOfInput(2) != -1 || passState.colorMaterial != 0,
                    passState.separateSpecular);
            m_Resolved.push_back(resolved);
        }
        // Looked up once here so that neither frame pays for a lookup by name.
        m_Intensity = Tintforge::GetPropertyID("_Intensity");
    }

    // Also runs after a construction that stopped early, when the lists may be short or empty and
    // the device null. Combiners go first because deleting them needs the device, and the global
    // device pointer is cleared before the device is deleted. The context is a member, so it is
    // destroyed after this body and outlives the device.
    ~MaterialScene()
    {
        for (ResolvedPass& resolved : m_Resolved)
            if (resolved.combiners != nullptr)
                m_Device->DeleteTextureCombiners(resolved.combiners);
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        for (Shader* shader : m_Shaders)
            DestroySingleObject(shader);
        if (m_Device != nullptr)
        {
            SetGfxDevice(nullptr);
            DeleteObject(m_Device, kMemGfxDevice);
        }
    }

    // The device pointer shows that a context was made, and the count shows that every shader was
    // accepted. If the third text fails, for instance, only 10 materials exist.
    bool Valid() const { return m_Device != nullptr && m_Materials.size() == size_t(kMaterials); }

    void MaterialFrame(int frame, bool draw = true)
    {
        // The value runs from 0 to 0.99 and wraps every 100 frames, so it differs from that of the
        // frame before. Frame 250 sets 0.5.
        for (int i = 0; i < kChangedPerFrame; ++i)
            m_Materials[size_t(i * 4)]->SetFloat(m_Intensity, float(frame % 100) * 0.01f);
        for (int i = 0; i < kDraws; ++i)
        {
            // Neighbouring draws use different materials, so each SetPass follows one for another
            // material. Each material is set 100 times a frame.
            m_Materials[size_t(i % kMaterials)]->SetPass(0);
            if (draw)
                Triangle(i);
        }
        if (draw)
            Finish();
    }

    void DirectFrame(int frame, bool draw = true)
    {
        // Writes straight into the material's own sheet, bypassing Material::SetFloat. The cast is
        // needed because the record holds the sheet as const.
        for (int i = 0; i < kChangedPerFrame; ++i)
            const_cast<Tintforge::PropertySheet*>(m_Resolved[size_t(i * 4)].sheet)
                ->SetFloat(m_Intensity, float(frame % 100) * 0.01f);
        for (int i = 0; i < kDraws; ++i)
        {
            const ResolvedPass& resolved = m_Resolved[size_t(i % kMaterials)];
            const Tintforge::PassRenderState& state = resolved.pass->renderState;
            m_Device->DisableFog();
            // Must precede the combiner step below, which asks the device whether a fragment
            // shader is active.
            GraphicsHelper::SetShaders(*m_Device, resolved.programs, resolved.sheet);
            m_Device->SetLightingFlags(state.lighting, state.separateSpecular, state.colorMaterial);
            GraphicsHelper::SetColor(*m_Device, state.color, resolved.sheet);
            m_Device->SetBlendState(resolved.states.blend, 0.0f);
            m_Device->SetDepthState(resolved.states.depth);
            m_Device->SetRasterState(resolved.states.raster);
            m_Device->SetStencilState(resolved.states.stencil, 0);
            if (resolved.combiners != nullptr && !m_Device->IsShaderActive(kShaderFragment))
                m_Device->SetTextureCombiners(resolved.combiners, resolved.sheet);
            if (draw)
                Triangle(i);
        }
        if (draw)
            Finish();
    }

    // The cached path alone (no draw), for the allocation count.
    void SetPassOnly()
    {
        for (int draw = 0; draw < kDraws; ++draw)
            m_Materials[size_t(draw % kMaterials)]->SetPass(0);
    }

    // Returns the first program found in slot 1, in material order, or null if no pass has one.
    Tintforge::Program* AnyProgram() const
    {
        for (const ResolvedPass& resolved : m_Resolved)
            if (Tintforge::Program* program = resolved.pass->renderState.GetProgram(1))
                return program;
        return nullptr;
    }
    ShaderKeywordSet KeywordsOf(int material) const { return m_Resolved[size_t(material)].keywords; }

private:
    void Triangle(int draw)
    {
        // Places the triangle on a 16 by 16 grid over the viewport, repeating after 256 draws.
        // Draw 37 is column 5, row 2, so x is -0.375 and y is -0.75. Each leg of 0.125 covers 4 of
        // the 64 pixels.
        const float x = float(draw % 16) / 8.0f - 1.0f, y = float(draw / 16 % 16) / 8.0f - 1.0f;
        m_Device->ImmediateBegin(kPrimitiveTriangles);
        m_Device->ImmediateColor(1, 1, 1, 1);
        m_Device->ImmediateVertex(x, y, 0);
        m_Device->ImmediateVertex(x + 0.125f, y, 0);
        m_Device->ImmediateVertex(x, y + 0.125f, 0);
        m_Device->ImmediateEnd();
    }
    // Reading back a pixel makes the queued draws complete, so their cost falls within the frame
    // that issued them.
    void Finish() { benchmark::DoNotOptimize(m_Context->ReadPixels(0, 0, 1, 1)); }

    std::unique_ptr<testsupport::HeadlessGLContext> m_Context;
    GfxDevice* m_Device = nullptr;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
    std::vector<ResolvedPass> m_Resolved;
    FastPropertyName m_Intensity;
};

void BM_MaterialSetPassFrame(benchmark::State& state)
{
    MaterialScene scene(state);
    if (!scene.Valid())
        return;
    int frame = 0;
    for (auto _ : state)
        scene.MaterialFrame(frame++);
    // Items are draws, so the reported rate is per SetPass and triangle, not per frame.
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_MaterialSetPassFrame)->Apply(TimedFrames);

void BM_DirectDeviceFrame(benchmark::State& state)
{
    MaterialScene scene(state);
    if (!scene.Valid())
        return;
    int frame = 0;
    for (auto _ : state)
        scene.DirectFrame(frame++);
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DirectDeviceFrame)->Apply(TimedFrames);

// The same two frames without the triangles: the set-up cost alone, on the CPU.
void BM_MaterialSetPassSetupOnly(benchmark::State& state)
{
    MaterialScene scene(state);
    if (!scene.Valid())
        return;
    int frame = 0;
    for (auto _ : state)
        scene.MaterialFrame(frame++, false);
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_MaterialSetPassSetupOnly)->Apply(TimedFrames);

void BM_DirectDeviceSetupOnly(benchmark::State& state)
{
    MaterialScene scene(state);
    if (!scene.Valid())
        return;
    int frame = 0;
    for (auto _ : state)
        scene.DirectFrame(frame++, false);
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_DirectDeviceSetupOnly)->Apply(TimedFrames);

void BM_ProgramGetVariantCacheHit(benchmark::State& state)
{
    MaterialScene scene(state);
    if (!scene.Valid())
        return;
    Tintforge::Program* program = scene.AnyProgram();
    if (program == nullptr)
    {
        state.SkipWithError("no program");
        return;
    }
    // Material 10 is the first one of Bench/Variants, so its mask holds BENCH_A and BENCH_C.
    const uint64_t mask = scene.KeywordsOf(10).mask;
    // Fills the variant cache before timing starts, so that the loop measures hits only.
    program->GetVariant(mask, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(program->GetVariant(mask, nullptr));
}
BENCHMARK(BM_ProgramGetVariantCacheHit);

// Heap allocations per 2,000 cached SetPass calls (aim: none).
void BM_SetPassAllocations(benchmark::State& state)
{
    MaterialScene scene(state);
    if (!scene.Valid())
        return;
    // A warm-up round outside the count, so that whatever the first calls allocate is not charged
    // to the cached path.
    scene.SetPassOnly();
    int64_t allocations = 0;
    for (auto _ : state)
    {
        const int64_t before = GetMemoryManager().GetHeapAllocationCount();
        scene.SetPassOnly();
        // Overwritten on each iteration, so the counter shows the last round alone and not a sum
        // over all 20.
        allocations = GetMemoryManager().GetHeapAllocationCount() - before;
    }
    state.counters["allocations_per_2000_setpass"] = double(allocations);
}
BENCHMARK(BM_SetPassAllocations)->Iterations(20);
}

BENCHMARK_MAIN();
