#include "TestSupport/MesaPlayer/MesaPlayer.h"

#include <cstdio>
#include <string>

#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/PlayerStart/PlayerEngineParts.h"
#include "Classes/ShellMain.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/MetalHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/DisplayLink.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Touch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "TestSupport/ProgramRun.h"

namespace mesaplayer
{
namespace
{
// The shell's start steps end the process when they fail; here they end the start-up instead.
int g_FailedStartCode = 0;
void RecordFailedStart(int code) { g_FailedStartCode = code; }

// The process's part of the start-up, once: the player's engine parts and the shell's process
// preparation, with the application's home (user defaults, documents) in a folder of the process.
void PrepareProcessOnce()
{
    static testsupport::TempDirectory s_Home;
    static const bool s_Prepared = [] {
        uikit::SetApplicationHome(s_Home.Path());
        InstallPlayerEngineParts();
        static const char* const kArguments[] = {"player"};
        return PrepareShellProcess(1, kArguments);
    }();
    (void)s_Prepared;
}

// The command line the engine reads at start-up: the fixed step. Kept for the process, since the
// engine keeps the pointers.
void SetFixedStepCommandLine(double seconds)
{
    static char s_Step[32];
    static const char* s_Arguments[] = {"player", "-fixedDeltaTime", s_Step};
    std::snprintf(s_Step, sizeof(s_Step), "%.17g", seconds);
    ParseEngineCommandLine(3, s_Arguments);
}

gles::DrawableLayer* MainLayer(ZelvoAppController& controller)
{
    ZelvoView* view = controller.GetZelvoView();
    return view != nullptr ? dynamic_cast<gles::DrawableLayer*>(&view->GetLayer()) : nullptr;
}
}  // namespace

// The engine as the player program drives it, except that quitting leaves the runtime up for the
// next player of the process. The classes' clean-up empties their callback list, and the rendering's
// classes come from no engine module (the player lists them once, with its rendering): they go back
// on the list by hand, so that the next start registers them (and makes the camera manager) again.
class HarnessEngineCalls : public PlayerEngineCalls
{
public:
    void CleanupEngine() override
    {
        CleanupEngineKeepingRuntime();
        RegisterPlayerRenderingClasses();
    }
};

// One launched application with its engine; its destructor quits as the user would.
class MesaPlayerRun
{
public:
    explicit MesaPlayerRun(const Options& options) : m_Backend(BackendOptions())
    {
        m_SavedProfile = uikit::GetDeviceProfile();
        uikit::DeviceProfile profile = m_SavedProfile;
        profile.screenSize = uikit::Size{static_cast<double>(options.width), static_cast<double>(options.height)};
        profile.scale = 1.0;
        uikit::SetDeviceProfile(profile);
    }

    ~MesaPlayerRun()
    {
        if (m_Application)
        {
            m_Application->Terminate();
            m_Application.reset();
        }
        m_Controller.reset();
        m_Backend.Stop();
        SetShellExitFunction(nullptr);
        SetRenderingAPICap(0);
        SetMetalOffered(false);
        ResetShellState();
        ResetShellScreen();
        TouchInput::ResetTouchInputForTesting();
        GetGUIEventQueue().Clear();
        uikit::SetDeviceProfile(m_SavedProfile);
    }

    bool Launch(std::string& error)
    {
        if (!m_Backend.Start(error))
            return false;
        g_FailedStartCode = 0;
        SetShellExitFunction(&RecordFailedStart);
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
        m_Application->Launch();
        // The engine's graphics start and the first level come on a later turn of the run loop.
        for (int turn = 0; turn < 10 && !GetShellState().engineReady && g_FailedStartCode == 0; ++turn)
            Turn();
        if (g_FailedStartCode != 0 || !GetShellState().engineReady)
        {
            error = g_FailedStartCode != 0 ? "a start step of the engine failed (see the console)"
                                           : "the engine did not start";
            return false;
        }
        // Frames run when the test steps them, not on the display link's clock.
        if (uikit::DisplayLink* link = m_Controller->GetZelvoDisplayLink())
            link->SetPaused(true);
        // The device's counters as the frame is presented, before the player loop clears them.
        if (gles::DrawableLayer* layer = Layer())
            layer->SetPresentObserver([this](const gles::DrawableLayer::Image&, uint64_t) {
                if (GfxDevice* device = GetGfxDevice())
                    m_PresentedDrawCalls = device->GetFrameStats().counters.drawCalls;
            });
        // A frame the display link asked for before it was paused runs now, before the test's.
        Turn();
        return true;
    }

    // One turn of the run loop that never waits: queued backend events are delivered.
    void Turn()
    {
        m_Application->GetRunLoop().Post([] {});
        m_Application->GetRunLoop().RunOnce();
    }

    void Frame()
    {
        Turn();
        m_Controller->Repaint();
    }

    void AdvanceClock(double seconds) { m_Backend.StepClockTo(m_Backend.Now() + seconds); }
    void SetEnginePaused(bool paused) { m_Controller->SetPaused(paused); }

