#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/Physics3D/Cloth.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CollisionMeshData.h"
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
// 16-bit indices address this many vertices.
constexpr uint32_t kMaxClothVertices = 65536;

struct RandomState
{
    uint32_t x, y, z, w;
};
RandomState gRandom;

// A float channel of the mesh with at least the given dimension, read per source vertex.
template <class T>
bool ReadFloatChannel(const Mesh& mesh, int channel, int dimension, std::vector<T>& out)
{
    out.clear();
    const VertexData& data = mesh.GetVertexData();
    if (!data.HasChannel(channel))
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    const StrideIterator it = data.MakeChannelIterator(channel);
    if (it.pointer == nullptr || info.format != kChannelFormatFloat || info.dimension < dimension)
        return false;
    out.resize(mesh.GetVertexCount());
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], it.pointer + i * size_t(it.stride), sizeof(T));
    return true;
}

bool ReadColors(const Mesh& mesh, std::vector<ColorRGBA32>& out)
{
    out.clear();
    const VertexData& data = mesh.GetVertexData();
    if (!data.HasChannel(kVertexChannelColor))
        return false;
    const StrideIterator it = data.MakeChannelIterator(kVertexChannelColor);
    if (it.pointer == nullptr || data.GetChannel(kVertexChannelColor).format != kChannelFormatColor)
        return false;
    out.resize(mesh.GetVertexCount());
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], it.pointer + i * size_t(it.stride), sizeof(ColorRGBA32));
    return true;
}

bool SameColor(const ColorRGBA32& a, const ColorRGBA32& b)
{
    return a.AsUInt32() == b.AsUInt32();
}

bool SameUV(const Vector2f& a, const Vector2f& b)
{
    return a.x == b.x && a.y == b.y;
}

// Attributes of render vertex `render` filled from source vertex `source`.
template <class T>
void FillAttribute(std::vector<T>& target, const std::vector<T>& source, const std::vector<uint32_t>& renderToSource,
                   size_t size)
{
    if (source.empty())
    {
        target.clear();
        return;
    }
    target.assign(size, T());
    for (size_t i = 0; i < renderToSource.size(); ++i)
        target[i] = source[renderToSource[i]];
}

template <class T>
void CopyTornAttribute(std::vector<T>& values, size_t target, size_t source)
{
    if (target < values.size() && source < values.size())
        values[target] = values[source];
}

Vector3f RotateNoScale(const Matrix4x4f& noScale, const Vector3f& v)
{
    return noScale.MultiplyVector3(v);
}
}  // namespace cloth_detail

using namespace cloth_detail;

namespace Zelvo
{
Cloth::Cloth(MemoryLabel label) : Behaviour(label), m_FixedNode(this)
{
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
}

Cloth::~Cloth()
{
    ReleaseCloth();
}

void Cloth::Reset()
{
    Behaviour::Reset();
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
    gRandom = {1u, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu};
}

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
    const uint32_t flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(set ? (flags | flag) : (flags & ~flag));
}

// ---- setters ----

void Cloth::SetBendingStiffness(float value)
{
    value = CheckUnitRange(value);
    if (value != m_BendingStiffness)
        m_NeedsWakeUp = true;
    m_BendingStiffness = value;
    if (m_KitCloth == nullptr)
        return;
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
    m_RandomAcceleration = value;
}

void Cloth::ApplyBaseSettings()
{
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
    if (m_KitCloth != nullptr)
        ApplyBaseSettings();
    Behaviour::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !IsActive())
        ReleaseCloth();
    else if (m_KitCloth != nullptr)
        m_NeedsWakeUp = true;
    else
        CreateCloth();
    if (!GetEnabled() || m_PauseCount != 0)
        PauseSimulation();
}

void Cloth::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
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
        const float t = float(NextRandom() & 0x7FFFFFu) * (1.0f / 8388608.0f);
        random[axis] = amplitude[axis] * (1.0f - t) - amplitude[axis] * t;
    }
    return Vector3f(random[0], random[1], random[2]);
}

void Cloth::ApplyRandomAcceleration()
{
    const Vector3f total = m_ExternalAcceleration + DrawRandomAcceleration();
    m_KitCloth->setExternalAcceleration(physics3d::Vec3(total.x, total.y, total.z));
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr)
    {
        ApplyRandomAcceleration();
        if (m_NeedsWakeUp && !m_PausedBySelf)
            m_KitCloth->wakeUp(kWakeUpCounter);
    }
    m_NeedsWakeUp = false;
}

