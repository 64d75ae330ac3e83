#pragma once
// SpriteRenderer (class 212): draws one sprite's mesh (positions and texture
// coordinates) tinted by a colour, with the sprite's texture handed to the pass
// as "_MainTex" through the renderer's own property block. Each draw writes the
// sprite's vertices into the device's dynamic buffer; runs of sprites that share
// a pass are transformed on the CPU into one batch of at most 2048 indices.

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/ColorRGBA.h"

class Sprite;
struct BatchInstance;

class SpriteRenderer : public Renderer
{
public:
    static constexpr int kClassID = kSpriteRendererClassID;
    // Indices a dynamic sprite batch may hold; a larger sprite is drawn alone.
    static constexpr uint32_t kMaxBatchIndices = 2048;

    explicit SpriteRenderer(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // One material slot with the default sprite material.
    void ResetToContextDefaults() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    // Sprites scale freely: the type is always non-uniform, the inverse scale 1.
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;

    // Draws the instances in runs of at most 2048 indices.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels);

    void SetSprite(int32_t sprite);
    int32_t GetSpriteID() const { return m_Sprite; }
    Sprite* GetSprite() const;
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }
    // The tint in the project's colour space, packed to four bytes (r in the lowest).
    uint32_t GetPackedColor() const;
    // Sets "_MainTex" and "_MainTex_TexelSize" of the own property block from the sprite's texture.
    void UpdateSpriteProperties();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int32_t m_Sprite = 0;
    ColorRGBA m_Color = ColorRGBA(1, 1, 1, 1);
};

// Registers the class, its batched draw, its animation binding and the sprite query of the
// polygon collider; the default sprite material is looked up once graphics start.
void RegisterSpriteRendererClass();
// The built-in "Sprites-Default.mat", or null.
int32_t GetDefaultSpriteMaterial();
