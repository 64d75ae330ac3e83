/*
 * Builds and tears down the world each Game Center test runs in, and moves answers through it. The
 * constructor registers the script classes once per process, then gives each test a clean bridge,
 * queue, platform state and service. An answer takes two steps: Settle carries it from the service
 * to the main thread, and Frame delivers what was queued there. The presenter, the bridge and the
 * installed service are process-wide, so the destructor lets pending work finish first and then
 * undoes them.
 */
#include "Classes/Tests/GameCenterShellTest.h"

#include "Classes/GameCenterBridge.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/GameCenterShellOperations.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ScriptingCalls/GameCenterOperations.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace gamecentershelltest
{
namespace
{
// The presenter source is a plain function without a context argument, so the running fixture's
// presenter is reached through this pointer.
uikit::ViewController* g_Presenter = nullptr;
uikit::ViewController* TestPresenter() { return g_Presenter; }
}  // namespace

// Color type 6 is RGBA, hence four bytes per pixel. Every byte of row y is 40 + y, alpha included,
// so row 0 is all 40 and row 2 all 42, and a flipped image can be told from an upright one.
playerservices::Bytes PhotoPNG(int width, int height)
{
    imagefiles::PNGFileDescription description;
    description.width = width;
    description.height = height;
    description.colorType = 6;
    for (int y = 0; y < height; ++y)
        description.rows.push_back(std::vector<uint8_t>(static_cast<size_t>(width) * 4, static_cast<uint8_t>(40 + y)));
    return imagefiles::WritePNGFile(description);
}

Texture2D* NativeTexture(managed::Object* wrapper)
{
    return dynamic_cast<Texture2D*>(static_cast<::Object*>(ScriptingWrapperToCachedPtr(wrapper)));
}

GameCenterShellTest::GameCenterShellTest() : m_Application(m_Backend, m_Delegate)
{
    // A static initializer runs once per process, so later fixtures don't register the classes
    // again.
    static bool s_Ready = [] {
        RegisterScriptApiPlatformClasses();
        RegisterScriptApiRenderingClasses();
        // The script manager was made before the platform's classes were there.
        GetMonoManager().FillCommonClasses();
        GetMonoManager().RebuildClassIDToScriptingClass();
        return true;
    }();
    (void)s_Ready;
    std::string error;
    EXPECT_TRUE(m_Backend.Start(error)) << error;
    // Must come before SetSystemVersion, or the destructor would restore the test's version
    // instead of the saved one.
    m_SavedProfile = uikit::GetDeviceProfile();
    SetSystemVersion("9.0");
    g_Presenter = &m_Presenter;
    SetGameCenterPresenterSource(&TestPresenter);
    InstallGameCenterOperations();
    ClearGameCenterCallbacks();
    ZelvoEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStaticState();
    ZelvoEngine::SocialPlatforms::SocialFacade::ResetService();
    UseServices(std::make_unique<playerservices::PlayerServices>(MakeSettings()));
}

GameCenterShellTest::~GameCenterShellTest()
{
    // Service and run loop are drained while the presenter and bridge still exist, because late
    // answers may use them.
    if (m_Services != nullptr)
        m_Services->WaitUntilIdle();
    // What the answers left for the main thread runs before the scene goes.
    m_Application.GetRunLoop().Post([] {});
    m_Application.GetRunLoop().RunOnce();
    ResetGameCenterBridge();
    playerservices::ResetPlayerServices();
    ClearGameCenterCallbacks();
    SetGameCenterOperations(nullptr);
    ZelvoEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStaticState();
    ZelvoEngine::SocialPlatforms::SocialFacade::ResetService();
    g_Presenter = nullptr;
    uikit::SetDeviceProfile(m_SavedProfile);
    m_Backend.Stop();
}

playerservices::Settings GameCenterShellTest::MakeSettings()
{
    // The store lies in the fixture's own temporary folder and the clock stands still, so results
    // depend neither on other tests nor on the time of the run.
    playerservices::Settings settings;
    settings.alias = "Ada";
    settings.playerID = "G:1";
    settings.storePath = m_Folder.File("store.json");
    settings.clock = [] { return 1000000.0; };
    return settings;
}

void GameCenterShellTest::UseServices(std::unique_ptr<playerservices::PlayerServices> services)
{
    // The bridge lets go of the old service before that is replaced. Ownership passes to the
    // installer, so m_Services is only a view, and null when no service is given; Settle and the
    // destructor check for that.
    ResetGameCenterBridge();
    SetGameCenterPresenterSource(&TestPresenter);
    m_Services = services.get();
    playerservices::InstallPlayerServices(std::move(services));
}

void GameCenterShellTest::SetSystemVersion(const std::string& version)
{
    uikit::DeviceProfile profile = uikit::GetDeviceProfile();
    profile.systemVersion = version;
    uikit::SetDeviceProfile(profile);
}

void GameCenterShellTest::Settle()
{
    // Each round lets the service answer what the last round asked.
    for (int round = 0; round < 8; ++round)
    {
        if (m_Services != nullptr)
            m_Services->WaitUntilIdle();
        // The empty task gives RunOnce something to run even when no answer is pending. A chain of
        // more than eight dependent requests would need further rounds.
        m_Application.GetRunLoop().Post([] {});
        m_Application.GetRunLoop().RunOnce();
    }
}

void GameCenterShellTest::Frame() { ProcessGameCenterCallbacks(); }

managed::Ref<ZelvoEngine::SocialPlatforms::CompletionCallback> GameCenterShellTest::Recorder(const std::string& name)
{
    return ZelvoEngine::SocialPlatforms::CompletionCallback::FromCallable(
        this, [this, name](bool success) { m_Answers.push_back(name + (success ? " true" : " false")); });
}
}  // namespace gamecentershelltest
