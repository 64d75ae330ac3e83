/*
 * Keeps a mesh renderer tied to its mesh and picks what it draws. UpdateCachedMesh resolves the
 * stored ID to a pointer and enters the renderer in the mesh's user list. Messages about the mesh
 * or transform then only set dirty flags and mark bounds, and GetMeshForRendering settles those
 * flags at the next draw, rebuilding the scaled copy if it is out of date. The class setup also
 * installs the hooks through which other systems reach mesh renderers.
 */
#include "Runtime/MeshRenderer/MeshRenderer.h"

#include <cmath>
#include <limits>

#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/MeshRenderer/GameObjectBounds.h"
#include "Runtime/MeshRenderer/MeshInternalCalls.h"
#include "Runtime/MeshRenderer/RendererInternalCalls.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"

namespace meshrenderer_detail
{
constexpr int kScaleChangedFlag = 8;
// Allowed difference per matrix element: a scale going from 2 to 2.000005 keeps the existing copy,
// one going to 2.001 rebuilds it.
constexpr float kScaleMatrixTolerance = 1e-5f;
constexpr int kHiddenCopyFlags = 13;

MeshRenderer& AsMeshRenderer(Object* receiver)
{
    return *static_cast<MeshRenderer*>(receiver);
}

void TransformChanged(Object* receiver, int, MessageData& data)
{
    MeshRenderer& renderer = AsMeshRenderer(receiver);
    // Moving or rotating leaves a baked copy valid, so only the scale bit marks it dirty; the
    // bounds are marked for any transform change.
    if (data.data & kScaleChangedFlag)
        renderer.OnTransformScaleChanged();
    renderer.SetBoundsDirtyForSkinning();
}

void MeshBoundsChanged(Object* receiver, int, MessageData&)
{
    AsMeshRenderer(receiver).SetBoundsDirtyForSkinning();
}

void MeshDeleted(Object* receiver, int, MessageData&)
{
    AsMeshRenderer(receiver).OnMeshDeleted();
}

void MeshModified(Object* receiver, int, MessageData&)
{
    AsMeshRenderer(receiver).OnMeshModified();
}

bool SameWithin(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

bool LocalAABBOfGameObject(const GameObject& gameObject, Vector3f& center, Vector3f& extents)
{
    AABB bounds;
    const bool found = GetGameObjectLocalBounds(gameObject, bounds);
    center = bounds.center;
    extents = bounds.extents;
    return found;
}

// The hooks receive a plain Component and downcast without a check, so callers must pass a mesh
// renderer.
int HookGetSharedMeshID(Component& renderer)
{
    return static_cast<MeshRenderer&>(renderer).GetSharedMeshID();
}

void HookSetSharedMesh(Component& renderer, int meshInstanceID)
{
    static_cast<MeshRenderer&>(renderer).SetSharedMesh(meshInstanceID);
}

void RegisterRecord()
{
    // The base class is registered before the record that names it as parent.
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kMeshRendererClassID, kRendererClassID, "MeshRenderer", sizeof(MeshRenderer),
                          ProduceObject<MeshRenderer>, false);
}

void InitializeClass()
{
    RegisterMessageHandler(kMeshRendererClassID, kOnTransformChanged, TransformChanged, kIntMessageParameter);
    RegisterMessageHandler(kMeshRendererClassID, kOnDidModifyMeshBounds, MeshBoundsChanged, kNoMessageParameter);
    RegisterMessageHandler(kMeshRendererClassID, kOnDidModifyMeshDelete, MeshDeleted, kMeshClassID);
    RegisterMessageHandler(kMeshRendererClassID, kOnDidModifyMesh, MeshModified, kNoMessageParameter);
    // The current table is fetched, one entry replaced and the whole put back, so entries
    // installed by others survive.
    RendererBatchFunctions functions = GetRendererBatchFunctions();
    functions.renderMeshRendererBatch = MeshRenderer::RenderMultiple;
    SetRendererBatchFunctions(functions);
    MeshRendererHooks hooks;
    hooks.getSharedMeshID = HookGetSharedMeshID;
    hooks.setSharedMesh = HookSetSharedMesh;
    SetMeshRendererHooks(hooks);
    SetLocalAABBProvider(LocalAABBOfGameObject);
    RegisterMeshInternalCalls();
    RegisterRendererInternalCalls();
}
}

using namespace meshrenderer_detail;

MeshRenderer::MeshRenderer(MemoryLabel label) : Renderer(kRendererTypeMesh, label), m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    // Leaves the user list so that the mesh keeps no link to a destroyed renderer. The scaled copy
    // is owned by this renderer and goes with it.
    m_MeshNode.RemoveFromList();
    FreeScaledMesh();
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(DeactivateOperation operation)
{
    Renderer::Deactivate(operation);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int index, uint32_t value)
{
    Renderer::SetSubsetIndex(index, value);
    FreeScaledMesh();
}

