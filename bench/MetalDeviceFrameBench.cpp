// One frame of 2,000 unlit cubes in 10 materials (a program pair with its
// colour each, drawn in material order as the render loop sorts them) with
// blend, depth and raster states and a world matrix per cube, through a
// device's operations and its vertex buffer:
// - the Metal device on the Metal layer's recording backend (draw preparation,
//   pipeline and depth-stencil lookups, constants, vertex binding, the trace)
//   against the OpenGL ES 3.0 device on the recording GL. Aim: at most 1.5 times.
// - on Mesa: the Metal device on the executing backend against the OpenGL ES
//   3.0 device on a headless context, frames per second. Aim: at least 0.6 times.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/Metal/RecordingBackend.h"
#include "Platform/Metal/Trace.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/GL/RecordingGL.h"

namespace
{
// kMaterials divides kCubes evenly, so each material covers 200 consecutive cubes and a frame
// binds programs 10 times.
const int kCubes = 2000;
const int kMaterials = 10;
const int kSize = 64;

// The uniform names are a contract: _Color is looked up by name in the property sheet, and
// ScriptRecordingGL lists the same two uniforms.
const char kGlsl[] = "!!GLES3\n#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
                     "uniform highp mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                     "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nout lowp vec4 _glesFragColor;\n"
                     "void main() { _glesFragColor = _Color; }\n#endif\n";

// The matrix takes the first 64 bytes of U and _Color the next 16. MakeParams describes the same
// 80 bytes and has to change with it.
const char kMetalVertex[] = "metal_vs\nstruct I { float4 v [[attribute(0)]]; };\nstruct O { float4 p [[position]]; };\n"
                            "struct U { float4x4 glstate_matrix_mvp; float4 _Color; };\n"
                            "vertex O xlatMtlMain(I i [[stage_in]], constant U& u [[buffer(0)]])"
                            "{ O o; o.p = u.glstate_matrix_mvp * i.v; return o; }\n";
const char kMetalFragment[] = "metal_fs\nstruct O { half4 c [[color(0)]]; };\nstruct U { float4 _Color; };\n"
                              "fragment O xlatMtlMain(constant U& u [[buffer(0)]]) { O o; o.c = half4(u._Color); return o; }\n";

// The static arrays outlive the call, and each call writes the same values again. The caller owns
// the buffer and releases it with DeleteVBO while the device still exists.
VBO* MakeCube(GfxDevice& device)
{
    static float positions[24 * 3];
    static uint16_t indices[36];
    // Bits 0, 1 and 2 of the vertex number choose the sign of x, y and z: vertex 5, binary 101,
    // lands at (0.02, -0.02, 0.02).
    for (int v = 0; v < 24; ++v)
        for (int c = 0; c < 3; ++c)
            positions[v * 3 + c] = ((v >> c) & 1) != 0 ? 0.02f : -0.02f;
    for (int face = 0; face < 6; ++face)
    {
        // Each face has four vertex numbers of its own: face 1 has base 4 and writes 4, 5, 6, 4,
        // 6, 7, and face 5 ends at index 23, within the 24 vertices.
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

// The draws of a frame on any threadable device, its programs and parameter sets given per material.
struct Frame
{
    // These pointers are borrowed from the scene, which must keep their targets alive while it
    // draws. The OpenGL ES scene fills the vertex entries alone, as its one program object holds
    // both stages, and leaves the fragment ones null.
    std::array<GpuProgram*, kMaterials> vertex{};
    std::array<GpuProgram*, kMaterials> fragment{};
    std::array<const ProgramParamSet*, kMaterials> vertexParams{};
    std::array<const ProgramParamSet*, kMaterials> fragmentParams{};
    std::array<std::vector<uint8_t>, kMaterials> vertexValues;
    std::array<std::vector<uint8_t>, kMaterials> fragmentValues;
    VBO* cube = nullptr;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;

    void States(GfxDevice& device)
    {
        blend = device.CreateBlendState(GfxBlendState());
        depth = device.CreateDepthState(GfxDepthState());
        raster = device.CreateRasterState(GfxRasterState());
        cube = MakeCube(device);
    }

    void Draw(GfxThreadableDevice& device)
    {
        VertexChannelBinding binding;
        binding.Bind(0, 1);
        // With view and projection both identity, the world matrix is the whole transform, so its
        // translation is already in clip space.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
        device.SetProjectionMatrix(identity);
        for (int i = 0; i < kCubes; ++i)
        {
            // Integer division gives runs in material order: cube 199 yields 1990 / 2000 = 0 and
            // cube 200 yields 2000 / 2000 = 1.
            const int material = i * kMaterials / kCubes;
            // The test for cube 0 is needed: (0 - 1) * 10 / 2000 truncates to 0, the same as
            // material 0, so the comparison alone would leave the first programs unbound.
            if (i == 0 || material != (i - 1) * kMaterials / kCubes)
            {
                GpuProgram* programs[kShaderTypeCount] = {nullptr, vertex[size_t(material)], fragment[size_t(material)]};
                const ProgramParamSet* params[kShaderTypeCount] = {nullptr, vertexParams[size_t(material)],
                                                                   fragmentParams[size_t(material)]};
                const uint8_t* values[kShaderTypeCount] = {nullptr, vertexValues[size_t(material)].data(),
                                                           fragmentValues[size_t(material)].data()};
                device.SetShadersThreadable(programs, params, values);
            }
            // The states do not change within the frame but are set again for each cube, so the
            // time includes how the device handles repeated state.
            device.SetBlendState(blend, 0.0f);
            device.SetDepthState(depth);
            device.SetRasterState(raster);
            Matrix4x4f world;
            world.SetIdentity();
            // Elements 12 and 13 are the x and y translation in a grid 50 wide and 40 high: cube 0
            // sits at (-1, -1) and cube 1999, in column 49 and row 39, at (0.96, 0.95).
            world[12] = float(i % 50) / 25.0f - 1.0f;
            world[13] = float(i / 50) / 20.0f - 1.0f;
            device.SetWorldMatrix(world);
            cube->DrawVBO(binding, 0, 36, kPrimitiveTriangles, 0, 24);
        }
    }
};

// ---- the Metal device ----

class MetalScene
{
public:
    // The hooks are lambdas without captures, so they reach the device and queue through statics,
    // which are set before the hooks are installed. The class shares these statics: two scenes
    // alive at once would overwrite each other's, and either destructor would empty them.
    explicit MetalScene(const mtl::Device& device) : m_Device(device)
    {
        s_Device = device;
        s_Queue = device.NewCommandQueue();
        MetalShellHooks hooks;
        hooks.getMetalDevice = [] { return s_Device; };
        hooks.getMainCommandQueue = [] { return s_Queue; };
        SetMetalShellHooks(hooks);
        m_Gfx = std::make_unique<GfxDeviceMetal>(device);
        SetGfxDevice(m_Gfx.get());
        mtl::Class textures = mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor");
        m_Color.texture = device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatBGRA8Unorm, kSize, kSize, false));
        m_Depth.texture = device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatDepth32Float, kSize, kSize, false));
        m_Color.width = m_Color.height = m_Depth.width = m_Depth.height = kSize;
        m_Frame.States(*m_Gfx);
        for (int m = 0; m < kMaterials; ++m)
        {
            // Each material gets its own pair of programs from the same two sources, so a change
            // of material changes program objects. Material m has its vertex program at 2 * m and
            // its fragment program at 2 * m + 1. Growth of the vector moves the owners, not the
            // programs, so the raw pointers stay valid.
            m_Programs.emplace_back(GpuProgramMetal::CreateFromSource(kMetalVertex));
            m_Programs.emplace_back(GpuProgramMetal::CreateFromSource(kMetalFragment));
            m_Frame.vertex[size_t(m)] = m_Programs[size_t(2 * m)].get();
            m_Frame.fragment[size_t(m)] = m_Programs[size_t(2 * m + 1)].get();
            m_Frame.vertexParams[size_t(m)] = &m_VertexParams;
            m_Frame.fragmentParams[size_t(m)] = &m_FragmentParams;
            const float color[4] = {float(m) / kMaterials, 0.5f, 0.25f, 1.0f};
            m_Frame.vertexValues[size_t(m)].assign(reinterpret_cast<const uint8_t*>(color),
                                                    reinterpret_cast<const uint8_t*>(color) + 16);
            m_Frame.fragmentValues[size_t(m)] = m_Frame.vertexValues[size_t(m)];
        }
        MakeParams(m_VertexParams, true);
        MakeParams(m_FragmentParams, false);
    }

    // The vertex buffer and the programs go while the device they were made for exists. The hooks
    // and the statics behind them are cleared after the device, so they still answer during its
    // destruction.
    ~MetalScene()
    {
        m_Gfx->DeleteVBO(m_Frame.cube);
        m_Programs.clear();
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
        m_Frame.Draw(*m_Gfx);
        m_Gfx->PresentFrame();
        mtl::CommandBuffer buffer = TakeCommandBufferMTL();
        // The number is captured by value because the handler can run after this function has
        // returned. It is added before Commit, so it is in place when the buffer completes.
        buffer.AddCompletedHandler([number](mtl::CommandBuffer&) { FrameCompletedMTL(number); });
        buffer.Commit();
        // The executing device has no recording backend and skips this block. On the recording
        // one, clearing the trace keeps it from growing with the iteration count; both calls are
        // part of the timed frame.
        if (mtl::RecordingBackend* recording = mtl::GetRecordingBackend(m_Device))
        {
            recording->CompleteAll();
            m_Device.GetTrace()->Clear();
        }
    }

