#include "Runtime/Mesh/Mesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"

namespace mesh_detail
{
AABB BoundsOfPoints(const Vector3f* points, size_t count)
{
    if (count == 0)
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Vector3f minimum = points[0], maximum = points[0];
    for (size_t i = 1; i < count; ++i)
    {
        minimum = Vector3f(std::min(minimum.x, points[i].x), std::min(minimum.y, points[i].y),
                           std::min(minimum.z, points[i].z));
        maximum = Vector3f(std::max(maximum.x, points[i].x), std::max(maximum.y, points[i].y),
                           std::max(maximum.z, points[i].z));
    }
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

uint32_t PrimitiveCount(const SubMesh& subMesh)
{
    const uint32_t n = subMesh.indexCount;
    switch (subMesh.topology)
    {
    case kPrimitiveTriangles:
        return n / 3;
    case kPrimitiveTriangleStrip:
        return n >= 2 ? n - 2 : 0;
    case kPrimitiveQuads:
        return n / 4 * 2;
    case kPrimitiveLines:
        return n / 2;
    case kPrimitiveLineStrip:
        return n >= 1 ? n - 1 : 0;
    case kPrimitivePoints:
        return n;
    default:
        return 0;
    }
}

// A 32-bit index counts from 0 up; a negative one is as far out of range as can be.
uint32_t IndexValue(const void* indices, uint32_t i, bool sixteenBit)
{
    if (sixteenBit)
        return static_cast<const uint16_t*>(indices)[i];
    return static_cast<uint32_t>(static_cast<const int32_t*>(indices)[i]);
}
}

using namespace mesh_detail;

Mesh::Mesh(MemoryLabel label) : NamedObject(label)
{
    m_SubMeshes.resize(1);
}

Mesh::~Mesh()
{
    ReleaseMainThreadResources();
    m_ObjectUsers.Clear();
}

int Mesh::ReleaseMainThreadResources()
{
    SendMessageToUsers(kOnDidModifyMeshDelete);
    ReleaseCollisionMeshes();
    return 1;
}

void Mesh::ReleaseCollisionMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr && m_CollisionTriangleMesh != nullptr)
        physics->ReleaseTriangleMesh(m_CollisionTriangleMesh);
    if (physics != nullptr && m_CollisionConvexMesh != nullptr)
        physics->ReleaseConvexMesh(m_CollisionConvexMesh);
    m_CollisionTriangleMesh = nullptr;
    m_CollisionConvexMesh = nullptr;
}

// ---- vertices ----

uint32_t Mesh::ResizeVertices(uint32_t count, uint32_t channels, const VertexStreamsLayout& layout,
                              const VertexChannelFormats& formats)
{
    const uint32_t before = m_VertexData.GetChannelMask();
    bool layoutAgrees = true;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layoutAgrees = layoutAgrees &&
                       (m_VertexData.GetStream(s).channelMask & ~layout.channelMasks[s]) == 0;
    bool formatsAgree = true;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_VertexData.HasChannel(VertexChannel(c)))
            formatsAgree = formatsAgree && m_VertexData.GetChannel(c).format == formats.channels[c].format &&
                           m_VertexData.GetChannel(c).dimension == formats.channels[c].dimension;
    if (count == m_VertexData.GetVertexCount() && channels == before && layoutAgrees && formatsAgree &&
        (count == 0 || m_VertexData.GetDataPtr() != nullptr))
        return 0;
    m_VertexData.Resize(count, channels, layout, formats);
    return m_VertexData.GetChannelMask() & ~before;
}

uint32_t Mesh::FormatVertices(uint32_t count, uint32_t channels)
{
    return ResizeVertices(count, channels, kSingleStreamLayout, kFullPrecisionFormats);
}

void Mesh::SetVertices(const Vector3f* positions, size_t count)
{
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
                          GetInstanceID());
        return;
    }
    if (count > 0 && positions == nullptr)
        return;
    const uint32_t oldCount = GetVertexCount();
    if (count < oldCount)
        for (uint32_t byte = 0; byte + 1 < m_IndexBuffer.size(); byte += 2)
            if (IndexAt(byte) >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than "
                                  "are referenced by the triangles array.",
                                  GetInstanceID());
                return;
            }
    if (count != oldCount || !IsAvailable(kShaderChannelVertex))
        FormatVertices(static_cast<uint32_t>(count), GetAvailableChannels() | kPositionChannelMask);
    StrideIterator it = m_VertexData.MakeChannelIterator(kShaderChannelVertex);
    for (size_t i = 0; i < count && it.pointer != nullptr; ++i)
        std::memcpy(it.pointer + i * size_t(it.stride), &positions[i], sizeof(Vector3f));
    SetChannelsDirty(kPositionChannelMask, false);
    if (count != oldCount)
    {
        ComputeBounds();
        SendMessageToUsers(kOnDidModifyMeshBounds);
    }
}

