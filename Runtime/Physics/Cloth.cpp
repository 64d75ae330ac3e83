/*
 * Holds the settings of a cloth and keeps a simulated kit cloth in step with them. The setters
 * correct a value, store it, note that the cloth must wake, and reach the kit if a cloth exists.
 * AwakeFromLoad creates, keeps or releases the cloth, and FixedUpdate sends the acceleration and
 * wakes it. The kit works directly on this class's vertex and index vectors, so these must stay in
 * place while a cloth lives. UpdateTornVertices then brings the render data up to date.
 */
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace cloth_detail
{
constexpr int kExecutionOrder = 0;

struct RandomState
{
    uint32_t x, y, z, w;
};
// Shared by all cloths, so their draws interleave. It begins as zeros, from which NextRandom would
// give nothing but 0; InitializeClass therefore seeds it at registration.
RandomState gRandom;

// Optional attributes may be empty or shorter than the vertex count; an index outside the array is
// skipped.
template <class T>
void CopyTornAttribute(std::vector<T>& values, size_t target, size_t source)
{
    if (target < values.size() && source < values.size())
        values[target] = values[source];
}
}  // namespace cloth_detail

using namespace cloth_detail;

namespace Zelvo
{
Cloth::Cloth(MemoryLabel label) : Behaviour(label), m_FixedNode(this)
{
    // The same defaults appear in Reset and SanitizeStoredSettings and have to match.
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
}

Cloth::~Cloth()
{
    // The kit cloth points into the member vectors, so it must go before they are destroyed.
    ReleaseCloth();
}

void Cloth::Reset()
{
    Behaviour::Reset();
    // Written straight to the fields; a live kit cloth gets them when AwakeFromLoad calls
    // ApplyBaseSettings.
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f(0, 0, 0);
    m_RandomAcceleration = Vector3f(0, 0, 0);
}

void Cloth::ResetRandomGenerator()
{
    // A fixed seed makes the random accelerations repeat from the same start after each level
    // load.
    gRandom = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};
}

// A xorshift generator over four words: the oldest is mixed into the newest and the others move
// up. Right after a reset t is 1 ^ 2048 = 0x801, and the first result is 0xDBFFF5AA.
uint32_t Cloth::NextRandom()
{
    const uint32_t t = gRandom.x ^ (gRandom.x << 11);
    gRandom.x = gRandom.y;
    gRandom.y = gRandom.z;
    gRandom.z = gRandom.w;
    gRandom.w = gRandom.w ^ (gRandom.w >> 19) ^ t ^ (t >> 8);
    return gRandom.w;
}

// ---- validation ----

float Cloth::CheckUnitRange(float value)
{
    if (value < 0.0f)
    {
        ErrorString("value must be greater than or equal to 0");
        return 0.0f;
    }
    if (value > 1.0f)
    {
        ErrorString("value must be smaller than or equal to 1");
        return 1.0f;
    }
    return value;
}

// Unlike CheckUnitRange this refuses 0 as well, and the caller picks the value that takes its
// place.
float Cloth::CheckPositive(float value, float replacement)
{
    if (value <= 0.0f)
    {
        ErrorString("value must be greater than 0");
        return replacement;
    }
    return value;
}

float Cloth::CheckNonNegative(float value)
{
    if (value < 0.0f)
    {
        ErrorString("value must be greater than or equal to 0");
        return 0.0f;
    }
    return value;
}

void Cloth::SetKitFlag(uint32_t flag, bool set)
{
    if (m_KitCloth == nullptr)
        return;
    // The flags are read back and one bit is changed, so the other switches survive. Without a
    // cloth nothing is lost, because SetupClothDesc derives the same bits from the fields.
    const uint32_t flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(set ? (flags | flag) : (flags & ~flag));
}

// ---- setters ----

void Cloth::SetBendingStiffness(float value)
{
    value = CheckUnitRange(value);
    // Compared after the correction: setting 3 while 1 is stored logs an error but does not wake
    // the cloth.
    if (value != m_BendingStiffness)
        m_NeedsWakeUp = true;
    m_BendingStiffness = value;
    if (m_KitCloth == nullptr)
        return;
    // Zero means the feature is off. The coefficient is then not sent, and clearing the flag below
    // does the work; SetDamping follows the same pattern.
    if (value > 0.0f)
        m_KitCloth->setBendingStiffness(value);
    SetKitFlag(physics3d::kClothBending, value > 0.0f);
}

