#include "Runtime/RenderLoop/CameraRendering.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"

namespace camerarendering_detail
{
void SetViewport(GfxDevice& device, Camera& camera)
{
    SetViewportFromRect(device, camera.GetPixelRect(false));
    if (CameraManager* manager = GetCameraManager())
    {
        int viewport[4];
        device.GetViewport(viewport);
        manager->SetViewport(RectInt(viewport[0], viewport[1], viewport[2], viewport[3]));
    }
}

void ClearCamera(GfxDevice& device, Camera& camera)
{
    switch (camera.GetClearFlags())
    {
        case Camera::kClearNothing:
            return;
        case Camera::kClearDepthOnly:
            device.Clear(kClearDepth | kClearStencil, camera.GetBackgroundColor(), 1.0f, 0);
            return;
        default:
            device.Clear(kClearAll, camera.GetBackgroundColor(), 1.0f, 0);
    }
}
}  // namespace camerarendering_detail

using namespace camerarendering_detail;

void RenderCamera(Camera& camera, CameraCullOutput& output, int renderFlags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (renderFlags & Camera::kRenderSetTargetAndViewport)
        SetViewport(*device, camera);
    ClearCamera(*device, camera);
    device->SetProjectionMatrix(camera.GetProjectionMatrix());
    device->SetViewMatrix(camera.GetWorldToCameraMatrix());
    RenderForwardScene(GetRenderView(camera), output);
    device->SetNormalizationBackface(0, false);
}
