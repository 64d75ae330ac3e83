#pragma once
// Mesh: the engine's geometry asset. A vertex store, a 16-bit index buffer
// cut into submeshes, bounds, skin and blend-shape data, the flags of its
// stored form, the collision meshes that physics cooks from it (shared by the
// colliders that use the mesh as it is), the vertex buffer it uploads to
// lazily, and the lists of users that hear of its changes and of its end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mesh/MeshSkinData.h"
#include "Runtime/Mesh/MeshUserList.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/VertexData/VertexData.h"

namespace physics3d
{
class CollisionMesh;
}
struct ComponentMessage;
class MemoryStream;
class VBO;
struct IndexBufferData;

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

// Usage flags: which physics meshes to cook while loading.
enum MeshUsageFlags
{
    kMeshUsageCookConvex = 2,
    kMeshUsageCookTriangles = 4,
};

// A transient user of a mesh (an intermediate renderer): told when the mesh
// goes away (event 0) or its bounds change (event 1).
class IntermediateMeshUser
{
public:
    IntermediateMeshUser() = default;
    virtual ~IntermediateMeshUser();
    IntermediateMeshUser(const IntermediateMeshUser&) = delete;
    IntermediateMeshUser& operator=(const IntermediateMeshUser&) = delete;

    virtual void OnMeshDeleted() = 0;
    virtual void OnMeshChanged() {}

    void Unlink();

private:
    friend class Mesh;
    class Mesh* m_Mesh = nullptr;
};

enum MeshUserEvent
{
    kMeshUserDeleted = 0,
    kMeshUserBoundsChanged = 1,
};

class Mesh : public NamedObject
{
    friend class IntermediateMeshUser;

public:
    static constexpr int kClassID = kMeshClassID;
    // Indices are 16-bit.
    static constexpr uint32_t kMaxVertexCount = 65535;

    explicit Mesh(MemoryLabel label);
    ~Mesh() override;

    // Tells the users the mesh goes away, releases the collision meshes and
    // the vertex buffer and gives the mesh ID back.
    int ReleaseMainThreadResources() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // On the loading thread: cooks the physics meshes the usage flags ask for.
    void AwakeFromLoadThreaded() override;
    void Reset() override;

    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Checks every count against the others after a read; on failure logs an
    // error naming the mesh, empties it and answers false.
    bool ValidateLoadedData();

    // The owner's private mesh: current when it already belongs to the owner,
    // else a copy named "... Instance" (or a fresh mesh when there is none).
    static Mesh* InstantiateForOwner(Mesh* current, Object& owner);
    // This mesh becomes the source transformed by the matrix.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    int GetOwner() const { return m_Owner; }
    uint32_t GetMeshID() const { return m_MeshID; }

    // ---- vertices ----
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool IsAvailable(int channel) const { return m_VertexData.HasChannel(channel); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    // Returns the channels added.
    uint32_t ResizeVertices(uint32_t count, uint32_t channels, const VertexStreamsLayout& layout,
                            const VertexChannelFormats& formats);
    uint32_t FormatVertices(uint32_t count, uint32_t channels);
    // As FormatVertices, for a caller that writes every byte of the new vertices and channels
    // before the mesh is read or drawn: they are not zeroed first.
    uint32_t FormatVerticesForOverwrite(uint32_t count, uint32_t channels);
    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelFormats& GetVertexFormats() const;
    // Positions, normals, uv0 and tangents zero, colours opaque white, uv1 a
    // copy of uv0 when the mesh has it.
    void InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channels);
    // The layout brought in line after skin or blend shapes came or went.
    void RelayoutStreams();
    VertexData& GetVertexDataForEditing() { return m_VertexData; }
    // The checked whole-array setters of script code. Each logs and changes
    // nothing when the array does not fit the mesh; a mesh with stream
    // compression ignores the channel setters.
    // Refuses more than kMaxVertexCount positions, or fewer than the indices
    // reference; new vertices of other channels get their defaults.
    void SetVertices(const Vector3f* positions, size_t count);
    // Null or count 0 removes the channel.
    void SetNormals(const Vector3f* normals, size_t count);
    void SetUV(int set, const Vector2f* uvs, size_t count);
    // Colours of four floats, stored as clamped bytes.
    void SetColors(const float* rgba, size_t count);
    // Count 0 removes the skin; the layout follows (two streams when skinned).
    bool SetBoneWeights(const BoneInfluence* weights, size_t count);
    void SetBindposes(const Matrix4x4f* matrices, size_t count);
    void RecalculateNormals();
    // 32-bit indices; marks the collision meshes dirty.
    bool SetTrianglesInt32(const int32_t* indices, uint32_t count, int submesh, int topology);
    void GetVertices(std::vector<Vector3f>& positions) const;
    void GetUV(int set, std::vector<Vector2f>& uvs) const;

