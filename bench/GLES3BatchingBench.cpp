// Batching and CPU skinning of the device base on the OpenGL ES 3.0 device.
//
// Dynamic batching on Mesa's headless version-3 context: a frame of 1,000
// small meshes (24 vertices, 36 indices each) in 10 dynamic batches through
// the device (pooled mapped chunks, vertex transforms, rebased indices, the
// generated program), against raw GL writing the same transformed vertices
// with a plain loop into one mapped buffer per batch and drawing it. Aim: at
// least 0.8 times the raw frames per second.
//
// CPU skinning: a pass of 200 meshes of 2,000 vertices with 4 bones through
// the device's skinning pass on the job scheduler, against the same kernel in
// a plain loop on one thread.
//
// Both batching sides draw a checked frame first: each must light pixels, and
// the raw side must give the device's image, so that neither is timed doing
// less work than the other.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/VertexData/VertexData.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/SkinVertices.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "bench/SteadyHeap.h"

namespace
{
// The meshes split evenly into batches of 100, so a batch holds 2,400 vertices and 3,600 indices.
// Keep kMeshes a multiple of kBatches: both sides divide with integers, and a remainder would not
// be drawn.
const int kMeshes = 1000;
const int kBatches = 10;
const int kMeshVertices = 24;
const int kMeshIndices = 36;
const int kSize = 64;

// Sixteen bytes with the colour at offset 12. The channel layout in SmallMesh and the raw side's
// attribute pointers both rely on this offset.
struct Vertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

// A small box: 24 vertices, 36 indices.
struct SmallMesh
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    VertexData data;

    SmallMesh()
    {
        // The faces are six parallel quads, 0.001 apart in z. Bit 0 of the corner selects x and
        // bit 1 selects y, so corner 2 is (0, 0.01). Red rises by 40 a face up to 200, which still
        // fits a byte.
        for (int face = 0; face < 6; ++face)
        {
            for (int corner = 0; corner < 4; ++corner)
                vertices.push_back({ float(corner & 1) * 0.01f, float(corner >> 1) * 0.01f, float(face) * 0.001f,
                                     uint8_t(40 * face), 128, 255, 255 });
            const uint16_t base = uint16_t(face * 4);
            // Two triangles share the edge between corners 1 and 2 and wind the same way. Face 5
            // starts at vertex 20 and gives 20, 21, 22, 22, 21, 23.
            for (uint16_t index : { 0, 1, 2, 2, 1, 3 })
                indices.push_back(uint16_t(base + index));
        }
        ChannelInfo channels[kVertexChannelCount] = {};
        channels[kVertexChannelVertex] = { 0, 0, kChannelFormatFloat, 3 };
        channels[kVertexChannelColor] = { 0, 12, kChannelFormatColor, 4 };
        StreamInfo streams[kMaxVertexStreams] = {};
        streams[0].channelMask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor);
        streams[0].stride = sizeof(Vertex);
        // SetView receives the address of the vector's storage, so it comes after the last
        // push_back, which could move that storage.
        data.SetView(channels, streams, kMeshVertices, reinterpret_cast<const uint8_t*>(vertices.data()));
    }
};

// Lays the meshes out on a grid of 40 columns and 25 rows in clip space. Only the translation is
// written; the rest relies on a default Matrix4x4f being the identity. Mesh 41 is in column 1, row
// 1, at x = -0.9 + 0.045 = -0.855 and y = -0.9 + 0.072 = -0.828.
std::vector<Matrix4x4f> MeshMatrices()
{
    std::vector<Matrix4x4f> matrices(kMeshes);
    for (int i = 0; i < kMeshes; ++i)
    {
        matrices[i][12] = -0.9f + 1.8f * float(i % 40) / 40.0f;
        matrices[i][13] = -0.9f + 1.8f * float(i / 40) / 25.0f;
    }
    return matrices;
}

// Returns null once the error is on the state, so a caller only has to return. The caller must
// hold the context until its last GL call.
std::unique_ptr<testsupport::HeadlessGLContext> MakeContext(benchmark::State& state)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = 3;
    options.width = options.height = kSize;
    auto context = std::make_unique<testsupport::HeadlessGLContext>(options);
    if (!context->IsValid())
    {
        state.SkipWithError(("no headless OpenGL ES context: " + context->Error()).c_str());
        return nullptr;
    }
    return context;
}

