#pragma once
// CanvasRenderer: the native component of one UI graphic. It holds the graphic's vertices, colour,
// material, texture and mask flag; setters only record dirty bits and enter the renderer in its
// canvas's dirty set, and the data reaches the canvas's elements once per frame.

#include <cstdint>
#include <memory>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/UI/CanvasElement.h"

class Canvas;
class Material;
class Texture;

// Dirty bits: which element data must be copied.
enum CanvasRendererDirtyBits : uint16_t
{
    kCanvasDirtyRect = 0x001,
    kCanvasDirtyMatrix = 0x002,
    kCanvasDirtyBounds = 0x004,
    kCanvasDirtyMaterial = 0x008,
    kCanvasDirtyKind = 0x010,
    kCanvasDirtyVertices = 0x020,
    kCanvasDirtyColor = 0x040,
    kCanvasDirtyGroupAlpha = 0x080,
    kCanvasDirtyHierarchyOrder = 0x100,
    kCanvasDirtyEvenInactive = 0x200,
    kCanvasDirtyRebatch = 0x400,
};

class CanvasRenderer : public Component
{
public:
    static constexpr int kClassID = kCanvasRendererClassID;

    enum AttachFlags
    {
        kAttachPrimary = 0,
        kAttachMaskEnd = 2,
    };

    explicit CanvasRenderer(MemoryLabel label);
    ~CanvasRenderer() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    int GetClassIDVirtual() const override { return kClassID; }

    void SetColor(const ColorRGBA& color);
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetIsMask(bool isMask);
    bool GetIsMask() const { return m_IsMask; }
    void SetMaterial(Material* material, Texture* texture);
    // By instance ID (0 = none), for callers that hold no pointer.
    void SetMaterialIDs(int32_t materialID, int32_t textureID);
    // A negative count is taken as none.
    void SetVertices(const UIVertex* vertices, int count);
    // Room for `count` vertices that the renderer alone holds, for the caller to write in full
    // before anything reads the renderer; null for none. Marks the vertices changed.
    UIVertex* ReplaceVertices(int count);
    // Draws the first `count` vertices of an array that its other holders never write again.
    void ShareVertices(std::shared_ptr<UIVertex[]> vertices, int count);
    void Clear();
    int GetAbsoluteDepth() const;

    int32_t GetMaterialID() const { return m_MaterialID; }
    int32_t GetMaskMaterialID() const { return m_MaskMaterialID; }
    int32_t GetMaskEndMaterialID() const { return m_MaskEndMaterialID; }
    int32_t GetTextureID() const { return m_TextureID; }
    int GetVertexCount() const { return m_VertexCount; }
    uint16_t GetDirtyFlags() const { return m_DirtyFlags; }
    // The renderer's canvas; null once that canvas is destroyed.
    Canvas* GetCanvas() const;
    CanvasElementSlot& GetPrimarySlot() { return m_PrimarySlot; }
    CanvasElementSlot& GetMaskEndSlot() { return m_MaskEndSlot; }
    void SetNewlyAttached() { m_NewlyAttached = true; }

    // Element collection: claims an element of the rebuilding canvas when the renderer belongs to
    // it; returns the renderer's canvas.
    Canvas* AttachToCanvas(Canvas& rebuilding, int flags);
    void SyncToElements();
    void OnTransformChanged(int flags);
    void OnCanvasGroupChanged();

    static void RegisterClass();

private:
    void MarkDirty(uint16_t bits);
    void CreateMaskMaterials();
    void DestroyMaskMaterials();
    void SetCanvas(Canvas* canvas);
    // The nearest Canvas on the object or above (any state) and hierarchyDirty set up the chain.
    void FindCanvasAndMarkHierarchy(CanvasElementList* oldList);

    ColorRGBA m_Color = ColorRGBA(1, 1, 1, 1);
    std::shared_ptr<UIVertex[]> m_Vertices;
    int32_t m_VertexCount = 0;
    int32_t m_MaterialID = 0;
    int32_t m_MaskMaterialID = 0;
    int32_t m_MaskEndMaterialID = 0;
    int32_t m_TextureID = 0;
    uint16_t m_DirtyFlags = 0;
    bool m_IsMask = false;
    int32_t m_CanvasID = 0;
    bool m_NewlyAttached = false;
    CanvasElementSlot m_PrimarySlot;
    CanvasElementSlot m_MaskEndSlot;
};

void RegisterCanvasRendererClass();
