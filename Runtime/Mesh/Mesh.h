#pragma once
// Mesh: the engine's geometry asset. A vertex store, a 16-bit index buffer
// cut into submeshes, bounds, the readable flag, the collision meshes that
// physics cooks from it (shared by the colliders that use the mesh as it is),
// and the list of users that hear of its changes and of its end. Stored
// forms, GPU buffers, skinning and blend shapes are not held here.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mesh/MeshUserList.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Objects/NamedObject.h"

namespace physics3d
{
class CollisionMesh;
}
struct ComponentMessage;

enum MeshTopology
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

struct SubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int topology = kPrimitiveTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};

// Flags of Mesh::SetTriangles.
enum SetTrianglesFlags
{
    kSetTriangles16BitIndices = 1,
    kSetTrianglesMarkCollisionDirty = 4,
    kSetTrianglesOnlyMakeRoom = 8,
    kSetTrianglesWholeMesh = 0x10,
    kSetTrianglesSkipBounds = 0x20,
};

class Mesh : public NamedObject
{
public:
    static constexpr int kClassID = kMeshClassID;
    // Indices are 16-bit.
    static constexpr uint32_t kMaxVertexCount = 65535;

    explicit Mesh(MemoryLabel label);
    ~Mesh() override;

    // Tells the users the mesh goes away and releases the collision meshes.
    int ReleaseMainThreadResources() override;
    int GetClassIDVirtual() const override { return kClassID; }

    // ---- vertices ----
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool IsAvailable(VertexChannel channel) const { return m_VertexData.HasChannel(channel); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    // Returns the channels added.
    uint32_t ResizeVertices(uint32_t count, uint32_t channels, const VertexStreamsLayout& layout,
                            const VertexChannelFormats& formats);
    uint32_t FormatVertices(uint32_t count, uint32_t channels);
    // Logs and refuses more than kMaxVertexCount positions, or fewer than the
    // indices reference.
    void SetVertices(const Vector3f* positions, size_t count);
    void GetVertices(std::vector<Vector3f>& positions) const;

    // ---- submeshes and indices ----
    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[size_t(index)]; }
    void SetSubMeshCount(unsigned count, bool recalculate);
    // indices are 16-bit with kSetTriangles16BitIndices, else 32-bit signed.
    bool SetTriangles(const void* indices, uint32_t count, int submesh, int topology, int flags);
    uint32_t GetTotalIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    // Appends the submesh's triangles (strips turned into lists); lines and points give none.
    void GetTriangles(std::vector<uint32_t>& triangles, int submesh) const;
    // Every submesh's triangles in submesh order, in place of the output's content.
    void GetAllTriangles(std::vector<uint32_t>& triangles) const;
    uint32_t GetPrimitiveCount() const;
    void UpdateSubMeshVertexRange(int submesh);
    void RecalculateSubMeshBounds(int submesh);

    // ---- bounds ----
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();

    // ---- readable data ----
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

    // ---- change tracking ----
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    void SendMessageToUsers(const ComponentMessage& message);
    MeshUserList& GetObjectUsers() { return m_ObjectUsers; }

    // ---- collision meshes ----
    // Cooked without a transform on first request through the physics
    // module, kept until the mesh releases its data; null when cooking fails
    // or there is no physics.
    physics3d::CollisionMesh* GetSharedTriangleMesh();
    physics3d::CollisionMesh* GetSharedConvexMesh();
    // Set by geometry edits once a collision mesh exists: colliders then cook
    // copies of their own.
    void MarkCollisionMeshDirty();
    bool IsCollisionMeshDirty() const { return m_CollisionMeshDirty; }

private:
    void ComputeBounds();
    void ReleaseCollisionMeshes();
    bool IndexInBuffer(const SubMesh& subMesh) const;
    uint16_t IndexAt(uint32_t byteOffset) const;

    VertexData m_VertexData;
    bool m_IsReadable = true;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    physics3d::CollisionMesh* m_CollisionTriangleMesh = nullptr;
    physics3d::CollisionMesh* m_CollisionConvexMesh = nullptr;
    bool m_CollisionMeshDirty = false;
    MeshUserList m_ObjectUsers;
};

// A mesh made from code: registered, reset and awake.
Mesh* CreateMeshObject();
void RegisterMeshClass();
