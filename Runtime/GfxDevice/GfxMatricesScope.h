#pragma once
// Scopes that save the device's matrices and put them back when they end, so that
// temporary drawing (full-screen passes, GUI, skybox) leaves the camera's set-up intact.

#include "Runtime/Math/Matrix4x4f.h"

class GfxDevice;

// World, view and projection. The end restores projection, view, then world (setting the
// view resets the world on the devices) and the camera clip planes.
class GfxMatricesScope
{
public:
    explicit GfxMatricesScope(GfxDevice& device);
    ~GfxMatricesScope();
    GfxMatricesScope(const GfxMatricesScope&) = delete;
    GfxMatricesScope& operator=(const GfxMatricesScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// View and projection only.
class GfxViewProjectionScope
{
public:
    explicit GfxViewProjectionScope(GfxDevice& device);
    ~GfxViewProjectionScope();
    GfxViewProjectionScope(const GfxViewProjectionScope&) = delete;
    GfxViewProjectionScope& operator=(const GfxViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
