#pragma once
// The GPU-skinning record a threaded client hands out. Its values live here, on
// the calling thread; each skinning command carries them to the real record,
// which only the render thread touches.

#include <cstdint>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"

// The values handed over with every skinning command.
struct GfxCmdSkinningValues
{
    int32_t vertexCount;
    uint32_t channelMask;
    int32_t stride;
    int32_t bonesPerVertex;
};

class ClientGPUSkinningInfo : public GPUSkinningInfo
{
public:
    explicit ClientGPUSkinningInfo(GPUSkinningInfo* real) : m_Real(real) {}

    int GetVertexCount() const override { return m_Values.vertexCount; }
    uint32_t GetChannelMask() const override { return m_Values.channelMask; }
    int GetStride() const override { return m_Values.stride; }
    VBO* GetDestVBO() const override { return m_Destination; }
    int GetBonesPerVertex() const override { return m_Values.bonesPerVertex; }
    void SetVertexCount(int count) override { m_Values.vertexCount = count; }
    void SetChannelMask(uint32_t mask) override { m_Values.channelMask = mask; }
    void SetStride(int stride) override { m_Values.stride = stride; }
    void SetDestVBO(VBO* vbo) override { m_Destination = vbo; }
    void SetBonesPerVertex(int bones) override { m_Values.bonesPerVertex = bones; }

    // The device calls these on the real record; on the proxy they do nothing.
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void Skin(bool) override {}

    GPUSkinningInfo* GetReal() const { return m_Real; }
    const GfxCmdSkinningValues& GetValues() const { return m_Values; }

    // The render thread's side: the values as the last command carried them.
    static void Apply(GPUSkinningInfo& real, const GfxCmdSkinningValues& values);

private:
    GPUSkinningInfo* m_Real;
    VBO* m_Destination = nullptr;
    GfxCmdSkinningValues m_Values = {0, 0, 0, 0};
};