// The device's checked frame, which the raw side must match.
std::vector<uint8_t> g_DeviceImage;

// Clears, draws one frame and reads it back; false (and the benchmark stops
// with an error) when the frame lit no pixel or differs from the device's.
template <class Frame>
bool DrawCheckedFrame(benchmark::State& state, const testsupport::HeadlessGLContext& context, Frame frame,
                      bool isDevice)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame();
    std::vector<uint8_t> image = context.ReadPixels(0, 0, kSize, kSize);
    bool lit = false;
    // Alpha is left out of the test, since a surface without alpha bits reads back as opaque even
    // where nothing was drawn.
    for (size_t i = 0; i < image.size(); i += 4)
        lit = lit || image[i] != 0 || image[i + 1] != 0 || image[i + 2] != 0;
    if (!lit)
    {
        state.SkipWithError("the frame drew nothing");
        return false;
    }
    // The comparison is exact, byte for byte. It needs the device benchmark to have run earlier in
    // the same process; when a filter selects the raw one alone, the stored image is empty and
    // only the lit test applies.
    if (isDevice)
        g_DeviceImage = image;
    else if (!g_DeviceImage.empty() && image != g_DeviceImage)
    {
        state.SkipWithError("the raw frame differs from the device's");
        return false;
    }
    return true;
}

VertexChannelBinding PositionAndColor()
{
    VertexChannelBinding binding;
    binding.Bind(kVertexChannelVertex, 1);
    binding.Bind(kVertexChannelColor, 2);
    return binding;
}

