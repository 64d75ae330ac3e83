#pragma once
// The GPU skinning state of one skinned mesh, as a device hands it out: the
// mesh code sets its layout and destination, then the device's skinning
// operations feed it source vertices and bone poses and skin it. Only devices
// that skin on the GPU make one.

#include <cstdint>

class Matrix4x4f;
class VBO;

class GPUSkinningInfo
{
public:
    virtual ~GPUSkinningInfo() = default;

    virtual int GetVertexCount() const = 0;
    // Bit 0 position, bit 1 normal, bit 5 tangent.
    virtual uint32_t GetChannelMask() const = 0;
    // Bytes per source vertex as the mesh supplies it.
    virtual int GetStride() const = 0;
    virtual VBO* GetDestVBO() const = 0;
    virtual int GetBonesPerVertex() const = 0;
    virtual void SetVertexCount(int count) = 0;
    virtual void SetChannelMask(uint32_t mask) = 0;
    virtual void SetStride(int stride) = 0;
    virtual void SetDestVBO(VBO* vbo) = 0;
    // 1, 2 or 4.
    virtual void SetBonesPerVertex(int bones) = 0;

    // The mesh's vertices (stride bytes each) and one influence record per vertex.
    virtual void UpdateSourceData(const void* vertices, const void* influences, bool dirty) = 0;
    virtual void UpdateSourceBones(int boneCount, const Matrix4x4f* matrices) = 0;
    // Queues the mesh; flushNow skins everything queued.
    virtual void Skin(bool flushNow) = 0;
};
