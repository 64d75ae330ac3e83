#pragma once
// The GPU skinning state of one mesh on the OpenGL ES 3.0 device: its source
// vertices with their bone influences in a GL buffer, its bone-matrix method,
// the shared program of its configuration with a vertex array of its own, and
// a transform feedback object that writes the skinned vertices into the
// destination buffer's stream 0.

#include <cstdint>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"

class TFMethod;
class TransformFeedbackSkinning;
struct TFSkinningProgram;

class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    explicit TransformFeedbackSkinningInfo(TransformFeedbackSkinning& skinning);
    // Leaves the queue; deletes the method, source buffer, vertex array and
    // transform feedback object. Programs stay cached.
    ~TransformFeedbackSkinningInfo() override;

    int GetVertexCount() const override { return m_VertexCount; }
    uint32_t GetChannelMask() const override { return m_ChannelMask; }
    int GetStride() const override { return m_Stride; }
    VBO* GetDestVBO() const override { return m_DestVBO; }
    int GetBonesPerVertex() const override { return m_BonesPerVertex; }
    void SetVertexCount(int count) override;
    void SetChannelMask(uint32_t mask) override;
    void SetStride(int stride) override;
    void SetDestVBO(VBO* vbo) override { m_DestVBO = vbo; }
    void SetBonesPerVertex(int bones) override;

    void UpdateSourceData(const void* vertices, const void* influences, bool dirty) override;
    void UpdateSourceBones(int boneCount, const Matrix4x4f* matrices) override;
    void Skin(bool flushNow) override;

    // One skinning pass into the destination (the queue runs it).
    void RunPass();
    // The GL objects died with their context (or the skinning went first).
    void ForgetGLObjects();
    void Detach();

    const TFMethod* GetMethod() const { return m_Method; }
    int GetBoneCount() const { return m_BoneCount; }
    const TFSkinningProgram* GetProgram() const { return m_Program; }
    uint32_t GetSourceBuffer() const { return m_SourceBuffer; }
    int GetSourceBufferSize() const { return m_SourceBufferSize; }
    uint32_t GetVertexArray() const { return m_VertexArray; }
    uint32_t GetTransformFeedback() const { return m_TransformFeedback; }

    // Queue bookkeeping of the skinning module.
    bool isPending = false;
    uint64_t pendingKey = 0;

private:
    int FloatsPerVertex() const;
    // Bytes of the channels the mask names: position, normal, tangent.
    int ChannelBytes() const;
    bool IsLayoutValid() const;
    // Whether the destination's stream 0 takes the skinned vertices; logs why not.
    bool DestinationFits() const;
    bool CanSkin() const;
    // A layout change: program and vertex array are chosen again, the source re-sent.
    void InvalidateLayout();
    void DeleteVertexArray();
    void EnsureProgramAndVertexArray();
    void BuildVertexArray();

    TransformFeedbackSkinning* m_Skinning;
    int32_t m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int32_t m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int32_t m_BonesPerVertex = 4;
    uint32_t m_SourceBuffer = 0;
    int32_t m_SourceBufferSize = 0;
    int32_t m_SourceVertexCount = 0; // vertices in the source buffer
    bool m_SourceStale = true;       // no source, or one of another layout
    TFMethod* m_Method = nullptr;
    int32_t m_BoneCount = 0;
    uint32_t m_VertexArray = 0;
    uint32_t m_TransformFeedback = 0;
    const TFSkinningProgram* m_Program = nullptr;
};