void Cloth::PauseSimulation()
{
    if (m_KitCloth == nullptr || m_KitCloth->isSleeping())
        return;
    m_PausedBySelf = true;
    m_KitCloth->putToSleep();
}

void Cloth::ResumeSimulation()
{
    if (!m_PausedBySelf)
        return;
    m_PausedBySelf = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->wakeUp(kWakeUpCounter);
}

void Cloth::ReleaseCloth()
{
    if (m_KitCloth != nullptr)
    {
        physics3d::ClothMesh* mesh = m_KitCloth->getClothMesh();
        if (m_Scene != nullptr)
            m_Scene->releaseCloth(*m_KitCloth);
        if (mesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        m_KitCloth = nullptr;
    }
    m_PausedBySelf = false;
    m_ProcessedVertexCount = m_ProcessedIndexCount = 0;
    m_RenderVertexCount = m_RenderIndexCount = 0;
}

// ---- buffers ----

const Vector3f* Cloth::GetRenderPositions() const
{
    return m_SplitBuffers ? m_RenderPositions.data() : m_Positions.data();
}

const Vector3f* Cloth::GetRenderNormals() const
{
    const std::vector<Vector3f>& normals = m_SplitBuffers ? m_RenderNormals : m_Normals;
    return normals.empty() ? nullptr : normals.data();
}

const uint16_t* Cloth::GetRenderIndices() const
{
    return m_SplitBuffers ? m_RenderIndices.data() : m_Indices.data();
}

bool Cloth::SetupMeshData(const Mesh& mesh, bool toWorld, bool forceSharing, int growth)
{
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> weld;
    if (!ExtractCollisionData(mesh, positions, indices, weld))
        return false;
    const uint32_t N = static_cast<uint32_t>(positions.size());
    const uint32_t I = static_cast<uint32_t>(indices.size());
    const uint32_t V = static_cast<uint32_t>(weld.size());
    if (I == 0)
    {
        ErrorStringObject("Cloth mesh has no triangles.", mesh.GetInstanceID());
        return false;
    }
    // Growth room for tearing must stay within 16-bit indices too.
    if (uint64_t(growth) * N > kMaxClothVertices || uint64_t(V) + uint64_t(growth - 1) * N > kMaxClothVertices)
    {
        ErrorStringObject("Cloth mesh has too many vertices: 16-bit indices address at most 65536.",
                          mesh.GetInstanceID());
        return false;
    }

    // The source vertex that first produced each welded vertex.
    std::vector<uint32_t> firstSource(N, 0);
    std::vector<bool> seen(N, false);
    for (uint32_t i = 0; i < V; ++i)
        if (!seen[weld[i]])
        {
            seen[weld[i]] = true;
            firstSource[weld[i]] = i;
        }

    std::vector<Vector2f> uv, uv2;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;
    std::vector<Vector3f> normals;
    ReadFloatChannel(mesh, kVertexChannelTexCoord0, 2, uv);
    ReadFloatChannel(mesh, kVertexChannelTexCoord1, 2, uv2);
    ReadColors(mesh, colors);
    ReadFloatChannel(mesh, kVertexChannelTangent, 4, tangents);
    const bool hasNormals = ReadFloatChannel(mesh, kVertexChannelNormal, 3, normals);

    bool split = false;
    if (!forceSharing)
        for (uint32_t i = 0; i < V && !split; ++i)
        {
            const uint32_t first = firstSource[weld[i]];
            if (first == i)
                continue;
            split = (!uv.empty() && !SameUV(uv[i], uv[first])) || (!uv2.empty() && !SameUV(uv2[i], uv2[first])) ||
                    (!colors.empty() && !SameColor(colors[i], colors[first]));
        }
    m_SplitBuffers = split;
    if (split)
    {
        m_WeldMap = weld;
        m_SimToRender.assign(size_t(growth) * N, 0);
        for (uint32_t n = 0; n < N; ++n)
            m_SimToRender[n] = static_cast<uint16_t>(firstSource[n]);
    }
    else
    {
        // A skinned cloth maps the renderer's vertices through it.
        if (forceSharing)
            m_WeldMap = weld;
        else
            m_WeldMap.clear();
        m_SimToRender.clear();
    }

    const size_t simSize = std::max<size_t>({N, m_KitVertexCount, size_t(growth) * N});
    m_Positions.assign(simSize, Vector3f(0, 0, 0));
    std::copy(positions.begin(), positions.end(), m_Positions.begin());
    m_Normals.assign(simSize, Vector3f(0, 0, 0));
    m_Indices.assign(size_t(growth) * I, 0);
    std::copy(indices.begin(), indices.end(), m_Indices.begin());
    m_ParentIndices.assign(growth >= 2 ? simSize : 0, 0);
    m_SourceIndexCount = I;

    // Which source vertex each render vertex shows.
    std::vector<uint32_t> renderToSource;
    size_t renderSize;
    if (split)
    {
        std::vector<uint32_t> triangles;
        mesh.GetAllTriangles(triangles);
        m_RenderIndices.assign(triangles.size() + size_t(growth) * I - I, 0);
        for (size_t k = 0; k < triangles.size(); ++k)
            m_RenderIndices[k] = static_cast<uint16_t>(triangles[k]);
        m_RenderIndexCount = static_cast<uint32_t>(triangles.size());
        renderSize = V + size_t(growth - 1) * N;
        m_RenderPositions.assign(renderSize, Vector3f(0, 0, 0));
        m_RenderNormals.assign(renderSize, Vector3f(0, 0, 0));
        m_RenderVertexCount = V;
        renderToSource.resize(V);
        for (uint32_t i = 0; i < V; ++i)
            renderToSource[i] = i;
    }
    else
    {
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_RenderIndices.clear();
        m_RenderVertexCount = N;
        m_RenderIndexCount = I;
        renderSize = simSize;
        renderToSource = firstSource;
    }

    if (hasNormals)
    {
        if (split)
            for (uint32_t i = 0; i < V; ++i)
                m_Normals[weld[i]] = normals[i];
        else
            for (uint32_t n = 0; n < N; ++n)
                m_Normals[n] = normals[firstSource[n]];
    }
    else
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());

    if (!forceSharing)
    {
        FillAttribute(m_UV, uv, renderToSource, renderSize);
        FillAttribute(m_UV2, uv2, renderToSource, renderSize);
        FillAttribute(m_Colors, colors, renderToSource, renderSize);
        FillAttribute(m_Tangents, tangents, renderToSource, renderSize);
    }

    if (toWorld)
    {
        Transform* transform = GetGameObjectPtr() != nullptr
                                   ? static_cast<Transform*>(GetGameObjectPtr()->QueryTransform())
                                   : nullptr;
        if (transform != nullptr)
        {
            const Matrix4x4f& localToWorld = transform->GetLocalToWorldMatrix();
            const Matrix4x4f noScale = transform->GetLocalToWorldMatrixNoScale();
            for (uint32_t n = 0; n < N; ++n)
            {
                m_Positions[n] = localToWorld.MultiplyPoint3(m_Positions[n]);
                m_Normals[n] = RotateNoScale(noScale, m_Normals[n]);
            }
            for (Vector4f& tangent : m_Tangents)
            {
                Vector3f t = RotateNoScale(noScale, Vector3f(tangent.x, tangent.y, tangent.z));
                const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
                t = length <= 1e-5f ? Vector3f(0, 0, 0) : t * (1.0f / length);
                tangent = Vector4f(t.x, t.y, t.z, tangent.w);
            }
        }
    }
    m_KitVertexCount = N;
    if (split)
        for (uint32_t i = 0; i < V; ++i)
        {
            m_RenderPositions[i] = m_Positions[weld[i]];
            m_RenderNormals[i] = m_Normals[weld[i]];
        }
    return true;
}

