/*
 * Ties the cameras to the code below them by installing callbacks and a current camera source at
 * start and clearing them at stop. The source and the screen height callback look their manager up
 * on each call and hold no state, so they answer false, a default rectangle or 0 while there is no
 * manager. A script's image filter is stored on the camera as the behaviour plus a plain function,
 * which casts the object back and runs the filter.
 */
#include "Runtime/Camera/CameraServices.h"

#include "Runtime/Camera/CameraScriptCalls.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LineRenderer.h"
#include "Runtime/Camera/LineRendererScriptCalls.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/TomeOcclusionRuntime.h"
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
    // On false the state is left untouched, so the caller must not read it then.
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
    // The exact class match is what makes a cast of the result to Camera valid.
    return gameObject != nullptr ? gameObject->QueryComponentExactClass(kCameraClassID) : nullptr;
}

void RunBehaviourFilter(Object& object, Object* source, Object* destination)
{
    static_cast<MonoBehaviour&>(object).RenderImageFilter(source, destination);
}

void AddBehaviourFilter(Component& camera, MonoBehaviour& behaviour, RenderImageFilterFunction, bool transformsToLDR,
                        bool opaque)
{
    // The hook's own function argument is ignored and RunBehaviourFilter stored in its place.
    // Removal passes the same pair of behaviour and function, so the two must stay in step.
    static_cast<Camera&>(camera).AddImageFilter(ImageFilter{&behaviour, RunBehaviourFilter, transformsToLDR, opaque});
}

void RemoveBehaviourFilter(Component& camera, MonoBehaviour& behaviour)
{
    static_cast<Camera&>(camera).RemoveImageFilter(&behaviour, RunBehaviourFilter);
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
    // Read, changed and written back, so that hooks not set here keep their values.
    BehaviourCameraHooks hooks = GetBehaviourCameraHooks();
    hooks.findCamera = FindCamera;
    hooks.addImageFilter = AddBehaviourFilter;
    hooks.removeImageFilter = RemoveBehaviourFilter;
    SetBehaviourCameraHooks(hooks);
    // Stays installed after a stop: levels still loaded release their tomes through it.
    if (GetOcclusionRuntime() == nullptr)
        SetOcclusionRuntime(&GetTomeOcclusionRuntime());
}

// Undoes the start in reverse order: the manager is destroyed last, once the source that looks it
// up is withdrawn.
void StopCameraServices()
{
    BehaviourCameraHooks hooks = GetBehaviourCameraHooks();
    hooks.findCamera = nullptr;
    hooks.addImageFilter = nullptr;
    hooks.removeImageFilter = nullptr;
    SetBehaviourCameraHooks(hooks);
    SetScreenHeightProvider(nullptr);
    // A source installed by other code since the start is left in place.
    if (GetCurrentCameraSource() == &g_CameraSource)
        SetCurrentCameraSource(nullptr);
    DestroyCameraManager();
}

void RegisterCameraClasses()
{
    RegisterCameraScriptCalls();
    RegisterLineRendererScriptCalls();
    RegisterCameraClass();
    RegisterRendererClass();
    RegisterLineRendererClass();
    RegisterSceneSettingsClass();
    RegisterGraphicsSettingsClass();
}
