#pragma once
// The records the command-stream client hands out in place of the real
// device's objects. Each carries the real object, which the worker fills in
// on the render thread; the client never reads that field while it records.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"

class VBO;

struct ClientBlendState : DeviceBlendState
{
    DeviceBlendState* real = nullptr;
};

struct ClientDepthState : DeviceDepthState
{
    DeviceDepthState* real = nullptr;
};

struct ClientStencilState : DeviceStencilState
{
    DeviceStencilState* real = nullptr;
};

struct ClientRasterState : DeviceRasterState
{
    DeviceRasterState* real = nullptr;
};

// A proxy without a real surface stands for the real device's back buffer of its kind.
struct ClientRenderSurface : RenderSurfaceBase
{
    RenderSurfaceHandle real = nullptr;
};

inline RenderSurfaceHandle RealSurface(const void* clientSurface)
{
    return clientSurface != nullptr ? static_cast<const ClientRenderSurface*>(clientSurface)->real : nullptr;
}

// Stages are kept on the handle: the worker creates the real combiners from them.
class ClientTextureCombiners : public TextureCombiners
{
public:
    TextureCombiners* real = nullptr;
};

// The render side of a threaded vertex buffer. The copies of the vertex and
// index bytes belong to the render thread: real buffers may keep pointing at
// the data they were given.
struct ThreadedVBOCell
{
    VBO* real = nullptr;
    std::vector<uint8_t> vertexBytes;
    std::vector<uint16_t> indices;
};

inline VBO* RealVBO(const ThreadedVBOCell* cell)
{
    return cell != nullptr ? cell->real : nullptr;
}

// An extension handle of the client: the real device's handle, filled by the worker, and the size
// it was asked for. The client hands out its address.
struct ClientExtensionHandle
{
    uint64_t real = 0;
    int32_t size = 0;
};

// The record behind a handle the client handed out, and the real handle it holds (0 for none).
inline ClientExtensionHandle* ClientExtensionHandleAt(uint64_t address)
{
    return reinterpret_cast<ClientExtensionHandle*>(uintptr_t(address));
}

inline uint64_t RealExtensionHandle(uint64_t address)
{
    return address != 0 ? ClientExtensionHandleAt(address)->real : 0;
}