void Mesh::GetVertices(std::vector<Vector3f>& positions) const
{
    positions.resize(GetVertexCount());
    StrideIterator it = m_VertexData.MakeChannelIterator(kShaderChannelVertex);
    if (it.pointer == nullptr)
    {
        positions.clear();
        return;
    }
    for (size_t i = 0; i < positions.size(); ++i)
        std::memcpy(&positions[i], it.pointer + i * size_t(it.stride), sizeof(Vector3f));
}

// ---- submeshes and indices ----

uint16_t Mesh::IndexAt(uint32_t byteOffset) const
{
    uint16_t index;
    std::memcpy(&index, m_IndexBuffer.data() + byteOffset, sizeof index);
    return index;
}

bool Mesh::IndexInBuffer(const SubMesh& subMesh) const
{
    return size_t(subMesh.firstByte) + size_t(subMesh.indexCount) * 2 <= m_IndexBuffer.size();
}

void Mesh::SetSubMeshCount(unsigned count, bool recalculate)
{
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        m_IndexBuffer.resize(std::min<size_t>(m_IndexBuffer.size(), m_SubMeshes[count].firstByte));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == m_SubMeshes.size())
        return;
    SubMesh added;
    added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
    m_SubMeshes.resize(count, added);
    if (recalculate)
    {
        ComputeBounds();
        SendMessageToUsers(kOnDidModifyMeshBounds);
    }
}

bool Mesh::SetTriangles(const void* indices, uint32_t count, int submesh, int topology, int flags)
{
    const bool onlyMakeRoom = (flags & kSetTrianglesOnlyMakeRoom) != 0;
    if (indices == nullptr && count != 0 && !onlyMakeRoom)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const bool sixteenBit = (flags & kSetTriangles16BitIndices) != 0;
    if (!onlyMakeRoom)
        for (uint32_t i = 0; i < count; ++i)
            if (IndexValue(indices, i, sixteenBit) >= GetVertexCount())
            {
                ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                                  GetInstanceID());
                return false;
            }

    SubMesh& target = m_SubMeshes[size_t(submesh)];
    const size_t begin = std::min<size_t>(target.firstByte, m_IndexBuffer.size());
    const size_t oldEnd = std::min<size_t>(begin + size_t(target.indexCount) * 2, m_IndexBuffer.size());
    const size_t newSize = size_t(count) * 2;
    if (newSize < oldEnd - begin)
        m_IndexBuffer.erase(m_IndexBuffer.begin() + long(begin + newSize), m_IndexBuffer.begin() + long(oldEnd));
    else
        m_IndexBuffer.insert(m_IndexBuffer.begin() + long(oldEnd), newSize - (oldEnd - begin), uint8_t(0));
    target.indexCount = count;
    target.topology = topology;
    for (size_t i = size_t(submesh) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + m_SubMeshes[i - 1].indexCount * 2;
    if (!onlyMakeRoom)
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint16_t index = static_cast<uint16_t>(IndexValue(indices, i, sixteenBit));
            std::memcpy(m_IndexBuffer.data() + begin + size_t(i) * 2, &index, sizeof index);
        }

    if (flags & kSetTrianglesWholeMesh)
    {
        target.firstVertex = 0;
        target.vertexCount = GetVertexCount();
        target.localAABB = m_LocalAABB;
    }
    else
    {
        UpdateSubMeshVertexRange(submesh);
        if ((flags & kSetTrianglesSkipBounds) == 0)
        {
            RecalculateSubMeshBounds(submesh);
            SendMessageToUsers(kOnDidModifyMeshBounds);
        }
    }
    if (flags & kSetTrianglesMarkCollisionDirty)
        MarkCollisionMeshDirty();
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::GetTriangles(std::vector<uint32_t>& triangles, int submesh) const
{
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& subMesh = m_SubMeshes[size_t(submesh)];
    if (subMesh.topology == kPrimitiveLines || subMesh.topology == kPrimitiveLineStrip ||
        subMesh.topology == kPrimitivePoints)
    {
        ErrorStringObject("Failed getting triangles. Submesh topology is lines or points.", GetInstanceID());
        return;
    }
    if (!IndexInBuffer(subMesh))
        return;
    auto index = [&](uint32_t i) { return uint32_t(IndexAt(subMesh.firstByte + i * 2)); };
    if (subMesh.topology == kPrimitiveTriangles)
    {
        for (uint32_t i = 0; i + 2 < subMesh.indexCount; i += 3)
            triangles.insert(triangles.end(), {index(i), index(i + 1), index(i + 2)});
    }
    else if (subMesh.topology == kPrimitiveTriangleStrip)
    {
        for (uint32_t j = 0; j + 2 < subMesh.indexCount; ++j)
        {
            const uint32_t a = index(j), b = index(j + 1), c = index(j + 2);
            if (a == b || b == c || a == c)
                continue;
            if (j % 2 == 0)
                triangles.insert(triangles.end(), {a, b, c});
            else
                triangles.insert(triangles.end(), {b, a, c});
        }
    }
    else if (subMesh.topology == kPrimitiveQuads)
    {
        for (uint32_t i = 0; i + 3 < subMesh.indexCount; i += 4)
            triangles.insert(triangles.end(),
                             {index(i), index(i + 1), index(i + 2), index(i), index(i + 2), index(i + 3)});
    }
}

