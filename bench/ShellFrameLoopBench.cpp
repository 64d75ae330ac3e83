// Frames per second of the shell's empty frame loop, headless: the demo's
// settings with a level of one camera that clears the screen (the demo's own
// level draws meshes, particles and a label), run by the application with the
// player's engine parts, its display link
// unpaced, each frame a whole player loop presented through the drawable layer
// (read back, as headless presents are). Against the floor: a bare EGL loop
// that clears a pbuffer of the same size, swaps and waits for the renderer,
// and the same loop clearing and reading back an RGBA8 renderbuffer of that
// size, as a headless present reads its own, with a packed depth-stencil
// buffer beside it cleared too, as the shell's camera clears its own. Times
// are wall-clock: the software renderer works on threads of its own.

#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/EngineCalls.h"
#include "Classes/PlayerStart/PlayerEngineParts.h"
#include "Classes/ShellMain.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/ClassRegistration.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace
{
constexpr int kWidth = 960;
constexpr int kHeight = 640;

int Quiet(int, const char*, va_list) { return 0; }

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The demo's description with its first game object, the camera, as the
// level's only one, and that camera's clear alone. The description is
// compiled here before the engine starts, with the engine's core classes
// only: the GUI layer and the default font, which need the text and GUI
// classes, go too.
std::string EmptyLevelDescription()
{
    std::ifstream file(DEMO_DESCRIPTION);
    nlohmann::json description = nlohmann::json::parse(file, nullptr, false);
    if (description.is_discarded() || !description["mainData"]["gameObjects"].is_array())
        return std::string();
    nlohmann::json camera = description["mainData"]["gameObjects"][0];
    nlohmann::json components = nlohmann::json::array();
    for (const nlohmann::json& component : camera["components"])
        if (component["class"] == "Transform" || component["class"] == "Camera")
            components.push_back(component);
    camera["components"] = components;
    description["mainData"]["gameObjects"] = nlohmann::json::array({camera});
    nlohmann::json resources = nlohmann::json::array();
    for (const nlohmann::json& resource : description["defaultResources"]["objects"])
        if (resource["class"] != "Font")
            resources.push_back(resource);
    description["defaultResources"]["objects"] = resources;
    return description.dump();
}

// The bundle, compiled once into a temporary folder.
std::string MakeBundle()
{
    const std::string path = "/tmp/shell-frame-loop-bench-" + std::to_string(getpid());
    RegisterAllClasses();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    std::string error;
    if (!CompileScene(EmptyLevelDescription(), DEMO_DESCRIPTION, path + "/Data", error))
        std::fprintf(stderr, "%s\n", error.c_str());
    // The clean-up empties the class list, the rendering's classes with it (they come from no
    // engine module): they go back on it, or the engine would start without its cameras.
    CallClassCleanupCallbacks();
    RegisterPlayerRenderingClasses();
    return path;
}

// The player started headless on the demo, its frames driven by the benchmark.
class HeadlessShell
{
public:
    HeadlessShell() : m_Backend(Options())
    {
        static const char* const kArguments[] = {"bench"};
        InstallPlayerEngineParts();
        uikit::SetApplicationHome(m_Home);
        PrepareShellProcess(1, kArguments);
        SetConsolePrintHook(Quiet);
        m_Bundle = MakeBundle();
        uikit::Bundle::Main().SetPath(m_Bundle);
        std::string error;
        m_Backend.Start(error);
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
        m_Application->Launch();
        while (!GetShellState().engineReady && !m_Application->HasEnded())
            m_Application->GetRunLoop().RunOnce();
        m_Layer = dynamic_cast<gles::DrawableLayer*>(&m_Controller->GetZelvoView()->GetLayer());
    }

    ~HeadlessShell()
    {
        m_Application->Terminate();
        m_Application.reset();
        m_Controller.reset();
        m_Backend.Stop();
        DeleteFileOrDirectory(m_Bundle);
        DeleteFileOrDirectory(m_Home);
    }

    bool IsRunning() const { return m_Layer != nullptr && !m_Application->HasEnded(); }

    // Turns the run loop until one more frame was presented.
    void PresentOneFrame()
    {
        const uint64_t target = m_Layer->GetPresentCount() + 1;
        while (m_Layer->GetPresentCount() < target && !m_Application->HasEnded())
            m_Application->GetRunLoop().RunOnce();
    }

    int Width() const { return m_Layer->GetDrawableWidth(); }

    // Whether the last presented frame's middle shows the camera's background colour.
    bool ShowsClearColour() const
    {
        const gles::DrawableLayer::Image& image = m_Layer->GetPresentedImage();
        const size_t middle = (static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4;
        if (image.rgba.size() < middle + 4)
            return false;
        const uint8_t* pixel = image.rgba.data() + middle;
        const auto near = [](uint8_t value, int expected) { return value >= expected - 2 && value <= expected + 2; };
        return near(pixel[0], 51) && near(pixel[1], 115) && near(pixel[2], 204);
    }

private:
    static uikit::HeadlessBackend::Options Options()
    {
        uikit::HeadlessBackend::Options options;
        options.handleSignals = false;
        return options;
    }

    std::string m_Home = "/tmp/shell-frame-loop-bench-home-" + std::to_string(getpid());
    std::string m_Bundle;
    uikit::HeadlessBackend m_Backend;
    PlayerEngineCalls m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
    gles::DrawableLayer* m_Layer = nullptr;
};

// Started on the first run of its benchmark, ended after the last.
std::unique_ptr<HeadlessShell>& Shell()
{
    static std::unique_ptr<HeadlessShell> shell;
    return shell;
}

void BM_ShellEmptyFrameLoop(benchmark::State& state)
{
    if (!Shell())
        Shell() = std::make_unique<HeadlessShell>();
    HeadlessShell& shell = *Shell();
    if (!shell.IsRunning() || shell.Width() != kWidth)
    {
        state.SkipWithError("the headless player did not start at 960 by 640");
        return;
    }
    for (int frame = 0; frame < 3; ++frame)
        shell.PresentOneFrame();
    if (!shell.ShowsClearColour())
    {
        state.SkipWithError("the presented frame does not show the camera's clear");
        return;
    }
    for (auto _ : state)
        shell.PresentOneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A bare EGL pbuffer of the frame's size with a context on it.
class BareEGL
{
public:
    BareEGL()
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        m_Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, nullptr, nullptr))
            return;
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(m_Display, configAttributes, &config, 1, &count) || count < 1)
            return;
        const EGLint size[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        m_Surface = eglCreatePbufferSurface(m_Display, config, size);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
    }
    ~BareEGL()
    {
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Context != EGL_NO_CONTEXT)
            eglDestroyContext(m_Display, m_Context);
        if (m_Surface != EGL_NO_SURFACE)
            eglDestroySurface(m_Display, m_Surface);
    }
    bool MakeCurrent()
    {
        return m_Surface != EGL_NO_SURFACE && m_Context != EGL_NO_CONTEXT &&
               eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
    }
    void Swap() { eglSwapBuffers(m_Display, m_Surface); }

