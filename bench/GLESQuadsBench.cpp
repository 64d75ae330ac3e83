// 10,000 textured, vertex-coloured quads of 4 x 4 pixels a frame on Mesa's
// headless context: through the OpenGL ES 2.0 device (100 chunks of the
// dynamic vertex buffer, a generated fixed-function program modulating the
// texture by the vertex colour) against raw GL drawing the same quads with one
// hand-written GLSL program from client arrays filled each frame. Also the GL
// calls of a pass alternating two render targets and eight textures, through
// the device and issued naively (recording GL), and the software decode rate
// of a 1024 x 1024 PVRTC 4-bit texture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/ImmediateModeGLES.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/GL/RecordingGL.h"

namespace
{
// Both frame benchmarks rely on this width: 512 / 4 gives 128 quads a row, so 10,000 quads take 79
// rows, or 316 pixels in height, and every quad lands on screen without overlapping another.
const int kViewport = 512;

// Receives one value per repetition. The list must not be empty, since the iterator is
// dereferenced without a check.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Frames on Mesa: wall time over repetitions, with their minimum and median.
void TimedFrames(benchmark::internal::Benchmark* benchmark)
{
    // Real time matters because glFinish may wait on work done by other threads, which the calling
    // thread's CPU time would leave out.
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimum)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}
const int kQuads = 10000;
const int kChunks = 100;
// The division must come out even: the draw loops cover kChunks * kQuadsPerChunk quads, while the
// item counts report kQuads.
const int kQuadsPerChunk = kQuads / kChunks;

// Written straight into the device's chunk memory as well as read by the raw path, so the field
// order and the 24 bytes (12 position, 4 colour, 8 texture coordinates) must agree with the
// channel mask and the attribute pointers.
struct QuadVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

// Quad q covers the 4 x 4 pixel cell q of the viewport, in clip coordinates.
void WriteQuad(QuadVertex* out, int q)
{
    const int columns = kViewport / 4;
    // Clip space is 2 units wide, so 4 pixels of 512 span 2 * 4 / 512 = 0.015625. Quad 130 falls
    // in column 2, row 1, which puts its corner at x = -0.96875, y = -0.984375.
    const float cell = 8.0f / float(kViewport);
    const float x0 = float(q % columns) * cell - 1.0f, y0 = float(q / columns) * cell - 1.0f;
    // The casts keep the low 8 bits, so colours wrap instead of saturating: q = 40 gives red 280,
    // stored as 24.
    const uint8_t r = uint8_t(q * 7), g = uint8_t(q * 13), b = uint8_t(q * 29);
    // Corners run bottom left, top left, top right, bottom right. The index pattern in the raw
    // benchmark depends on this order.
    out[0] = { x0, y0, 0, r, g, b, 255, 0, 0 };
    out[1] = { x0, y0 + cell, 0, r, g, b, 255, 0, 1 };
    out[2] = { x0 + cell, y0 + cell, 0, r, g, b, 255, 1, 1 };
    out[3] = { x0 + cell, y0, 0, r, g, b, 255, 1, 0 };
}

// On failure the benchmark is already marked as skipped, and the caller has to return before
// making any GL call. The caller owns the context and must keep it alive longer than the GL
// objects made in it.
bool MakeContext(benchmark::State& state, std::unique_ptr<testsupport::HeadlessGLContext>& context)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = 2;
    options.width = options.height = kViewport;
    context = std::make_unique<testsupport::HeadlessGLContext>(options);
    if (context->IsValid())
        return true;
    state.SkipWithError(("no headless OpenGL ES context: " + context->Error()).c_str());
    return false;
}

const uint8_t kTexels[16] = { 255, 255, 255, 255, 128, 128, 128, 255, 128, 128, 128, 255, 255, 255, 255, 255 };