physics3d::ClothMesh* Cloth::CookClothMesh(bool tearable)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    physics3d::Cooking* cooking = GetPhysicsCooking();
    physics3d::ClothMesh* mesh = nullptr;
    if (sdk != nullptr && cooking != nullptr)
    {
        physics3d::ClothMeshDesc desc;
        desc.numVertices = m_KitVertexCount;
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
    if (mesh == nullptr)
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
    return mesh;
}

bool Cloth::SetupClothDesc(physics3d::ClothDesc& desc, bool tearable)
{
    physics3d::MeshData& data = desc.meshData;
    data.verticesPosBegin = m_Positions.data();
    data.verticesPosByteStride = sizeof(Vector3f);
    data.verticesNormalBegin = m_Normals.empty() ? nullptr : m_Normals.data();
    data.verticesNormalByteStride = sizeof(Vector3f);
    data.maxVertices = static_cast<uint32_t>(m_Positions.size());
    data.numVerticesPtr = &m_KitVertexCount;
    data.indicesBegin = m_Indices.data();
    data.indicesByteStride = sizeof(uint16_t);
    data.maxIndices = static_cast<uint32_t>(m_Indices.size());
    data.numIndicesPtr = &m_KitIndexCount;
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
    if (desc.clothMesh == nullptr)
        return false;
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    desc.userData = this;
    auto setFlag = [&](uint32_t flag, bool set) { desc.flags = set ? (desc.flags | flag) : (desc.flags & ~flag); };
    setFlag(physics3d::kClothBending, m_BendingStiffness > 0.0f);
    setFlag(physics3d::kClothDamping, m_Damping > 0.0f);
    setFlag(physics3d::kClothGravity, m_UseGravity);
    setFlag(physics3d::kClothSelfCollision, m_SelfCollision);
    return true;
}