void Cloth::SetStretchingStiffness(float value)
{
    // The kit cannot take 0; a refused value becomes the least stiffness it accepts.
    value = CheckPositive(value, 1e-6f);
    if (value > 1.0f)
    {
        ErrorString("value must be smaller than or equal to 1");
        value = 1.0f;
    }
    if (value != m_StretchingStiffness)
        m_NeedsWakeUp = true;
    m_StretchingStiffness = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = CheckUnitRange(value);
    if (value != m_Damping)
        m_NeedsWakeUp = true;
    m_Damping = value;
    if (m_KitCloth == nullptr)
        return;
    if (value > 0.0f)
        m_KitCloth->setDampingCoefficient(value);
    SetKitFlag(physics3d::kClothDamping, value > 0.0f);
}

void Cloth::SetThickness(float value)
{
    value = CheckPositive(value, 1e-6f);
    if (value != m_Thickness)
        m_NeedsWakeUp = true;
    m_Thickness = value;
    if (m_KitCloth == nullptr)
        return;
    m_KitCloth->setThickness(value);
    // One stored thickness drives both kit values, as it does in SetupClothDesc.
    m_KitCloth->setSelfCollisionThickness(value);
}

void Cloth::SetUseGravity(bool value)
{
    if (value != m_UseGravity)
        m_NeedsWakeUp = true;
    m_UseGravity = value;
    SetKitFlag(physics3d::kClothGravity, value);
}

void Cloth::SetSelfCollision(bool value)
{
    if (value != m_SelfCollision)
        m_NeedsWakeUp = true;
    m_SelfCollision = value;
    SetKitFlag(physics3d::kClothSelfCollision, value);
}

void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    if (!IsFiniteVector(value))
    {
        ErrorString("Cloth.externalAcceleration: the value is infinity or nan and is ignored.");
        return;
    }
    if (!(value == m_ExternalAcceleration))
        m_NeedsWakeUp = true;
    // Not sent from here; FixedUpdate passes the sum of both accelerations to the kit at each
    // step.
    m_ExternalAcceleration = value;
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (!IsFiniteVector(value))
    {
        ErrorString("Cloth.randomAcceleration: the value is infinity or nan and is ignored.");
        return;
    }
    if (!(value == m_RandomAcceleration))
        m_NeedsWakeUp = true;
    // The components are amplitudes per axis, from which DrawRandomAcceleration picks a value of
    // either sign.
    m_RandomAcceleration = value;
}

void Cloth::ApplyBaseSettings()
{
    // Going through the setters sends each stored value to the kit again. The wake flag stays as
    // it was as long as the values are in range, since nothing then differs.
    SetThickness(m_Thickness);
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetDamping(m_Damping);
    SetUseGravity(m_UseGravity);
    SetSelfCollision(m_SelfCollision);
}

// ---- lifecycle ----

void Cloth::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // A cloth that lived through the load has to receive the newly loaded fields; a new one takes
    // them from its description instead.
    if (m_KitCloth != nullptr)
        ApplyBaseSettings();
    Behaviour::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Three cases: without an active object the cloth is released, an existing cloth is kept and
    // woken at the next fixed step, and otherwise one is created.
    if (gameObject == nullptr || !IsActive())
        ReleaseCloth();
    else if (m_KitCloth != nullptr)
        m_NeedsWakeUp = true;
    else
        CreateCloth();
    // Comes last, so that a cloth just created on a disabled or paused component is put to sleep
    // as well.
    if (!GetEnabled() || m_PauseCount != 0)
        PauseSimulation();
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // Deactivation frees the cloth, whereas disabling merely puts it to sleep. A later
    // AwakeFromLoad on an active object has to build a new one.
    ReleaseCloth();
}

void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Behaviour::SetEnabled(enabled);
    if (m_KitCloth == nullptr)
        return;
    if (!enabled || m_PauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::AddPauseRequest(bool pause)
{
    // Requests are counted, so two pauses need two releases: 2, then 1, still asleep, then 0 and
    // awake. The count changes even without a cloth, and AwakeFromLoad honours it later.
    m_PauseCount += pause ? 1 : -1;
    if (m_KitCloth == nullptr)
        return;
    if (m_PauseCount != 0 || !GetEnabled())
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::AddToManager()
{
    // Registering with the fixed manager is what gets FixedUpdate called.
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, kExecutionOrder);
}

void Cloth::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
}

Vector3f Cloth::DrawRandomAcceleration()
{
    float random[3];
    const float amplitude[3] = {m_RandomAcceleration.x, m_RandomAcceleration.y, m_RandomAcceleration.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // The low 23 bits divided by 2 to the 23rd give t from 0 up to, but not including, 1. The
        // next line is amplitude * (1 - 2t): amplitude 4 with t = 0.25 gives 3 - 1 = 2. An axis
        // with amplitude 0 still uses up a draw.
        const float t = float(NextRandom() & 0x7FFFFFu) * (1.0f / 8388608.0f);
        random[axis] = amplitude[axis] * (1.0f - t) - amplitude[axis] * t;
    }
    return Vector3f(random[0], random[1], random[2]);
}

