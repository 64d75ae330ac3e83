#pragma once
// The demo's contraption level in the headless player, for benchmarks: the level compiled by the
// scene compiler program as scripts/run.sh does, the player started in fixed-delta mode on it, and
// a number of lead-in frames presented with the taps and drags given for them. Needs
// SCENE_COMPILER_PROGRAM and LEVEL_DESCRIPTION (the default description).

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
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
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"

namespace demolevelshell
{
// A touch in window points, down after the frame of that number and up after the next.
struct Tap
{
    int frame;
    double x, y;
};

// A finger down at (x0, y0) after the frame of that number, moved in equal steps to (x1, y1) over
// the next `frames` frames and up there after the one that follows (the player's --drag).
struct Drag
{
    int frame;
    double x0, y0, x1, y1;
    int frames;
};

inline int Quiet(int, const char*, va_list) { return 0; }

// The level compiled by the scene compiler program, as scripts/run.sh does.
inline std::string MakeBundle(const std::string& description)
{
    const std::string path = "/tmp/demo-level-bench-" + std::to_string(getpid());
    const std::string command =
        std::string("'") + SCENE_COMPILER_PROGRAM + "' '" + description + "' '" + path + "/Data' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "the scene compiler failed on %s\n", description.c_str());
    return path;
}

// The player's start-up of the scripting side, with the game's assembly.
inline void InstallPlayerModules()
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
    // layOut, when given, adds to the compiled bundle's folder before the player starts.
    DemoShell(int leadInFrames, const std::vector<Tap>& taps, const std::vector<Drag>& drags = {},
              const std::string& description = LEVEL_DESCRIPTION,
              const std::function<void(const std::string& bundle)>& layOut = nullptr)
        : m_Backend(Options())
    {
        static const char* const kArguments[] = {"bench", "-fixedDeltaTime", "0.02"};
        InstallPlayerModules();
        uikit::SetApplicationHome(m_Home);
        PrepareShellProcess(3, kArguments);
        SetConsolePrintHook(Quiet);
        m_Bundle = MakeBundle(description);
        if (layOut)
            layOut(m_Bundle);
        uikit::Bundle::Main().SetPath(m_Bundle);
        std::string error;
        m_Backend.Start(error);
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
        m_Application->Launch();
        while (!GetShellState().engineReady && !m_Application->HasEnded())
            m_Application->GetRunLoop().RunOnce();
        m_Layer = dynamic_cast<gles::DrawableLayer*>(&m_Controller->GetZelvoView()->GetLayer());
        for (int frame = 1; frame <= leadInFrames && IsRunning(); ++frame)
        {
            PresentOneFrame();
            for (const Tap& tap : taps)
                if (tap.frame == frame || tap.frame + 1 == frame)
                    Touch(1, tap.x, tap.y, tap.frame == frame ? uikit::kTouchPhaseBegan : uikit::kTouchPhaseEnded);
            for (const Drag& drag : drags)
            {
                const int step = frame - drag.frame;
                if (step < 0 || step > drag.frames + 1)
                    continue;
                const double share = static_cast<double>(std::min(step, drag.frames)) / drag.frames;
                Touch(2, drag.x0 + (drag.x1 - drag.x0) * share, drag.y0 + (drag.y1 - drag.y0) * share,
                      step == 0 ? uikit::kTouchPhaseBegan
                                : (step == drag.frames + 1 ? uikit::kTouchPhaseEnded : uikit::kTouchPhaseMoved));
            }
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

    // A touch of the finger, taken in with the next frame.
    void Touch(int64_t finger, double x, double y, int phase)
    {
        uikit::TouchInput touch;
        touch.source = finger;
        touch.phase = phase;
        touch.location = uikit::Point{x, y};
        m_Backend.InjectTouches({touch});
    }

private:
    static uikit::HeadlessBackend::Options Options()
    {
        uikit::HeadlessBackend::Options options;
        options.handleSignals = false;
        return options;
    }

    std::string m_Home = "/tmp/demo-level-bench-home-" + std::to_string(getpid());
    std::string m_Bundle;
    uikit::HeadlessBackend m_Backend;
    PlayerEngineCalls m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
    gles::DrawableLayer* m_Layer = nullptr;
};
}  // namespace demolevelshell
