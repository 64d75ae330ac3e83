/*
 * Lets a physics kit cloth move the vertices of a skinned mesh. The renderer hands its skinned
 * vertex buffers to SetSkinnedBuffers, which creates the cloth when needed, folds the vertices
 * into particles through the weld map and passes them to the kit as constraints.
 * WriteBackSimulationIn later spreads the particle results over the same buffers for the cloths of
 * one scene. The late update feeds the root's motion in as acceleration and moves the blend
 * weight, which scales how far particles may stray. The renderer is reached through hooks that may
 * be unset, so callers test them for null.
 */
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"

namespace skinnedcloth_detail
{
constexpr int kLateExecutionOrder = 0;
constexpr size_t kStoredCoefficientSize = 16;
// ApplyCoefficients copies the stored records to the kit's type with memcpy, and reading uses the
// size to bound the count, so both layouts must stay at 16 bytes.
static_assert(sizeof(ClothConstrainCoefficientsRecord) == kStoredCoefficientSize, "four floats a coefficient");
static_assert(sizeof(physics3d::ClothConstrainCoefficients) == kStoredCoefficientSize, "the kit's layout");

// A function-local static is built on first use, so hooks can be set during static initialization,
// whatever order the files are initialized in.
SkinnedClothRendererHooks& RendererHooks()
{
    static SkinnedClothRendererHooks hooks;
    return hooks;
}

// The live skinned cloths, for the cloth scenes' write-back.
std::vector<SkinnedCloth*>& LiveCloths()
{
    static std::vector<SkinnedCloth*> cloths;
    return cloths;
}

// Does nothing for a cloth that is not listed, so releasing twice is harmless to the list.
void Forget(SkinnedCloth* cloth)
{
    std::vector<SkinnedCloth*>& live = LiveCloths();
    live.erase(std::remove(live.begin(), live.end(), cloth), live.end());
}

template <class TransferFunction>
void TransferCoefficient(TransferFunction& transfer, ClothConstrainCoefficientsRecord& c)
{
    transfer.Transfer(c.maxDistance, "maxDistance");
    transfer.Transfer(c.maxDistanceBias, "maxDistanceBias");
    transfer.Transfer(c.collisionSphereRadius, "collisionSphereRadius");
    transfer.Transfer(c.collisionSphereDistance, "collisionSphereDistance");
}

void TransferCoefficients(BinaryWriteTransfer& transfer, std::vector<ClothConstrainCoefficientsRecord>& list)
{
    transfer.WriteArraySize(static_cast<int32_t>(list.size()));
    for (ClothConstrainCoefficientsRecord& c : list)
        TransferCoefficient(transfer, c);
}

void TransferCoefficients(BinaryReadTransfer& transfer, std::vector<ClothConstrainCoefficientsRecord>& list)
{
    int32_t count = 0;
    // A count beyond the bytes left is refused before anything is sized.
    transfer.ReadArraySize(count, kStoredCoefficientSize);
    // Replaces what the list held before; a negative count is taken as zero and leaves it empty.
    list.assign(size_t(std::max(count, 0)), ClothConstrainCoefficientsRecord());
    for (ClothConstrainCoefficientsRecord& c : list)
        TransferCoefficient(transfer, c);
}

// Coefficients are plain floats and hold no object references, so there is nothing to remap.
void TransferCoefficients(RemapPPtrTransfer&, std::vector<ClothConstrainCoefficientsRecord>&)
{
}

void TransferCoefficients(TypeTreeTransfer& transfer, std::vector<ClothConstrainCoefficientsRecord>& list)
{
    transfer.BeginTransfer("m_Coefficients", "vector", &list, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // The type tree describes the element's shape, not the data, so one sample stands for the
    // whole array and an empty list gives the same tree.
    ClothConstrainCoefficientsRecord sample;
    transfer.BeginTransfer("data", "ClothConstrainCoefficients", &sample, kNoFieldFlags);
    TransferCoefficient(transfer, sample);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

bool IsFiniteCoefficient(const ClothConstrainCoefficientsRecord& c)
{
    return std::isfinite(c.maxDistance) && std::isfinite(c.maxDistanceBias) && std::isfinite(c.collisionSphereRadius) &&
           std::isfinite(c.collisionSphereDistance);
}

// The stride counts bytes, not elements: with a stride of 24, index 2 lies 48 bytes after the
// base.
Vector3f* StridedAt(Vector3f* base, uint32_t stride, size_t index)
{
    return reinterpret_cast<Vector3f*>(reinterpret_cast<uint8_t*>(base) + index * stride);
}
}  // namespace skinnedcloth_detail

using namespace skinnedcloth_detail;

void SetSkinnedClothRendererHooks(const SkinnedClothRendererHooks& hooks)
{
    RendererHooks() = hooks;
}

SkinnedCloth::SkinnedCloth(MemoryLabel label) : Zelvo::Cloth(label), m_LateNode(this)
{
    m_RootRotationInverse.SetIdentity();
}

SkinnedCloth::~SkinnedCloth()
{
    // The renderer may already be gone with the game object: deactivation cleared its link.
    ReleaseKitCloth();
}

void SkinnedCloth::Reset()
{
    Zelvo::Cloth::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
    // Emptied here; when a kit cloth is live, AwakeFromLoad grows the list back to one default
    // entry per particle.
    m_Coefficients.clear();
}

void SkinnedCloth::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Zelvo::Cloth::AwakeFromLoad(mode);
    // A live cloth keeps one coefficient per particle whatever was loaded or reset.
    if (m_KitCloth != nullptr)
        ApplyCoefficients();
}

// Looked up anew on each call instead of being cached, so no pointer to a removed renderer is
// kept. Null without a game object or renderer.
Component* SkinnedCloth::FindRenderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<Component*>(gameObject->QueryComponentDerivedFrom(kSkinnedMeshRendererClassID))
               : nullptr;
}