void MeshRenderer::SetSharedMesh(int meshInstanceID)
{
    m_MeshID = meshInstanceID;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    // Through the persistent pointer: a mesh asset unloaded since its last use is read again from
    // its file, as the renderer's own scene is.
    Object* object = PPtr<Object>(m_MeshID).Get();
    Mesh* mesh = object != nullptr && object->GetClassIDVirtual() == kMeshClassID ? static_cast<Mesh*>(object)
                                                                                 : nullptr;
    // Assigning the same mesh again changes nothing and keeps the batch. After OnMeshDeleted the
    // cached pointer is null while the ID remains, so a mesh found again under that ID is taken up
    // here with the subset indices untouched.
    if (mesh == m_CachedMesh)
        return;
    // A static-batched renderer given another mesh is no longer part of its batch.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledDirty = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    SetBoundsDirtyForSkinning();
    // The node sits in one mesh's list at a time, so it leaves the old list before joining the new
    // one.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetObjectUsers().PushFront(m_MeshNode);
}

void MeshRenderer::OnMeshModified()
{
    m_MeshChanged = true;
    m_ScaledDirty = true;
    SetBoundsDirtyForSkinning();
}

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    DestroySingleObject(m_ScaledMesh);
    m_ScaledMesh = nullptr;
    m_ScaledDirty = false;
}

Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // With nothing dirty the last decision stands. A static-batched renderer also returns here,
    // with its dirty flag left set.
    if (!m_ScaledDirty || IsStaticBatched())
        return m_ScaledMesh != nullptr ? m_ScaledMesh : m_CachedMesh;
    m_ScaledDirty = false;
    Transform* transform = GetTransformForRendering();
    Matrix4x4f world, scale;
    float uniformScale = 1;
    // A missing transform counts as type 0, so the mesh is drawn directly. Scale (2, 2, 2) also
    // needs no copy, while (1, 1, 2) does.
    const uint8_t type = transform != nullptr ? transform->GetLocalToWorldSplitScale(world, scale, uniformScale) : 0;
    if ((type & kNonUniformScaleTransform) == 0 || !m_CachedMesh->HasVertexData())
    {
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // The comparison is with the scale the copy was built from, not the last one seen, so many
    // tiny changes cannot add up unnoticed. An edited mesh forces a rebuild even at the same
    // scale.
    if (m_ScaledMesh != nullptr && SameWithin(m_ScaledMatrix, scale, kScaleMatrixTolerance) && !m_MeshChanged)
        return m_ScaledMesh;
    if (m_ScaledMesh == nullptr)
    {
        m_ScaledMesh = CreateMeshObject();
        if (m_ScaledMesh == nullptr)
            return m_CachedMesh;
        m_ScaledMesh->SetHideFlags(kHiddenCopyFlags);
    }
    m_MeshChanged = false;
    m_ScaledMatrix = scale;
    m_ScaledMesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh;
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (mesh != nullptr)
        DrawMeshSubmesh(channels, *mesh, subsetIndex);
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (!IsStaticBatched())
    {
        m_LocalBounds = m_CachedMesh->GetBounds();
        return;
    }
    // Stored subset indices may name submeshes the mesh does not have: clamp as drawing does.
    auto subMeshBounds = [&](int material)
    { return m_CachedMesh->GetSubMesh(GetClampedSubMesh(*m_CachedMesh, GetSubsetIndex(material))).localAABB; };
    // Must come before any use of subMeshBounds: with no submeshes there is no valid index to
    // clamp to.
    if (m_CachedMesh->GetSubMeshCount() == 0)
    {
        m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (GetMaterialCount() == 1)
    {
        m_LocalBounds = subMeshBounds(0);
        return;
    }
    // The start values are inverted, so the first box replaces both. Boxes spanning x 0 to 2 and 5
    // to 6 give 0 and 6, hence centre 3 and extent 3.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f minimum(inf, inf, inf), maximum(-inf, -inf, -inf);
    for (int i = 0; i < GetMaterialCount(); ++i)
    {
        const AABB box = subMeshBounds(i);
        minimum = Min(minimum, box.GetMin());
        maximum = Max(maximum, box.GetMax());
    }
    m_LocalBounds = AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

// Renderers batched into the same combined mesh return the same ID; 0 stands for not batched or no
// mesh.
int MeshRenderer::GetStaticBatchMeshID() const
{
    return m_CachedMesh != nullptr && IsStaticBatched() ? m_CachedMesh->GetInstanceID() : 0;
}

int MeshRenderer::GetMeshSortID() const
{
    return m_CachedMesh != nullptr ? int(m_CachedMesh->GetMeshID()) : 0;
}

void RegisterMeshRendererClass()
{
    RegisterClassCallbacks(kMeshRendererClassID, RegisterRecord, InitializeClass, nullptr, nullptr);
}
