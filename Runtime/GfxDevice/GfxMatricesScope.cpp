/*
 * Copies the device's matrices on construction and writes them back on destruction, so the device
 * must outlive the scope.
 */
#include "Runtime/GfxDevice/GfxMatricesScope.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"

GfxMatricesScope::GfxMatricesScope(GfxDevice& device)
    : m_Device(device),
      m_World(device.GetWorldMatrix()),
      m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

GfxMatricesScope::~GfxMatricesScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    // Comes last, once the camera's projection and view are back on the device.
    SetDeviceClipPlanes(m_Device);
}

GfxViewProjectionScope::GfxViewProjectionScope(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

// The world matrix is not saved, and restoring the view resets it, so callers must set it again
// before drawing.
GfxViewProjectionScope::~GfxViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    SetDeviceClipPlanes(m_Device);
}
