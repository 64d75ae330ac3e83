// One frame of 2,000 unlit cubes in 16 materials through the Metal device on
// the layer's recording backend, drawn in material order with blend, depth and
// raster states and a world matrix per cube:
// - fixed-function materials, one combiner key each (the constant colour
//   combined 16 ways with what comes before): the key is built, both programs
//   found in their caches and their constants laid out for each material;
// - the same frame with one shader-asset program pair of the same output
//   (a flat colour), bound once per material with its colour;
// - the programs written for the 16 keys, compiled up front and bound as
//   shader-asset programs with the fixed-function layouts, without the key
//   or the cache look-ups: as for any shader asset, the whole 1,424-byte
//   vertex block (all its matrices written) and the 144-byte fragment block
//   are copied forward every draw, where the fixed-function frame carries
//   only what its programs read.
// Aim: the fixed-function frame at most 1.3 times the program frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/RecordingBackend.h"
#include "Platform/Metal/Trace.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionSource.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace
{
// Each material gets 2000 / 16 = 125 consecutive cubes. The 16 materials are also exactly the four
// operations by four scales that Combiner encodes.
const int kCubes = 2000;
const int kMaterials = 16;
const int kSize = 64;

// U puts the matrix at bytes 0 to 63 and _Color at 64 to 79, the offsets the constructor gives
// m_VertexParams. The fragment source has _Color alone, at offset 0.
const char kMetalVertex[] = "metal_vs\nstruct I { float4 v [[attribute(0)]]; };\nstruct O { float4 p [[position]]; };\n"
                            "struct U { float4x4 glstate_matrix_mvp; float4 _Color; };\n"
                            "vertex O xlatMtlMain(I i [[stage_in]], constant U& u [[buffer(0)]])"
                            "{ O o; o.p = u.glstate_matrix_mvp * i.v; return o; }\n";
const char kMetalFragment[] = "metal_fs\nstruct O { half4 c [[color(0)]]; };\nstruct U { float4 _Color; };\n"
                              "fragment O xlatMtlMain(constant U& u [[buffer(0)]]) { O o; o.c = half4(u._Color); return o; }\n";

// The constant colour (source 2) with what comes before (source 0): by operation 0 to 3 and scale 1, 2, 4, 8.
uint32_t Combiner(int material)
{
    // Material 13 gives operation 13 % 4 = 1 and scale 1 << 3 = 8, packed as 0x08020100. The
    // material has to lie in 0 to 15, where the 16 values all differ.
    const uint32_t operation = uint32_t(material % 4);
    const uint32_t scale = 1u << (material / 4);
    return scale << 24 | 2u << 16 | operation << 8;
}

// The vertex and index data sit in static arrays, so they stay valid after the return. The scene
// owns the buffer and deletes it before its device.
VBO* MakeCube(GfxDevice& device)
{
    static float positions[24 * 3];
    static uint16_t indices[36];
    // Each coordinate takes its sign from one bit of the vertex number: vertex 6, binary 110,
    // lands at (-0.02, 0.02, 0.02).
    for (int v = 0; v < 24; ++v)
        for (int c = 0; c < 3; ++c)
            positions[v * 3 + c] = ((v >> c) & 1) != 0 ? 0.02f : -0.02f;
    for (int face = 0; face < 6; ++face)
    {
        const uint16_t base = uint16_t(face * 4);
        const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                  uint16_t(base + 3)};
        std::memcpy(indices + face * 6, quad, sizeof(quad));
    }
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[0] = ChannelInfo{0, 0, 0, 3};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = 1;
    streams[0].stride = 12;
    VertexData data;
    data.SetView(channels, streams, 24, reinterpret_cast<const uint8_t*>(positions));
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(data);
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 36;
    vbo->UpdateIndexData(indexData);
    return vbo;
}

// Chooses the branch BindMaterial takes. The rest of DrawFrame is the same for the three, so
// differences in time come from the binding and from what the draws then do with it.
enum class Binding
{
    kFixedFunction,
    kProgram,
    kGeneratedPrograms,
};

