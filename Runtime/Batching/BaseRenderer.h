#pragma once
// The part of every drawable thing that culling, the batch queue and the render
// loops see: world matrix and bounds with their dirty flags, transform type,
// lightmap slot, shadow flags, material slots, the per-renderer property
// overrides and the sort key. Renderer components and the one-frame
// intermediate renderers derive from it.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

class CustomPropertyBlock;
class GfxDevice;
class VertexChannelBinding;

// Which concrete renderer a BaseRenderer is; consecutive draws batch only within one kind.
enum RendererType : uint8_t
{
    kRendererTypeUnknown = 0,
    kRendererTypeMesh = 1,
    kRendererTypeSkinnedMesh = 2,
    kRendererTypeCloth = 3,
    kRendererTypeSprite = 4,
    kRendererTypeParticle = 5,
    kRendererTypeLine = 7,
    kRendererTypeParticleSystem = 8,
    kRendererTypeIntermediate = 9,
};

// Lightmap index values that name no lightmap: 255 none, 254 an index that is not drawn lightmapped.
enum
{
    kLightmapIndexNotLightmapped = 254,
    kNoLightmapIndex = 255,
};

class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType);
    virtual ~BaseRenderer() = default;

    // ---- the dispatch table the loops call ----
    // Draws one subset with the current shader pass.
    virtual void Render(int subsetIndex, const VertexChannelBinding& channels) = 0;
    // Recomputes world matrix, transform type, inverse scale and bounds; the caller clears the dirty flags.
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_Visible = true; }
    virtual void RendererBecameInvisible() { m_Visible = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    // The material's instance ID in that slot; callers pass an index below the count.
    virtual int32_t GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual int GetStaticBatchMeshID() const { return 0; }
    virtual int GetMeshSortID() const { return 0; }
    virtual uint16_t GetDistanceSortingOrder() const { return 0; }

    // Refreshes the transform information when a dirty flag is set, then copies the world bounds.
    void GetWorldAABB(AABB& out);
    // Refreshes when a dirty flag is set and clears both flags.
    void RefreshTransformInfo();

    uint8_t GetRendererType() const { return m_RendererType; }

    // 255 reads as -1.
    int GetLightmapIndexInt() const { return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex; }
    // -1 stores 255; anything else outside 0-255 stores 255 with an error.
    void SetLightmapIndexInt(int index);
    uint8_t GetLightmapIndex() const { return m_LightmapIndex; }
    bool IsLightmappedForRendering() const { return m_LightmapIndex < kLightmapIndexNotLightmapped; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset) { m_LightmapTilingOffset = tilingOffset; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisible() const { return m_Visible; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    bool GetNeedsForward() const { return m_NeedsForward; }
    void SetNeedsForward(bool needs) { m_NeedsForward = needs; }

    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const AABB& GetWorldBounds() const { return m_WorldBounds; }
    const AABB& GetLocalBounds() const { return m_LocalBounds; }
    float GetInverseScale() const { return m_InverseScale; }
    int GetTransformType() const { return m_TransformType; }
    CustomPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    // Points at a block the caller keeps alive while the renderer draws (null for none); call
    // UpdateCustomPropertiesHash after changing the block's values.
    void SetCustomProperties(CustomPropertyBlock* block) { m_CustomProperties = block; }
    // MurmurHash2A over the block's values (seed 0x9747b28c); 0 without a block.
    void UpdateCustomPropertiesHash();
    // Hands the block's colours, floats and matrices to the device for this renderer's draws only:
    // the passes take them ahead of the material's values and the material stays unchanged. Without
    // a block the device's overrides are cleared, so nothing carries over to the next renderer.
    void ApplyCustomProperties(GfxDevice& device) const;
    uint32_t GetSortKey() const { return m_SortKey; }

protected:
    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmapIndex;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_Visible = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    bool m_NeedsForward = false;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldBounds;
    AABB m_LocalBounds;
    float m_InverseScale = 0.0f;
    int32_t m_TransformType = 0;
    // Not owned; the owner keeps the hash current.
    CustomPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
    // (sorting order as uint16) << 16 | (sorting layer index as uint16).
    uint32_t m_SortKey = 0;
};
