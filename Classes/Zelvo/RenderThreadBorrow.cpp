/*
 * Takes the graphics device over in the constructor and returns it in the destructor, or does
 * neither without a device, outside threaded mode or on the owning thread.
 */
#include "Classes/Zelvo/RenderThreadBorrow.h"

#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"

RenderThreadBorrow::RenderThreadBorrow() : m_Device(GetGfxDevice())
{
    if (m_Device == nullptr || GetGfxThreadingMode() != kGfxThreadingModeThreaded ||
        CurrentThreadID() == GetGfxDeviceOwnerThread())
    {
        m_Device = nullptr;
        return;
    }
    m_Device->AcquireThreadOwnership();
}

RenderThreadBorrow::~RenderThreadBorrow()
{
    if (m_Device != nullptr)
        m_Device->ReleaseThreadOwnership();
}