private:
    static void MakeParams(ProgramParamSet& params, bool vertex)
    {
        params.GetConstantBuffers().resize(1);
        // A 4 x 4 float matrix takes 64 bytes and _Color 16. The vertex stage therefore has 80
        // bytes with _Color at offset 64, the fragment stage 16 with _Color at offset 0.
        params.GetConstantBuffers()[0].size = vertex ? 80 : 16;
        if (vertex)
            params.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
        params.AddVectorParam(vertex ? 64 : 0, 0, 4, "_Color", 0, nullptr);
        params.MakeReady();
    }

    static inline mtl::Device s_Device;
    static inline mtl::CommandQueue s_Queue;
    mtl::Device m_Device;
    std::unique_ptr<GfxDeviceMetal> m_Gfx;
    RenderSurfaceMetal m_Color;
    RenderSurfaceMetal m_Depth;
    std::vector<std::unique_ptr<GpuProgramMetal>> m_Programs;
    ProgramParamSet m_VertexParams;
    ProgramParamSet m_FragmentParams;
    Frame m_Frame;
};

// ---- the OpenGL ES 3.0 device ----

class GlesScene
{
public:
    // With a context the device draws into that context's framebuffer; with null, as on the
    // recording GL, no display surfaces are made and their pointers stay null.
    explicit GlesScene(const testsupport::HeadlessGLContext* context)
    {
        m_Device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
        SetGfxDevice(m_Device);
        if (context != nullptr)
        {
            m_DisplayColor = CreateDisplayColorSurfaceGLES3(nullptr, 0, context->ColorRenderbuffer(), kSize, kSize,
                                                            true, 1, true);
            m_DisplayDepth = CreateDisplayDepthSurfaceGLES3(nullptr, 0, context->DepthRenderbuffer(), kSize, kSize,
                                                            true, 1, true);
            RegisterDisplayFramebufferGLES3(m_DisplayColor, m_DisplayDepth, context->Framebuffer());
            SetBackBufferGLES3(m_DisplayColor, m_DisplayDepth, true);
        }
        m_Device->SetViewport(0, 0, kSize, kSize);
        m_Frame.States(*m_Device);
        for (int m = 0; m < kMaterials; ++m)
        {
            Program& program = m_Programs[size_t(m)];
            // The parameter set belongs to the result and Frame keeps its address, so the result
            // is stored beside the program for the scene's lifetime.
            program.result = std::make_unique<ProgramCreateResult>();
            program.program.reset(CreateGpuProgramFromSource(kGlsl, *program.result));
            if (program.program == nullptr || program.result->params == nullptr)
            {
                std::fprintf(stderr, "the OpenGL ES program did not build\n");
                std::abort();
            }
            Tintforge::PropertySheet sheet;
            sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(float(m) / kMaterials, 0.5f, 0.25f, 1.0f));
            ProgramParamSet& params = *program.result->params;
            std::vector<uint8_t>& values = m_Frame.vertexValues[size_t(m)];
            // The 16 extra bytes keep the buffer from being empty, so data() is a real pointer
            // even if the set needs no value bytes.
            values.assign(size_t(params.GetValueBufferSize()) + 16, 0);
            params.PrepareValues(&sheet, values.data(), values.data(), nullptr, nullptr);
            m_Frame.vertex[size_t(m)] = program.program.get();
            m_Frame.vertexParams[size_t(m)] = &params;
        }
    }

    // The scene owns the device through a raw pointer and frees it with DeleteObject. The vertex
    // buffer and programs go before it, the display surfaces after it.
    ~GlesScene()
    {
        m_Device->DeleteVBO(m_Frame.cube);
        for (Program& program : m_Programs)
            program.program.reset();
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
        FreeDisplaySurfaceGLES3(m_DisplayColor);
        FreeDisplaySurfaceGLES3(m_DisplayDepth);
    }

    void DrawFrame(bool finish)
    {
        m_Device->BeginFrame();
        m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        m_Frame.Draw(*m_Device);
        m_Device->EndFrame();
        // Waits for the GPU, so the Mesa time covers the rendering itself; the recording run has
        // nothing to wait for.
        if (finish)
            GL().Finish();
    }

