/*
 * Draws particles either one renderer at a time through Render or in groups through
 * RenderMultiple, and keeps what both depend on: settings, particle box, mesh cache and scene
 * membership. Loading fills the plain fields first; AwakeFromLoad then resolves the meshes and
 * decides whether the renderer takes part in the scene. InitializeClass hooks the class into
 * component messages, mesh deletion and the batching code. The free functions at the end walk down
 * the child systems, stopping at any that has its own renderer, to merge bounds or prepare
 * rotation axes.
 */
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleMeshData.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Indexed in step with meshIDs. If kMeshSlots grows without a new name here, the extra entries are
// null pointers and Transfer passes them on.
const char* const kMeshNames[ParticleSystemRenderer::kMeshSlots] = {"m_Mesh", "m_Mesh1", "m_Mesh2", "m_Mesh3"};

Camera* CurrentCamera()
{
    CameraManager* cameras = GetCameraManager();
    return cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
}
}  // namespace

// Starts outside the scene; UpdateRenderable switches it on once a particle system is found on the
// game object.
ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label) : Renderer(kRendererTypeParticleSystem, label)
{
    SetRenderable(false);
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->QueryComponentDerivedFrom(kParticleSystemClassID))
                                 : nullptr;
}

ParticleSystemRenderer* GetParticleSystemRenderer(const ParticleSystem& system)
{
    GameObject* gameObject = system.GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<ParticleSystemRenderer*>(gameObject->QueryComponentDerivedFrom(kParticleSystemRendererClassID))
               : nullptr;
}

// SetRenderable is called only when the answer changes, but the bounds are marked dirty on every
// call that finds a system.
void ParticleSystemRenderer::UpdateRenderable()
{
    const bool hasSystem = GetParticleSystem() != nullptr;
    if (hasSystem != IsRenderable())
        SetRenderable(hasSystem);
    if (hasSystem)
        MarkBoundsDirty();
}

// The mesh cache and scene membership depend on other objects, so they are worked out here and not
// in TransferRead.
void ParticleSystemRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    RebuildMeshCache();
    UpdateRenderable();
}

// Empties every slot, then refills from the front. With fields A, none, B, A the cache becomes A,
// B, A and the last slot stays null. Only slots 0 and 1 join a user list, because the second A
// finds the first one's node already listed.
void ParticleSystemRenderer::RebuildMeshCache()
{
    ParticleSystem::SyncJobs();
    for (int j = 0; j < kMeshSlots; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshUserNodes[j].RemoveFromList();
        m_MeshIndices[j].clear();
    }
    int k = 0;
    for (int j = 0; j < kMeshSlots; ++j)
    {
        // An ID that gives no mesh, or a mesh without exactly one submesh, takes no slot, so k can
        // fall behind j but never pass it.
        Mesh* mesh = PPtr<Mesh>(meshIDs[j]).Get();
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        m_CachedMeshes[k] = mesh;
        ReadFirstSubMeshTriangles(*mesh, m_MeshIndices[k]);
        bool listed = false;
        for (int earlier = 0; earlier < k; ++earlier)
            listed = listed || (m_CachedMeshes[earlier] == mesh && m_MeshUserNodes[earlier].IsInList());
        if (!listed)
            mesh->GetObjectUsers().PushFront(m_MeshUserNodes[k]);
        ++k;
    }
}

// The stored pointer is only compared, never followed, so it may be stale. For a mesh held in
// slots 0 and 2, asking for slot 2 finds the listed node at slot 0; once that node has left its
// list, both slots answer null.
Mesh* ParticleSystemRenderer::GetCachedMesh(int slot) const
{
    Mesh* mesh = m_CachedMeshes[slot];
    if (mesh == nullptr)
        return nullptr;
    // The renderer's node for the mesh sits at the first slot that holds it.
    for (int j = 0; j <= slot; ++j)
        if (m_CachedMeshes[j] == mesh && m_MeshUserNodes[j].IsInList())
            return mesh;
    return nullptr;
}

void ParticleSystemRenderer::OnMeshDeleted(const Mesh* mesh)
{
    // Jobs are finished before the cache changes. The null test below keeps empty slots from
    // matching a null argument, and the triangle indices stay until the next rebuild or reset.
    ParticleSystem::SyncJobs();
    for (int j = 0; j < kMeshSlots; ++j)
        if (m_CachedMeshes[j] == mesh && mesh != nullptr)
        {
            m_CachedMeshes[j] = nullptr;
            m_MeshUserNodes[j].RemoveFromList();
        }
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    ClampSettings();
}

