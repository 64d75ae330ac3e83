#include "Runtime/Camera/CameraServices.h"

#include "Runtime/Camera/CameraScriptCalls.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Settings/ScreenManager.h"

namespace cameraservices_detail
{
class ManagerCameraSource : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        CameraManager* manager = GetCameraManager();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        state.pixelRect = camera->GetPixelRect(false);
        state.projection = camera->GetProjectionMatrix();
        state.worldToCamera = camera->GetWorldToCameraMatrix();
        state.hdr = camera->GetHDR();
        return true;
    }

    RectInt GetWindowViewport() override
    {
        CameraManager* manager = GetCameraManager();
        return manager != nullptr ? manager->GetViewport() : RectInt();
    }
};

ManagerCameraSource g_CameraSource;

Component* FindCamera(MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentExactClass(kCameraClassID) : nullptr;
}

int ScreenHeight()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetHeight() : 0;
}
}  // namespace cameraservices_detail

using namespace cameraservices_detail;

void StartCameraServices()
{
    CreateCameraManager();
    SetCurrentCameraSource(&g_CameraSource);
    SetScreenHeightProvider(ScreenHeight);
    // The image-filter hooks come with the image filters.
    BehaviourCameraHooks hooks = GetBehaviourCameraHooks();
    hooks.findCamera = FindCamera;
    SetBehaviourCameraHooks(hooks);
}

void StopCameraServices()
{
    BehaviourCameraHooks hooks = GetBehaviourCameraHooks();
    hooks.findCamera = nullptr;
    SetBehaviourCameraHooks(hooks);
    SetScreenHeightProvider(nullptr);
    if (GetCurrentCameraSource() == &g_CameraSource)
        SetCurrentCameraSource(nullptr);
    DestroyCameraManager();
}

void RegisterCameraClasses()
{
    RegisterCameraScriptCalls();
    RegisterCameraClass();
    RegisterRendererClass();
    RegisterSceneSettingsClass();
    RegisterGraphicsSettingsClass();
}