    void Touch(int phase, double x, double y)
    {
        uikit::TouchInput touch;
        touch.source = 1;
        touch.phase = phase;
        touch.location = uikit::Point{x, y};
        m_Backend.InjectTouches({touch});
    }

    gles::DrawableLayer* Layer() { return m_Controller ? MainLayer(*m_Controller) : nullptr; }
    int PresentedDrawCalls() const { return m_PresentedDrawCalls; }

private:
    static uikit::HeadlessBackend::Options BackendOptions()
    {
        uikit::HeadlessBackend::Options options;
        options.virtualTime = true;
        options.handleSignals = false;
        options.refreshRate = 60.0;
        return options;
    }

    uikit::DeviceProfile m_SavedProfile;
    uikit::HeadlessBackend m_Backend;
    HarnessEngineCalls m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
    int m_PresentedDrawCalls = -1;
};

Pixel Frame::At(int x, int yFromTop) const
{
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height)
        return Pixel{-1, -1, -1, -1};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

MesaPlayer::MesaPlayer(const Options& options) : m_Options(options) {}

MesaPlayer::~MesaPlayer() { m_Run.reset(); }

std::string MesaPlayer::BundleFolder() const { return m_Folder.File("Player"); }
std::string MesaPlayer::DataFolder() const { return BundleFolder() + "/Data"; }
std::string MesaPlayer::File(const std::string& name) const { return m_Folder.File(name); }

bool MesaPlayer::Compile(const std::string& description, std::string& error)
{
    const std::string path = m_Folder.File("scene.json");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(description.data(), 1, description.size(), file) != description.size())
    {
        if (file != nullptr)
            std::fclose(file);
        error = "cannot write " + path;
        return false;
    }
    std::fclose(file);
    const testsupport::ProgramRun run =
        testsupport::RunProgram({MESA_PLAYER_SCENE_COMPILER, path, DataFolder()}, m_Folder.Path(), {});
    if (run.exitCode != 0)
    {
        error = "the scene compiler failed: " + run.output;
        return false;
    }
    return true;
}

bool MesaPlayer::Start(std::string& error)
{
    if (m_Run)
    {
        error = "the player runs already";
        return false;
    }
    PrepareProcessOnce();
    if (!gles::Context::Create(gles::kAPIOpenGLES2))
    {
        error = "no headless OpenGL ES 2.0 context: " + gles::Context::LastError();
        return false;
    }
    SetFixedStepCommandLine(m_Options.fixedDeltaTime);
    SetMetalOffered(m_Options.metal);
    SetRenderingAPICap(m_Options.metal ? 0 : m_Options.openGLES3 ? 3 : 2);
    // A fresh process's shell and player state: the last player's quit left them paused and done.
    GetPlayerState() = PlayerState();
    ResetShellState();
    ResetShellScreen();
    ComputeSystemVersionFlags();
    TouchInput::ResetTouchInputForTesting();
    uikit::Bundle::Main().SetPath(BundleFolder());
    m_Run = std::make_unique<MesaPlayerRun>(m_Options);
    if (!m_Run->Launch(error))
    {
        m_Run.reset();
        return false;
    }
    return true;
}

bool MesaPlayer::IsStarted() const { return m_Run != nullptr; }

void MesaPlayer::Step(int frames)
{
    for (int i = 0; m_Run && i < frames; ++i)
        m_Run->Frame();
}

void MesaPlayer::AdvanceClock(double seconds)
{
    if (m_Run)
        m_Run->AdvanceClock(seconds);
}

void MesaPlayer::MouseDown(double x, double y)
{
    if (m_Run)
        m_Run->Touch(uikit::kTouchPhaseBegan, x, y);
}

void MesaPlayer::MouseMove(double x, double y)
{
    if (m_Run)
        m_Run->Touch(uikit::kTouchPhaseMoved, x, y);
}

void MesaPlayer::MouseUp(double x, double y)
{
    if (m_Run)
        m_Run->Touch(uikit::kTouchPhaseEnded, x, y);
}

void MesaPlayer::SetEnginePaused(bool paused)
{
    if (m_Run)
        m_Run->SetEnginePaused(paused);
}

const Frame& MesaPlayer::LastFrame() const
{
    gles::DrawableLayer* layer = m_Run ? m_Run->Layer() : nullptr;
    if (layer != nullptr)
    {
        const gles::DrawableLayer::Image& image = layer->GetPresentedImage();
        m_Frame.width = image.width;
        m_Frame.height = image.height;
        m_Frame.rgba = image.rgba;
    }
    return m_Frame;
}

int MesaPlayer::LastFrameDrawCalls() const { return m_Run ? m_Run->PresentedDrawCalls() : -1; }

uint64_t MesaPlayer::PresentedFrames() const
{
    gles::DrawableLayer* layer = m_Run ? m_Run->Layer() : nullptr;
    return layer != nullptr ? layer->GetPresentCount() : 0;
}
}  // namespace mesaplayer