// Set-up goes from the context to the device, then to surfaces wrapping the context's
// renderbuffers, which become the back buffer. Teardown runs the other way, and the context goes
// last, when its pointer leaves scope.
void BM_DynamicBatchesThroughTheDevice(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context = MakeContext(state);
    if (!context)
        return;
    GfxDeviceGLES30* device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
    SetGfxDevice(device);
    RenderSurfaceBase* color =
        CreateDisplayColorSurfaceGLES3(nullptr, 0, context->ColorRenderbuffer(), kSize, kSize, true, 1, true);
    RenderSurfaceBase* depth =
        CreateDisplayDepthSurfaceGLES3(nullptr, 0, context->DepthRenderbuffer(), kSize, kSize, true, 1, true);
    RegisterDisplayFramebufferGLES3(color, depth, context->Framebuffer());
    SetBackBufferGLES3(color, depth, true);
    device->SetViewport(0, 0, kSize, kSize);
    // With identity view and projection, a mesh's world matrix takes it straight to clip space.
    // The raw shader, which passes positions through unchanged, can therefore give the same image.
    const Matrix4x4f identity;
    device->SetViewMatrix(identity);
    device->SetProjectionMatrix(identity);

    const SmallMesh mesh;
    const std::vector<Matrix4x4f> matrices = MeshMatrices();
    const IndexBufferData indices = { mesh.indices.data(), kMeshIndices };
    const VertexChannelBinding binding = PositionAndColor();
    const uint32_t mask = mesh.data.GetStream(0).channelMask;
    const int perBatch = kMeshes / kBatches;
    auto frame = [&] {
        device->BeginFrame();
        for (int batch = 0; batch < kBatches; ++batch)
        {
            // The totals announced here, 2,400 vertices and 3,600 indices, are exactly what the
            // 100 DynamicBatchMesh calls add up to. Change the loop and these together.
            device->BeginDynamicBatching(binding, mask, perBatch * kMeshVertices, perBatch * kMeshIndices,
                                         kPrimitiveTriangles);
            for (int i = batch * perBatch; i < (batch + 1) * perBatch; ++i)
                device->DynamicBatchMesh(matrices[i], mesh.data, 0, kMeshVertices, indices, 0, kMeshIndices);
            device->EndDynamicBatching(0);
        }
        device->EndFrame();
        // Waits for the drawing to end, so a frame's time covers rendering as well as submission.
        // The raw side finishes once a frame too, which keeps the two comparable.
        GL().Finish();
    };
    // A failed check skips the timing but not the cleanup below. The checked frame also runs
    // before the clock starts, so first-use costs stay out of the figures.
    if (DrawCheckedFrame(state, *context, frame, true))
        for (auto _ : state)
            frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    // The global slot is cleared before the device is deleted, so it does not point at a dead
    // object.
    SetGfxDevice(nullptr);
    DeleteObject(device, kMemGfxDevice);
    FreeDisplaySurfaceGLES3(color);
    FreeDisplaySurfaceGLES3(depth);
}
// Wall time is the measure here, because rendering done on other threads would not show in this
// thread's CPU time.
BENCHMARK(BM_DynamicBatchesThroughTheDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

const char kRawVertex[] = "#version 300 es\nin highp vec4 p;\nin lowp vec4 c;\nout lowp vec4 v;\n"
                          "void main() { v = c; gl_Position = p; }\n";
const char kRawFragment[] = "#version 300 es\nin lowp vec4 v;\nout lowp vec4 o;\nvoid main() { o = v; }\n";

void BM_DynamicBatchesRawGL(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context = MakeContext(state);
    if (!context)
        return;
    std::string log;
    // The pointer calls below feed p through attribute 0 and c through attribute 1, so the names
    // are given in that order.
    const GLuint program = context->LinkProgram(kRawVertex, kRawFragment, { "p", "c" }, log);
    if (program == 0)
    {
        state.SkipWithError(log.c_str());
        return;
    }
    glUseProgram(program);
    glViewport(0, 0, kSize, kSize);

    const SmallMesh mesh;
    const std::vector<Matrix4x4f> matrices = MeshMatrices();
    const int perBatch = kMeshes / kBatches;
    // For a batch of 100 meshes this is 38,400 bytes of vertices and 7,200 bytes of 16-bit
    // indices.
    const GLsizeiptr vertexBytes = GLsizeiptr(perBatch * kMeshVertices * sizeof(Vertex));
    const GLsizeiptr indexBytes = GLsizeiptr(perBatch * kMeshIndices * 2);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    auto frame = [&] {
        for (int batch = 0; batch < kBatches; ++batch)
        {
            // Passing no data gives the buffer new storage for each batch, so one pair of buffers
            // serves all ten without overwriting vertices an earlier draw may still be reading.
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_DYNAMIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_DYNAMIC_DRAW);
            Vertex* out = static_cast<Vertex*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, vertexBytes, 0x2A));
            uint16_t* outIndices = static_cast<uint16_t*>(glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, 0x2A));
            for (int i = 0; i < perBatch; ++i)
            {
                const Matrix4x4f& m = matrices[batch * perBatch + i];
                for (const Vertex& v : mesh.vertices)
                {
                    *out = v;
                    // The whole vertex was copied for its colour, and now the position is
                    // replaced. The sums read from v, never from the mapped memory. The matrix is
                    // column-major, and its bottom row is skipped because these transforms only
                    // translate.
                    out->x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
                    out->y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
                    out->z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
                    ++out;
                }
                // Indices are rebased within the batch, not the frame, as every batch starts at
                // vertex 0. Mesh 2's index 23 becomes 71, and the highest is 99 * 24 + 23 = 2,399,
                // well inside 16 bits.
                for (uint16_t index : mesh.indices)
                    *outIndices++ = uint16_t(index + i * kMeshVertices);
            }
            // Both buffers must be unmapped before the draw, since GL refuses to draw from a
            // mapped buffer.
            glUnmapBuffer(GL_ARRAY_BUFFER);
            glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
            // Three floats feed a four-component input, and GL fills in w as 1. Colour bytes are
            // normalised, so 255 arrives as 1.0.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
            glDrawElements(GL_TRIANGLES, perBatch * kMeshIndices, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    };
    if (DrawCheckedFrame(state, *context, frame, false))
        for (auto _ : state)
            frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    glDeleteBuffers(2, buffers);
    glUseProgram(0);
    glDeleteProgram(program);
}
BENCHMARK(BM_DynamicBatchesRawGL)->Unit(benchmark::kMillisecond)->UseRealTime();

const int kSkinnedMeshes = 200;
const int kSkinnedVertices = 2000;
const int kBones = 32;

