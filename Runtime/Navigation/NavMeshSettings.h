#pragma once
// NavMeshSettings (class 196, manager context 21): names the scene's NavMesh asset. When a scene's
// settings load they build that mesh and make it current in the navigation manager; the outgoing
// scene's settings unload the crowd. Its class callbacks make and take down the manager itself.

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

class dtNavMesh;
class NavMesh;

class NavMeshSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = kNavMeshSettingsClassID;

    explicit NavMeshSettings(MemoryLabel label) : LevelGameManager(label) {}
    ~NavMeshSettings() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Loads the asset when needed; null for an empty reference or one that names no NavMesh.
    NavMesh* GetNavMesh() const;
    void SetNavMesh(NavMesh* navMesh);
    dtNavMesh* GetTileMesh() const;

    // On the scene's tile mesh; nothing without one.
    bool SetConnectionUserId(uint32_t ref, uint32_t userId);
    void SetConnectionCost(uint32_t ref, float cost);
    void SetConnectionActive(uint32_t ref, bool active);

private:
    PPtr<NavMesh> m_NavMesh;
};

// Null while no scene's settings are loaded.
NavMeshSettings* GetNavMeshSettings();
void RegisterNavMeshSettingsClass();
