// A frame of 2,000 one-triangle draws that switches among 4 GLSL programs, 3
// blend and 2 depth state objects and changes a colour uniform every 3 draws.
// On Mesa's headless context: through the OpenGL ES 2.0 and 3.0 devices (the
// argument is the version: state objects, uniform value cache, cached program
// binding; the draw a raw glDrawArrays) against raw GL issuing exactly the
// calls each draw needs. Under the recording GL: each device's CPU time per
// draw and GL calls per frame against a frame that sets every state and
// uniform before every draw. Aim: the 3.0 device at least 0.9 times the 2.0
// device's rate.
//
// Mesa rasterises on threads of its own and the frame ends in glFinish: the
// Mesa frames report real time (and their rate from it), the CPU time of this
// thread beside it.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GpuProgramHeaders.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/ProgramCreateResult.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/GL/RecordingGL.h"
#include "bench/SteadyHeap.h"

namespace
{
const int kDraws = 2000;
const int kPrograms = 4;
// The numbers are shared by the device and the raw paths: blend 0 is opaque, 1 alpha, 2 additive;
// depth 0 is less-or-equal with writes, 1 always without writes.
const int kBlends = 3;
const int kDepths = 2;

// The state of one draw as indices into the scene's arrays. The colour is copied as one block of
// 16 bytes, the layout of a vec4 uniform.
struct DrawStep
{
    int program;
    int blend;
    int depth;
    float color[4];
};

// The run lengths 8, 5, 7 and 3 are out of step, so the states change at different draws. A frame
// holds 250 runs of a program, 400 of a blend state, 286 of a depth state and 667 of a colour.
std::vector<DrawStep> MakeFrame()
{
    std::vector<DrawStep> steps(kDraws);
    for (int i = 0; i < kDraws; ++i)
    {
        DrawStep& step = steps[i];
        // Draw 40, for example, takes program 5 % 4 = 1, blend 8 % 3 = 2, depth 5 % 2 = 1 and
        // colour number 13, which is (6/7, 3/5, 1/3, 0.5).
        step.program = (i / 8) % kPrograms;
        step.blend = (i / 5) % kBlends;
        step.depth = (i / 7) % kDepths;
        const int color = i / 3;
        // The red step goes round in 7, so two neighbouring colour numbers differ in it and every
        // change of number is a real change of the uniform.
        step.color[0] = float(color % 7) / 7.0f;
        step.color[1] = float(color % 5) / 5.0f;
        step.color[2] = float(color % 3) / 3.0f;
        step.color[3] = 0.5f;
    }
    return steps;
}

// The version-300 text of the 3.0 device has the same plain uniform, so both devices draw alike.
std::string ProgramText(int index, int version)
{
    // The constants differ by index, scale 1.00 to 1.03 and tint 1.0 to 0.7, so the four texts are
    // four distinct programs. to_string writes six decimals, which GLSL ES reads as a float
    // literal.
    const std::string scale = std::to_string(1.0 + index * 0.01), tint = std::to_string(1.0 - index * 0.1);
    // Both stages are in one text and told apart by the VERTEX and FRAGMENT macros. Version 300
    // needs a declared output where the older text writes gl_FragColor.
    if (version == 3)
        return "!!GLES3\n#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = "
               "_glesVertex * " + scale + "; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
               "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = _Color * " + tint + "; }\n#endif\n";
    return "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex * " + scale +
           "; }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n" + "void main() { gl_FragColor = _Color * " +
           tint + "; }\n#endif\n";
}

// A device of the version, its programs with prepared value buffers and its
// state objects. Given a context, the 3.0 device takes its framebuffer as the display's.
class DeviceScene
{
public:
    // The device is made current first, as the program creation below takes no device argument.
    // Without a context, as under the recording GL, no display surfaces are registered.
    explicit DeviceScene(int version, const testsupport::HeadlessGLContext* context = nullptr)
    {
        // Both devices are held as the 2.0 type, so the rest of the scene drives either version
        // through the same calls.
        m_Device = static_cast<GfxDeviceGLES20*>(version == 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20());
        SetGfxDevice(m_Device);
        if (version == 3 && context != nullptr)
        {
            m_DisplayColor = CreateDisplayColorSurfaceGLES3(nullptr, 0, context->ColorRenderbuffer(), 64, 64, true, 1, true);
            m_DisplayDepth = CreateDisplayDepthSurfaceGLES3(nullptr, 0, context->DepthRenderbuffer(), 64, 64, true, 1, true);
            RegisterDisplayFramebufferGLES3(m_DisplayColor, m_DisplayDepth, context->Framebuffer());
            SetBackBufferGLES3(m_DisplayColor, m_DisplayDepth, true);
        }
        m_Device->SetViewport(0, 0, 64, 64);
        Tintforge::PropertySheet sheet;
        // The colour set here only serves to prepare each value buffer; Apply overwrites it before
        // each draw.
        sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(1, 1, 1, 1));
        for (int p = 0; p < kPrograms; ++p)
        {
            Program& program = m_Programs[p];
            program.result = std::make_unique<ProgramCreateResult>();
            program.program.reset(static_cast<GlslGpuProgramGLES*>(
                CreateGpuProgramFromSource(ProgramText(p, version).c_str(), *program.result)));
            // There is no benchmark state at hand to report to, so a program that fails to build
            // ends the whole run.
            if (program.program == nullptr || program.result->params == nullptr)
            {
                std::fprintf(stderr, "program %d did not build on the %d.0 device\n", p, version);
                std::abort();
            }
            ProgramParamSet& params = *program.result->params;
            // The size is in bytes and the storage in 32-bit words: 16 bytes give 5 words, and 17
            // bytes also give 5. The extra word rounds up and keeps the buffer from being empty.
            program.values.assign(size_t(params.GetValueBufferSize()) / 4 + 1, 0);
            uint8_t* bytes = reinterpret_cast<uint8_t*>(program.values.data());
            params.PrepareValues(&sheet, bytes, bytes, nullptr, nullptr);
        }
        // Fields not set here keep the defaults of the state type. The three states must match
        // what RawBlend issues for 0, 1 and 2, or the two sides would not draw alike.
        GfxBlendState opaque, alpha, additive;
        alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
        alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
        additive.dstBlend = additive.dstBlendAlpha = kBlendOne;
        m_Blends = { m_Device->CreateBlendState(opaque), m_Device->CreateBlendState(alpha),
                     m_Device->CreateBlendState(additive) };
        GfxDepthState lessEqual, always;
        always.depthFunc = kFuncAlways;
        always.depthWrite = 0;
        m_Depths = { m_Device->CreateDepthState(lessEqual), m_Device->CreateDepthState(always) };
    }
    ~DeviceScene()
    {
        // The programs are released while their device is still the current one; only then is the
        // device unset and deleted.
        for (Program& program : m_Programs)
            program.program.reset();
        SetGfxDevice(nullptr);
        DeleteObject(m_Device, kMemGfxDevice);
        FreeDisplaySurfaceGLES3(m_DisplayColor);
        FreeDisplaySurfaceGLES3(m_DisplayDepth);
    }