void Cloth::ApplyRandomAcceleration()
{
    const Vector3f total = m_ExternalAcceleration + DrawRandomAcceleration();
    // Expects a live cloth, which FixedUpdate has checked. The stored external acceleration stays
    // free of the random part.
    m_KitCloth->setExternalAcceleration(physics3d::Vec3(total.x, total.y, total.z));
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr)
    {
        ApplyRandomAcceleration();
        // A cloth put to sleep by a pause is not woken by a changed setting. The request is
        // dropped below all the same, because ResumeSimulation wakes the cloth itself.
        if (m_NeedsWakeUp && !m_PausedBySelf)
            m_KitCloth->wakeUp(kWakeUpCounter);
    }
    m_NeedsWakeUp = false;
}

void Cloth::PauseSimulation()
{
    // A cloth that had already gone to sleep is not marked as paused by this class, so
    // ResumeSimulation will leave it asleep.
    if (m_KitCloth == nullptr || m_KitCloth->isSleeping())
        return;
    m_PausedBySelf = true;
    m_KitCloth->putToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_PausedBySelf)
        return;
    // Cleared even when the cloth is gone, so the mark cannot carry over to a later one.
    m_PausedBySelf = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->wakeUp(kWakeUpCounter);
}

void Cloth::ReleaseCloth()
{
    if (m_KitCloth != nullptr)
    {
        // The mesh is reachable through the cloth alone, so its pointer is fetched before the
        // cloth is released. The mesh goes second, since the cloth uses it until then.
        physics3d::ClothMesh* mesh = m_KitCloth->getClothMesh();
        if (m_Scene != nullptr)
            m_Scene->releaseCloth(*m_KitCloth);
        if (mesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        m_KitCloth = nullptr;
    }
    m_PausedBySelf = false;
    // With the counts at 0, UpdateTornVertices treats the vertices of the next cloth as new and
    // not as torn.
    m_ProcessedVertexCount = m_ProcessedIndexCount = 0;
    m_RenderVertexCount = m_RenderIndexCount = 0;
}

// ---- buffers ----

const Vector3f* Cloth::GetRenderPositions() const
{
    // With split buffers several render vertices can share one simulated vertex; otherwise the
    // simulation's own arrays are drawn directly.
    return m_SplitBuffers ? m_RenderPositions.data() : m_Positions.data();
}

const Vector3f* Cloth::GetRenderNormals() const
{
    const std::vector<Vector3f>& normals = m_SplitBuffers ? m_RenderNormals : m_Normals;
    // A cloth without normals yields null, which callers have to expect.
    return normals.empty() ? nullptr : normals.data();
}

const uint16_t* Cloth::GetRenderIndices() const
{
    return m_SplitBuffers ? m_RenderIndices.data() : m_Indices.data();
}

// Cooks the triangles into a memory stream and lets the SDK build the mesh from it. The result
// passes to the caller's description, and ReleaseCloth later frees it together with the cloth.
physics3d::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    physics3d::Cooking* cooking = GetPhysicsCooking();
    physics3d::ClothMesh* mesh = nullptr;
    if (sdk != nullptr && cooking != nullptr)
    {
        physics3d::ClothMeshDesc desc;
        desc.numVertices = m_KitVertexCount;
        // Three indices make a triangle, so 300 source indices give 100.
        desc.numTriangles = m_SourceIndexCount / 3;
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.triangleStrideBytes = 3 * sizeof(uint16_t);
        desc.points = m_Positions.data();
        desc.triangles = m_Indices.data();
        desc.flags = physics3d::kClothMesh16BitIndices | (tearable ? physics3d::kClothMeshTearable : 0);
        MemoryStream stream(nullptr, 0);
        if (cooking->cookClothMesh(desc, stream))
            mesh = sdk->createClothMesh(stream);
    }
    // Covers a missing SDK or cooking library, failed cooking and a mesh the SDK did not create;
    // the caller sees null in each case.
    if (mesh == nullptr)
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
    return mesh;
}