void ParticleSystemRenderer::ClampSettings()
{
    // NaN fails both comparisons and lands on 0.
    maxParticleSize = maxParticleSize > 0.0f ? maxParticleSize : 0.0f;
    // For example, 1.7 becomes 1, -0.2 becomes 0 and 0.3 is kept.
    normalDirection = normalDirection > 0.0f ? std::min(normalDirection, 1.0f) : 0.0f;
}

// The values repeat the member initialisers in the header, so a changed default has to be changed
// in both places. The mesh cache is emptied along with the IDs it was built from.
void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    renderMode = kParticleRenderBillboard;
    sortMode = kParticleSortNone;
    maxParticleSize = 0.5f;
    cameraVelocityScale = 0.0f;
    velocityScale = 0.0f;
    lengthScale = 2.0f;
    sortingFudge = 0.0f;
    normalDirection = 1.0f;
    std::fill(meshIDs, meshIDs + kMeshSlots, 0);
    for (int j = 0; j < kMeshSlots; ++j)
    {
        m_CachedMeshes[j] = nullptr;
        m_MeshUserNodes[j].RemoveFromList();
        m_MeshIndices[j].clear();
    }
    m_ParticleBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Reading, writing, remapping and the type tree all run through this one function, so a field
// added, renamed or moved here changes all four together. The order is that of the stored data and
// differs from the member order: the sort mode comes after the normal direction.
template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(renderMode, "m_RenderMode");
    transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(velocityScale, "m_VelocityScale");
    transfer.Transfer(lengthScale, "m_LengthScale");
    transfer.Transfer(sortingFudge, "m_SortingFudge");
    transfer.Transfer(normalDirection, "m_NormalDirection");
    transfer.Transfer(sortMode, "m_SortMode");
    for (int i = 0; i < kMeshSlots; ++i)
        transfer.TransferPPtr(meshIDs[i], kMeshNames[i], "PPtr<Mesh>");
}

void ParticleSystemRenderer::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void ParticleSystemRenderer::TransferRead(BinaryReadTransfer& transfer)
{
    // Finishes running jobs before the stored values overwrite the fields.
    ParticleSystem::SyncJobs();
    Transfer(transfer);
    // Only the renderer's own fields: a read may run on the loading thread, where looking up the
    // game object would load and register objects the thread is still to read itself.
    FixSubsetIndicesSize();
    ClampSettings();
}

void ParticleSystemRenderer::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void ParticleSystemRenderer::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ParticleSystemRenderer", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    m_ParticleBounds = bounds;
    MarkBoundsDirty();
    // The null test has to come before GetGameObject(). An inactive or system-less renderer passes
    // false, so its new box queues no registration.
    SetPendingRegistration(IsRenderable() && GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy());
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_LocalBounds = m_ParticleBounds;
}

// Runs after the base call so that the box computed here is the one left in m_WorldBounds. Without
// a transform, whatever the base call left stands.
void ParticleSystemRenderer::UpdateTransformInfo()
{
    Renderer::UpdateTransformInfo();
    if (const Transform* transform = GetTransformForRendering())
        TransformAABB(m_ParticleBounds, transform->GetPosition(), transform->GetRotation(), m_WorldBounds);
}

// The system is told as well as the base class, so that it can react to being seen or, in the
// function below, to going out of view.
void ParticleSystemRenderer::RendererBecameVisible()
{
    Renderer::RendererBecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->OnRendererBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Renderer::RendererBecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->OnRendererBecameInvisible();
}

void ParticleSystemRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    (void)subsetIndex;
    // The jobs must be done before the particles are counted, since the count and the drawing have
    // to see the same arrays.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetParticleSystem();
    Camera* camera = CurrentCamera();
    GfxDevice* device = GetGfxDevice();
    if (system == nullptr || camera == nullptr || device == nullptr)
        return;
    const size_t total = CountRenderedParticles(*system, true);
    if (total == 0)
        return;
    float sizeBase, sizeSlope;
    ComputeSizeLimit(*camera, maxParticleSize, sizeBase, sizeSlope);
    // A null vertex pointer leaves GenerateAndDrawParticles to get its own vertex memory and issue
    // the draws; RenderParticleGroup passes a pointer when it shares a chunk.
    GenerateAndDrawParticles(*device, sizeBase, sizeSlope, *system, *this, channels, nullptr, total);
}

