/*
 * Gives the device tests a common start and end, and the means to read back what was recorded.
 * Tests act through Gfx() and then look at the current command buffer, the call trace and the
 * validation errors. SetUp installs hooks, a device and a frame in global state, and TearDown
 * takes them away again in an order that keeps the Metal device alive until the end. Two free
 * helpers supply a quad and its vertex binding for tests that draw geometry.
 */
#pragma once
// A Metal device on the recording backend, installed as the engine's device,
// with a back buffer of 64 x 32 pixels and a frame opened, and the programs of
// a flat colour: position at attribute 0, the matrix and colour in buffer 0.

#include <memory>

#include "Platform/Metal/Objects.h"
#include "Platform/Metal/RecordingBackend.h"
#include "Platform/Metal/Trace.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShellHooks.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/VBO.h"

namespace metaltest
{
inline const float kRed[4] = {1, 0, 0, 1};

// The first line is a tag for CreateFromSource and no shader code. Struct U has to agree with
// MakeParams: the matrix fills bytes 0 to 63 and the colour starts at 64, 80 bytes in all.
inline const char kVertexProgram[] = "metal_vs\n"
                                     "#include <metal_stdlib>\n"
                                     "using namespace metal;\n"
                                     "struct I { float4 pos [[attribute(0)]]; };\n"
                                     "struct O { float4 pos [[position]]; };\n"
                                     "struct U { float4x4 glstate_matrix_mvp; float4 _Color; };\n"
                                     "vertex O xlatMtlMain(I i [[stage_in]], constant U& u [[buffer(0)]])\n"
                                     "{ O o; o.pos = u.glstate_matrix_mvp * i.pos; return o; }\n";

// Its U holds the colour alone, so here the colour lies at offset 0 of a 16-byte block, unlike in
// the vertex program.
inline const char kFragmentProgram[] = "metal_fs\n"
                                       "#include <metal_stdlib>\n"
                                       "using namespace metal;\n"
                                       "struct O { half4 color [[color(0)]]; };\n"
                                       "struct U { float4 _Color; };\n"
                                       "fragment O xlatMtlMain(constant U& u [[buffer(0)]])\n"
                                       "{ O o; o.color = half4(u._Color); return o; }\n";

class MetalDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Device = mtl::CreateRecordingDevice();
        s_Queue = s_Device.NewCommandQueue();
        // The lambdas capture nothing and read the static members when called, so a test that
        // changes s_AtLeast81 affects the next call. The hooks are in place before the
        // GfxDeviceMetal is built.
        MetalShellHooks hooks;
        hooks.getMetalDevice = [] { return s_Device; };
        hooks.getMainCommandQueue = [] { return s_Queue; };
        hooks.systemVersionAtLeast81 = [] { return s_AtLeast81; };
        SetMetalShellHooks(hooks);
        // Kept so that TearDown can put back whatever device was installed before.
        m_Previous = GetGfxDevice();
        m_Gfx = std::make_unique<GfxDeviceMetal>(s_Device);
        SetGfxDevice(m_Gfx.get());
        mtl::Class textureClass = mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor");
        m_Color = s_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textureClass, mtl::kPixelFormatBGRA8Unorm, 64, 32, false));
        m_Depth = s_Device.NewTexture(
            mtl::TextureDescriptor::Texture2D(textureClass, mtl::kPixelFormatDepth32Float, 64, 32, false));
        m_ColorRecord.texture = m_Color;
        m_ColorRecord.width = 64;
        m_ColorRecord.height = 32;
        m_ColorRecord.samples = 1;
        m_DepthRecord.texture = m_Depth;
        m_DepthRecord.width = 64;
        m_DepthRecord.height = 32;
        m_DepthRecord.samples = 1;
        StartFrameMTL(&m_ColorRecord, &m_DepthRecord, 1);
        // Cleared last, so that the calls made by the set-up don't count in a test's trace checks.
        Trace().Clear();
    }

    void TearDown() override
    {
        // Ends a pass that a test left open, while the device still exists. With no pass open it
        // records nothing.
        EndRenderPassMTL();
        for (GpuProgramMetal* program : m_OwnedPrograms)
            delete program;
        m_Gfx.reset();
        SetGfxDevice(m_Previous);
        SetMetalShellHooks(MetalShellHooks());
        mtl::Bundle::Framework().ShowAllClasses();
        // Lets committed buffers finish. Backend() looks its object up through s_Device, so this
        // has to come before that handle is emptied.
        Backend().CompleteAll();
        s_Queue = mtl::CommandQueue();
        s_Device = mtl::Device();
        // The flag is static and would otherwise carry a test's change into the next test.
        s_AtLeast81 = true;
    }

    GfxDeviceMetal& Gfx() { return *m_Gfx; }
    // A fresh device (empty caches) on the same Metal device.
    void RecreateDevice()
    {
        // The reset makes sure the old device is gone before the new one is built; assigning alone
        // would build the new one first. The global pointer then has to be set again, as it still
        // names the old object. The trace is not cleared, so its counts run on across the change.
        m_Gfx.reset();
        m_Gfx = std::make_unique<GfxDeviceMetal>(s_Device);
        SetGfxDevice(m_Gfx.get());
        StartFrameMTL(&m_ColorRecord, &m_DepthRecord, 1);
    }
    mtl::Trace& Trace() { return *s_Device.GetTrace(); }
    mtl::RecordingBackend& Backend() { return *mtl::GetRecordingBackend(s_Device); }
    const std::vector<std::string>& Errors() { return s_Device.ValidationErrors(); }

    // The flat colour's program pair with its parameters bound, as the render loop binds them.
    void BindFlatColor(const float color[4])
    {
        // The programs are made once per test object. Later calls only change the colour, so they
        // add no library compilation to the trace.
        if (m_Vertex == nullptr)
        {
            m_Vertex = GpuProgramMetal::CreateFromSource(kVertexProgram);
            m_Fragment = GpuProgramMetal::CreateFromSource(kFragmentProgram);
            m_OwnedPrograms.push_back(m_Vertex);
            m_OwnedPrograms.push_back(m_Fragment);
            MakeParams(m_VertexParams, true);
            MakeParams(m_FragmentParams, false);
        }
        // The value stream of both programs is just the 16 bytes of the colour. The matrix is
        // declared as a parameter but is filled in by the device from its own state, so it takes
        // no room here.
        std::memcpy(m_VertexValues, color, 16);
        std::memcpy(m_FragmentValues, color, 16);
        // The tables are indexed by shader type: slot 0 stays null, 1 is the vertex program and 2
        // the fragment program.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex, m_Fragment};
        const ProgramParamSet* params[kShaderTypeCount] = {nullptr, &m_VertexParams, &m_FragmentParams};
        const uint8_t* buffers[kShaderTypeCount] = {nullptr, m_VertexValues, m_FragmentValues};
        Gfx().SetShadersThreadable(programs, params, buffers);
    }

    // Describes a single constant buffer with the same offsets as the shaders' struct U: 64 + 16 =
    // 80 bytes for the vertex program, 16 for the fragment program. MakeReady comes after the last
    // parameter is added.
    static void MakeParams(ProgramParamSet& params, bool vertex)
    {
        params.GetConstantBuffers().resize(1);
        params.GetConstantBuffers()[0].size = vertex ? 80 : 16;
        if (vertex)
            params.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
        params.AddVectorParam(vertex ? 64 : 0, 0, 4, "_Color", 0, nullptr);
        params.MakeReady();
    }

    // Counts within the current command buffer only, so the count starts over with a new buffer,
    // and it is 0 when there is none.
    size_t CommandCount(mtl::CommandKind kind)
    {
        size_t count = 0;
        const mtl::CommandBuffer& buffer = GetMetalFrameState().commandBuffer;
        auto* object = mtl::As<mtl::CommandBufferObject>(buffer);
        if (object != nullptr)
            for (const mtl::Command& command : object->commands)
                count += command.kind == kind;
        return count;
    }

    // Returns the newest command of the kind, or null when there is no buffer or no such command.
    // The pointer leads into the recorded list, so read it before recording more.
    const mtl::Command* LastCommand(mtl::CommandKind kind)
    {
        auto* object = mtl::As<mtl::CommandBufferObject>(GetMetalFrameState().commandBuffer);
        if (object == nullptr)
            return nullptr;
        for (auto it = object->commands.rbegin(); it != object->commands.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }

    // Static because the hook lambdas can't capture the test object. SetUp fills device and queue
    // anew for each test.
    static inline mtl::Device s_Device;
    static inline mtl::CommandQueue s_Queue;
    static inline bool s_AtLeast81 = true;

    std::unique_ptr<GfxDeviceMetal> m_Gfx;
    GfxDevice* m_Previous = nullptr;
    mtl::Texture m_Color;
    mtl::Texture m_Depth;
    RenderSurfaceMetal m_ColorRecord;
    RenderSurfaceMetal m_DepthRecord;
    // Borrowed pointers: m_OwnedPrograms also holds both programs, and TearDown deletes them
    // through that list.
    GpuProgramMetal* m_Vertex = nullptr;
    GpuProgramMetal* m_Fragment = nullptr;
    // A test that creates a program of its own adds it here, so that it is deleted even if an
    // ASSERT ends the test early.
    std::vector<GpuProgramMetal*> m_OwnedPrograms;
    ProgramParamSet m_VertexParams;
    ProgramParamSet m_FragmentParams;
    alignas(16) uint8_t m_VertexValues[16] = {};
    alignas(16) uint8_t m_FragmentValues[16] = {};
};
}  // namespace metaltest

namespace metaltest
{
// A VBO of a quad's four positions (stream 0, stride 12) and six indices.
inline VBO* MakeQuadVBO(GfxDevice& device, int streamMode = kStreamModeStatic)
{
    // Static, so the pointers handed to the vertex and index data stay valid after the function
    // returns.
    static const float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[0] = ChannelInfo{0, 0, 0, 3};
    StreamInfo streams[kMaxVertexStreams] = {};
    // Bit 0 stands for channel 0, the only one filled in above. The stride of 12 is three floats
    // of 4 bytes, with no gap between vertices.
    streams[0].channelMask = 1;
    streams[0].stride = 12;
    VertexData data;
    data.SetView(channels, streams, 4, reinterpret_cast<const uint8_t*>(positions));
    VBO* vbo = device.CreateVBO();
    // The mode is set before the vertex data arrives, so the upload already runs under it.
    vbo->SetVertexStreamMode(0, streamMode);
    vbo->UpdateVertexData(data);
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 6;
    vbo->UpdateIndexData(indexData);
    return vbo;
}

inline VertexChannelBinding PositionOnly()
{
    VertexChannelBinding binding;
    binding.Bind(0, 1);
    return binding;
}
}  // namespace metaltest
