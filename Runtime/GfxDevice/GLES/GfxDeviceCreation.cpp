/*
 * Maps the selected rendering interface to a renderer code, makes the matching device and installs
 * it. InitializeGfxDevice drives the sequence; the two function pointers set beforehand let the
 * program supply the Metal device or replace the choice entirely.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceCreation.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceShellHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

int RendererCodeFromRenderingAPI(int api)
{
    switch (api)
    {
    case kRenderingAPIGLES20: return kGfxRendererOpenGLES20;
    case kRenderingAPIGLES30: return kGfxRendererOpenGLES30;
    case kRenderingAPIMetal: return kGfxRendererMetal;
    default: return kGfxRendererUnknown;
    }
}

namespace
{
GfxDeviceCreator g_MetalCreator = nullptr;
GfxDeviceChoice g_DeviceChoice = nullptr;
}

void SetGfxDeviceChoice(GfxDeviceChoice choice) { g_DeviceChoice = choice; }

void SetMetalDeviceCreator(GfxDeviceCreator creator) { g_MetalCreator = creator; }

GfxDevice* CreateGfxDevice(int rendererCode)
{
    switch (rendererCode)
    {
    case kGfxRendererOpenGLES20: return CreateGfxDeviceGLES20();
    case kGfxRendererOpenGLES30: return CreateGfxDeviceGLES30();
    case kGfxRendererMetal: return g_MetalCreator != nullptr ? g_MetalCreator() : nullptr;
    default: return nullptr;
    }
}

bool InitializeGfxDevice()
{
    const int renderer = RendererCodeFromRenderingAPI(GetSelectedRenderingAPI());
    GfxDevice* device = g_DeviceChoice != nullptr ? g_DeviceChoice(renderer) : CreateGfxDevice(renderer);
    // A null device is installed too, and the caller learns of it from the result. FinishCaps
    // follows creation because CreateGfxDeviceGLES20 sets up the capabilities on the way.
    SetGfxDevice(device);
    FinishCaps();
    return device != nullptr;
}
