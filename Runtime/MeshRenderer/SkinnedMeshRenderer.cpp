/*
 * Keeps the state of a skinned mesh renderer and drives its skinning, bounds and drawing. Visible,
 * enabled and active renderers sit in one global list, which UpdateAllSkinnedMeshes walks to
 * prepare matrices, run the matrix jobs and dispatch the skinning. Bone poses come from the
 * renderer's own bone list or, when that is empty, from an animator that is bound on first need.
 * Changes to the mesh arrive as messages and refresh the cached mesh, the blend shape channel
 * count and the animator binding. The list has no lock, so its users have to take turns.
 */
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/StoredArrays.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/MeshRenderer/BlendshapePropertyBinding.h"
#include "Runtime/Modules/IAnimation.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformType.h"
#include "Runtime/Settings/QualitySettings.h"

namespace skinnedmeshrenderer_detail
{
constexpr int kNormalChannelBit = 1 << kVertexChannelNormal;
constexpr int kAnimatorDropsBindingsEvent = 3;
// Meshes with up to this many bones have their bounds computed without a heap allocation.
constexpr int kStackBoneCount = 31;

SkinnedListNode g_VisibleList; // sentinel: next and previous point at the ends
// Created in RegisterSkinnedRecord, deleted in CleanupSkinnedClass and shared by the whole class.
BlendshapePropertyBinding* g_BlendShapeBinding = nullptr;

// An empty ring is a sentinel that points to itself. Repeated calls do nothing, so code that may
// come first can call this freely.
void InitList()
{
    if (g_VisibleList.next == nullptr)
        g_VisibleList.next = g_VisibleList.previous = &g_VisibleList;
}

// The node must not be in the list yet, or its old neighbours would keep pointing at it;
// UpdateVisibleListMembership tests this.
void LinkBack(SkinnedListNode& node)
{
    InitList();
    // The old last node is saved in the new node before the sentinel's previous link is
    // overwritten below.
    node.previous = g_VisibleList.previous;
    node.next = &g_VisibleList;
    g_VisibleList.previous->next = &node;
    g_VisibleList.previous = &node;
}

void Unlink(SkinnedListNode& node)
{
    if (!node.IsInList())
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    // Clearing the links marks the node as out of the list, so a second Unlink returns at once.
    node.previous = node.next = nullptr;
}

SkinnedMeshRenderer& AsSkinned(Object* receiver)
{
    return *static_cast<SkinnedMeshRenderer*>(receiver);
}

void OnBecameVisible(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).BecameVisible();
}

void OnBecameInvisible(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).BecameInvisible();
}

void OnMeshDeleted(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).OnMeshDeleted();
}

void OnMeshModified(Object* receiver, int, MessageData&)
{
    AsSkinned(receiver).OnMeshModified();
}

// userData is the renderer that BindAnimator passed to AddEvent, so the event has to be removed
// before that renderer dies. Other event numbers are ignored.
void AnimatorEvent(void* userData, Object*, int eventIndex)
{
    if (eventIndex == kAnimatorDropsBindingsEvent)
        static_cast<SkinnedMeshRenderer*>(userData)->OnAnimatorDropsBindings();
}

// Bones per vertex the quality level asks for when the renderer leaves it open.
int QualityBlendWeights()
{
    // Without quality settings one bone per vertex is used.
    QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 1;
}

bool IsEmptyBox(const MinMaxAABB& box)
{
    return box.IsEmpty();
}

void RegisterSkinnedRecord()
{
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kSkinnedMeshRendererClassID, kRendererClassID, "SkinnedMeshRenderer",
                          sizeof(SkinnedMeshRenderer), ProduceObject<SkinnedMeshRenderer>, false);
    // A second registration keeps the existing binding object, since the registry holds a pointer
    // to it.
    if (g_BlendShapeBinding == nullptr)
        g_BlendShapeBinding = new BlendshapePropertyBinding();
    GetAnimationBindingRegistry().Register(kSkinnedMeshRendererClassID, BlendshapePropertyBinding::kBindingKind,
                                           g_BlendShapeBinding);
}

Mesh* ClothHookMesh(Component& renderer)
{
    return static_cast<SkinnedMeshRenderer&>(renderer).GetMesh();
}

