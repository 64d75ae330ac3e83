#pragma once
// The image tests' OpenGL ES 2.0 device on a headless Mesa context of a square
// frame, installed as the current device; stopped after the test's own tear-down.

#include <memory>
#include <string>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Core/MemoryManager.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace renderlooptest
{
struct HeadlessFrameDevice
{
    // Empty when the device is current; else why the test cannot draw.
    std::string Start(int size)
    {
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = size;
        context = std::make_unique<testsupport::HeadlessGLContext>(options);
        if (!context->IsValid())
            return "no EGL display for a headless OpenGL ES context: " + context->Error();
        device = CreateGfxDeviceGLES20();
        if (device == nullptr)
            return "no OpenGL ES 2.0 device";
        SetGfxDevice(device);
        return std::string();
    }
    void Stop()
    {
        if (device != nullptr)
            DeleteObject(device, kMemGfxDevice);
        device = nullptr;
        context.reset();
    }

    std::unique_ptr<testsupport::HeadlessGLContext> context;
    GfxDevice* device = nullptr;
};
}  // namespace renderlooptest