namespace
{
// Draws renderers [first, first + n) of the batch, sharing one chunk when the total allows.
void RenderParticleGroup(const BatchInstance* instances, size_t n, size_t total, const VertexChannelBinding& channels)
{
    GfxDevice* device = GetGfxDevice();
    Camera* camera = CurrentCamera();
    if (device == nullptr || camera == nullptr || n == 0)
        return;
    // Kept so that it can be put back after the shared draw replaces it.
    const Matrix4x4f view = device->GetViewMatrix();
    DynamicVBO& vbo = device->GetDynamicVBO();
    ParticleQuadVertex* shared = nullptr;
    // Above the limit `shared` stays null and each renderer in the loop draws by itself. Otherwise
    // one chunk holds four vertices per particle and no indices: 100 particles take 400 vertices.
    // If the chunk can't be had, the whole group is skipped.
    if (total <= kMaxParticlesPerChunk)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kParticleQuadChannelMask, static_cast<uint32_t>(total * 4), 0, kDrawQuads, &vertices, &indices))
            return;
        shared = static_cast<ParticleQuadVertex*>(vertices);
    }
    size_t offset = 0;
    for (size_t i = 0; i < n; ++i)
    {
        auto* renderer = static_cast<ParticleSystemRenderer*>(instances[i].renderer);
        ParticleSystem* system = renderer->GetParticleSystem();
        if (system == nullptr)
            continue;
        // Capped at the room left, so that writing stays inside the chunk. With a total of 10 and
        // 6 already written, a system that counts 5 gets 4.
        const size_t count = std::min(CountRenderedParticles(*system, true), total - offset);
        if (count == 0)
            continue;
        float sizeBase, sizeSlope;
        // Worked out per renderer, because each may have its own maxParticleSize even within one
        // group.
        ComputeSizeLimit(*camera, renderer->maxParticleSize, sizeBase, sizeSlope);
        GenerateAndDrawParticles(*device, sizeBase, sizeSlope, *system, *renderer, channels,
                                 shared != nullptr ? shared + offset * 4 : nullptr, count);
        offset += count;
    }
    if (shared == nullptr)
        return;
    // Releases what was written, which is less than was requested if a renderer was skipped or
    // counted fewer particles.
    vbo.ReleaseChunk(static_cast<uint32_t>(offset * 4), 0);
    device->SetViewMatrix(Matrix4x4f());
    vbo.DrawChunk(channels);
    // A quad is two triangles and four vertices, so 50 particles report 100 and 200. A group of
    // one saves nothing and isn't reported.
    if (n >= 2)
        device->AddBatchingStats(static_cast<int>(2 * offset), static_cast<int>(4 * offset), static_cast<int>(n));
    device->SetViewMatrix(view);
}
}  // namespace

void ParticleSystemRenderer::RenderMultiple(const BatchInstance* instances, size_t count,
                                            const VertexChannelBinding& channels)
{
    // One wait covers the whole batch, since both the counting below and the drawing read particle
    // arrays.
    ParticleSystem::SyncJobs();
    std::vector<size_t> particles(count);
    for (size_t i = 0; i < count; ++i)
    {
        ParticleSystem* system = static_cast<ParticleSystemRenderer*>(instances[i].renderer)->GetParticleSystem();
        // A renderer without a system counts as 0 instead of being left out, so that group.first
        // indexes `instances` and `particles` alike.
        particles[i] = system != nullptr ? CountRenderedParticles(*system, true) : 0;
    }
    for (const ParticleGroup& group : GroupParticleRenderers(particles.data(), count))
        RenderParticleGroup(instances + group.first, group.count, group.particles, channels);
}

namespace
{
// The cast is unchecked, so the batching code may call this only for particle system renderers.
int RenderModeOf(const BaseRenderer& renderer)
{
    return static_cast<const ParticleSystemRenderer&>(renderer).renderMode;
}

void RegisterRecord()
{
    // The base has to be registered first, as the next call names it as the parent class.
    RegisterBaseClassIfMissing(kRendererClassID);
    Object::RegisterClass(kParticleSystemRendererClassID, kRendererClassID, "ParticleSystemRenderer",
                          sizeof(ParticleSystemRenderer), ProduceObject<ParticleSystemRenderer>, false);
}

// A system added after its renderer brings the renderer into the scene.
void DidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystemRenderer*>(receiver)->UpdateRenderable();
}

