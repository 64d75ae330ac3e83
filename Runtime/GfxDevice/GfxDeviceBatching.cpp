#include "Runtime/GfxDevice/GfxDevice.h"

// CPU skinning and static and dynamic batching of the device base. They come
// with the batching code; until then skinning reports failure (the mesh draws
// its unskinned data) and batching draws nothing.

void GfxDevice::BeginSkinning(int)
{
}

bool GfxDevice::SkinMesh(const SkinMeshInfo&, VBO*)
{
    return false;
}

void GfxDevice::EndSkinning()
{
}

void GfxDevice::BeginStaticBatching(const VertexChannelBinding&, int)
{
}

void GfxDevice::StaticBatchMesh(uint32_t, uint32_t, const IndexBufferData&, uint32_t, uint32_t)
{
}

void GfxDevice::EndStaticBatching(VBO&, const Matrix4x4f&, int)
{
}

void GfxDevice::BeginDynamicBatching(const VertexChannelBinding&, uint32_t, uint32_t, uint32_t, int)
{
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f&, const VertexData&, uint32_t, uint32_t, const IndexBufferData&,
                                 uint32_t, uint32_t)
{
}

void GfxDevice::EndDynamicBatching(int)
{
}

void GfxDevice::DynamicBatchSprite(const Matrix4x4f*, const void*, uint32_t, const uint16_t*, uint32_t, uint32_t)
{
}
