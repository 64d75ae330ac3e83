#include "tools/RenderingStandIn/ClearScreenRendering.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "tools/RenderingStandIn/CameraStandIn.h"

void ClearScreenRendering::RenderOnscreenCameras()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    for (const CameraStandIn* camera : CameraStandIn::GetActiveCameras())
    {
        if (camera->m_ClearFlags == CameraStandIn::kClearDepthOnly || camera->m_ClearFlags == CameraStandIn::kClearNothing)
            continue;
        device->Clear(kClearAll, camera->m_BackGroundColor, 1.0f, 0);
        return;
    }
}

void InstallRenderingStandIns()
{
    static ClearScreenRendering rendering;
    RegisterCameraStandIn();
    SetRenderingServices(&rendering);
}