private:
    struct Program
    {
        std::unique_ptr<ProgramCreateResult> result;
        std::unique_ptr<GpuProgram> program;
    };
    GfxDeviceGLES30* m_Device = nullptr;
    RenderSurfaceBase* m_DisplayColor = nullptr;
    RenderSurfaceBase* m_DisplayDepth = nullptr;
    std::array<Program, kMaterials> m_Programs;
    Frame m_Frame;
};

// Runs before the device is created, so that the version and limits are there when it queries
// them.
void ScriptRecordingGL(testsupport::RecordingGL& gl)
{
    gl.version = "OpenGL ES 3.0 Recording 1.0";
    gl.integers[GL_MAX_UNIFORM_BLOCK_SIZE] = 16384;
    gl.integers[GL_MAX_VERTEX_UNIFORM_COMPONENTS] = 1024;
    gl.integers[GL_MAX_SAMPLES] = 4;
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
    gl.integers[GL_MAX_VARYING_VECTORS] = 8;
    gl.integers[GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS] = 4;
    gl.uniforms = {{"glstate_matrix_mvp", 1, GL_FLOAT_MAT4, 0}, {"_Color", 1, GL_FLOAT_VEC4, 1}};
}

void BM_RecordingFrame_Metal(benchmark::State& state)
{
    MetalScene scene(mtl::CreateRecordingDevice());
    int32_t frame = 1;
    for (auto _ : state)
        scene.DrawFrame(frame++);
    state.SetItemsProcessed(state.iterations() * kCubes);
}
BENCHMARK(BM_RecordingFrame_Metal)->Unit(benchmark::kMicrosecond);

