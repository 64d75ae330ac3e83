#include "Runtime/Player/PlayerShutdown.h"

#include <vector>

#include "Platform/Managed/Finalizer.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Mono/MainThreadScriptCalls.h"
#include "Runtime/Mono/ScriptingCollection.h"
#include "Runtime/Modules/IAudio.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/CachedInstanceID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/CursorRecord.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/GUIServices.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PlayerScreenshotRenderer.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Player/ShellServices.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Screenshot/Screenshot.h"
#include "Runtime/Settings/ScreenManager.h"

namespace playershutdown_detail
{
// Rounds of collection at shutdown, each running the finalizers of what the one before freed.
constexpr int kShutdownCollections = 8;

// The temporary do-not-unload mark of level loading (hide flag 4).
constexpr int kDoNotUnloadMark = 4;

bool IsMarked(const Object& object) { return (object.GetHideFlags() & kDoNotUnloadMark) != 0; }

std::vector<int> LiveInstanceIDs()
{
    std::vector<int> ids;
    Object::FindInstanceIDsOfType(kObjectClassID, &ids, false);
    return ids;
}

void DestroyGameObjects(bool skipMarked)
{
    for (int id : LiveInstanceIDs())
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || object->IsPersistent() || !object->IsDerivedFrom(kGameObjectClassID))
            continue;
        if (skipMarked && IsMarked(*object))
            continue;
        DestroyObjectHighLevel(object, false);
    }
}

// The caller holds the object-table lock.
void DeleteNonManagers(bool skipMarked)
{
    for (int id : LiveInstanceIDs())
    {
        Object* object = Object::IDToPointer(id);
        if (object == nullptr || object->IsDerivedFrom(kGameManagerClassID))
            continue;
        if (skipMarked && IsMarked(*object))
            continue;
        DeleteObjectUnlocked(object);
    }
}

// Before the object-table lock is taken: the persistent manager takes its own lock and then the
// table's, as the loading thread does, never the other way round.
void MakeContextManagersUnpersistent()
{
    PersistentObjectSource* persistent = GetPersistentObjectSource();
    if (persistent == nullptr)
        return;
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
        if (Object* manager = GetManagerFromContext(slot))
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
}

// Index 0, the player settings, goes with the last pass. The caller holds the object-table lock.
void DeleteContextManagers()
{
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerFromContext(slot);
        if (manager == nullptr)
            continue;
        DeleteObjectUnlocked(manager);
        SetManagerInContext(slot, nullptr);
    }
}

void StopNetworkManager(int slot)
{
    if (Object* manager = GetManagerPtrFromContext(slot))
        static_cast<GameManager*>(manager)->NetworkShutdown();
}
}  // namespace playershutdown_detail

using namespace playershutdown_detail;

void SendQuitAndStopServices()
{
    if (GetPlayerSettings() == nullptr)
        return;
    if (InputManager* input = GetInputManager())
        input->SetQuitRequested();
    if (HasMessageHandlerTable())
    {
        MessageData none;
        SendMessageToEveryone(kOnApplicationQuit, none);
    }
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    StopNetworkManager(ManagerContext::kNetworkManager);
    StopNetworkManager(ManagerContext::kMasterServerInterface);
    if (ScreenManager* screen = GetScreenManager())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetLockCursor(false);
        screen->SetAllowCursorLock(false);
    }
    StopPreloadManager();
}

void ShutdownPlayer()
{
    PlayerState& player = GetPlayerState();
    player.pauseState = kPlayerPausedByShell;
    SendQuitAndStopServices();
    DestroyPreloadManager();
    ShellServices* shell = GetShellServices();
    if (shell != nullptr)
    {
        shell->SynchronizeUserDefaults();
        shell->ShellCleanup();
    }
    // The screenshot store thread writes its last file before the engine goes.
    WaitForScreenshotStore();
    CleanupEngine();
    DestroyPersistentManager();
    ClearQueuedScriptCalls();
    if (shell != nullptr && player.hardwareReport != nullptr)
        shell->ReleaseStatsRequest(player.hardwareReport);
    player.hardwareReport = nullptr;
}

void DestroyAllObjectsAtShutdown()
{
    DestroyGameObjects(true);
    DestroyGameObjects(false);

    if (GUIServices* gui = GetGUIServices())
        gui->FreeGUIStates();
    RenderingServices* rendering = GetRenderingServices();
    if (rendering != nullptr)
        rendering->ReleaseStaleTemporaryRenderTextures(0);

    MakeContextManagersUnpersistent();
    Mutex::AutoLock lock(GetObjectTableLock());
    DeleteNonManagers(true);
    DeleteNonManagers(false);
    DeleteContextManagers();
    for (int id : LiveInstanceIDs())
        if (Object* object = Object::IDToPointer(id))
            DeleteObjectUnlocked(object);
    if (rendering != nullptr)
        rendering->DropAllPropertySheets();
}

void CleanupEngine()
{
    if (IsGfxDeviceCreated())
        GetGfxDevice()->FinishRendering();
    GUIServices* gui = GetGUIServices();
    if (gui != nullptr)
    {
        gui->FreeGUIStates();
        // The cached text meshes are objects: they go before the object table is emptied.
        gui->ClearTextMeshCache();
    }
    DestroyAllObjectsAtShutdown();
    // The script objects the destruction let go of wait for a collection to run their finalizers,
    // which release what they hold of the engine (a web request joins its thread). A finalizer
    // may let go of more such objects (a coroutine of its download): they wait for the next one.
    for (int round = 0; round == 0 || (round < kShutdownCollections && managed::Finalizers::GetPendingCount() > 0); ++round)
        ScriptingCollectGarbage();
    // The next start numbers the objects of files afresh.
    ForgetCachedInstanceIDs();
    CleanupComponentMessages();
    CallClassCleanupCallbacks();
    if (RenderingServices* rendering = GetRenderingServices())
    {
        rendering->CleanupShaders();
        rendering->DestroyTemporaryRenderTexturePool();
    }
    if (gui != nullptr)
        gui->DestroyGUIManager();
    DestroyJobScheduler();
    CleanupObjectModel();
    RemovePlayerScreenshotRenderer();
    ReleaseScreenManager();
    ResetEngineGraphicsInitialized();
}
