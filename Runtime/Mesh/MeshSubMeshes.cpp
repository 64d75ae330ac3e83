/*
 * Manages 16-bit indices held as bytes in one buffer and derives vertex ranges, bounds and
 * primitive counts from them. SetTriangles checks its input, resizes the submesh's slice, moves
 * the later submeshes along, writes the indices and then refreshes the range and box. Code that
 * scans stored indices tests IndexInBuffer first and then reads through IndexAt. Where users are
 * told of new bounds, the values are stored before the message and the notification go out.
 */
#include "Runtime/Mesh/Mesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/TriangleStrips.h"

// A mesh's submeshes: their index ranges in the shared index buffer, their vertex ranges and
// bounds, and the bounds of the whole mesh.
namespace meshsubmeshes_detail
{
// The box is built from its centre and half its size: a minimum of 1 and a maximum of 5 give 3 and
// 2. Without points the result is a zero box at the origin, and points[0] is not read.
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

// Quads count as two triangles each, so 8 indices give 4. Leftover indices are dropped: 7 in a
// triangle list make 2. The guards on strips keep the unsigned subtraction from wrapping, as a
// strip of 1 index would otherwise count 4294967295.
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
    // Here -1 becomes 4294967295, which the vertex count test in SetTriangles turns away.
    return static_cast<uint32_t>(static_cast<const int32_t*>(indices)[i]);
}
}  // namespace meshsubmeshes_detail

using namespace meshsubmeshes_detail;

// ---- submeshes and indices ----

uint16_t Mesh::IndexAt(uint32_t byteOffset) const
{
    // The offset is in bytes and is not checked here; callers make sure of the range with
    // IndexInBuffer. memcpy reads the value from the byte buffer without asking for alignment.
    uint16_t index;
    std::memcpy(&index, m_IndexBuffer.data() + byteOffset, sizeof index);
    return index;
}

bool Mesh::IndexInBuffer(const SubMesh& subMesh) const
{
    // Widening before the arithmetic keeps large counts from wrapping in 32 bits where size_t is
    // wider. A start of 12 with 6 indices needs a buffer of at least 24 bytes.
    return size_t(subMesh.firstByte) + size_t(subMesh.indexCount) * 2 <= m_IndexBuffer.size();
}

// Only the start of the submesh is checked, so a caller that reads all its indices needs
// IndexInBuffer too. An empty submesh at the very end of the buffer yields null. The pointer goes
// stale once the buffer is resized.
const uint16_t* Mesh::GetSubMeshIndexPointer(int submesh) const
{
    if (m_IndexBuffer.empty() || submesh < 0 || submesh >= GetSubMeshCount() ||
        m_SubMeshes[size_t(submesh)].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[size_t(submesh)].firstByte);
}

void Mesh::SetSubMeshCount(unsigned count, bool recalculate)
{
    WaitOnCPUFence();
    // Dropping all submeshes leaves the mesh bounds as they are and notifies nobody.
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        // Cuts the buffer where the first dropped submesh starts, which relies on the submeshes
        // lying in order. With starts at 0, 12 and 30, a count of 2 keeps 30 bytes. The minimum
        // stops the resize from growing the buffer.
        m_IndexBuffer.resize(std::min<size_t>(m_IndexBuffer.size(), m_SubMeshes[count].firstByte));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == m_SubMeshes.size())
        return;
    SubMesh added;
    // New submeshes start at the end of the buffer, so a later SetTriangles on one of them inserts
    // behind the existing indices.
    added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
    m_SubMeshes.resize(count, added);
    // Reached only when the count has grown; shrinking returns earlier without new bounds.
    if (recalculate)
    {
        ComputeBounds();
        SendMessageToUsers(kOnDidModifyMeshBounds);
        NotifyObjectUsers(kMeshUserBoundsChanged);
    }
}

