/*
 * Builds the run-time navigation objects from stored bytes and moves those bytes through
 * serialization. Reading fills m_MeshData and m_Heightmaps, and AwakeFromLoad then calls Create,
 * which tears down the old objects before making new ones. The mesh query is built over the tile
 * mesh and may borrow the height query, which in turn points at m_Heightmaps. Replacing the stored
 * data does not rebuild anything by itself; Create has to run again.
 */
#include "Runtime/Navigation/NavMesh.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace navmesh_detail
{
// The height probe starts this much above the point, in units of the tile's maximum climb.
constexpr float kProbeClimbScale = 1.05f;
// Stored: x, y, z and the reference's file and path IDs.
constexpr size_t kStoredHeightmapSize = 20;

void RegisterNavMeshClassNow()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kNavMeshClassID, kNamedObjectClassID, "NavMesh", sizeof(NavMesh), ProduceObject<NavMesh>,
                          false);
}

// Fills the byte array either from the active resource image or from the stream. A failed read
// leaves it empty, which Create treats as nothing to build, so a half-read tile set is not loaded.
void ReadMeshData(BinaryReadTransfer& transfer, std::vector<uint8_t>& bytes)
{
    int32_t count = 0;
    if (transfer.GetCachedReader().HasActiveResourceImage())
    {
        const uint8_t* stored = transfer.ReadResourceImageArray(1, count);
        if (stored != nullptr && count > 0)
            bytes.assign(stored, stored + count);
        else
            bytes.clear();
        return;
    }
    transfer.ReadArraySize(count, 1);
    bytes.resize(size_t(count > 0 ? count : 0));
    if (!transfer.TransferTypelessData(count, bytes.data(), bytes.size()))
        bytes.clear();
}
}  // namespace navmesh_detail

using namespace navmesh_detail;

NavMesh::NavMesh(MemoryLabel label) : NamedObject(label) {}

NavMesh::~NavMesh()
{
    Cleanup();
}

void NavMesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    Create();
}

// The pointers are nulled at the end because Create calls this first and again on its failure
// paths, and the destructor calls it once more.
void NavMesh::Cleanup()
{
    // The crowd walks on this tile mesh: it goes first.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadIfCurrent(m_TileMesh);
    dtDestroyNavMesh(m_TileMesh);
    dtDestroyNavMeshQuery(m_MeshQuery);
    DeleteObject(m_HeightQuery, kMemNavigation);
    m_TileMesh = nullptr;
    m_MeshQuery = nullptr;
    m_HeightQuery = nullptr;
}

void NavMesh::Create()
{
    Cleanup();
    // No stored data is a valid state: the run-time pointers stay null and no error is logged.
    if (m_MeshData.empty())
        return;
    m_TileMesh = dtCreateNavMesh();
    if (m_TileMesh == nullptr ||
        dtStatusFailed(m_TileMesh->loadTileSet(m_MeshData.data(), int(m_MeshData.size()))))
    {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        Cleanup();
        return;
    }
    // A tile set that loads but holds no tiles is dropped silently, unlike one that fails to load.
    if (m_TileMesh->slotCount() == 0)
    {
        Cleanup();
        return;
    }
    m_MeshQuery = dtCreateNavMeshQuery(m_TileMesh, kMeshQueryNodes);
    if (m_MeshQuery == nullptr)
    {
        ErrorStringObject("Creating NavMesh failed", GetInstanceID());
        Cleanup();
        return;
    }
    // The first tile speaks for the whole set: its flags decide on the height query and its climb
    // sets the probe offset.
    const NavMeshTileHeader* header = m_TileMesh->tileAt(0)->header;
    if (header == nullptr)
        return;
    if ((header->flags & kTileUsesHeightMesh) == 0 && m_Heightmaps.empty())
        return;
    m_HeightQuery = NewObject<HeightMeshQuery>(kMemNavigation);
    // A maximum climb of 0.4 gives an offset of 0.42. The query keeps the address of the member
    // vector, so it must go before this object does.
    m_HeightQuery->Init(&m_Heightmaps, header->maxClimb * kProbeClimbScale);
    m_MeshQuery->setHeightSource(m_HeightQuery);
}

// Shared by reading and writing, which keeps the field order the same in both. It walks existing
// elements, so a reader must size the list first.
template <class TransferFunction>
void NavMesh::TransferHeightmaps(TransferFunction& transfer)
{
    for (HeightmapData& heightmap : m_Heightmaps)
    {
        transfer.Transfer(heightmap.position.x);
        transfer.Transfer(heightmap.position.y);
        transfer.Transfer(heightmap.position.z);
        transfer.TransferPPtr(heightmap.terrainData);
    }
}

void NavMesh::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    transfer.WriteArraySize(int32_t(m_MeshData.size()));
    transfer.TransferTypelessData(int32_t(m_MeshData.size()), m_MeshData.data());
    transfer.Align();
    transfer.WriteArraySize(int32_t(m_Heightmaps.size()));
    TransferHeightmaps(transfer);
}

void NavMesh::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    ReadMeshData(transfer, m_MeshData);
    transfer.Align();
    int32_t count = 0;
    // The stored element is 20 bytes against 16 in memory, since the reference takes more room in
    // the stream than as an instance ID.
    transfer.ReadArraySize(count, kStoredHeightmapSize);
    // A negative count becomes an empty list.
    m_Heightmaps.assign(size_t(count > 0 ? count : 0), HeightmapData());
    TransferHeightmaps(transfer);
}

// The terrain references are the only ones this class adds, so the tile bytes and positions are
// skipped.
void NavMesh::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    for (HeightmapData& heightmap : m_Heightmaps)
        transfer.RemapPPtr(heightmap.terrainData);
}

// Describes the layout that TransferWrite produces, so the order of fields and alignment must
// change in both together.
void NavMesh::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NavMesh", this, kNoFieldFlags);
    TransferName(transfer);
    transfer.TransferVectorOfValues(m_MeshData, "m_MeshData");
    transfer.Align();
    // A default element stands in for the list's contents, so the layout is described even when
    // the list is empty.
    const HeightmapData element;
    transfer.BeginTransfer("m_Heightmaps", "vector", &m_Heightmaps, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "HeightmapData", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("position", "Vector3f", nullptr, kNoFieldFlags);
    transfer.Transfer(element.position.x, "x");
    transfer.Transfer(element.position.y, "y");
    transfer.Transfer(element.position.z, "z");
    transfer.EndTransfer();
    transfer.TransferPPtr(element.terrainData, "terrainData", "PPtr<Object>");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
}

void RegisterNavMeshClass()
{
    RegisterClassCallbacks(kNavMeshClassID, RegisterNavMeshClassNow, nullptr, nullptr, nullptr);
}