// A device with a 2 x 2 texture as a fixed-function stage modulated by the vertex colour.
class QuadScene
{
public:
    QuadScene()
    {
        m_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        // The device becomes the global one before any state or resource is set up on it; the
        // destructor takes it back out before deleting it.
        SetGfxDevice(m_Device);
        const Matrix4x4f identity;
        m_Device->SetViewMatrix(identity);
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewport(0, 0, kViewport, kViewport);
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
        m_Texture = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(m_Texture, kTexDim2D, kTexels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        m_Device->SetTextureParams(m_Texture, kTexDim2D, 0, 1, 1, false);
        Tintforge::ParserTextureStage stage;
        stage.textureProperty = Tintforge::GetPropertyID("_BenchTexture");
        stage.colorCombiner = stage.alphaCombiner = 0x01010103u;
        // The texture is stored under the same property ID that the stage names, which is how the
        // combiners and the sheet are tied together.
        Tintforge::TexEnv& env = m_Sheet.GetOrCreateTexEnv(stage.textureProperty);
        env.SetTexture(m_Texture, kTexDim2D, nullptr, nullptr);
        m_Combiners = m_Device->CreateTextureCombiners(1, &stage, &m_Sheet, true, false);
        m_Binding.Bind(kVertexChannelVertex, 1);
        m_Binding.Bind(kVertexChannelColor, 2);
        m_Binding.Bind(kVertexChannelTexCoord0, 5);
    }
    ~QuadScene()
    {
        // Order matters: the combiners are released through the device while it still exists, and
        // the global pointer is cleared before the object behind it goes away.
        m_Device->DeleteTextureCombiners(m_Combiners);
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
    }

    void DrawFrame()
    {
        m_Device->SetTextureCombiners(m_Combiners, &m_Sheet);
        // The same three channels as in m_Binding and QuadVertex; changing one of them means
        // changing all three.
        const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
        DynamicVBO& dynamic = m_Device->GetDynamicVBO();
        for (int chunk = 0; chunk < kChunks; ++chunk)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            // Asks for 400 vertices and no indices, as kDrawQuads takes four vertices per quad. If
            // no chunk is handed out, the rest of the frame is not drawn.
            if (!dynamic.GetChunk(mask, kQuadsPerChunk * 4, 0, kDrawQuads, &vertices, &indices))
                return;
            QuadVertex* out = static_cast<QuadVertex*>(vertices);
            // Quads are numbered across the whole frame: quad 5 of chunk 3 is 305, so the chunks
            // together fill the same cells as the raw path.
            for (int q = 0; q < kQuadsPerChunk; ++q)
                WriteQuad(out + q * 4, chunk * kQuadsPerChunk + q);
            // The written counts are handed back before the draw; the vertex pointer must not be
            // used after this.
            dynamic.ReleaseChunk(kQuadsPerChunk * 4, 0);
            dynamic.DrawChunk(m_Binding);
        }
    }

    GfxDeviceGLES20& Device() { return *m_Device; }
    uint32_t TextureName() const { return uint32_t(TextureNameMap::Lookup(m_Texture)); }

private:
    GfxDeviceGLES20* m_Device = nullptr;
    TextureID m_Texture = 0;
    Tintforge::PropertySheet m_Sheet;
    TextureCombiners* m_Combiners = nullptr;
    VertexChannelBinding m_Binding;
};

