#pragma once
// TerrainData: the asset a terrain is made of: its heightmap, its painted
// texture layers (splat database), its grass and small objects (detail
// database) and its trees (tree database). It knows the game objects that
// show it (its users, by instance ID) and tells them of changes with the
// component message "OnTerrainChanged". Terrain data comes from downloaded
// bundles, so a read that leaves inconsistent sizes or counts is refused:
// the asset is emptied, logs why, and draws and collides with nothing.

#include <set>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

class GameObject;

class TerrainData : public NamedObject
{
public:
    static constexpr int kClassID = kTerrainDataClassID;

    explicit TerrainData(MemoryLabel label);
    ~TerrainData() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // On the loading thread after a read: the base map and the detail atlas.
    void AwakeFromLoadThreaded() override;
    void CheckConsistency() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Users: a null game object counts as instance ID 0.
    bool HasUser(const GameObject* user) const;
    void AddUser(const GameObject* user);
    void RemoveUser(const GameObject* user);
    // "OnTerrainChanged" with the flags to every user that resolves, in ascending ID order.
    void NotifyUsers(int flags);
    const std::set<int>& GetUsers() const { return m_Users; }

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // Whether the asset has a heightmap that terrains can draw and collide with.
    bool IsUsable() const { return m_Heightmap.HasSamples(); }
    // Whether the last read was refused.
    bool WasRefused() const { return m_Refused; }

    // The class callbacks of TerrainData, then of Tree (the terrain module's classes).
    static void RegisterClasses();

private:
    template <class TransferFunction>
    void TransferDatabases(TransferFunction& transfer);
    // After a read: every size and count the run-time code indexes with is checked, and what the
    // load would make against the terrain budget for the stored bytes (TerrainLoadBudget.h).
    void ValidateAfterRead(uint64_t storedBytes);

    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int> m_Users;
    bool m_Refused = false;
};