void BM_RecordingFrame_GLES30(benchmark::State& state)
{
    // Declared outside the inner scope so that it outlives the scene, whose destructor still
    // deletes its objects through it.
    testsupport::RecordingGL gl;
    ScriptRecordingGL(gl);
    {
        GlesScene scene(nullptr);
        for (auto _ : state)
        {
            // Drops the previous frame's calls so the record does not grow over the run. It is
            // timed, like the trace clearing in MetalScene::DrawFrame.
            gl.ClearCalls();
            scene.DrawFrame(false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCubes);
}
BENCHMARK(BM_RecordingFrame_GLES30)->Unit(benchmark::kMicrosecond);

void BM_MesaFrame_Metal(benchmark::State& state)
{
    std::string error;
    mtl::Device device = mtl::CreateExecutingDevice(error);
    if (!device)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    MetalScene scene(device);
    int32_t frame = 1;
    // One untimed frame comes first, so that work done on first use, such as building pipelines,
    // stays out of the measurement.
    scene.DrawFrame(frame++);
    for (auto _ : state)
        scene.DrawFrame(frame++);
    // An item is a frame here, not a cube, so items per second reads as frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MesaFrame_Metal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MesaFrame_GLES30(benchmark::State& state)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = 3;
    options.width = options.height = kSize;
    // The context has to outlive the scene, which uses it to draw and to free its objects.
    testsupport::HeadlessGLContext context(options);
    if (!context.IsValid())
    {
        state.SkipWithError(context.Error().c_str());
        return;
    }
    {
        GlesScene scene(&context);
        scene.DrawFrame(true);
        for (auto _ : state)
            scene.DrawFrame(true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MesaFrame_GLES30)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
