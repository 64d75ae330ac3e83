#pragma once
// SkinnedMeshRenderer: the renderer that draws its mesh deformed by bones (a matrix palette with
// per-vertex bone weights) and blend shapes (weighted vertex offsets) into a vertex buffer of its
// own. Bones are its transform list or, when that is empty, the skeleton of the nearest animator
// through the animator module. Once a frame the visible ones are deformed together on the job
// scheduler; one that becomes visible after that pass is deformed before its first draw. Its
// bounds follow the bone boxes, or come from a stored box computed once.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/MeshUserList.h"

class GPUSkinningInfo;
struct MinMaxAABB;
class Mesh;
class VBO;
struct SkinMeshInfo;
struct SkinMatrixJobRecord;

class SkinnedMeshRenderer;

// A renderer's link in the list of skinned renderers deformed each frame.
struct SkinnedListNode
{
    SkinnedListNode* previous = nullptr;
    SkinnedListNode* next = nullptr;
    SkinnedMeshRenderer* owner = nullptr;
    bool IsInList() const { return next != nullptr; }
};

class SkinnedMeshRenderer : public Renderer
{
public:
    static constexpr int kClassID = kSkinnedMeshRendererClassID;
    static constexpr int kStoredVersion = 2;

    // Flags of PrepareSkin.
    enum
    {
        kSkinIntoCPUArray = 2,      // write the CPU skinned-vertex array, not the vertex buffer
        kSkinRootIsTranslation = 4, // root matrix: translation by minus the root's position (cloth)
        kSkinAllowGPU = 8,
    };

    explicit SkinnedMeshRenderer(MemoryLabel label);
    ~SkinnedMeshRenderer() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- drawing ----
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;

    // ---- script-level properties ----
    void SetSharedMesh(int meshInstanceID);
    Mesh* GetMesh() const;
    int GetSharedMeshID() const { return m_Mesh; }
    void SetBones(const std::vector<int32_t>& transformInstanceIDs);
    const std::vector<int32_t>& GetBones() const { return m_Bones; }
    void SetRootBone(int32_t transformInstanceID) { m_RootBone = transformInstanceID; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetQuality(int bonesPerVertex) { m_Quality = bonesPerVertex; }
    int GetQuality() const { return m_Quality; }
    Transform* GetRootBone() const;
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float value);
    const AABB& GetStoredAABB() const { return m_AABB; }
    void SetStoredAABB(const AABB& box) { m_AABB = box; }
    bool IsStoredAABBDirty() const { return m_DirtyAABB; }
    void SetStoredAABBDirty(bool dirty) { m_DirtyAABB = dirty; }

    // ---- deformation ----
    // Pass 1: the player loop's once-a-frame deformation; pass 0: the physics step's, of the
    // renderers that drive a skinned cloth. out receives the renderers processed.
    static void UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* out);
    // Copies each renderer's CPU skinned vertices into its vertex buffer.
    static void CopySkinnedVerticesToVBOs(const std::vector<SkinnedMeshRenderer*>& renderers);
    // The cloth pass: skins the visible renderers with a cloth into their vertex arrays, hands
    // those to the cloths, steps the cloth scenes (which write back) and uploads the result.
    static void UpdateClothSkinnedMeshes(float deltaTime);
    bool SkinNow(uint32_t channels);
    bool PrepareSkin(uint32_t channels, int flags, SkinMeshInfo& info, SkinMatrixJobRecord* job);
    bool CalculateBonePoses(Matrix4x4f* out, int count);
    bool CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count);
    void BindAnimator();
    void UnbindAnimator();
    bool IsBoundToAnimator() const { return !m_BoneIndexMap.empty(); }
    VBO* GetVBO() const { return m_VBO; }
    const std::vector<uint8_t>& GetSkinnedVertices() const { return m_SkinnedVertices; }
    // The skinned cloth of the physics module that reads this renderer's vertices.
    void SetClothHandle(void* cloth) { m_Cloth = cloth; }
    void* GetClothHandle() const { return m_Cloth; }
    bool IsInVisibleList() const { return m_VisibleNode.IsInList(); }

    // ---- messages ----
    void BecameVisible();
    void BecameInvisible();
    void OnMeshDeleted();
    void OnMeshModified() { m_SourceDirty = true; }
    void OnAnimatorDropsBindings() { UnbindAnimator(); }

private:
    void UpdateCachedMesh();
    void UpdateVisibleListMembership(bool active);
    bool PrepareVBO(bool skinning, bool blending, bool gpu);
    bool PrepareSkinWithGPU(uint32_t channels, int flags, SkinMeshInfo& info, SkinMatrixJobRecord* job);
    void DispatchSkin(SkinMeshInfo& info, bool lastGPU, uint32_t fence, int flags);
    int GetBonesPerVertex() const;
    // The world box of every bone box moved by premultiply x its bone matrix.
    bool CalculateBoneBounds(const Matrix4x4f& premultiply, MinMaxAABB& out);

    // Stored fields.
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    int32_t m_Mesh = 0;
    std::vector<int32_t> m_Bones;
    std::vector<float> m_BlendShapeWeights;
    int32_t m_RootBone = 0;
    AABB m_AABB;
    bool m_DirtyAABB = true;

    // Run-time state.
    Mesh* m_CachedMesh = nullptr;
    int m_ChannelCount = 0;
    MeshUserNode m_MeshNode;
    int32_t m_AnimatorID = 0;
    std::vector<uint16_t> m_BoneIndexMap;
    VBO* m_VBO = nullptr;
    std::vector<uint8_t> m_SkinnedVertices;
    // Where the channels sit in the skinned vertex array; -1 for an absent one.
    struct SkinnedLayout
    {
        uint32_t stride = 0;
        int normalOffset = -1;
        int tangentOffset = -1;
    };
    SkinnedLayout m_SkinnedLayout;
    void HandOverToCloth();
    uint32_t m_MeshChannelMask = 0;
    bool m_SourceDirty = true;
    bool m_SkinNow = false;
    bool m_VisibleFlag = false;
    void* m_Cloth = nullptr;
    GPUSkinningInfo* m_GPUSkinningInfo = nullptr;
    SkinnedListNode m_VisibleNode;
};

// Registers the class, its messages and its internal calls.
void RegisterSkinnedMeshRendererClass();