struct SkinScene
{
    // Ten floats a vertex, 3 + 3 + 4, make the 40-byte stride and the offsets 12 and 24 used by
    // the skinning pass.
    std::vector<float> source = std::vector<float>(size_t(kSkinnedVertices) * 10, 0.5f); // position, normal, tangent
    std::vector<BoneInfluence4> influences = std::vector<BoneInfluence4>(kSkinnedVertices);
    // Each mesh has an output of its own, so jobs running at once never write to the same memory,
    // while source and influences are shared and only read.
    std::vector<std::vector<float>> outputs =
        std::vector<std::vector<float>>(kSkinnedMeshes, std::vector<float>(size_t(kSkinnedVertices) * 10));
    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kBones);

    SkinScene()
    {
        // The weights add up to 1 and the four bones always differ. The modulo keeps them in
        // range: vertex 31 uses bones 31, 0, 4 and 8.
        for (int v = 0; v < kSkinnedVertices; ++v)
            influences[v] = { { 0.4f, 0.3f, 0.2f, 0.1f }, { v % kBones, (v + 1) % kBones, (v + 5) % kBones, (v + 9) % kBones } };
        for (int b = 0; b < kBones; ++b)
            bones[b][12] = float(b) * 0.01f;
    }
};

// Unpacks one mesh's record and runs the same kernel as the plain loop. The kernel takes the
// source's start and end, here 40 * 2,000 = 80,000 bytes apart.
void* SkinJob(void* data)
{
    SkinMeshInfo& info = *static_cast<SkinMeshInfo*>(data);
    const uint8_t* source = static_cast<const uint8_t*>(info.source);
    SkinVertices4BonesPosNormalTangent(info.boneMatrices, source, source + size_t(info.sourceStride) * info.vertexCount,
                                       static_cast<const BoneInfluence4*>(info.influences), info.destination);
    return nullptr;
}

void BM_SkinningPassOnTheScheduler(benchmark::State& state)
{
    CreateJobScheduler();
    // The job is installed before the first SkinMesh call and cleared again after the device is
    // deleted.
    SetSkinMeshJob(&SkinJob);
    SkinScene scene;
    // The pass is the device base's: records with their own output make no GL calls.
    std::unique_ptr<testsupport::HeadlessGLContext> context = MakeContext(state);
    if (!context)
        return;
    GfxDeviceGLES30* device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
    for (auto _ : state)
    {
        device->BeginSkinning(kSkinnedMeshes);
        for (int m = 0; m < kSkinnedMeshes; ++m)
        {
            SkinMeshInfo info;
            info.bonesPerVertex = 4;
            info.boneCount = kBones;
            info.influences = scene.influences.data();
            info.source = scene.source.data();
            info.destination = scene.outputs[size_t(m)].data();
            info.sourceStride = info.destinationStride = 40;
            info.normalOffset = 12;
            info.tangentOffset = 24;
            info.hasNormals = info.hasTangents = true;
            info.vertexCount = kSkinnedVertices;
            // Allocate takes no arguments, so the counts are set first. It has to come before the
            // copy below, which writes kBones matrices through info.boneMatrices.
            info.Allocate();
            std::memcpy(static_cast<void*>(info.boneMatrices), scene.bones.data(), sizeof(Matrix4x4f) * kBones);
            device->SkinMesh(info, nullptr);
        }
        // Ending the pass inside the loop makes each iteration one whole pass of 200 meshes, as
        // the meshes/s counter assumes.
        device->EndSkinning();
    }
    // Read while the scheduler still exists, this count helps to judge the gain over the
    // one-thread loop.
    state.counters["workers"] = GetJobScheduler().GetWorkerCount();
    state.counters["meshes/s"] =
        benchmark::Counter(double(state.iterations()) * kSkinnedMeshes, benchmark::Counter::kIsRate);
    DeleteObject(device, kMemGfxDevice);
    SetSkinMeshJob(nullptr);
    DestroyJobScheduler();
}
BENCHMARK(BM_SkinningPassOnTheScheduler)->Unit(benchmark::kMillisecond)->UseRealTime();

// Calls the kernel directly on the shared bones. The scheduled pass also pays for filling a record
// and copying 32 matrices per mesh, so the gap between the two includes that overhead.
void BM_SkinningPlainLoop(benchmark::State& state)
{
    SkinScene scene;
    for (auto _ : state)
        for (int m = 0; m < kSkinnedMeshes; ++m)
        {
            const uint8_t* source = reinterpret_cast<const uint8_t*>(scene.source.data());
            SkinVertices4BonesPosNormalTangent(scene.bones.data(), source, source + size_t(40) * kSkinnedVertices,
                                               scene.influences.data(), scene.outputs[size_t(m)].data());
        }
    state.counters["meshes/s"] =
        benchmark::Counter(double(state.iterations()) * kSkinnedMeshes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkinningPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    KeepHeapForSteadyFrames();
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the library's own flags, so anything left is a mistake and
    // ends the program before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
