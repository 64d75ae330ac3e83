#pragma once
// ClothRenderer: draws the simulated mesh of the InteractiveCloth on its game
// object. It keeps one vertex buffer, refilled from the cloth's buffers when
// the kit has produced new vertices (or the material wants channels the buffer
// lacks, or the buffer lost its data), draws it in world space, keeps its
// bounds around the cloth, and can keep the cloth asleep while it is not seen.

#include <cstdint>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"

class InteractiveCloth;
class Transform;
class VBO;

class ClothRenderer : public Renderer
{
public:
    static constexpr int kClassID = kClothRendererClassID;

    explicit ClothRenderer(MemoryLabel label);
    ~ClothRenderer() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    // Requested channels the cloth could not give at the last fill.
    uint32_t GetMissingChannels() const { return m_MissingChannels; }
    uint32_t GetBufferChannels() const { return m_BufferChannels; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    VBO* GetVBO() const { return m_VBO; }

private:
    InteractiveCloth* FindCloth() const;
    Transform* GetTransformPtrForCloth() const;
    void ProcessClothData(InteractiveCloth& cloth);
    void FillBuffer(InteractiveCloth& cloth, uint32_t requested);

    bool m_PauseWhenNotVisible = true;
    VBO* m_VBO = nullptr;
    uint32_t m_BufferChannels = 0;
    uint32_t m_MissingChannels = 0;
    uint32_t m_UploadedIndexCount = 0;
    AABB m_ClothBounds;
    bool m_PausedByRenderer = false;
    bool m_ClothBoundsDirty = true;
};

void RegisterClothRendererClass();