// Uses the game object's own transform when GetRootBone finds none, and null when there is no game
// object either.
Transform* ClothHookRootBone(Component& renderer)
{
    SkinnedMeshRenderer& skinned = static_cast<SkinnedMeshRenderer&>(renderer);
    Transform* root = skinned.GetRootBone();
    GameObject* gameObject = skinned.GetGameObjectPtr();
    return root != nullptr ? root
                           : gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
}

void ClothHookSetCloth(Component& renderer, void* cloth)
{
    static_cast<SkinnedMeshRenderer&>(renderer).SetClothHandle(cloth);
}

// Gives the cloth code its way into this class through function pointers, then routes the
// visibility and mesh messages to the member functions.
void InitializeSkinnedClass()
{
    InitList();
    SkinnedClothRendererHooks clothHooks;
    clothHooks.getMesh = ClothHookMesh;
    clothHooks.getRootBone = ClothHookRootBone;
    clothHooks.setCloth = ClothHookSetCloth;
    SetSkinnedClothRendererHooks(clothHooks);
    RegisterMessageHandler(kSkinnedMeshRendererClassID, kOnBecameVisible, skinnedmeshrenderer_detail::OnBecameVisible,
                           kNoMessageParameter);
    RegisterMessageHandler(kSkinnedMeshRendererClassID, kOnBecameInvisible,
                           skinnedmeshrenderer_detail::OnBecameInvisible, kNoMessageParameter);
    RegisterMessageHandler(kSkinnedMeshRendererClassID, kOnDidModifyMeshDelete, skinnedmeshrenderer_detail::OnMeshDeleted,
                           kMeshClassID);
    RegisterMessageHandler(kSkinnedMeshRendererClassID, kOnDidModifyMesh, skinnedmeshrenderer_detail::OnMeshModified,
                           kNoMessageParameter);
}

void CleanupSkinnedClass()
{
    // Unregistered before the delete, so that the registry never holds a dangling pointer.
    GetAnimationBindingRegistry().Unregister(kSkinnedMeshRendererClassID, BlendshapePropertyBinding::kBindingKind);
    delete g_BlendShapeBinding;
    g_BlendShapeBinding = nullptr;
}
}  // namespace skinnedmeshrenderer_detail

using namespace skinnedmeshrenderer_detail;

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label)
    : Renderer(kRendererTypeSkinnedMesh, label), m_AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_MeshNode(this)
{
    m_VisibleNode.owner = this;
}

// The list node, the mesh's user node and the animator event all point at this object, so they are
// taken back before its memory goes.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    skinnedmeshrenderer_detail::Unlink(m_VisibleNode);
    m_MeshNode.RemoveFromList();
    UnbindAnimator();
    GfxDevice* device = GetGfxDevice();
    // The device may already be gone at shutdown; its resources are then left alone.
    if (device != nullptr)
    {
        if (m_GPUSkinningInfo != nullptr)
            device->DeleteGPUSkinningInfo(m_GPUSkinningInfo);
        if (m_VBO != nullptr)
            device->DeleteVBO(m_VBO);
    }
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

void SkinnedMeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GfxDevice* device = GetGfxDevice();
    // Created once and kept over repeated loads; the destructor gives it back.
    if (m_GPUSkinningInfo == nullptr && device != nullptr)
        m_GPUSkinningInfo = device->CreateGPUSkinningInfo();
    Renderer::AwakeFromLoad(mode);
    // Has to run before the resize at the end, because it sets m_ChannelCount from the mesh.
    UpdateCachedMesh();
    GameObject* gameObject = GetGameObjectPtr();
    UpdateVisibleListMembership(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    SetBoundsDirtyForSkinning();
    // New weights start at 0 and surplus ones are cut: with three channels, five stored weights
    // shrink to the first three.
    m_BlendShapeWeights.resize(size_t(m_ChannelCount), 0.0f);
}

// Takes the renderer out of the skinning list and the animator's events. CalculateBonePoses binds
// again when poses are next needed.
void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Renderer::Deactivate(operation);
    skinnedmeshrenderer_detail::Unlink(m_VisibleNode);
    UnbindAnimator();
}

// ---- properties ----

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return PPtr<Mesh>(m_Mesh).Get();
}