bool Cloth::SetupClothDesc(physics3d::ClothDesc& desc, bool tearable)
{
    physics3d::MeshData& data = desc.meshData;
    // These are raw pointers into the vectors. Resizing one while the cloth lives would leave the
    // kit with a dangling address.
    data.verticesPosBegin = m_Positions.data();
    data.verticesPosByteStride = sizeof(Vector3f);
    data.verticesNormalBegin = m_Normals.empty() ? nullptr : m_Normals.data();
    data.verticesNormalByteStride = sizeof(Vector3f);
    // The maximum is the size of the whole buffer, while the count goes in as a pointer to a
    // member that the kit updates. The room between them is for vertices made by tearing.
    data.maxVertices = static_cast<uint32_t>(m_Positions.size());
    data.numVerticesPtr = &m_KitVertexCount;
    data.indicesBegin = m_Indices.data();
    data.indicesByteStride = sizeof(uint16_t);
    data.maxIndices = static_cast<uint32_t>(m_Indices.size());
    data.numIndicesPtr = &m_KitIndexCount;
    // Parent indices tell which vertex a torn one came from; without that buffer the description's
    // own values for it stay.
    if (!m_ParentIndices.empty())
    {
        data.parentIndicesBegin = m_ParentIndices.data();
        data.parentIndicesByteStride = sizeof(uint16_t);
        data.maxParentIndices = static_cast<uint32_t>(m_ParentIndices.size());
        data.numParentIndicesPtr = &m_KitParentIndexCount;
    }
    data.flags = physics3d::kMeshData16BitIndices;
    GameObject* gameObject = GetGameObjectPtr();
    desc.collisionGroup = static_cast<uint16_t>(gameObject != nullptr ? gameObject->GetLayer() : 0);

    desc.clothMesh = CookClothMesh(tearable);
    // On failure the description is incomplete, and the caller must not create a cloth from it.
    if (desc.clothMesh == nullptr)
        return false;
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    // These bits follow the same rules as the setters, so a cloth behaves alike whether a value
    // was set before or after it was created.
    auto setFlag = [&](uint32_t flag, bool set) { desc.flags = set ? (desc.flags | flag) : (desc.flags & ~flag); };
    setFlag(physics3d::kClothBending, m_BendingStiffness > 0.0f);
    setFlag(physics3d::kClothDamping, m_Damping > 0.0f);
    setFlag(physics3d::kClothGravity, m_UseGravity);
    setFlag(physics3d::kClothSelfCollision, m_SelfCollision);
    return true;
}

const std::vector<ColorRGBA32>& Cloth::GetRenderColors()
{
    // Tearing raises the vertex count, so the array is fitted when asked for. Entries that are
    // missing come out as opaque white, and existing colours stay.
    if (m_Colors.size() != m_RenderVertexCount)
        m_Colors.resize(m_RenderVertexCount, ColorRGBA32(255, 255, 255, 255));
    return m_Colors;
}

void Cloth::UpdateTornVertices()
{
    // P is how many simulated vertices earlier calls handled and K how many the kit has now.
    const uint32_t P = m_ProcessedVertexCount;
    const uint32_t K = m_KitVertexCount;
    // With P at 0 the vertices are the original ones and have no parent to copy from. With P = 100
    // and K = 103, vertices 100 to 102 are treated as torn.
    if (K > P && P > 0)
    {
        const uint32_t n = K - P;
        for (uint32_t k = 0; k < n; ++k)
        {
            const uint32_t vertex = P + k;
            // Without a parent entry the vertex becomes its own parent, and in shared buffers the
            // copies then change nothing.
            const uint32_t parent = vertex < m_ParentIndices.size() ? m_ParentIndices[vertex] : vertex;
            // Attribute arrays are in render numbering: a torn vertex gets the
            // next render vertex and copies its parent's render vertex.
            size_t target = vertex;
            size_t source = parent;
            if (m_SplitBuffers)
            {
                // m_WeldMap leads from render to simulated vertices and m_SimToRender leads back,
                // so both are extended. With 120 render vertices, simulated vertex 100 becomes
                // render vertex 120. Working upwards means a parent torn earlier in this loop
                // already has its entry.
                target = m_WeldMap.size();
                source = parent < m_SimToRender.size() ? m_SimToRender[parent] : 0;
                m_WeldMap.push_back(static_cast<uint16_t>(vertex));
                if (vertex < m_SimToRender.size())
                    m_SimToRender[vertex] = static_cast<uint16_t>(target);
            }
            CopyTornAttribute(m_UV, target, source);
            CopyTornAttribute(m_UV2, target, source);
            CopyTornAttribute(m_Colors, target, source);
            CopyTornAttribute(m_Tangents, target, source);
        }
        m_RenderVertexCount += n;
    }
    if (K > P)
        m_ProcessedVertexCount = K;
    // Shared buffers already hold what the kit wrote, so just the counts have to follow.
    if (!m_SplitBuffers)
    {
        if (m_KitIndexCount > m_ProcessedIndexCount)
            m_ProcessedIndexCount = m_RenderIndexCount = m_KitIndexCount;
        m_RenderVertexCount = std::max(m_RenderVertexCount, m_ProcessedVertexCount);
        return;
    }
    // The map may have outgrown the render buffer, so the smaller size bounds the copy.
    const size_t renderVertices = std::min(m_WeldMap.size(), m_RenderPositions.size());
    for (size_t i = 0; i < renderVertices; ++i)
    {
        const uint16_t sim = m_WeldMap[i];
        // Copied for every mapped vertex at each call, because the simulation moves old vertices
        // too.
        m_RenderPositions[i] = m_Positions[sim];
        m_RenderNormals[i] = m_Normals[sim];
    }
    const uint32_t kitIndices = std::min<uint32_t>(m_KitIndexCount, static_cast<uint32_t>(m_Indices.size()));
    // Indices translated by earlier calls are left alone, and new ones are appended until the
    // render buffer is full. A simulated index outside the map falls back to render vertex 0.
    for (uint32_t i = m_ProcessedIndexCount; i < kitIndices && m_RenderIndexCount < m_RenderIndices.size(); ++i)
    {
        const uint16_t sim = m_Indices[i];
        m_RenderIndices[m_RenderIndexCount++] = sim < m_SimToRender.size() ? m_SimToRender[sim] : 0;
    }
    m_ProcessedIndexCount = std::max(m_ProcessedIndexCount, kitIndices);
}

