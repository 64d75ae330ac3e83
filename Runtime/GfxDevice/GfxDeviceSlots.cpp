/*
 * Keeps two device pointers, the thread that owns the render-side device and the threading mode,
 * and picks a device from them. With no render-side device, both lookups fall back to the main
 * one.
 */
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace gfxdeviceslots
{
GfxDevice* g_MainDevice = nullptr;
GfxDevice* g_RealDevice = nullptr;
ThreadID g_OwnerThread = ThreadID();
int g_ThreadingMode = kGfxThreadingModeDirect;
} // namespace gfxdeviceslots

using namespace gfxdeviceslots;

// Only swaps the pointer; the previous device is not destroyed here.
void SetGfxDevice(GfxDevice* device)
{
    g_MainDevice = device;
}

bool IsGfxDeviceCreated()
{
    return g_MainDevice != nullptr;
}

GfxDevice* GetRealGfxDevice()
{
    return g_RealDevice != nullptr ? g_RealDevice : g_MainDevice;
}

void SetRealGfxDevice(GfxDevice* device)
{
    g_RealDevice = device;
    g_OwnerThread = CurrentThreadID();
}

GfxDevice* GetGfxDeviceForCallingThread()
{
    // All three conditions are needed: in the non-threaded mode even the owner thread gets the
    // main device.
    if (g_RealDevice != nullptr && GetGfxThreadingMode() == kGfxThreadingModeThreaded &&
        CurrentThreadID() == g_OwnerThread)
        return g_RealDevice;
    return g_MainDevice;
}

void SetGfxDeviceOwnerThread()
{
    g_OwnerThread = CurrentThreadID();
}

ThreadID GetGfxDeviceOwnerThread()
{
    return g_OwnerThread;
}

// Calling it again does nothing. The recorded owner thread and the mode stay as they were.
void DestroyRealGfxDevice()
{
    if (g_RealDevice == nullptr)
        return;
    DeleteObject(g_RealDevice, kMemGfxThread);
    g_RealDevice = nullptr;
}

void SetGfxThreadingMode(int mode)
{
    g_ThreadingMode = mode;
}

int GetGfxThreadingMode()
{
    return g_ThreadingMode;
}