private:
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
};

void RunBareLoop(benchmark::State& state, bool readBack)
{
    BareEGL egl;
    if (!egl.MakeCurrent())
    {
        state.SkipWithError("no EGL pbuffer");
        return;
    }
    // The read-back reads, as the shell's present does, an RGBA8 colour renderbuffer with a packed
    // depth-stencil buffer beside it; reading the pbuffer itself takes a slower path in the
    // software renderer.
    GLuint framebuffer = 0, renderbuffers[2] = {0, 0};
    if (readBack)
    {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            state.SkipWithError("no RGBA8 framebuffer");
            return;
        }
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    int frame = 0;
    for (auto _ : state)
    {
        glClearColor(0.2f, 0.45f, (frame++ & 1) ? 0.8f : 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (readBack ? GL_STENCIL_BUFFER_BIT : 0));
        if (readBack)
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        egl.Swap();
        // A frame counts once the renderer has done it, as the shell's read-back waits for it.
        glFinish();
    }
    if (readBack)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteFramebuffers(1, &framebuffer);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BareEGLClearAndSwap(benchmark::State& state) { RunBareLoop(state, false); }
void BM_BareEGLClearReadBackAndSwap(benchmark::State& state) { RunBareLoop(state, true); }
}  // namespace

BENCHMARK(BM_BareEGLClearAndSwap)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareEGLClearReadBackAndSwap)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ShellEmptyFrameLoop)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Shell().reset();
    benchmark::Shutdown();
    return 0;
}