void Cloth::SanitizeStoredSettings()
{
    float* const fields[] = {&m_BendingStiffness, &m_StretchingStiffness, &m_Damping, &m_Thickness};
    // Paired by index with the pointers above, so both lists need the same order.
    const float defaults[] = {0.0f, 1.0f, 0.0f, 0.2f};
    for (size_t i = 0; i < 4; ++i)
        if (!std::isfinite(*fields[i]))
        {
            ErrorStringObject("Cloth: a stored setting is infinity or nan and is replaced by its default.",
                              GetInstanceID());
            *fields[i] = defaults[i];
        }
    // The range checks come after the finite test because a nan fails both comparisons in
    // CheckUnitRange and would pass unchanged.
    m_BendingStiffness = CheckUnitRange(m_BendingStiffness);
    m_Damping = CheckUnitRange(m_Damping);
    m_Thickness = CheckPositive(m_Thickness, 1e-6f);
    // Ends in the same range as the setter, though a value above 1 is capped without a message.
    m_StretchingStiffness = std::min(CheckPositive(m_StretchingStiffness, 1e-6f), 1.0f);
    for (Vector3f* vector : {&m_ExternalAcceleration, &m_RandomAcceleration})
        if (!IsFiniteVector(*vector))
        {
            ErrorStringObject("Cloth: a stored acceleration is infinity or nan and is replaced by zero.",
                              GetInstanceID());
            *vector = Vector3f(0, 0, 0);
        }
}

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    // The two bools can leave the stream off its alignment, so it is padded before the vectors.
    transfer.Align();
    TransferVector3(transfer, m_ExternalAcceleration, "m_ExternalAcceleration");
    TransferVector3(transfer, m_RandomAcceleration, "m_RandomAcceleration");
}

// The template's body is in this source file, so these instantiations let code elsewhere, such as
// derived classes, link against it.
template void Cloth::Transfer(BinaryReadTransfer&);
template void Cloth::Transfer(BinaryWriteTransfer&);
template void Cloth::Transfer(RemapPPtrTransfer&);
template void Cloth::Transfer(TypeTreeTransfer&);
}  // namespace Zelvo

namespace cloth_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kBehaviourClassID);
    // Registered without a producer function, so a plain Cloth cannot be made through the
    // registry.
    Object::RegisterClass(kClothClassID, kBehaviourClassID, "Cloth", sizeof(Zelvo::Cloth), nullptr, true);
}

void InitializeClass()
{
    // Seeds at once, so that draws made before the first level load already have a usable state.
    Zelvo::Cloth::ResetRandomGenerator();
    GetGlobalCallbacks().levelLoaded.Register(&Zelvo::Cloth::ResetRandomGenerator);
}

void CleanupClass()
{
    // Must name the same function as the registration, so that no callback stays behind after
    // cleanup.
    GetGlobalCallbacks().levelLoaded.Unregister(&Zelvo::Cloth::ResetRandomGenerator);
}
}  // namespace cloth_detail

void RegisterClothClass()
{
    RegisterClassCallbacks(kClothClassID, cloth_detail::RegisterClass, cloth_detail::InitializeClass, nullptr,
                           cloth_detail::CleanupClass);
}
