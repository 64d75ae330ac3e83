#pragma once
// OffMeshLink (class 191): joins two points of the navigation mesh that the mesh itself does not
// connect. It either drives a connection baked into a tile (m_DtPolyRef: its user ID, cost and
// open state) or adds a run-time connection between the positions of two transforms and, with
// automatic updates, rebuilds it when they move. Main thread only.

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

class Transform;

class OffMeshLink : public Behaviour
{
public:
    static constexpr int kClassID = kOffMeshLinkClassID;

    explicit OffMeshLink(MemoryLabel label) : Behaviour(label) {}
    ~OffMeshLink() override;

    // ---- object and component operations ----
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- the connection ----
    void RemoveConnection(bool unregister);
    void RebuildConnection();
    void UpdateLink();
    // The mesh is going away: the reference is dropped without touching it.
    void ForgetConnection() { m_Connection = 0; }
    void MarkForRebuild();
    bool EndpointsMoved() const;
    uint32_t GetConnectionRef() const { return m_Connection; }

    // ---- fields ----
    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    bool NeedsRebuild() const { return m_NeedsRebuild; }
    Transform* GetStart() const { return m_Start.Get(); }
    void SetStart(Transform* start) { m_Start = PPtr<Transform>(start); }
    Transform* GetEnd() const { return m_End.Get(); }
    void SetEnd(Transform* end) { m_End = PPtr<Transform>(end); }
    uint32_t GetNavMeshLayer() const { return m_NavMeshLayer; }
    void SetNavMeshLayer(uint32_t layer) { m_NavMeshLayer = layer; }
    uint32_t GetBakedRef() const { return m_DtPolyRef; }
    void SetBakedRef(uint32_t ref) { m_DtPolyRef = ref; }
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool both) { m_BiDirectional = both; }
    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated) { m_Activated = activated; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool update) { m_AutoUpdatePositions = update; }

private:
    void CreateConnection();
    void EnsureRegistered();

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    uint32_t m_NavMeshLayer = 0;
    bool m_AutoUpdatePositions = false;
    bool m_NeedsRebuild = false;
    uint32_t m_DtPolyRef = 0;
    uint32_t m_Connection = 0;
    int32_t m_ManagerIndex = -1;
    // Negative: the area's cost.
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};

void RegisterOffMeshLinkClass();