void BM_MesaQuadsThroughDevice(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    if (!MakeContext(state, context))
        return;
    {
        // The inner scope destroys the scene, and with it the device, while the context is still
        // there.
        QuadScene scene;
        // An untimed first frame keeps first-use costs, such as building shaders, out of the
        // measurement.
        scene.DrawFrame();
        GL().Finish();
        for (auto _ : state)
        {
            scene.DrawFrame();
            // Without waiting here, the loop would time the queuing of commands rather than their
            // rendering.
            GL().Finish();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}
BENCHMARK(BM_MesaQuadsThroughDevice)->Apply(TimedFrames);

// The position arrives as three floats and GL fills in w = 1. The varyings carry explicit
// precisions because fragment shaders in ES 2.0 have no default precision for floats.
const char kRawVertex[] = "attribute vec4 position;\nattribute vec4 color;\nattribute vec2 uv;\n"
                          "varying lowp vec4 vColor;\nvarying mediump vec2 vUV;\n"
                          "void main() { vColor = color; vUV = uv; gl_Position = position; }\n";
const char kRawFragment[] = "uniform sampler2D tex;\nvarying lowp vec4 vColor;\nvarying mediump vec2 vUV;\n"
                            "void main() { gl_FragColor = texture2D(tex, vUV) * vColor; }\n";

GLuint Compile(GLenum stage, const char* text)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_MesaQuadsRaw(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    if (!MakeContext(state, context))
        return;
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kRawVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kRawFragment));
    // Attribute locations take effect at link time, so these calls must precede glLinkProgram. The
    // pointers set in drawFrame use the same 0, 1 and 2.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "color");
    glBindAttribLocation(program, 2, "uv");
    glLinkProgram(program);
    glUseProgram(program);
    // Sets the sampler of the program in use, hence after glUseProgram. Unit 0 is the unit active
    // by default, where the texture is bound next.
    glUniform1i(glGetUniformLocation(program, "tex"), 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
    // The default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glViewport(0, 0, kViewport, kViewport);
    // One index list serves all chunks, because the attribute pointers move instead. Its highest
    // index is 399, well within 16 bits.
    std::vector<uint16_t> indices(size_t(kQuadsPerChunk) * 6);
    for (int q = 0; q < kQuadsPerChunk; ++q)
    {
        const uint16_t v = uint16_t(q * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2: quad 1 has v = 4 and
        // yields 5, 6, 4 and 6, 7, 4.
        const uint16_t quad[6] = { uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3), v };
        std::memcpy(&indices[size_t(q) * 6], quad, sizeof(quad));
    }
    std::vector<QuadVertex> vertices(size_t(kQuads) * 4);
    for (int a = 0; a < 3; ++a)
        glEnableVertexAttribArray(GLuint(a));
    auto drawFrame = [&] {
        for (int q = 0; q < kQuads; ++q)
            WriteQuad(&vertices[size_t(q) * 4], q);
        for (int chunk = 0; chunk < kChunks; ++chunk)
        {
            // No array buffer is bound, so the pointers below are client addresses. Chunk 3 begins
            // at vertex 3 * 100 * 4 = 1200.
            const QuadVertex* base = &vertices[size_t(chunk) * kQuadsPerChunk * 4];
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), &base->x);
            // Normalised, so a byte of 255 reaches the shader as 1.0.
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), &base->r);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), &base->u);
            glDrawElements(GL_TRIANGLES, kQuadsPerChunk * 6, GL_UNSIGNED_SHORT, indices.data());
        }
        glFinish();
    };
    drawFrame();
    for (auto _ : state)
        drawFrame();
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}
BENCHMARK(BM_MesaQuadsRaw)->Apply(TimedFrames);