// The key the device builds for a material of this frame: one unit with its combiner, no
// vertex colour, no lighting, fog or alpha test.
MetalFixedFunctionKey KeyOf(int material)
{
    MetalFixedFunctionKey key;
    // These values have to match what BindMaterial sets on the device: the same Combiner result
    // for colour and alpha, and no vertex colour, as the cube has positions only. Otherwise the
    // generated programs would not be those of the fixed-function frame.
    key.unitCount = 1;
    key.colorCombiners[0] = key.alphaCombiners[0] = Combiner(material);
    key.flags = kMetalFFNoVertexColor;
    return key;
}

// Owns the device, targets, states, cube and the materials of the three bindings. DrawFrame runs a
// whole frame and calls BindMaterial where the material changes. The device and queue are also
// kept in statics for the shell hooks, whose lambdas capture nothing, so one Scene at a time may
// be alive.
class Scene
{
public:
    explicit Scene(Binding binding) : m_Binding(binding), m_Device(mtl::CreateRecordingDevice())
    {
        s_Device = m_Device;
        s_Queue = m_Device.NewCommandQueue();
        MetalShellHooks hooks;
        hooks.getMetalDevice = [] { return s_Device; };
        hooks.getMainCommandQueue = [] { return s_Queue; };
        SetMetalShellHooks(hooks);
        m_Gfx = std::make_unique<GfxDeviceMetal>(m_Device);
        SetGfxDevice(m_Gfx.get());
        mtl::Class textures = mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor");
        m_Color.texture = m_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatBGRA8Unorm, kSize, kSize, false));
        m_Depth.texture = m_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatDepth32Float, kSize, kSize, false));
        m_Color.width = m_Color.height = m_Depth.width = m_Depth.height = kSize;
        m_Blend = m_Gfx->CreateBlendState(GfxBlendState());
        m_DepthState = m_Gfx->CreateDepthState(GfxDepthState());
        m_Raster = m_Gfx->CreateRasterState(GfxRasterState());
        m_Cube = MakeCube(*m_Gfx);
        for (int m = 0; m < kMaterials; ++m)
        {
            TextureCombiners& combiners = m_Combiners[m];
            combiners.count = 1;
            combiners.stages.resize(1);
            combiners.stages[0].colorCombiner = combiners.stages[0].alphaCombiner = Combiner(m);
        }
        // This pair and its parameter sets are made for each binding but bound only for kProgram;
        // the setup is outside the timed loop.
        m_Vertex.reset(GpuProgramMetal::CreateFromSource(kMetalVertex));
        m_Fragment.reset(GpuProgramMetal::CreateFromSource(kMetalFragment));
        m_VertexParams.GetConstantBuffers().resize(1);
        m_VertexParams.GetConstantBuffers()[0].size = 80;
        m_VertexParams.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
        m_VertexParams.AddVectorParam(64, 0, 4, "_Color", 0, nullptr);
        m_VertexParams.MakeReady();
        m_FragmentParams.GetConstantBuffers().resize(1);
        m_FragmentParams.GetConstantBuffers()[0].size = 16;
        m_FragmentParams.AddVectorParam(0, 0, 4, "_Color", 0, nullptr);
        m_FragmentParams.MakeReady();
        if (binding == Binding::kGeneratedPrograms)
            MakeGeneratedPrograms();
    }

    // The cube and the programs go before the device that made or uses them. The hooks and statics
    // are cleared after it, so they still answer while it is destroyed.
    ~Scene()
    {
        m_Gfx->DeleteVBO(m_Cube);
        m_Vertex.reset();
        m_Fragment.reset();
        for (auto& programs : m_Generated)
            for (auto& program : programs)
                program.reset();
        m_Gfx.reset();
        SetGfxDevice(nullptr);
        SetMetalShellHooks(MetalShellHooks());
        s_Queue = mtl::CommandQueue();
        s_Device = mtl::Device();
    }

    void DrawFrame(int32_t number)
    {
        StartFrameMTL(&m_Color, &m_Depth, number);
        m_Gfx->Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        VertexChannelBinding binding;
        binding.Bind(0, 1);
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Gfx->SetViewMatrix(identity);
        m_Gfx->SetProjectionMatrix(identity);
        for (int i = 0; i < kCubes; ++i)
        {
            // Cubes 0 to 124 get material 0 and cube 125 gets 125 * 16 / 2000 = 1. Cube 0 needs
            // its own test below, since -16 / 2000 truncates to 0 and would look like no change.
            const int material = i * kMaterials / kCubes;
            if (i == 0 || material != (i - 1) * kMaterials / kCubes)
                BindMaterial(material);
            m_Gfx->SetBlendState(m_Blend, 0.0f);
            m_Gfx->SetDepthState(m_DepthState);
            m_Gfx->SetRasterState(m_Raster);
            Matrix4x4f world;
            world.SetIdentity();
            // Spreads the cubes over 50 columns and 40 rows: cube 75, in column 25 and row 1,
            // moves to (0, -0.95).
            world[12] = float(i % 50) / 25.0f - 1.0f;
            world[13] = float(i / 50) / 20.0f - 1.0f;
            m_Gfx->SetWorldMatrix(world);
            m_Cube->DrawVBO(binding, 0, 36, kPrimitiveTriangles, 0, 24);
        }
        m_Gfx->PresentFrame();
        mtl::CommandBuffer buffer = TakeCommandBufferMTL();
        // Reports the same number that opened the frame. The copy in the lambda does not depend on
        // this call still running when the buffer completes.
        buffer.AddCompletedHandler([number](mtl::CommandBuffer&) { FrameCompletedMTL(number); });
        buffer.Commit();
        // The constructor makes a recording device, so the backend is used without a check. The
        // trace is cleared each frame, or it would grow with the number of iterations.
        mtl::GetRecordingBackend(m_Device)->CompleteAll();
        m_Device.GetTrace()->Clear();
    }