    // ---- submeshes and indices ----
    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[size_t(index)]; }
    void SetSubMeshCount(unsigned count, bool recalculate);
    // indices are 16-bit with kSetTriangles16BitIndices, else 32-bit signed.
    bool SetTriangles(const void* indices, uint32_t count, int submesh, int topology, int flags);
    uint32_t GetTotalIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    // Null when the index buffer is empty or the range starts past it.
    const uint16_t* GetSubMeshIndexPointer(int submesh) const;
    const std::vector<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    std::vector<uint8_t>& GetIndexBufferForEditing() { return m_IndexBuffer; }
    std::vector<SubMesh>& GetSubMeshesForEditing() { return m_SubMeshes; }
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

    // ---- flags of the stored form ----
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(uint8_t table) { m_StreamCompression = table; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

    // ---- skin and blend shapes ----
    const std::vector<BoneInfluence>& GetSkin() const { return m_Skin; }
    std::vector<BoneInfluence>& GetSkinForEditing() { return m_Skin; }
    const std::vector<Matrix4x4f>& GetBindPoses() const { return m_BindPose; }
    std::vector<Matrix4x4f>& GetBindPosesForEditing() { return m_BindPose; }
    std::vector<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    BlendShapeData& GetBlendShapeDataForEditing() { return m_Shapes; }
    int GetMaxBoneIndex();
    // 4: the influences; 2 and 1: the reduced caches; null otherwise or unskinned.
    const void* GetBoneWeights(int bonesPerVertex);
    const std::vector<MinMaxAABB>& GetCachedBoneBounds();
    // Empties the reduced influences and bone boxes; the largest index is unknown.
    void ClearSkinCache();

    // ---- change tracking ----
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    void SendMessageToUsers(const ComponentMessage& message);
    MeshUserList& GetObjectUsers() { return m_ObjectUsers; }
    void AddIntermediateUser(IntermediateMeshUser& user);
    void NotifyObjectUsers(int event);
    // Waits for the device to finish with the buffers before they change.
    void WaitOnCPUFence();
    void SetCPUFence(uint32_t fence);
    // Keeps the layout when asked; bind poses, bounds and flags stay.
    void Clear(bool keepVertexLayout);

    // ---- graphics device ----
    // The vertex buffer brought up to date for these channels (0: positions).
    VBO* GetSharedVBO(uint32_t wantedChannels);
    // Fills a buffer someone else owns; false without indices.
    bool CopyToVBO(uint32_t wantedChannels, VBO& vbo);
    void GetVertexBufferData(VertexData& out, uint32_t wantedChannels);
    void GetIndexBufferData(IndexBufferData& out, uint32_t& topologyMask) const;
    void UploadMeshData(bool markNoLongerReadable);
    void MarkDynamic() { m_Dynamic = true; }
    bool IsDynamic() const { return m_Dynamic; }
    // The CPU vertex copy was freed after upload.
    bool HasVertexData() const { return m_VertexData.GetDataPtr() != nullptr; }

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
    uint32_t ResizeVertexStore(uint32_t count, uint32_t channels, const VertexStreamsLayout& layout,
                               const VertexChannelFormats& formats, bool zeroNewBytes);
    void UpdateVertexBufferObject(uint32_t wantedChannels);
    // Sizes a channel to the vertex count (adding it when missing) or removes
    // it; false with the out-of-bounds error when the count fits neither.
    bool PrepareChannel(int channel, size_t count, const char* scriptName);
    void DeleteVertexBuffer();
    void CookPhysicsMeshesAfterLoad(AwakeFromLoadMode mode);
    void ComputeBounds();
    void ReleaseCollisionMeshes();
    bool IndexInBuffer(const SubMesh& subMesh) const;
    uint16_t IndexAt(uint32_t byteOffset) const;

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint32_t m_MeshID = 0;
    int m_MeshUsageFlags = 0;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    std::vector<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    std::vector<MinMaxAABB> m_CachedBonesAABB;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_CachedSkin2;
    std::vector<int32_t> m_CachedSkin1;
    int m_MaxBoneIndex = -1;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    physics3d::CollisionMesh* m_CollisionTriangleMesh = nullptr;
    physics3d::CollisionMesh* m_CollisionConvexMesh = nullptr;
    MemoryStream* m_CookedTriangleStream = nullptr;
    MemoryStream* m_CookedConvexStream = nullptr;
    bool m_CollisionMeshDirty = false;
    MeshUserList m_ObjectUsers;
    std::vector<IntermediateMeshUser*> m_IntermediateUsers;
    uint32_t m_CPUFence = 0;
    bool m_CPUFenceValid = false;
    int m_Owner = 0;
    VBO* m_VBO = nullptr;
    uint32_t m_UploadedChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_Dynamic = false;
    bool m_CompressedBlockRefused = false;
};

// A mesh made from code: registered, reset and awake.
Mesh* CreateMeshObject();

// Small IDs of awake meshes, for ordering draws: from 1 up, the most
// recently returned first.
uint32_t AllocateMeshID();
void FreeMeshID(uint32_t id);
void RegisterMeshClass();