// All checks come before the first change, so a false result leaves the submesh and the buffer as
// they were. When only making room, the indices are never read: the slice is resized, bytes gained
// are zero and those kept hold their old values.
bool Mesh::SetTriangles(const void* indices, uint32_t count, int submesh, int topology, int flags)
{
    WaitOnCPUFence();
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
    // Only plain triangle lists are held to a multiple; for quads a leftover is accepted and later
    // ignored by the readers.
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const bool sixteenBit = (flags & kSetTriangles16BitIndices) != 0;
    // The range of the given indices, found in the same pass that checks them.
    uint32_t lowest = UINT32_MAX, highest = 0;
    if (!onlyMakeRoom)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = IndexValue(indices, i, sixteenBit);
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        // Testing the largest index covers them all. A count of 0 skips the test, so a submesh can
        // be emptied even on a mesh without vertices.
        if (count != 0 && highest >= GetVertexCount())
        {
            ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                              GetInstanceID());
            return false;
        }
    }

    SubMesh& target = m_SubMeshes[size_t(submesh)];
    // Both ends are clamped to the buffer, so a stored range that runs past it cannot produce an
    // iterator beyond the end.
    const size_t begin = std::min<size_t>(target.firstByte, m_IndexBuffer.size());
    const size_t oldEnd = std::min<size_t>(begin + size_t(target.indexCount) * 2, m_IndexBuffer.size());
    const size_t newSize = size_t(count) * 2;
    // With a start of 12 and 6 old indices the slice ends at 24. Three new indices erase bytes 18
    // to 24; nine insert 6 zero bytes at 24. Either way the indices of later submeshes move with
    // their contents intact.
    if (newSize < oldEnd - begin)
        m_IndexBuffer.erase(m_IndexBuffer.begin() + long(begin + newSize), m_IndexBuffer.begin() + long(oldEnd));
    else
        m_IndexBuffer.insert(m_IndexBuffer.begin() + long(oldEnd), newSize - (oldEnd - begin), uint8_t(0));
    target.indexCount = count;
    target.topology = topology;
    // Each start is rebuilt from the submesh before it, so this must follow the update of
    // indexCount and run in ascending order.
    for (size_t i = size_t(submesh) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + m_SubMeshes[i - 1].indexCount * 2;
    if (!onlyMakeRoom && sixteenBit && count != 0)
        std::memcpy(m_IndexBuffer.data() + begin, indices, newSize);
    else if (!onlyMakeRoom)
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint16_t index = static_cast<uint16_t>(IndexValue(indices, i, sixteenBit));
            std::memcpy(m_IndexBuffer.data() + begin + size_t(i) * 2, &index, sizeof index);
        }

    // For the whole mesh no index is scanned: the stored mesh bounds are copied as they are, and
    // no bounds message is sent.
    if (flags & kSetTrianglesWholeMesh)
    {
        target.firstVertex = 0;
        target.vertexCount = GetVertexCount();
        target.localAABB = m_LocalAABB;
    }
    else
    {
        // Stored 16-bit indices are the given ones: their range is known already.
        if (!onlyMakeRoom && sixteenBit && count != 0 && IndexInBuffer(target))
        {
            // Indices 4, 7 and 5 give a first vertex of 4 and a count of 4, including the
            // unreferenced vertex 6.
            target.firstVertex = lowest;
            target.vertexCount = highest - lowest + 1;
        }
        else
            UpdateSubMeshVertexRange(submesh);
        // When skipped, the submesh keeps its former box and users are not told. The box of the
        // whole mesh is not recomputed in either case.
        if ((flags & kSetTrianglesSkipBounds) == 0)
        {
            RecalculateSubMeshBounds(submesh);
            SendMessageToUsers(kOnDidModifyMeshBounds);
            NotifyObjectUsers(kMeshUserBoundsChanged);
        }
    }
    if (flags & kSetTrianglesMarkCollisionDirty)
        MarkCollisionMeshDirty();
    SetChannelsDirty(0, true);
    return true;
}

// Results are appended to what the vector already holds, which GetAllTriangles relies on to join
// the submeshes. On an error, or when the range does not fit the buffer, nothing is added.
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
        // Comparing i + 2 with the count leaves out an incomplete last triangle.
        for (uint32_t i = 0; i + 2 < subMesh.indexCount; i += 3)
            triangles.insert(triangles.end(), {index(i), index(i + 1), index(i + 2)});
    }
    else if (subMesh.topology == kPrimitiveTriangleStrip)
        Destripify(GetSubMeshIndexPointer(submesh), int(subMesh.indexCount), triangles);
    else if (subMesh.topology == kPrimitiveQuads)
    {
        // Each quad is split along the diagonal from its first to its third corner: 0 1 2 3
        // becomes 0 1 2 and 0 2 3.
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

// Lines and points are counted as well, so the total can exceed the number of triangles that
// GetAllTriangles delivers.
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
    // The search starts at the largest 16-bit value, which no stored index can exceed.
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
            // An index past the positions is left out; if none remain, the box is zero at the
            // origin. A vertex used several times is added again each time, which does not alter
            // the minimum or maximum.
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
    // Blend shapes may move vertices outside the base shape.
    const size_t baseCount = positions.size();
    // baseCount is taken before the loop because positions grows inside it; a delta must start
    // from a base vertex, not from a point added earlier. A vertex at x = 1 with a delta of 4 adds
    // a point at 5 and keeps the one at 1.
    for (const BlendShapeVertex& shape : m_Shapes.vertices)
        if (shape.index < baseCount)
            positions.push_back(positions[shape.index] + shape.vertex);
    m_LocalAABB = BoundsOfPoints(positions.data(), positions.size());
    // The submesh boxes are taken from the base positions alone, without the blend-shape points.
    // Nothing is sent from here, so callers notify the users afterwards.
    for (int submesh = 0; submesh < GetSubMeshCount(); ++submesh)
        RecalculateSubMeshBounds(submesh);
}

// Only the box of the whole mesh is replaced; the submesh boxes keep their values.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    SendMessageToUsers(kOnDidModifyMeshBounds);
    NotifyObjectUsers(kMeshUserBoundsChanged);
}

void Mesh::RecalculateBounds()
{
    // The new boxes have to be in place before users are told, since they may read them while
    // handling the message.
    ComputeBounds();
    SendMessageToUsers(kOnDidModifyMeshBounds);
    NotifyObjectUsers(kMeshUserBoundsChanged);
}