    // One draw's state through the device.
    void Apply(const DrawStep& step)
    {
        // The states are handed over for each draw, changed or not. Leaving out repeated GL calls
        // is up to the device, and that is what is being measured.
        m_Device->SetBlendState(m_Blends[step.blend], 0.0f);
        m_Device->SetDepthState(m_Depths[step.depth]);
        Program& program = m_Programs[step.program];
        // The colour goes to the start of the value buffer. This relies on _Color being the only
        // uniform of the programs, and a second one could move it.
        std::memcpy(program.values.data(), step.color, sizeof(step.color));
        program.program->ApplyGpuProgramGLES(*program.result->params,
                                             reinterpret_cast<const uint8_t*>(program.values.data()));
    }

    GfxDeviceGLES20& Device() { return *m_Device; }
    uint32_t GLProgram(int index) const { return m_Programs[index].program->GetGLProgram(0); }
    // The first value parameter is _Color for the same reason: the programs have no other.
    int ColorLocation(int index) const { return m_Programs[index].result->params->GetValueParams()[0].index; }

private:
    struct Program
    {
        std::unique_ptr<ProgramCreateResult> result;
        std::unique_ptr<GlslGpuProgramGLES> program;
        std::vector<uint32_t> values;
    };

    GfxDeviceGLES20* m_Device = nullptr;
    RenderSurfaceBase* m_DisplayColor = nullptr;
    RenderSurfaceBase* m_DisplayDepth = nullptr;
    std::array<Program, kPrograms> m_Programs;
    std::array<const DeviceBlendState*, kBlends> m_Blends {};
    std::array<const DeviceDepthState*, kDepths> m_Depths {};
};

