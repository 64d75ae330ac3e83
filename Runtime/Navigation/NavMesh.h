#pragma once
// NavMesh (class 194): the baked navigation mesh of a scene, stored as a tile set ("MSET") and a
// list of terrains whose height maps stand in for fine surface detail. Loading it builds the
// run-time tile mesh, one mesh query of 2048 search nodes and, where the tiles need one, the
// height query.

#include <cstdint>
#include <vector>

#include "Runtime/Navigation/HeightmapData.h"
#include "Runtime/Objects/NamedObject.h"

class dtNavMesh;
class dtNavMeshQuery;
class HeightMeshQuery;

class NavMesh : public NamedObject
{
public:
    static constexpr int kClassID = kNavMeshClassID;
    static constexpr int kMeshQueryNodes = 2048;

    explicit NavMesh(MemoryLabel label);
    ~NavMesh() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // (Re)builds the run-time objects from the stored tile set; "Creating NavMesh failed" when the
    // tile set cannot be loaded.
    void Create();
    // Unloads the crowd when this is its tile mesh, then frees the run-time objects.
    void Cleanup();

    const std::vector<uint8_t>& GetMeshData() const { return m_MeshData; }
    void SetMeshData(std::vector<uint8_t> data) { m_MeshData = std::move(data); }
    const std::vector<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }
    void SetHeightmaps(std::vector<HeightmapData> heightmaps) { m_Heightmaps = std::move(heightmaps); }

    // Null until created, and when the tile set held no tiles.
    dtNavMesh* GetTileMesh() const { return m_TileMesh; }
    dtNavMeshQuery* GetMeshQuery() const { return m_MeshQuery; }
    // Null unless the first tile uses a height mesh or the asset lists terrains.
    HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }

private:
    template <class TransferFunction>
    void TransferHeightmaps(TransferFunction& transfer);

    std::vector<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;
    dtNavMesh* m_TileMesh = nullptr;
    dtNavMeshQuery* m_MeshQuery = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};

void RegisterNavMeshClass();