void Mesh::GetAllTriangles(std::vector<uint32_t>& triangles) const
{
    triangles.clear();
    for (int submesh = 0; submesh < GetSubMeshCount(); ++submesh)
        GetTriangles(triangles, submesh);
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t count = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        count += PrimitiveCount(subMesh);
    return count;
}

void Mesh::UpdateSubMeshVertexRange(int submesh)
{
    SubMesh& subMesh = m_SubMeshes[size_t(submesh)];
    if (subMesh.indexCount == 0 || !IndexInBuffer(subMesh))
    {
        subMesh.firstVertex = subMesh.vertexCount = 0;
        return;
    }
    uint32_t lowest = 0xFFFFu, highest = 0;
    for (uint32_t i = 0; i < subMesh.indexCount; ++i)
    {
        const uint32_t index = IndexAt(subMesh.firstByte + i * 2);
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
    }
    subMesh.firstVertex = lowest;
    subMesh.vertexCount = highest - lowest + 1;
}

void Mesh::RecalculateSubMeshBounds(int submesh)
{
    SubMesh& subMesh = m_SubMeshes[size_t(submesh)];
    std::vector<Vector3f> positions;
    GetVertices(positions);
    std::vector<Vector3f> referenced;
    if (IndexInBuffer(subMesh))
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
        {
            const uint32_t index = IndexAt(subMesh.firstByte + i * 2);
            if (index < positions.size())
                referenced.push_back(positions[index]);
        }
    subMesh.localAABB = BoundsOfPoints(referenced.data(), referenced.size());
}

// ---- bounds ----

void Mesh::ComputeBounds()
{
    std::vector<Vector3f> positions;
    GetVertices(positions);
    m_LocalAABB = BoundsOfPoints(positions.data(), positions.size());
    for (int submesh = 0; submesh < GetSubMeshCount(); ++submesh)
        RecalculateSubMeshBounds(submesh);
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SendMessageToUsers(kOnDidModifyMeshBounds);
}

void Mesh::RecalculateBounds()
{
    ComputeBounds();
    SendMessageToUsers(kOnDidModifyMeshBounds);
}

// ---- change tracking ----

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if ((changedChannels & kPositionChannelMask) != 0 || indicesChanged)
        MarkCollisionMeshDirty();
    SendMessageToUsers(kOnDidModifyMesh);
}

void Mesh::SendMessageToUsers(const ComponentMessage& message)
{
    if (!HasMessageHandlerTable())
        return;
    m_ObjectUsers.ForEachOwner(
        [&](Object* owner)
        {
            MessageData data = MessageData::FromObject(this, kMeshClassID);
            SendMessageToComponent(*owner, message, data);
        });
}

// ---- collision meshes ----

physics3d::CollisionMesh* Mesh::GetSharedTriangleMesh()
{
    if (m_CollisionTriangleMesh == nullptr)
        if (IPhysics* physics = GetIPhysics())
            m_CollisionTriangleMesh = physics->CreateKitMesh(*this, false, Matrix4x4f(), 0);
    return m_CollisionTriangleMesh;
}

physics3d::CollisionMesh* Mesh::GetSharedConvexMesh()
{
    if (m_CollisionConvexMesh == nullptr)
        if (IPhysics* physics = GetIPhysics())
            m_CollisionConvexMesh = physics->CreateKitMesh(*this, true, Matrix4x4f(), 0);
    return m_CollisionConvexMesh;
}

void Mesh::MarkCollisionMeshDirty()
{
    if (m_CollisionTriangleMesh != nullptr || m_CollisionConvexMesh != nullptr)
        m_CollisionMeshDirty = true;
}

Mesh* CreateMeshObject()
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(kMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeFromLoad(kCreatedAwakeFromLoad);
    return mesh;
}

namespace mesh_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kMeshClassID, kNamedObjectClassID, "Mesh", sizeof(Mesh), ProduceObject<Mesh>, false);
}
}

void RegisterMeshClass()
{
    RegisterClassCallbacks(kMeshClassID, mesh_detail::RegisterClass, nullptr, nullptr, nullptr);
}