void SkinnedMeshRenderer::SetSharedMesh(int meshInstanceID)
{
    m_Mesh = meshInstanceID;
    UpdateCachedMesh();
}

// Brings the cached pointer and what is derived from it in line with m_Mesh. It may be called when
// nothing has changed.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh != m_CachedMesh)
    {
        m_SourceDirty = true;
        m_CachedMesh = mesh;
        SetBoundsDirtyForSkinning();
        // The node can be in one mesh's user list at a time, so it leaves the old list before it
        // joins the new one.
        m_MeshNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->GetObjectUsers().PushFront(m_MeshNode);
    }
    // Outside the test above, because the channel count of the same mesh can change.
    m_ChannelCount = m_CachedMesh != nullptr ? int(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
    // The bone index map was built from the mesh's bone hashes, so it is dropped and rebuilt on
    // demand.
    UnbindAnimator();
}

void SkinnedMeshRenderer::OnMeshDeleted()
{
    // The raw pointer must go before the mesh does. m_Mesh keeps its ID, and drawing stops because
    // Render returns without a cached mesh.
    m_CachedMesh = nullptr;
    m_ChannelCount = 0;
}

void SkinnedMeshRenderer::SetBones(const std::vector<int32_t>& transformInstanceIDs)
{
    m_Bones = transformInstanceIDs;
    // A renderer with its own bones takes its poses from them, so the animator binding has no more
    // use.
    if (!m_Bones.empty())
        UnbindAnimator();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    GameObject* gameObject = GetGameObjectPtr();
    SetPendingRegistration(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    MarkBoundsDirty();
}

Transform* SkinnedMeshRenderer::GetRootBone() const
{
    Transform* root = PPtr<Transform>(m_RootBone).Get();
    // Without a root bone the renderer's own transform takes its place, so this is null only if
    // that one is null too.
    return root != nullptr ? root : GetTransformForRendering();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // Stored weights and mesh channels can differ in number, so both limit the index. With five
    // weights and three channels, index 3 gives 0.
    const int count = std::min(int(m_BlendShapeWeights.size()), m_ChannelCount);
    return index >= 0 && index < count ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float value)
{
    // The unsigned cast catches negative indices with the same test: -1 becomes 4294967295.
    if (uint32_t(index) >= uint32_t(m_ChannelCount))
    {
        ErrorStringObject(FormatString("Array index (%d) is out of bounds (size=%d)", index,
                                       int(m_BlendShapeWeights.size())),
                          GetInstanceID());
        return;
    }
    // The weights can lag behind the channel count after a mesh change, so they grow here before
    // the write.
    if (size_t(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize(size_t(m_ChannelCount), 0.0f);
    m_BlendShapeWeights[size_t(index)] = value;
}

// ---- animator binding ----

void SkinnedMeshRenderer::BindAnimator()
{
    // Drops any earlier binding first, or the event would be registered twice.
    UnbindAnimator();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    std::vector<uint32_t>& hashes = mesh->GetBoneNameHashes();
    // Entry i of both arrays must describe the same bone, so unequal lengths can't be bound.
    if (hashes.size() != mesh->GetBindPoses().size())
    {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    Component* animator = gameObject != nullptr ? FindComponentInSelfOrParents(*gameObject, kAnimatorClassID) : nullptr;
    IAnimation* animation = GetIAnimation();
    if (animator == nullptr || animation == nullptr)
        return;
    m_AnimatorID = animator->GetInstanceID();
    m_BoneIndexMap.assign(hashes.size(), 0);
    // A failed binding leaves the map empty, which CalculateBonePoses takes as unbound and tries
    // again at its next call.
    if (!animation->BindBonesToSkeleton(*animator, hashes.data(), int(hashes.size()), m_BoneIndexMap.data()))
        m_BoneIndexMap.clear();
    // Pairs with RemoveEvent in UnbindAnimator, which needs the same function and userData.
    animator->AddEvent(AnimatorEvent, this);
}

void SkinnedMeshRenderer::UnbindAnimator()
{
    // Held by ID: the animator may be gone before the renderer hears of it.
    if (Object* animator = Object::IDToPointer(m_AnimatorID))
        animator->RemoveEvent(AnimatorEvent, this);
    m_BoneIndexMap.clear();
    m_AnimatorID = 0;
}

// ---- bone matrices ----

bool SkinnedMeshRenderer::CalculateBonePoses(Matrix4x4f* out, int count)
{
    // With no bones of its own, the renderer asks the animator for the matrices. Otherwise each
    // bone's transform is read below.
    if (m_Bones.empty() && m_CachedMesh != nullptr && !m_CachedMesh->GetBindPoses().empty())
    {
        // Binding happens here on first need, so dropping a binding elsewhere costs nothing until
        // poses are wanted.
        if (m_BoneIndexMap.empty())
            BindAnimator();
        IAnimation* animation = GetIAnimation();
        Object* animator = Object::IDToPointer(m_AnimatorID);
        if (m_BoneIndexMap.empty() || animation == nullptr || animator == nullptr)
            return false;
        const int n = std::min(count, int(m_BoneIndexMap.size()));
        return animation->CalculateSkinMatrices(*animator, m_BoneIndexMap.data(), n, out);
    }
    // The bone list must cover the whole request: with 20 bones a count of 21 fails before
    // anything is written.
    if (count < 1 || count > int(m_Bones.size()))
        return false;
    // A missing bone gets the identity matrix and does not fail the call. False comes back only
    // when none of the bones was found.
    bool anyResolved = false;
    for (int i = 0; i < count; ++i)
    {
        Transform* bone = PPtr<Transform>(m_Bones[size_t(i)]).Get();
        if (bone != nullptr)
        {
            out[i] = bone->GetLocalToWorldMatrix();
            anyResolved = true;
        }
        else
            out[i].SetIdentity();
    }
    return anyResolved;
}

bool SkinnedMeshRenderer::CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* out, int count)
{
    // The caller must keep count within the number of bind poses and have a cached mesh, as both
    // are used below without a test.
    if (!CalculateBonePoses(out, count))
        return false;
    const std::vector<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindPoses();
    for (int i = 0; i < count; ++i)
    {
        // Each result is root times bone times bind pose. The bone matrix sits in out[i], so the
        // first product goes to a temporary before out[i] is overwritten.
        Matrix4x4f pose;
        MultiplyMatrices4x4(out[i], bindPoses[size_t(i)], pose);
        MultiplyMatrices4x4(root, pose, out[i]);
    }
    return true;
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // A quality of 0 leaves the choice to the quality settings; 1, 2 or 4 overrides them.
    return m_Quality != 0 ? m_Quality : QualityBlendWeights();
}

// ---- skinning passes (the renderers' own skinning is in SkinnedMeshRendererSkinning.cpp) ----

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int pass, std::vector<SkinnedMeshRenderer*>* out)
{
    InitList();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const bool playing = IsPlayMode();
    // Pass 1 may skin on the GPU. Pass 0 writes to CPU arrays, because the cloths read the
    // vertices afterwards.
    const int flags = pass == 1 ? kSkinAllowGPU : (playing ? kSkinIntoCPUArray | kSkinRootIsTranslation
                                                           : kSkinIntoCPUArray);
    // kept and infos grow in step, so infos[i] belongs to kept[i]; jobs has entries only for
    // renderers whose matrices are still to be computed.
    std::vector<SkinnedMeshRenderer*> kept;
    std::vector<SkinMeshInfo> infos;
    std::vector<SkinMatrixJobRecord> jobs;
    std::vector<int> jobOf;
    GPUSkinningInfo* lastGPU = nullptr;
    for (SkinnedListNode* node = g_VisibleList.next; node != &g_VisibleList; node = node->next)
    {
        SkinnedMeshRenderer& renderer = *node->owner;
        // Outside play mode cloths don't run, so renderers with a cloth are skinned in pass 1 like
        // the rest and pass 0 finds none.
        const int rendererPass = renderer.m_Cloth != nullptr && playing ? 0 : 1;
        if (rendererPass != pass)
            continue;
        SkinMeshInfo info;
        SkinMatrixJobRecord job;
        // A renderer that can't be prepared is left out of this pass and of the out list.
        if (!renderer.PrepareSkinWithGPU(renderer.m_MeshChannelMask, flags, info, &job))
            continue;
        kept.push_back(&renderer);
        infos.push_back(info);
        jobOf.push_back(job.destination != nullptr ? int(jobs.size()) : -1);
        if (job.destination != nullptr)
            jobs.push_back(job);
        if (info.skinOnGPU)
            lastGPU = info.gpuSkinningInfo;
    }
    IAnimation* animation = GetIAnimation();
    IAnimation::SkinMatrixJobFunction jobFunction = animation != nullptr ? animation->GetSkinMatrixJob() : nullptr;
    if (!jobs.empty() && jobFunction != nullptr)
    {
        const int group = IsJobSchedulerCreated() ? GetJobScheduler().BeginGroup(int(jobs.size())) : -1;
        // The jobs vector no longer grows here, so the pointers to its records stay valid. A job
        // that has no group or can't be submitted runs on this thread.
        for (SkinMatrixJobRecord& job : jobs)
            if (group < 0 || !GetJobScheduler().SubmitJob(group, jobFunction, &job, nullptr))
                jobFunction(&job);
        // The matrices must be finished before the dispatch below, and the job records are local
        // to this function.
        if (group >= 0)
            GetJobScheduler().WaitForGroup(group);
    }
    if (!kept.empty())
    {
        // Read before the dispatches so that they can carry the number of the fence inserted after
        // the last one.
        const uint32_t fence = device->GetNextCPUFence();
        device->BeginSkinning(int(kept.size()));
        // The flag picks out the renderer with the last GPU skinning info of the pass: if the
        // first and third of four skin on the GPU, only the third gets true.
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i]->DispatchSkin(infos[i], infos[i].skinOnGPU && infos[i].gpuSkinningInfo == lastGPU, fence,
                                  flags);
        device->EndSkinning();
        device->InsertCPUFence();
    }
    // The cloth pass hands the out list's skinned vertices to their cloths.
    if (out != nullptr)
        *out = kept;
}

// The order matters: skin into CPU arrays, give the vertices to the cloths, simulate, then copy to
// the vertex buffers. The simulation step runs even if no cloth renderer is visible.
void SkinnedMeshRenderer::UpdateClothSkinnedMeshes(float deltaTime)
{
    std::vector<SkinnedMeshRenderer*> cloths;
    UpdateAllSkinnedMeshes(0, &cloths);
    for (SkinnedMeshRenderer* renderer : cloths)
        renderer->HandOverToCloth();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SimulateClothScenes(deltaTime);
    CopySkinnedVerticesToVBOs(cloths);
}

// ---- drawing ----

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    // Blend shapes alone are enough; a mesh with neither them nor skin weights is reported and not
    // drawn.
    if (mesh->GetSkin().empty() && mesh->GetBlendShapeData().channels.empty())
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                          GetInstanceID());
        return;
    }
    uint32_t mask = channels.GetSourceMask();
    // A cloth needs normals even when the shader doesn't read them.
    if (m_Cloth != nullptr)
        mask |= kNormalChannelBit;
    // Skins on the spot when the vertices are not ready: after becoming visible, after a mesh
    // change, or when the buffer is missing or lost. If that fails, nothing is drawn.
    if (m_SkinNow || m_SourceDirty || m_VBO == nullptr || m_VBO->IsVertexBufferLost())
        if (!SkinNow(mask))
            return;
    GfxDevice& device = *GetGfxDevice();
    ApplyCustomProperties(device);
    DrawVBOSubmesh(*m_VBO, *mesh, channels, subsetIndex);
}