// The raw GL calls of one blend or depth object (the same ones the device makes).
void RawBlend(int blend)
{
    // With blending off the factors have no effect, so they are left as they were; the other two
    // cases set theirs again each time.
    if (blend == 0)
    {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (blend == 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
}

void RawDepth(int depth)
{
    glDepthFunc(depth == 0 ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(depth == 0 ? GL_TRUE : GL_FALSE);
}

// Three vertices of x, y, z, w. The triangle is 0.2 wide in clip space, about 6 of the 64 pixels,
// which keeps the filling cheap beside the calls. The array is static because the draws read it in
// place.
const float kTriangle[12] = { -0.1f, -0.1f, 0.5f, 1.0f, 0.1f, -0.1f, 0.5f, 1.0f, 0.0f, 0.1f, 0.5f, 1.0f };

void EnableTriangle()
{
    GL().EnableVertexAttribArray(0);
    // A stride of 0 means tightly packed, 16 bytes to a vertex. With no buffer bound, the pointer
    // is the client memory itself.
    GL().VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, kTriangle);
}

// False means that the benchmark is already marked as skipped with the reason, and the caller must
// return without entering its loop.
bool MakeContext(benchmark::State& state, std::unique_ptr<testsupport::HeadlessGLContext>& context)
{
    testsupport::HeadlessGLContext::Options options;
    options.clientVersion = int(state.range(0));
    options.width = options.height = 64;
    context = std::make_unique<testsupport::HeadlessGLContext>(options);
    if (context->IsValid())
        return true;
    state.SkipWithError(("no headless OpenGL ES context: " + context->Error()).c_str());
    return false;
}

void BM_MesaFrameThroughDevice(benchmark::State& state)
{
    // Declared outside the block that holds the scene, so that the scene is destroyed while the
    // context still exists.
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    if (!MakeContext(state, context))
        return;
    const std::vector<DrawStep> frame = MakeFrame();
    {
        DeviceScene scene(int(state.range(0)), context.get());
        scene.Device().ApplyRenderTargets();
        EnableTriangle();
        auto drawFrame = [&] {
            for (const DrawStep& step : frame)
            {
                scene.Apply(step);
                GL().DrawArrays(GL_TRIANGLES, 0, 3);
            }
            // Waiting for the rasteriser keeps the whole cost of a frame inside its own iteration.
            GL().Finish();
        };
        // The software rasteriser compiles a variant per program and state on first use.
        drawFrame();
        for (auto _ : state)
            drawFrame();
        GL().DisableVertexAttribArray(0);
    }
    // Items are draws, so the reported rate is draws per second and can be compared across the
    // benchmarks.
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_MesaFrameThroughDevice)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MesaFrameRawGL(benchmark::State& state)
{
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    if (!MakeContext(state, context))
        return;
    const std::vector<DrawStep> frame = MakeFrame();
    {
        // The same programs, made through the device, driven by hand.
        DeviceScene scene(int(state.range(0)), context.get());
        scene.Device().ApplyRenderTargets();
        // The depth test and blend equation stay constant over the frame; RawBlend and RawDepth do
        // not set them, so they are set once here.
        glEnable(GL_DEPTH_TEST);
        glBlendEquation(GL_FUNC_ADD);
        EnableTriangle();
        auto drawFrame = [&] {
            // Starting at -1 makes the first draw of each frame set program, blend and depth, so a
            // frame does not depend on how the last one ended.
            int program = -1, blend = -1, depth = -1;
            float sent[kPrograms][4];
            // Bytes of 0xFF match none of the colours, so the first use of each program in a frame
            // uploads. Uniform values belong to a program, hence one entry for each.
            std::memset(sent, 0xFF, sizeof(sent));
            for (const DrawStep& step : frame)
            {
                // The program is switched before the colour is sent, since glUniform4fv writes to
                // the program in use.
                if (step.program != program)
                {
                    program = step.program;
                    glUseProgram(scene.GLProgram(program));
                }
                if (step.blend != blend)
                    RawBlend(blend = step.blend);
                if (step.depth != depth)
                    RawDepth(depth = step.depth);
                // A colour can go out twice: draws 6, 7 and 8 share colour number 2, but draw 8
                // switches from program 0 to 1, which has not received it yet.
                if (std::memcmp(sent[program], step.color, sizeof(step.color)) != 0)
                {
                    std::memcpy(sent[program], step.color, sizeof(step.color));
                    glUniform4fv(scene.ColorLocation(program), 1, step.color);
                }
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            glFinish();
        };
        drawFrame();
        for (auto _ : state)
            drawFrame();
        glDisableVertexAttribArray(0);
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_MesaFrameRawGL)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prepares the answers the recording GL gives to the device's queries. The uniform must carry the
// name and type used in the shader text, as the colour is looked up by that name.
void ScriptRecordingGL(testsupport::RecordingGL& gl, int version)
{
    if (version == 3)
    {
        gl.version = "OpenGL ES 3.0 Recording 1.0";
        gl.integers[GL_MAX_UNIFORM_BLOCK_SIZE] = 16384;
        gl.integers[GL_MAX_VERTEX_UNIFORM_COMPONENTS] = 1024;
        gl.integers[GL_MAX_SAMPLES] = 4;
    }
    gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
    gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
    gl.integers[GL_MAX_VARYING_VECTORS] = 8;
    gl.integers[GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS] = 4;
    gl.uniforms = { { "_Color", 1, GL_FLOAT_VEC4, 0 } };
}

void BM_RecordingFrameThroughDevice(benchmark::State& state)
{
    // Declared before the scene's block, so it outlives the device that calls into it.
    testsupport::RecordingGL gl;
    ScriptRecordingGL(gl, int(state.range(0)));
    const std::vector<DrawStep> frame = MakeFrame();
    size_t calls = 0;
    {
        DeviceScene scene(int(state.range(0)));
        scene.Device().ApplyRenderTargets();
        for (auto _ : state)
        {
            // Cleared for each frame, so the count covers one frame and the log does not grow with
            // the iterations.
            gl.ClearCalls();
            for (const DrawStep& step : frame)
            {
                scene.Apply(step);
                GL().DrawArrays(GL_TRIANGLES, 0, 3);
            }
            // The last frame's count is the one reported. After several iterations it no longer
            // includes the first-use calls of the first frame.
            calls = gl.Calls().size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["gl_calls_per_frame"] = double(calls);
}
BENCHMARK(BM_RecordingFrameThroughDevice)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The baseline sets everything for each draw: 8 calls with blending off, 10 with it on. Of the
// 2,000 draws 670 are opaque, so a frame makes 670 * 8 + 1,330 * 10 = 18,660 calls.
void BM_RecordingFrameEveryStateEveryDraw(benchmark::State& state)
{
    testsupport::RecordingGL gl;
    ScriptRecordingGL(gl, 2);
    const std::vector<DrawStep> frame = MakeFrame();
    size_t calls = 0;
    {
        DeviceScene scene(2);
        // The table is fetched once, so the loop times the calls and not the lookup of the table.
        const GlesEntryPoints& table = GL();
        for (auto _ : state)
        {
            gl.ClearCalls();
            for (const DrawStep& step : frame)
            {
                table.UseProgram(scene.GLProgram(step.program));
                table.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                if (step.blend == 0)
                    table.Disable(GL_BLEND);
                else
                {
                    table.Enable(GL_BLEND);
                    // Colour and alpha use the same pair of factors, as in the device's states.
                    const GLenum src = step.blend == 1 ? GL_SRC_ALPHA : GL_ONE;
                    const GLenum dst = step.blend == 1 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE;
                    table.BlendFuncSeparate(src, dst, src, dst);
                    table.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
                }
                table.Enable(GL_DEPTH_TEST);
                table.DepthFunc(step.depth == 0 ? GL_LEQUAL : GL_ALWAYS);
                table.DepthMask(step.depth == 0 ? GL_TRUE : GL_FALSE);
                table.Uniform4fv(scene.ColorLocation(step.program), 1, step.color);
                table.DrawArrays(GL_TRIANGLES, 0, 3);
            }
            calls = gl.Calls().size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    state.counters["gl_calls_per_frame"] = double(calls);
}
BENCHMARK(BM_RecordingFrameEveryStateEveryDraw)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv)
{
    // Done before any benchmark allocates. An unknown argument ends the run with status 1 before
    // anything is measured.
    KeepHeapForSteadyFrames();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
