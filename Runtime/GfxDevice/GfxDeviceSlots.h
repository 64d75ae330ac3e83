#pragma once
// The process-wide graphics device slots. All drawing goes through GetGfxDevice;
// code that must reach the device that really executes commands (uploads, GPU
// programs, render surfaces) uses GetRealGfxDevice. The slots have no lock: they
// are set during graphics start-up, before any render thread runs.

#include "Runtime/Core/ThreadID.h"

class GfxDevice;

enum GfxThreadingMode
{
    kGfxThreadingModeDirect = 0,
    kGfxThreadingModeThreaded = 1,
    kGfxThreadingModeNonThreaded = 2,
};

namespace gfxdeviceslots
{
extern GfxDevice* g_MainDevice;
}

// Null before a device is installed. Inline: the render loops ask for it on every draw.
inline GfxDevice* GetGfxDevice()
{
    return gfxdeviceslots::g_MainDevice;
}
void SetGfxDevice(GfxDevice* device);
bool IsGfxDeviceCreated();

// The render-side device when a client/worker split exists, else the main device.
GfxDevice* GetRealGfxDevice();
// Installs the render-side device and records the calling thread as its owner.
void SetRealGfxDevice(GfxDevice* device);
// The device calls on this thread must go to: the render-side device on the render thread of a
// threaded client (code the real device calls back into, such as the shell's present), else GetGfxDevice.
GfxDevice* GetGfxDeviceForCallingThread();
// The render thread calls this when it takes the device over.
void SetGfxDeviceOwnerThread();
ThreadID GetGfxDeviceOwnerThread();
// Destroys the render-side device (allocated with kMemGfxThread) and empties its slot.
void DestroyRealGfxDevice();

void SetGfxThreadingMode(int mode);
int GetGfxThreadingMode();