// Encloses the moved box of each bone, which is far cheaper than going through the vertices. The
// result lies in the space that premultiply leads to. The caller must have a cached mesh.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f& premultiply, MinMaxAABB& out)
{
    Mesh& mesh = *m_CachedMesh;
    const int count = int(mesh.GetBindPoses().size());
    if (count < 1)
        return false;
    Matrix4x4f stackPoses[kStackBoneCount];
    std::vector<Matrix4x4f> heapPoses;
    Matrix4x4f* poses = stackPoses;
    // 31 bones still use the stack array; 32 go to the heap.
    if (count > kStackBoneCount)
    {
        heapPoses.resize(size_t(count));
        poses = heapPoses.data();
    }
    if (!CalculateBonePoses(poses, count))
        return false;
    const std::vector<MinMaxAABB>& boxes = mesh.GetCachedBoneBounds();
    // Vertex weights that name a bone beyond the poses, or too few boxes, make the bounds
    // unusable.
    if (mesh.GetMaxBoneIndex() >= count || int(boxes.size()) < count)
        return false;
    out.Init();
    for (int i = 0; i < count; ++i)
    {
        // An empty box has no real corners, and moving it would spoil the result.
        if (IsEmptyBox(boxes[size_t(i)]))
            continue;
        Matrix4x4f matrix;
        MultiplyMatrices4x4(premultiply, poses[i], matrix);
        AABB moved;
        TransformAABB(boxes[size_t(i)].ToAABB(), matrix, moved);
        // The moved box is axis-aligned again, so its two extreme corners are enough.
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

// Recomputes the world matrix, transform type, inverse scale and both bounds from the root bone.
// Without a root transform the earlier values stay.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetRootBone();
    if (root == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    const uint8_t rootType = root->GetPositionRotationAndType(position, rotation);
    Mesh* mesh = m_CachedMesh;
    // No mesh counts as skinned, which gives a plain matrix without scale.
    const bool skinned = mesh == nullptr || !mesh->GetSkin().empty();
    m_InverseScale = 1.0f;
    // The bone matrices already carry the scale of a skinned mesh, so its world matrix holds
    // rotation and position only. Blend shape meshes with a scaled root take the full matrix
    // below.
    if (skinned || rootType == 0)
    {
        m_WorldMatrix.SetTR(position, rotation);
        m_TransformType = rootType & kOddNegativeScaleTransform;
    }
    else
    {
        m_WorldMatrix = root->GetLocalToWorldMatrix();
        float scale = 1.0f;
        m_TransformType = ClassifyMatrixScale(m_WorldMatrix, scale, 1e-5f);
        // A scale of 2 gives 0.5; a scale of 0 gives 1 and avoids the division.
        m_InverseScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    }
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kNonUniformScaleTransform;
    if (mesh == nullptr)
    {
        m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        TransformAABB(m_LocalBounds, m_WorldMatrix, m_WorldBounds);
        return;
    }

    // Follows the bones' current poses at each call. With the default premultiply matrix the box
    // comes out in world space and is then taken back into the root's frame. If it can't be
    // computed, the stored box below is used.
    if (m_UpdateWhenOffscreen && !mesh->GetSkin().empty())
    {
        MinMaxAABB world;
        if (CalculateBoneBounds(Matrix4x4f(), world))
        {
            m_WorldBounds = world.ToAABB();
            InverseTransformAABB(m_WorldBounds, position, rotation, m_LocalBounds);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        MinMaxAABB local;
        bool ok = false;
        if (mesh->GetSkin().empty())
        {
            local = MinMaxAABB(mesh->GetBounds());
            ok = true;
        }
        else
            ok = CalculateBoneBounds(root->GetWorldToLocalMatrix(), local);
        // On failure the dirty flag stays set, so the next call tries again and the zero box is
        // only temporary.
        if (ok)
        {
            m_AABB = local.ToAABB();
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    // m_AABB lies in the root's scaled space, while m_LocalBounds goes with position and rotation
    // alone. With an unrotated root scaled by 2, an extent of 1 becomes 2 in the world and stays 2
    // in the local bounds.
    if (rootType != 0)
    {
        const Matrix4x4f& localToWorld = root->GetLocalToWorldMatrix();
        TransformAABB(m_AABB, localToWorld, m_WorldBounds);
        AABB world = m_WorldBounds;
        InverseTransformAABB(world, position, rotation, m_LocalBounds);
    }
    else
    {
        m_LocalBounds = m_AABB;
        TransformAABB(m_AABB, position, rotation, m_WorldBounds);
    }
}

// ---- visibility and registration ----

void SkinnedMeshRenderer::UpdateVisibleListMembership(bool active)
{
    // Membership follows from three conditions, so this is called again whenever one of them may
    // have changed.
    const bool member = m_VisibleFlag && GetEnabled() && active;
    // Returning when nothing changes also keeps LinkBack from linking a node twice.
    if (member == m_VisibleNode.IsInList())
        return;
    if (member)
        LinkBack(m_VisibleNode);
    else
        skinnedmeshrenderer_detail::Unlink(m_VisibleNode);
}

void SkinnedMeshRenderer::BecameVisible()
{
    m_VisibleFlag = true;
    // These renderers don't simply follow their own transform, so the scene may hold old bounds
    // for them and is refreshed.
    if (m_UpdateWhenOffscreen || m_RootBone != 0)
    {
        m_TransformDirty = true;
        QueueSceneRefresh();
    }
    GameObject* gameObject = GetGameObjectPtr();
    UpdateVisibleListMembership(gameObject != nullptr && gameObject->IsActiveInHierarchy());
    // The vertices may be stale after a time out of view, so the next Render skins before drawing.
    m_SkinNow = true;
}

// The flag must be cleared first, because the membership test reads it.
void SkinnedMeshRenderer::BecameInvisible()
{
    m_VisibleFlag = false;
    GameObject* gameObject = GetGameObjectPtr();
    UpdateVisibleListMembership(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActiveInHierarchy();
    // With a root bone or offscreen updates, the bounds can move without the renderer's own
    // transform, so they are marked for another computation.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone != 0))
    {
        SetPendingRegistration(true);
        SetBoundsDirtyForSkinning();
    }
    UpdateVisibleListMembership(active);
    Renderer::UpdateSceneRegistration();
}

void RegisterSkinnedMeshRendererClass()
{
    RegisterClassCallbacks(kSkinnedMeshRendererClassID, RegisterSkinnedRecord, InitializeSkinnedClass, nullptr, CleanupSkinnedClass);
}

// ---- stored form ----

namespace skinnedmeshrenderer_detail
{
// Marks for the stored fields' type description.
constexpr int32_t kNotEditableFlag = 0x800;
constexpr int32_t kVectorNodeFlag = 0x200000;

// The type tree gets a named node around the three values; the other transfers handle x, y and z
// directly, so the stored data holds three numbers and no more.
template <class TransferFunction>
void TransferVector3(TransferFunction& transfer, Vector3f& value, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, "Vector3f", &value, kNoFieldFlags);
        transfer.AddActiveMetaFlags(kVectorNodeFlag);
    }
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

template <class TransferFunction>
void TransferBounds(TransferFunction& transfer, AABB& box)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer("m_AABB", "AABB", &box, kNoFieldFlags);
    // A box holds no object references, so the pass that remaps them has nothing to do here.
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>)
    {
        TransferVector3(transfer, box.center, "m_Center");
        TransferVector3(transfer, box.extents, "m_Extent");
    }
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

// False if a component is infinite or not a number.
bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace skinnedmeshrenderer_detail

// One function serves writing, reading, remapping and the type tree, so the field order here is
// the stored format. Moving a field or an Align breaks data already saved.
template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", kNotEditableFlag);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kNotEditableFlag);
    // The bool before it takes one byte, so padding follows to bring the next field back into
    // alignment.
    transfer.Align();
    transfer.TransferPPtr(m_Mesh, "m_Mesh", "PPtr<Mesh>");
    TransferPPtrArray(transfer, m_Bones, "m_Bones", "PPtr<Transform>", kInternalFieldFlag);
    transfer.Align();
    TransferValueArray(transfer, m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.TransferPPtr(m_RootBone, "m_RootBone", "PPtr<Transform>");
    TransferBounds(transfer, m_AABB);
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kInternalFieldFlag);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // A damaged box would poison every bounds test: recompute it instead.
        if (!IsFinite(m_AABB.center) || !IsFinite(m_AABB.extents))
        {
            m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            m_DirtyAABB = true;
        }
        // Other values from a file fall back to 0, the setting that follows the quality level: a
        // stored 3 becomes 0.
        if (m_Quality != 0 && m_Quality != 1 && m_Quality != 2 && m_Quality != 4)
            m_Quality = 0;
    }
}

void SkinnedMeshRenderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SkinnedMeshRenderer::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void SkinnedMeshRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

// Describes the layout: the base node and version come first, and the fields are added below them
// by the same Transfer.
void SkinnedMeshRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SkinnedMeshRenderer", this, kNoFieldFlags);
    transfer.SetVersion(kStoredVersion);
    Transfer(transfer);
    transfer.EndTransfer();
}