private:
    void MakeGeneratedPrograms()
    {
        BuildMetalFixedFunctionParameters(m_GeneratedParams[0], m_GeneratedParams[1]);
        // Has to follow the call that builds both sets, as it sets the size of a constant buffer
        // made there. The fragment stage then gets its full block.
        m_GeneratedParams[1].GetConstantBuffers()[0].size = kMetalFixedFunctionFragmentBytes;
        for (int m = 0; m < kMaterials; ++m)
        {
            // One library per key holds both stages, so a single compile serves the two programs,
            // which are picked by entry point name.
            const mtl::Library library = GpuProgramMetal::CompileLibrary(GenerateMetalFixedFunctionSource(KeyOf(m)));
            m_Generated[m][0].reset(
                GpuProgramMetal::CreateFromLibrary(GpuProgramMetal::kStageVertex, library, "ffpMtlVProgMain"));
            m_Generated[m][1].reset(
                GpuProgramMetal::CreateFromLibrary(GpuProgramMetal::kStageFragment, library, "ffpMtlFShaderMain"));
        }
        // The value buffers are zero and shared by the 16 materials, so the material colours do
        // not reach these programs.
        for (int stage = 0; stage < 2; ++stage)
            m_GeneratedValues[stage].assign(m_GeneratedParams[stage].GetValueBufferSize(), 0);
    }

    void BindMaterial(int material)
    {
        const float color[4] = {float(material) / kMaterials, 0.5f, 0.25f, 1.0f};
        if (m_Binding == Binding::kGeneratedPrograms)
        {
            GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Generated[material][0].get(),
                                                      m_Generated[material][1].get()};
            const ProgramParamSet* params[kShaderTypeCount] = {nullptr, &m_GeneratedParams[0], &m_GeneratedParams[1]};
            const uint8_t* values[kShaderTypeCount] = {nullptr, m_GeneratedValues[0].data(),
                                                       m_GeneratedValues[1].data()};
            m_Gfx->SetShadersThreadable(programs, params, values);
            return;
        }
        if (m_Binding == Binding::kProgram)
        {
            // The colour goes into a member, not a local, so the pointer passed as values stays
            // valid through the draws that follow. The same 16 bytes serve both stages, and the
            // next material overwrites them.
            std::memcpy(m_Values, color, sizeof(color));
            GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex.get(), m_Fragment.get()};
            const ProgramParamSet* params[kShaderTypeCount] = {nullptr, &m_VertexParams, &m_FragmentParams};
            const uint8_t* values[kShaderTypeCount] = {nullptr, m_Values, m_Values};
            m_Gfx->SetShadersThreadable(programs, params, values);
            return;
        }
        // Null in each slot unbinds the shader programs, so the draws use the fixed-function state
        // set below.
        GpuProgram* programs[kShaderTypeCount] = {};
        const ProgramParamSet* params[kShaderTypeCount] = {};
        const uint8_t* values[kShaderTypeCount] = {};
        m_Gfx->SetShadersThreadable(programs, params, values);
        m_Gfx->SetLightingFlags(false, false, 0);
        m_Gfx->SetColor(color);
        // One record and one constant are enough because the combiners have a count of 1. Both are
        // locals, so their addresses are valid only until this function returns.
        TexturePropertyRecord record;
        record.flags = uint16_t(int(kTexDim2D) | int(TexturePropertyRecord::kIdentityMatrixFlag));
        const ColorRGBA constant(color[0], color[1], color[2], color[3]);
        m_Gfx->SetTextureCombinersThreadable(&m_Combiners[material], &record, &constant);
    }

    static inline mtl::Device s_Device;
    static inline mtl::CommandQueue s_Queue;
    Binding m_Binding;
    mtl::Device m_Device;
    std::unique_ptr<GfxDeviceMetal> m_Gfx;
    RenderSurfaceMetal m_Color;
    RenderSurfaceMetal m_Depth;
    const DeviceBlendState* m_Blend = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceRasterState* m_Raster = nullptr;
    VBO* m_Cube = nullptr;
    TextureCombiners m_Combiners[kMaterials];
    std::unique_ptr<GpuProgramMetal> m_Vertex;
    std::unique_ptr<GpuProgramMetal> m_Fragment;
    ProgramParamSet m_VertexParams;
    ProgramParamSet m_FragmentParams;
    alignas(16) uint8_t m_Values[16] = {};
    // The first index is the material, the second the stage: 0 for vertex, 1 for fragment. The
    // entries stay empty unless the binding is kGeneratedPrograms.
    std::unique_ptr<GpuProgramMetal> m_Generated[kMaterials][2];
    ProgramParamSet m_GeneratedParams[2];
    std::vector<uint8_t> m_GeneratedValues[2];
};

// Setup and one whole frame run before the timed loop, so programs and pipelines made on first use
// are already cached when timing starts. An item is a cube, which makes the rates of the three
// benchmarks directly comparable.
void RunFrames(benchmark::State& state, Binding binding)
{
    Scene scene(binding);
    int32_t frame = 1;
    scene.DrawFrame(frame++);
    for (auto _ : state)
        scene.DrawFrame(frame++);
    state.SetItemsProcessed(state.iterations() * kCubes);
}

void BM_FixedFunctionFrame(benchmark::State& state) { RunFrames(state, Binding::kFixedFunction); }
BENCHMARK(BM_FixedFunctionFrame)->Unit(benchmark::kMicrosecond);

void BM_ProgramFrame(benchmark::State& state) { RunFrames(state, Binding::kProgram); }
BENCHMARK(BM_ProgramFrame)->Unit(benchmark::kMicrosecond);

// The 16 libraries for this binding are compiled in the Scene constructor, before the timed loop.
void BM_FixedFunctionConstantsFloor(benchmark::State& state) { RunFrames(state, Binding::kGeneratedPrograms); }
BENCHMARK(BM_FixedFunctionConstantsFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