void MeshDeleted(Object* receiver, int, MessageData& data)
{
    // A sender that isn't a mesh is passed on as null, which OnMeshDeleted ignores.
    Object* mesh = data.GetObject();
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(
        mesh != nullptr && mesh->IsDerivedFrom(kMeshClassID) ? static_cast<Mesh*>(mesh) : nullptr);
}

void InitializeClass()
{
    RegisterMessageHandler(kParticleSystemRendererClassID, kOnDidAddComponent, DidAddComponent, kComponentClassID);
    RegisterMessageHandler(kParticleSystemRendererClassID, kOnDidModifyMeshDelete, MeshDeleted, kMeshClassID);
    // The table is read, changed in two entries and written back, so that the entries set for
    // other renderers survive.
    RendererBatchFunctions functions = GetRendererBatchFunctions();
    functions.renderParticleSystemBatch = ParticleSystemRenderer::RenderMultiple;
    functions.getParticleRenderMode = RenderModeOf;
    SetRendererBatchFunctions(functions);
}
}  // namespace

void RegisterParticleSystemRendererClass()
{
    RegisterClassCallbacks(kParticleSystemRendererClassID, RegisterRecord, InitializeClass, nullptr, nullptr);
}

// A descendant with its own renderer ends the walk for its whole branch, because that renderer
// accounts for those particles. The starting system is exempt through `first`.
void CombineParticleSystemBounds(ParticleSystem& system, Vector3f& boundsMin, Vector3f& boundsMax, bool first)
{
    ParticleSystemRenderer* renderer = GetParticleSystemRenderer(system);
    if (renderer != nullptr && !first)
        return;
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    Vector3f low = state.boundsMin, high = state.boundsMax;
    if (!system.GetReadOnlyState().moveWithTransform && renderer != nullptr)
    {
        // World-space particles come into the renderer's space (position and rotation only).
        auto* transform = static_cast<Transform*>(renderer->GetGameObject().QueryTransform());
        if (transform != nullptr)
        {
            // The box is built from centre and half size: corners 2 and 6 on an axis give centre 4
            // and extent 2.
            const AABB world((low + high) * 0.5f, (high - low) * 0.5f);
            AABB local;
            InverseTransformAABB(world, transform->GetPosition(), transform->GetRotation(), local);
            low = local.GetMin();
            high = local.GetMax();
        }
    }
    if (first)
    {
        boundsMin = low;
        boundsMax = high;
    }
    else
    {
        // With the box at 0 to 2 on an axis and a child at 1 to 5, the result is 0 to 5.
        boundsMin = Min(boundsMin, low);
        boundsMax = Max(boundsMax, high);
    }
    for (ParticleSystem* child : GetChildParticleSystems(system))
        CombineParticleSystemBounds(*child, boundsMin, boundsMax, false);
}

// Looks one level down only; callers recurse through the systems returned. A system below a child
// object that has none is therefore not reached.
std::vector<ParticleSystem*> GetChildParticleSystems(ParticleSystem& system)
{
    std::vector<ParticleSystem*> children;
    GameObject* gameObject = system.GetGameObjectPtr();
    auto* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    if (transform == nullptr)
        return children;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* childTransform = transform->GetChild(i);
        GameObject* child = childTransform != nullptr ? childTransform->GetGameObjectPtr() : nullptr;
        if (child != nullptr)
            if (auto* childSystem = static_cast<ParticleSystem*>(child->QueryComponentExactClass(kParticleSystemClassID)))
                children.push_back(childSystem);
    }
    return children;
}

// Stops at descendants with their own renderer, as CombineParticleSystemBounds does. Both the live
// and the staging arrays need the axis, and the tests skip arrays that already have one.
void PrepareMeshParticles(ParticleSystem& system, bool first)
{
    if (!first && GetParticleSystemRenderer(system) != nullptr)
        return;
    if (!system.GetParticles().hasRotationAxis)
        system.GetParticles().EnableRotationAxis();
    if (!system.GetStagingParticles().hasRotationAxis)
        system.GetStagingParticles().EnableRotationAxis();
    for (ParticleSystem* child : GetChildParticleSystems(system))
        PrepareMeshParticles(*child, false);
}
