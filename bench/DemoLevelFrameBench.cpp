// A frame of the demo's contraption level while the contraption drives, against a frame of the same
// level with none of the game's behaviours, in the same run: the player started headless in
// fixed-delta mode on the compiled level, the intro sped up, Play and the wheels' control tapped as
// the replay test does; then whole frames (the player loop with the game's behaviours, physics and
// drawing, presented and read back) are timed. The peer then switches every script behaviour off,
// leaving the same bodies, joints, colliders and renderers, and times frames again. Aim: the game's
// behaviours add at most 20%. Times are wall-clock: the software renderer works on threads of its
// own. Run pinned to two cores (taskset -c 0,1) for the frames per second there.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/EngineCalls.h"
#include "Classes/ShellMain.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellState.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Game/Framework/GameScripts.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Touch.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextServices.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"

namespace
{
// Frames of the run before timing starts: the intro, the build view, Play and the wheels' start.
constexpr int kLeadInFrames = 240;
// Taps as the replay test gives them: frame, x, y in window points.
const struct
{
    int frame;
    double x, y;
} kTaps[] = {{110, 480, 100}, {200, 896, 576}, {220, 64, 576}};

int Quiet(int, const char*, va_list) { return 0; }

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The level compiled by the scene compiler program, as scripts/run.sh does.
std::string MakeBundle()
{
    const std::string path = "/tmp/demo-level-frame-bench-" + std::to_string(getpid());
    const std::string command =
        std::string("'") + SCENE_COMPILER_PROGRAM + "' '" + LEVEL_DESCRIPTION + "' '" + path + "/Data' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "the scene compiler failed on %s\n", LEVEL_DESCRIPTION);
    return path;
}

// The player's start-up of the scripting side, with the game's assembly.
void InstallPlayerModules()
{
    InstallPlayerRendering();
    AddUpperBuiltinModule(GetUICanvasEngineModule());
    AddUpperBuiltinModule(GetAnimationEngineModule());
    InstallTextServices();
    InstallImmediateModeGUI();
    SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssembly);
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    GetShellPartHooks().initializeScriptingRuntime = [](const std::string& managedFolder) {
        const char* const noArguments[] = {""};
        return InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, noArguments);
    };
}

class DemoShell
{
public:
    DemoShell() : m_Backend(Options())
    {
        static const char* const kArguments[] = {"bench", "-fixedDeltaTime", "0.02"};
        InstallPlayerModules();
        uikit::SetApplicationHome(m_Home);
        PrepareShellProcess(3, kArguments);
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
        for (int frame = 1; frame <= kLeadInFrames && IsRunning(); ++frame)
        {
            PresentOneFrame();
            for (const auto& tap : kTaps)
                if (tap.frame == frame || tap.frame + 1 == frame)
                    Touch(tap.x, tap.y, tap.frame == frame ? uikit::kTouchPhaseBegan : uikit::kTouchPhaseEnded);
        }
    }

    ~DemoShell()
    {
        m_Application->Terminate();
        m_Application.reset();
        m_Controller.reset();
        m_Backend.Stop();
        DeleteFileOrDirectory(m_Bundle);
        DeleteFileOrDirectory(m_Home);
    }

    bool IsRunning() const { return m_Layer != nullptr && !m_Application->HasEnded(); }

    void PresentOneFrame()
    {
        const uint64_t target = m_Layer->GetPresentCount() + 1;
        while (m_Layer->GetPresentCount() < target && !m_Application->HasEnded())
            m_Application->GetRunLoop().RunOnce();
    }

    // Every script behaviour off: what is left is the level's bodies, joints, colliders and renderers.
    static int SwitchBehavioursOff()
    {
        std::vector<Object*> behaviours;
        Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, false);
        int count = 0;
        for (Object* object : behaviours)
        {
            auto* behaviour = static_cast<MonoBehaviour*>(object);
            if (behaviour->GetEnabled())
            {
                behaviour->SetEnabled(false);
                ++count;
            }
        }
        return count;
    }

private:
    static uikit::HeadlessBackend::Options Options()
    {
        uikit::HeadlessBackend::Options options;
        options.handleSignals = false;
        return options;
    }

    void Touch(double x, double y, int phase)
    {
        uikit::TouchInput touch;
        touch.source = 1;
        touch.phase = phase;
        touch.location = uikit::Point{x, y};
        m_Backend.InjectTouches({touch});
    }

    std::string m_Home = "/tmp/demo-level-frame-bench-home-" + std::to_string(getpid());
    std::string m_Bundle;
    uikit::HeadlessBackend m_Backend;
    PlayerEngineCalls m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
    gles::DrawableLayer* m_Layer = nullptr;
};

std::unique_ptr<DemoShell>& Shell()
{
    static std::unique_ptr<DemoShell> shell;
    return shell;
}

void TimeFrames(benchmark::State& state)
{
    DemoShell& shell = *Shell();
    if (!shell.IsRunning())
    {
        state.SkipWithError("the headless player did not start");
        return;
    }
    for (auto _ : state)
        shell.PresentOneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DemoLevelDrivingFrame(benchmark::State& state)
{
    if (!Shell())
        Shell() = std::make_unique<DemoShell>();
    TimeFrames(state);
}

void BM_DemoLevelFrameWithoutGameBehaviours(benchmark::State& state)
{
    if (!Shell())
    {
        state.SkipWithError("runs after the driving frames, on the same level");
        return;
    }
    static const int s_SwitchedOff = DemoShell::SwitchBehavioursOff();
    state.counters["behavioursOff"] = s_SwitchedOff;
    TimeFrames(state);
}
}  // namespace

// 3 x 90 frames cover the drive to the goal (about frame 530 of the run).
BENCHMARK(BM_DemoLevelDrivingFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(90)
    ->Repetitions(3)
    ->ComputeStatistics("min", Minimum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DemoLevelFrameWithoutGameBehaviours)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(90)
    ->Repetitions(3)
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