// Falls back to the world origin when there is no renderer, hook or root bone; the cloth then
// feels no root motion.
Vector3f SkinnedCloth::RootPosition() const
{
    Component* renderer = FindRenderer();
    Transform* root = renderer != nullptr && RendererHooks().getRootBone != nullptr
                          ? RendererHooks().getRootBone(*renderer)
                          : nullptr;
    return root != nullptr ? root->GetPosition() : Vector3f(0, 0, 0);
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_LateNode, kLateExecutionOrder);
}

void SkinnedCloth::RemoveFromManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
}

// ---- the kit cloth ----

void SkinnedCloth::ReleaseKitCloth()
{
    // The qualified call matters: this class's own ReleaseCloth calls this function, so an
    // unqualified call would recurse without end.
    Zelvo::Cloth::ReleaseCloth();
    Forget(this);
}

// Beyond releasing the kit cloth, this also clears the renderer's link. The destructor uses
// ReleaseKitCloth directly because it must not look for the renderer.
void SkinnedCloth::ReleaseCloth()
{
    ReleaseKitCloth();
    if (Component* renderer = FindRenderer())
        if (RendererHooks().setCloth != nullptr)
            RendererHooks().setCloth(*renderer, nullptr);
}

void SkinnedCloth::CreateCloth()
{
    // The old cloth goes first, which also takes this object out of the live list, so the
    // push_back below cannot enter it twice.
    ReleaseCloth();
    Component* renderer = FindRenderer();
    const SkinnedClothRendererHooks& hooks = RendererHooks();
    Mesh* mesh = renderer != nullptr && hooks.getMesh != nullptr ? hooks.getMesh(*renderer) : nullptr;
    // Remembered even when creation fails later. SetSkinnedBuffers compares it with the renderer's
    // present mesh to notice a swap; 0 stands for no mesh.
    m_CreatedMeshID = mesh != nullptr ? mesh->GetInstanceID() : 0;
    if (mesh == nullptr)
        return;
    // Motion history starts at the present root, so the first late update does not take an old
    // position for a sudden move.
    m_LastRootPosition = RootPosition();
    m_LastVelocity = Vector3f(0, 0, 0);
    // Linked before the setup steps that can fail. If one does, the link stays, and the next
    // SetSkinnedBuffers tries to create the cloth again.
    if (hooks.setCloth != nullptr)
        hooks.setCloth(*renderer, this);
    if (!SetupMeshData(*mesh, false, true, 1))
        return;
    physics3d::ClothDesc desc;
    if (!SetupClothDesc(desc, false))
        return;
    desc.flags |= physics3d::kClothDisableCollision;
    physics3d::Scene* scene = PhysicsManager::GetClothScene();
    m_KitCloth = scene != nullptr ? scene->createCloth(desc) : nullptr;
    if (m_KitCloth == nullptr)
    {
        ErrorStringObject("Cloth: the physics kit refused the cloth description.", GetInstanceID());
        // No cloth took over the cloth mesh made for the description, so it is released here. A
        // missing cloth scene ends in this branch too.
        if (GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    m_Scene = scene;
    m_KitCloth->userData = this;
    m_ProcessedVertexCount = m_KitVertexCount;
    m_ProcessedIndexCount = m_RenderIndexCount = m_KitIndexCount;
    LiveCloths().push_back(this);
    ApplyCoefficients();
    // Pointers from an earlier hand-over are dropped; WriteBackSimulation does nothing until
    // SetSkinnedBuffers supplies new ones.
    m_OutPositions = nullptr;
    m_OutNormals = nullptr;
    m_OutTangents = nullptr;
    m_OutStride = 0;
}

void SkinnedCloth::ApplyCoefficients()
{
    const size_t particles = m_KitCloth != nullptr ? m_KitCloth->getNbParticles() : m_Positions.size();
    // Existing entries are kept, surplus ones cut off and missing ones filled with defaults, so
    // the kit call below finds one entry per particle.
    m_Coefficients.resize(particles, ClothConstrainCoefficientsRecord());
    if (m_KitCloth == nullptr)
        return;
    static_assert(sizeof(ClothConstrainCoefficientsRecord) == sizeof(physics3d::ClothConstrainCoefficients), "");
    std::vector<physics3d::ClothConstrainCoefficients> kit(particles);
    std::memcpy(kit.data(), m_Coefficients.data(), particles * kStoredCoefficientSize);
    // Only the copy for the kit is scaled: a stored distance of 0.4 at weight 0.25 is passed as
    // 0.1, and at weight 0 it is 0. Scaling m_Coefficients itself would shrink it further with
    // each blend step.
    if (m_BlendWeight != 1.0f)
        for (physics3d::ClothConstrainCoefficients& c : kit)
            c.maxDistance *= m_BlendWeight;
    m_KitCloth->setConstrainCoefficients(kit.data(), kStoredCoefficientSize);
}

// ---- hand-over and write-back ----

void SkinnedCloth::SetSkinnedBuffers(Vector3f* positions, Vector3f* normals, float* tangents, uint32_t stride)
{
    Component* renderer = FindRenderer();
    Mesh* mesh = renderer != nullptr && RendererHooks().getMesh != nullptr ? RendererHooks().getMesh(*renderer)
                                                                            : nullptr;
    // A stride below the size of one vector would make neighbouring vertices overlap.
    if (positions == nullptr || stride < sizeof(Vector3f))
        return;
    // Any of these means the weld map does not fit the incoming buffers: no cloth yet, another
    // mesh, or the same mesh with a different vertex count.
    if (m_KitCloth == nullptr || mesh == nullptr || mesh->GetInstanceID() != m_CreatedMeshID ||
        mesh->GetVertexCount() != m_WeldMap.size())
        CreateCloth();
    if (m_KitCloth == nullptr)
        return;
    Transform* root = renderer != nullptr && RendererHooks().getRootBone != nullptr
                          ? RendererHooks().getRootBone(*renderer)
                          : nullptr;
    // For a unit quaternion the conjugate is the inverse. The matrix is kept for the write-back,
    // so the results are turned by the rotation the root had at this hand-over.
    QuaternionToMatrix(Conjugate(root != nullptr ? root->GetRotation() : Quaternionf::identity()),
                       m_RootRotationInverse);
    // Welded vertices share a particle and the last one wins: with the map {0, 1, 0}, vertices 0
    // and 2 both write particle 0 and vertex 2's values stay. Entries beyond the particle arrays
    // are skipped.
    for (size_t i = 0; i < m_WeldMap.size(); ++i)
    {
        const uint16_t sim = m_WeldMap[i];
        if (sim >= m_Positions.size())
            continue;
        m_Positions[sim] = *StridedAt(positions, stride, i);
        if (normals != nullptr)
            m_Normals[sim] = *StridedAt(normals, stride, i);
    }
    // Happens once after a request: the particles themselves are put on the skinned pose. On other
    // frames only their constraints move and the simulation keeps its own positions.
    if (m_ResetPositions)
    {
        m_ResetPositions = false;
        m_KitCloth->setPositions(m_Positions.data(), sizeof(Vector3f));
    }
    m_KitCloth->setConstrainPositions(m_Positions.data(), sizeof(Vector3f));
    if (normals != nullptr)
        m_KitCloth->setConstrainNormals(m_Normals.data(), sizeof(Vector3f));
    // The pointers are kept, not the contents, so the caller's buffers must stay valid until
    // WriteBackSimulation has written to them.
    m_OutPositions = positions;
    m_OutNormals = normals;
    m_OutTangents = tangents;
    m_OutStride = stride;
}

void SkinnedCloth::WriteBackSimulation()
{
    if (m_OutPositions == nullptr)
        return;
    // Rotated once per particle before being spread out; doing it in the vertex loop would turn a
    // particle shared by two vertices twice.
    for (Vector3f& p : m_Positions)
        p = m_RootRotationInverse.MultiplyVector3(p);
    for (Vector3f& n : m_Normals)
        n = m_RootRotationInverse.MultiplyVector3(n);
    for (size_t i = 0; i < m_WeldMap.size(); ++i)
    {
        const uint16_t sim = m_WeldMap[i];
        if (sim >= m_Positions.size())
            continue;
        *StridedAt(m_OutPositions, m_OutStride, i) = m_Positions[sim];
        if (m_OutNormals != nullptr)
            *StridedAt(m_OutNormals, m_OutStride, i) = m_Normals[sim];
        // Tangents are not simulated or welded. Each vertex's own tangent is rotated in place in
        // the buffer, and only its first three floats change.
        if (m_OutTangents != nullptr)
        {
            Vector3f* tangent = reinterpret_cast<Vector3f*>(reinterpret_cast<uint8_t*>(m_OutTangents) + i * m_OutStride);
            *tangent = m_RootRotationInverse.MultiplyVector3(*tangent);
        }
    }
}

uint32_t SkinnedCloth::CountParticlesIn(const physics3d::Scene& scene)
{
    uint32_t particles = 0;
    // The list spans all scenes, so cloths of other scenes are passed over here.
    for (SkinnedCloth* cloth : LiveCloths())
        if (cloth->m_Scene == &scene && cloth->m_KitCloth != nullptr)
            particles += cloth->m_KitCloth->getNbParticles();
    return particles;
}

void SkinnedCloth::WriteBackSimulationIn(const physics3d::Scene& scene)
{
    for (SkinnedCloth* cloth : LiveCloths())
        if (cloth->m_Scene == &scene)
            cloth->WriteBackSimulation();
}

// ---- the frame ----

void SkinnedCloth::ApplyLateAcceleration(float deltaTime)
{
    const Vector3f random = DrawRandomAcceleration();
    // With a zero or negative frame time the inverse is 0, which removes both motion terms and
    // leaves the external and random acceleration.
    const float inverse = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    const Vector3f position = RootPosition();
    // Last minus present position, so this points against the root's movement, as the air seems to
    // flow past it. Moving from x = 0 to 1 in 0.5 s gives -2. With scales 0.5 and 1 and no earlier
    // velocity, the terms add -2 * 2 * 0.5 = -2 and -(0 + 2) * 2 * 1 = -4, so -6 in total.
    const Vector3f velocity = (m_LastRootPosition - position) * inverse;
    const Vector3f acceleration = m_ExternalAcceleration + random +
                                  velocity * Magnitude(velocity) * m_WorldVelocityScale -
                                  (m_LastVelocity - velocity) * inverse * m_WorldAccelerationScale;
    // Stored after the formula has used the old values; any earlier and both differences would be
    // zero.
    m_LastRootPosition = position;
    m_LastVelocity = velocity;
    m_KitCloth->setExternalAcceleration(physics3d::Vec3(acceleration.x, acceleration.y, acceleration.z));
}

void SkinnedCloth::LateUpdate()
{
    TimeManager* time = GetTimeManager();
    LateUpdateBy(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void SkinnedCloth::LateUpdateBy(float deltaTime)
{
    // ApplyLateAcceleration uses the kit cloth without a test, so it is guarded here. The blend
    // below still advances without a cloth.
    if (m_KitCloth != nullptr)
        ApplyLateAcceleration(deltaTime);
    if (m_BlendWeight == m_BlendTarget)
        return;
    // Zero blend time jumps to the target and avoids a division by zero. Otherwise the weight
    // moves by deltaTime / m_BlendTime and is clamped at the target: 0.02 s of a 0.1 s blend moves
    // it by 0.2.
    if (m_BlendTime == 0.0f)
        m_BlendWeight = m_BlendTarget;
    else if (m_BlendWeight < m_BlendTarget)
        m_BlendWeight = std::min(m_BlendTarget, m_BlendWeight + deltaTime / m_BlendTime);
    else
        m_BlendWeight = std::max(m_BlendTarget, m_BlendWeight - deltaTime / m_BlendTime);
    ApplyCoefficients();
    // A finished fade-out switches the component off, so the cloth stays enabled while it is still
    // fading.
    if (m_BlendWeight == 0.0f && m_BlendTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    // Without this, enabling an already enabled cloth would restart its fade-in and reset its
    // particles.
    if (enabled == GetEnabled())
        return;
    Zelvo::Cloth::SetEnabled(enabled);
    Component* renderer = FindRenderer();
    if (enabled)
    {
        // Starts fully on the skinned pose and fades in over 0.1 s. The next hand-over resets the
        // particles, and root movement made while disabled is not counted as velocity.
        m_BlendWeight = 0.0f;
        m_BlendTarget = 1.0f;
        m_BlendTime = 0.1f;
        m_ResetPositions = true;
        m_LastRootPosition = RootPosition();
        m_LastVelocity = Vector3f(0, 0, 0);
    }
    // The renderer is given this cloth only while a kit cloth exists; otherwise its link is
    // cleared.
    if (renderer != nullptr && RendererHooks().setCloth != nullptr)
        RendererHooks().setCloth(*renderer, enabled && m_KitCloth != nullptr ? this : nullptr);
}

// ---- transfer ----

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    // Base fields come first and the coefficient list last; this order is the stored layout shared
    // by the transfer kinds.
    Zelvo::Cloth::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    TransferCoefficients(transfer, m_Coefficients);
}

void SkinnedCloth::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SkinnedCloth::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    SanitizeStoredSettings();
    // The two scales are replaced as a pair, even if just one of them is not finite.
    if (!std::isfinite(m_WorldVelocityScale) || !std::isfinite(m_WorldAccelerationScale))
    {
        WarningStringObject("SkinnedCloth: a stored world scale is infinity or nan; 0.5 and 1 are used.",
                            GetInstanceID());
        m_WorldVelocityScale = 0.5f;
        m_WorldAccelerationScale = 1.0f;
    }
    // One bad float replaces the whole coefficient. The number of entries is not checked here,
    // since ApplyCoefficients fits the list to the particles.
    for (ClothConstrainCoefficientsRecord& c : m_Coefficients)
        if (!IsFiniteCoefficient(c))
        {
            WarningStringObject("SkinnedCloth: a stored coefficient is infinity or nan; (0.05, 0, 0.5, 0) is used.",
                                GetInstanceID());
            c = ClothConstrainCoefficientsRecord();
        }
}

void SkinnedCloth::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void SkinnedCloth::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SkinnedCloth", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace skinnedcloth_detail
{
void RegisterSkinnedClothRecord()
{
    // The base class record has to be there before a class that names it as its parent is
    // registered.
    RegisterBaseClassIfMissing(kClothClassID);
    Object::RegisterClass(kSkinnedClothClassID, kClothClassID, "SkinnedCloth", sizeof(SkinnedCloth),
                          ProduceObject<SkinnedCloth>, false);
}
}

void RegisterSkinnedClothClass()
{
    RegisterClassCallbacks(kSkinnedClothClassID, skinnedcloth_detail::RegisterSkinnedClothRecord, nullptr, nullptr,
                           nullptr);
}