const std::vector<ColorRGBA32>& Cloth::GetRenderColors()
{
    if (m_Colors.size() != m_RenderVertexCount)
        m_Colors.resize(m_RenderVertexCount, ColorRGBA32(255, 255, 255, 255));
    return m_Colors;
}

void Cloth::UpdateTornVertices()
{
    const uint32_t P = m_ProcessedVertexCount;
    const uint32_t K = m_KitVertexCount;
    if (K > P && P > 0)
    {
        const uint32_t n = K - P;
        for (uint32_t k = 0; k < n; ++k)
        {
            const uint32_t vertex = P + k;
            const uint32_t parent = vertex < m_ParentIndices.size() ? m_ParentIndices[vertex] : vertex;
            // Attribute arrays are in render numbering: a torn vertex gets the
            // next render vertex and copies its parent's render vertex.
            size_t target = vertex;
            size_t source = parent;
            if (m_SplitBuffers)
            {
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
    if (!m_SplitBuffers)
    {
        if (m_KitIndexCount > m_ProcessedIndexCount)
            m_ProcessedIndexCount = m_RenderIndexCount = m_KitIndexCount;
        m_RenderVertexCount = std::max(m_RenderVertexCount, m_ProcessedVertexCount);
        return;
    }
    const size_t renderVertices = std::min(m_WeldMap.size(), m_RenderPositions.size());
    for (size_t i = 0; i < renderVertices; ++i)
    {
        const uint16_t sim = m_WeldMap[i];
        m_RenderPositions[i] = m_Positions[sim];
        m_RenderNormals[i] = m_Normals[sim];
    }
    const uint32_t kitIndices = std::min<uint32_t>(m_KitIndexCount, static_cast<uint32_t>(m_Indices.size()));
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
    const float defaults[] = {0.0f, 1.0f, 0.0f, 0.2f};
    for (size_t i = 0; i < 4; ++i)
        if (!std::isfinite(*fields[i]))
        {
            ErrorStringObject("Cloth: a stored setting is infinity or nan and is replaced by its default.",
                              GetInstanceID());
            *fields[i] = defaults[i];
        }
    m_BendingStiffness = CheckUnitRange(m_BendingStiffness);
    m_Damping = CheckUnitRange(m_Damping);
    m_Thickness = CheckPositive(m_Thickness, 1e-6f);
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
    transfer.Align();
    TransferVector3(transfer, m_ExternalAcceleration, "m_ExternalAcceleration");
    TransferVector3(transfer, m_RandomAcceleration, "m_RandomAcceleration");
}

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
    Object::RegisterClass(kClothClassID, kBehaviourClassID, "Cloth", sizeof(Zelvo::Cloth), nullptr, true);
}

void InitializeClass()
{
    Zelvo::Cloth::ResetRandomGenerator();
    GetGlobalCallbacks().levelLoaded.Register(&Zelvo::Cloth::ResetRandomGenerator);
}

void CleanupClass()
{
    GetGlobalCallbacks().levelLoaded.Unregister(&Zelvo::Cloth::ResetRandomGenerator);
}
}  // namespace cloth_detail

void RegisterClothClass()
{
    RegisterClassCallbacks(kClothClassID, cloth_detail::RegisterClass, cloth_detail::InitializeClass, nullptr,
                           cloth_detail::CleanupClass);
}
