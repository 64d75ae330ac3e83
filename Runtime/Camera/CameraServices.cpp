#include "Runtime/Camera/CameraServices.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/PixelRects.h"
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
}

void StopCameraServices()
{
    SetScreenHeightProvider(nullptr);
    if (GetCurrentCameraSource() == &g_CameraSource)
        SetCurrentCameraSource(nullptr);
    DestroyCameraManager();
}

void RegisterCameraClasses()
{
    RegisterCameraClass();
    RegisterRendererClass();
    RegisterSceneSettingsClass();
    RegisterGraphicsSettingsClass();
}
