#pragma once
// NavMeshLayers (class 126, manager context 15): the project's 32 navigation areas, each with a
// name and a traversal cost that agents copy into their filter when they are placed.

#include <cstdint>
#include <string>

#include "Runtime/Objects/GameManager.h"

struct NavMeshLayerData
{
    std::string name;
    float cost = 1.0f;
    // Bit 0: the name may be edited; bit 1: the cost may be edited.
    int32_t editType = 3;
};

class NavMeshLayers : public GlobalGameManager
{
public:
    static constexpr int kClassID = kNavMeshLayersClassID;
    static constexpr int kLayerCount = 32;
    static constexpr int kNotWalkable = 1;

    explicit NavMeshLayers(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void Reset() override;
    // Costs that are not finite values of 0 or more would stall path searches: they become 1.
    void CheckConsistency() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer&) override {}
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // "Index out of bounds" and 0 outside 0 .. 31.
    float GetLayerCost(int index) const;
    void SetLayerCost(int index, float cost);
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// Null while no layers are loaded.
NavMeshLayers* GetNavMeshLayers();
void RegisterNavMeshLayersClass();
