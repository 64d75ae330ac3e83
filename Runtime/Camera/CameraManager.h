#pragma once
// The single object that knows every enabled camera and renders them once per
// frame: off-screen cameras (those with a target texture) first, then on-screen
// cameras, each list in ascending depth. It holds the screen's window rectangle
// and the viewport last set on the back buffer, the current camera, the custom
// renderables the render loops draw at given queues, and calls "OnRenderObject"
// on the script behaviours that have it. Changes to the camera lists asked for
// while a list is being rendered wait until that pass ends; the last request
// for a camera wins.

#include <cstdint>
#include <list>
#include <map>

#include "Runtime/Math/RectInt.h"
#include "Runtime/Math/Rectf.h"

class Camera;
class CameraCullOutput;

// Something the render loops draw at a render queue of the pass being drawn.
class CustomRenderable
{
public:
    virtual ~CustomRenderable() = default;
    virtual void RenderRenderable(const CameraCullOutput& cullOutput) = 0;
};

class CameraManager
{
public:
    typedef std::list<int32_t> CameraList;
    typedef std::multimap<int32_t, CustomRenderable*> CustomRenderables;

    CameraManager();
    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // The per-frame passes: off-screen cameras, then on-screen cameras.
    void RenderOffscreenCameras();
    void RenderOnscreenCameras();
    // Waits for the particle jobs, then brings every pending renderer into or out of the scene.
    void UpdateRendererRegistrations();

    // The camera being rendered, or the last one rendered; null when none resolves.
    Camera* GetCurrentCamera() const;
    int32_t GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera);

    // Every on-screen camera re-derives an implicit aspect.
    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const RectInt& GetViewport() const { return m_Viewport; }
    void SetViewport(const RectInt& viewport) { m_Viewport = viewport; }

    // After every entry of the same queue.
    void AddCustomRenderable(CustomRenderable* renderable, int32_t queue);
    // Every entry of the renderable, whatever its queue.
    void RemoveCustomRenderable(CustomRenderable* renderable);
    const CustomRenderables& GetCustomRenderables() const { return m_CustomRenderables; }

    // "OnRenderObject" on each behaviour of the render-object list, in order.
    void InvokeOnRenderObject();

    const CameraList& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsRendering() const { return m_Rendering; }

private:
    void RemoveCameraID(int32_t instanceID);
    void ProcessPendingChanges();
    void RenderCamera(int32_t instanceID);
    void CullAndRender(int32_t instanceID, CameraCullOutput& output);

    int32_t m_CurrentCamera = 0;
    CameraList m_OnscreenCameras;
    CameraList m_OffscreenCameras;
    CameraList m_PendingAdditions;
    CameraList m_PendingRemovals;
    bool m_Rendering = false;
    Rectf m_WindowRect{0.0f, 0.0f, 128.0f, 128.0f};
    RectInt m_Viewport{0, 0, 128, 128};
    CustomRenderables m_CustomRenderables;
    // One output serves every camera in turn, keeping its storage between frames; a pass
    // started while it is in use (a camera rendered from a script) culls into one of its own.
    CameraCullOutput* m_ReusedOutput = nullptr;
    bool m_ReusedOutputInUse = false;
};

// Null before graphics settings' class start-up created it and after shutdown.
CameraManager* GetCameraManager();
void CreateCameraManager();
void DestroyCameraManager();
