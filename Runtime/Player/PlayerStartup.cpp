/*
 * Brings the player up in stages that build on one another: the runtime, the engine without
 * graphics, the graphics, then level 0. The persistent manager made in the second stage serves the
 * path remaps and both passes over "mainData", the first preloading global managers and the second
 * loading them. A failing step logs its reason and returns false at once, so the steps after it do
 * not run. One flag, g_EngineGraphicsInitialized, outlives the calls and keeps the graphics work
 * from being repeated.
 */
#include "Runtime/Player/PlayerStartup.h"

#include <vector>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/ClassRegistration.h"
#include "Runtime/Player/GUIServices.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerScreenshotRenderer.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Player/ShellServices.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace playerstartup_detail
{
constexpr const char* kEngineVersionBanner = "4.6.9f1 (44099fd26189)";
constexpr const char* kMainDataFile = "mainData";
constexpr int kRuntimePlatform = 8;
// True from the end of the graphics set-up until ResetEngineGraphicsInitialized clears it; while
// true, InitializeEngineGraphics reports success without repeating its work.
bool g_EngineGraphicsInitialized = false;

// The managers are listed from the open file; a file that cannot be opened lists none.
void OpenMainDataFile() { GetPersistentManager()->FindSerializedFile(kMainDataFile); }

void RunStaticInitializersOfThePlayer()
{
    // Registered before the run, so that these initialisers are among those the next call
    // executes.
    RegisterBuiltinResourceManagerStatics();
    RunStaticInitializers();
}
}  // namespace playerstartup_detail

using namespace playerstartup_detail;

void InitializeRuntimeOnce()
{
    // Handed over before the start, which takes no arguments itself. The first step runs at
    // start-up; the other two belong to the stop that CleanupRuntime requests.
    SetEngineRuntimeSteps(RunStaticInitializersOfThePlayer, RunStaticCleanups, ResetWorkingDirectory);
    StartEngineRuntime();
}

void CleanupRuntime() { StopEngineRuntime(); }

void LoadDefaultResources(const std::string& applicationFolder)
{
    // Dereferenced unchecked: the persistent manager must exist before this function is called.
    PersistentManager& persistent = *GetPersistentManager();
    persistent.SetPathRemap("library/zelvo default resources",
                            AppendPathName(applicationFolder, "Data/zelvo default resources"));
    // The key is the lower-case form, "resources/zelvo_builtin_extra", while the target keeps its
    // capital R and stays relative, unlike the application-folder path above.
    persistent.SetPathRemap(ToLowerCopy("Resources/zelvo_builtin_extra"), "Resources/zelvo_builtin_extra");
}

bool InitializeEngine()
{
    // Comes first, so that the thread running start-up is recorded as the main thread before any
    // class callback runs.
    SetMainThreadID();
    // Registration has two steps: this one gathers the callbacks of each class, as
    // RegisterPreloadDataClass does for its own, and the next call runs them to create the
    // classes.
    RegisterAllClasses();
    CallClassRegisterCallbacks();
    // The message list is freed at shut-down; a later start-up registers it again.
    InitComponentMessages();
    CreateMessageHandlerTable();
    // Looks up class IDs, so it has to follow the class registration above.
    GetManagerContext().InitializeClassIDs();
    if (RenderingServices* rendering = GetRenderingServices())
        rendering->CreateTemporaryRenderTexturePool();
    InitScreenManager();
    if (GUIServices* gui = GetGUIServices())
        gui->CreateGUIManager();
    // Runs after the screen and GUI managers are created, so class initialisers can find them. The
    // post-init callbacks wait for InitializeEngineGraphics.
    CallClassInitCallbacks();
    return true;
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    // Tested before anything is created, so a missing file ends start-up with no engine state to
    // take down.
    if (!IsFileCreated(AppendPathName(dataFolder, kMainDataFile)))
    {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    CreatePersistentManager();
    // Later opens use the bare name "mainData", which resolves against this folder. With
    // dataFolder "/App/Data", the check above and those opens mean the same file,
    // "/App/Data/mainData".
    SetWorkingDirectory(dataFolder);
    LoadDefaultResources(applicationFolder);
    if (!InitializeEngine())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    OpenMainDataFile();
    // Needs the classes registered by InitializeEngine and the file opened just before. An empty
    // string means success; other text is the reason for the failure.
    const std::string error = PreloadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngineGraphics()
{
    if (g_EngineGraphicsInitialized)
        return true;
    ConsolePrintf("Initialize engine version: %s\n", kEngineVersionBanner);
    CreateJobScheduler();
    RenderingServices* rendering = GetRenderingServices();
    if (rendering != nullptr)
        rendering->InitShaderLanguageRuntime();
    // The post-init callbacks run before the message table is built, so whatever they register is
    // in place by then.
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    InitializeBuiltinResources();
    if (rendering != nullptr)
        rendering->LoadErrorShader();
    InstallPlayerScreenshotRenderer();
    // Set before the callbacks are invoked: one that calls InitializeEngineGraphics again returns
    // at the top instead of starting a second initialisation.
    g_EngineGraphicsInitialized = true;
    GetGlobalCallbacks().graphicsInitialized.Invoke();
    return true;
}

void ResetEngineGraphicsInitialized() { g_EngineGraphicsInitialized = false; }

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        ConsolePrintf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // An empty message means the GPU is supported. The check precedes the hardware report and the
    // managers, so neither is started on a GPU that is turned down.
    const std::string reason = GetGpuSupportMessage();
    if (!reason.empty())
    {
        ConsolePrintf("PlayerInitEngineGraphics: GPU not supported; %s\n", reason.c_str());
        return false;
    }
    if (ShellServices* shell = GetShellServices())
        GetPlayerState().hardwareReport = shell->HardwareStatsReport();
    OpenMainDataFile();
    const std::string error = PlayerLoadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    if (GUIServices* gui = GetGUIServices())
        gui->SetDefaultGUIFont(nullptr);
    return true;
}

void PlayerStartFirstLevel()
{
    std::vector<Object*> noLoadedManagers;
    CollectLevelManagers(noLoadedManagers);

    // The first-level integration is given neither index nor path, so the level info is set to
    // level 0 here, ahead of the load.
    ResetLoadedLevelInfo(0);
    PreloadLevelOperation* operation = LoadLevelAsync(kMainDataFile, "sharedassets0.assets", 0, kLoadFirstLevel, true);
    // Blocks until the queued load is done. The operation is released only afterwards, and the
    // clock is reset last so that loading time does not count as frame time.
    GetPreloadManager().CompleteAllNow();
    operation->Release();
    if (TimeManager* time = GetTimeManager())
        time->ResetTime();

    // Once more, so that frame time starts from zero at the first frame.
    if (TimeManager* time = GetTimeManager())
        time->ResetTime();
}

int GetRuntimePlatform() { return kRuntimePlatform; }