// A pass of 64 draws alternating two render targets (every 8 draws) and eight textures.
void BM_RecordedPassCalls(benchmark::State& state)
{
    const bool naive = state.range(0) != 0;
    testsupport::RecordingGL gl;
    gl.extensions = "GL_OES_packed_depth_stencil";
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
    gl.integers[GL_MAX_TEXTURE_SIZE] = 4096;
    gl.integers[GL_MAX_RENDERBUFFER_SIZE] = 4096;
    gl.uniforms = { { "glstate_matrix_mvp", 1, GL_FLOAT_MAT4, 0 } };
    double calls = 0;
    {
        // Declared after the recorder has its limits and uniforms, and scoped so that the device
        // is gone before the recorder is.
        QuadScene scene;
        GfxDeviceGLES20& device = scene.Device();
        RenderSurfaceHandle colors[2], depths[2];
        TextureID textures[8];
        for (int t = 0; t < 2; ++t)
        {
            colors[t] = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 64, 1, 0, kTexDim2D, 0, 0);
            depths[t] = device.CreateRenderDepthSurface(0, 64, 64, 1, kTexDim2D, kDepthFormat24, 0);
        }
        for (TextureID& texture : textures)
        {
            texture = device.CreateTextureID();
            device.UploadTexture2D(texture, kTexDim2D, kTexels, 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        }
        VertexChannelBinding binding;
        binding.Bind(kVertexChannelVertex, 1);
        binding.Bind(kVertexChannelColor, 2);
        binding.Bind(kVertexChannelTexCoord0, 5);
        const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
        auto pass = [&] {
            for (int draw = 0; draw < 64; ++draw)
            {
                // Draws 0 to 7 go to target 0, 8 to 15 to target 1, and so on, while the texture
                // changes with every draw: draw 19 uses target 0 and texture 3.
                const int target = (draw / 8) % 2;
                const GLuint name = GLuint(TextureNameMap::Lookup(textures[draw % 8]));
                // Sets everything again for each draw: 8 state calls, 6 for attributes, the draw
                // and 3 disables make 18, or 1152 for the 64 draws. Object names are plain
                // numbers, as nothing is rendered.
                if (naive)
                {
                    GL().BindFramebuffer(GL_FRAMEBUFFER, GLuint(target + 1));
                    GL().Viewport(0, 0, 64, 64);
                    GL().UseProgram(1);
                    GL().UniformMatrix4fv(0, 1, GL_FALSE, Matrix4x4f().GetPtr());
                    GL().ActiveTexture(GL_TEXTURE0);
                    GL().BindTexture(GL_TEXTURE_2D, name);
                    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
                    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 1);
                    for (GLuint a : { 0u, 1u, 3u })
                    {
                        GL().EnableVertexAttribArray(a);
                        GL().VertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
                    }
                    GL().DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
                    for (GLuint a : { 0u, 1u, 3u })
                        GL().DisableVertexAttribArray(a);
                    continue;
                }
                // The caller repeats its state before each draw here too, so the count shows what
                // the device passes on to GL.
                device.SetRenderTargets(1, &colors[target], depths[target], 0, -1);
                device.SetTexture(kShaderFragment, 0, 0, textures[draw % 8], kTexDim2D, 0.0f);
                void* vertices = nullptr;
                void* indices = nullptr;
                device.GetDynamicVBO().GetChunk(mask, 4, 0, kDrawQuads, &vertices, &indices);
                WriteQuad(static_cast<QuadVertex*>(vertices), draw);
                device.GetDynamicVBO().ReleaseChunk(4, 0);
                device.GetDynamicVBO().DrawChunk(binding);
            }
        };
        // Run once beforehand so that calls made on first use do not enter the count.
        pass();
        for (auto _ : state)
        {
            // Clearing first makes the size read below the count of one pass, not a running total.
            gl.ClearCalls();
            pass();
            calls = double(gl.Calls().size());
        }
        // After a device pass, target 1 is still set, as draw 63 gives (63 / 8) % 2 = 1. The back
        // buffer replaces it before the surfaces are destroyed.
        RenderSurfaceHandle back = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, -1);
        for (int t = 0; t < 2; ++t)
        {
            device.DestroyRenderSurface(colors[t]);
            device.DestroyRenderSurface(depths[t]);
        }
    }
    state.counters["GLCallsPerPass"] = calls;
}
BENCHMARK(BM_RecordedPassCalls)->Arg(0)->Arg(1)->ArgNames({ "naive" });

void BM_DecodePVRTC4Bit1024(benchmark::State& state)
{
    std::vector<uint8_t> level(ComputeTextureImageSize(1024, 1024, kTexFormatPVRTC_RGBA4));
    // A fixed seed gives every run the same input. The top byte is used because the low byte of
    // such a generator repeats after at most 256 steps.
    uint32_t seed = 12345;
    for (uint8_t& byte : level)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    std::vector<uint8_t> pixels(size_t(1024) * 1024 * 4);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            DecompressImage(kTexFormatPVRTC_RGBA4, 1024, 1024, level.data(), 1024, 1024, pixels.data()));
        // Makes the compiler treat the decoded pixels as observed, so their writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024 * 1024);
    // Bytes count the compressed input, 524,288 per decode at 4 bits a pixel, whereas items count
    // decoded pixels.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(level.size()));
}
BENCHMARK(BM_DecodePVRTC4Bit1024)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
