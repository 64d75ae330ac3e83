#pragma once
// Renderer: the abstract component (class 25) behind every drawable component
// (mesh, skinned mesh, sprite, line and particle renderers). It carries the
// stored renderer fields, keeps its BaseRenderer part up to date lazily, and
// keeps itself registered in the renderer scene while it is enabled,
// renderable and on an active game object: enabling, activation and loading
// queue it for the once-per-frame registration pass; disabling, deactivation
// and losing its geometry take it out at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Objects/Component.h"

class CustomPropertyBlock;
class Material;
class Transform;
struct LODGroup;
class Renderer;

// A renderer's link in the list of renderers whose scene registration is pending.
struct RendererListNode
{
    RendererListNode* previous = nullptr;
    RendererListNode* next = nullptr;
    Renderer* owner = nullptr;

    bool IsInList() const { return next != nullptr; }
};

class Renderer : public Component, public BaseRenderer
{
public:
    static constexpr int kClassID = kRendererClassID;

    Renderer(RendererType type, MemoryLabel label);
    ~Renderer() override;

    // ---- object and component operations ----
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // A renderer added at run time starts with one empty material slot.
    void ResetToContextDefaults() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Copies whether some component wants "OnWillRenderObject" into the scene node.
    void SetMessageMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // ---- BaseRenderer operations ----
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    int32_t GetMaterial(int index) const override { return m_Materials[static_cast<size_t>(index)]; }
    int GetSubsetIndex(int materialIndex) const override;

    // The local bounds of what the concrete class draws; the base draws nothing.
    virtual void UpdateLocalAABB() {}

    // ---- scene membership ----
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsRenderable() const { return m_Renderable; }
    // Concrete classes report whether they have something to draw.
    void SetRenderable(bool renderable);
    // Queues the renderer for the registration pass (or takes it off the queue).
    void SetPendingRegistration(bool pending);
    bool IsPendingRegistration() const { return m_PendingNode.IsInList(); }
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    // Enabled, renderable and on a game object that is active in the hierarchy.
    bool ShouldBeInScene() const;
    void RemoveFromScene();
    virtual void UpdateSceneRegistration();
    // Every pending renderer, in list order, each taken off the list before its update.
    static void ProcessPendingRegistrations();

    // ---- bounds ----
    void MarkBoundsDirty();
    // Counts every MarkBoundsDirty of any renderer: unchanged means no renderer's transform
    // information can have changed since it was read.
    static uint32_t GetBoundsChangeCount();
    void SetBoundsDirtyForSkinning();
    // Takes the renderer's scene node into the next refresh of dirty bounds, where the scene copies
    // its transform information again (for a dirty flag set without MarkBoundsDirty).
    void QueueSceneRefresh();

    // ---- materials and subsets ----
    // Exactly n slots (new ones empty); subset indices follow.
    void SetMaterialCount(int count);
    void SetMaterial(int32_t materialInstanceID, int index);
    const std::vector<int32_t, LabelledStlAllocator<int32_t, kMemRenderer>>& GetMaterials() const { return m_Materials; }
    // Fills the identity list first when empty; an index outside the list changes nothing.
    virtual void SetSubsetIndex(int index, uint32_t value);
    void ClearSubsetIndices();
    void FixSubsetIndicesSize();
    const std::vector<uint32_t, LabelledStlAllocator<uint32_t, kMemRenderer>>& GetSubsetIndices() const
    {
        return m_SubsetIndices;
    }
    int32_t GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(int32_t transformInstanceID) { m_StaticBatchRoot = transformInstanceID; }
    // The static batch root (or the hidden identity transform) for a static-batched renderer, else its own.
    Transform* GetTransformForRendering() const;

    // The material of the slot made this renderer's own copy (an empty slot gets a copy of the
    // default material); slots up to the index are added when missing.
    Material* GetAndInstantiateMaterial(int index);
    // The renderer's own property block, made empty on first use. Call UpdateCustomPropertiesHash
    // after changing its values.
    CustomPropertyBlock& GetOrCreateCustomProperties();
    // Frees the renderer's own block and clears the hash.
    void ClearCustomProperties();

    // ---- lighting ----
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    int32_t GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(int32_t transformInstanceID) { m_LightProbeAnchor = transformInstanceID; }
    Vector3f GetLightProbePosition(const Vector3f& defaultPosition) const;
    int32_t& GetLastLightProbeCell() { return m_LastLightProbeCell; }

    // ---- sorting ----
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t uniqueID);
    void SetSortingLayerUserID(uint32_t userID);
    uint32_t GetSortingLayerUserID() const;
    void SetSortingLayerName(const char* name);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int16_t GetSortingLayerIndex() const { return m_SortingLayerIndex; }

    LODGroup* GetLODGroup() const { return m_LODGroup; }

    // Class callbacks: the message handlers, the hidden identity transform.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

private:
    void UpdateSceneNode();
    void UpdateSceneNodeLOD();
    void UpdateSortKey();
    void ApplySortingLayerID(uint32_t uniqueID);

    int32_t m_SceneHandle = -1;
    RendererListNode m_PendingNode;
    std::vector<int32_t, LabelledStlAllocator<int32_t, kMemRenderer>> m_Materials;
    std::vector<uint32_t, LabelledStlAllocator<uint32_t, kMemRenderer>> m_SubsetIndices;
    int32_t m_StaticBatchRoot = 0;
    bool m_Enabled = true;
    bool m_Renderable = true;
    bool m_UseLightProbes = false;
    int32_t m_LightProbeAnchor = 0;
    int32_t m_LastLightProbeCell = -1;
    std::unique_ptr<CustomPropertyBlock> m_OwnedCustomProperties;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayerIndex = 0;
    LODGroup* m_LODGroup = nullptr;
};

void RegisterRendererClass();
