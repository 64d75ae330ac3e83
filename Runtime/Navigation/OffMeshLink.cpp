/*
 * Keeps a link between two transforms present in the navigation mesh, either by steering a
 * connection already baked into a tile or by adding one at run time. Loading chooses between the
 * two: a baked reference without automatic updates is claimed through NavMeshSettings, while other
 * links are registered with the manager and flagged for rebuild. UpdateLink acts on that flag or
 * on moved endpoints, and a rebuild removes the old connection before it creates the new one.
 * m_Connection and m_ManagerIndex carry this state, with 0 and -1 meaning no connection and no
 * registration.
 */
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshTypes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace offmeshlink_detail
{
constexpr int32_t kLinkVersion = 2;
constexpr int32_t kBakedRefFieldFlags = 1;

void RegisterLinkClassRecord()
{
    // The base class record goes in first because the next call names it as the parent.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kOffMeshLinkClassID, kBehaviourClassID, "OffMeshLink", sizeof(OffMeshLink),
                          ProduceObject<OffMeshLink>, false);
}

dtNavMesh* SceneTileMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetTileMesh() : nullptr;
}

// Left squared so that EndpointsMoved can compare it with a squared radius and needs no square
// root.
float SquaredDistance(const Vector3f& a, const float* b)
{
    const float dx = a.x - b[0], dy = a.y - b[1], dz = a.z - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Works through a local instance ID and stores it back, so one body serves every transfer: one
// that changes the ID has the change kept, and for the others the same value is put back.
template <class TransferFunction>
void TransferTransformRef(TransferFunction& transfer, PPtr<Transform>& ref, const char* name)
{
    int32_t instanceID = ref.GetInstanceID();
    transfer.TransferPPtr(instanceID, name, "PPtr<Transform>");
    ref.SetInstanceID(instanceID);
}
}  // namespace offmeshlink_detail

using namespace offmeshlink_detail;

OffMeshLink::~OffMeshLink()
{
    RemoveConnection(true);
}

// ---- object and component operations ----

void OffMeshLink::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        m_NeedsRebuild = true;
        EnsureRegistered();
        return;
    }
    // The baked connection takes over from here, so a run-time connection and the manager slot are
    // given up first.
    RemoveConnection(true);
    NavMeshSettings* settings = GetNavMeshSettings();
    if (settings != nullptr && settings->SetConnectionUserId(m_DtPolyRef, uint32_t(GetInstanceID())))
    {
        settings->SetConnectionCost(m_DtPolyRef, m_CostOverride);
        settings->SetConnectionActive(m_DtPolyRef, m_Activated);
    }
}

// Sets the field order for reading, writing and the type tree alike, so a change here reaches all
// three. TransferRemapPPtrs lists the references on its own and needs a new one added there too.
template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    TransferTransformRef(transfer, m_Start, "m_Start");
    TransferTransformRef(transfer, m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kBakedRefFieldFlags);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

void OffMeshLink::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void OffMeshLink::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // A layer past the table has no cost row and no flag bit: the link is not walkable.
    if (m_NavMeshLayer >= uint32_t(NavMeshLayers::kLayerCount))
    {
        ErrorStringObject("OffMeshLink: navigation layer out of range; the link is not walkable", GetInstanceID());
        m_NavMeshLayer = NavMeshLayers::kNotWalkable;
    }
    // Going through the setter turns a stored negative or NaN cost into -1 and passes the value on
    // to a connection that is already live.
    SetCostOverride(m_CostOverride);
}

// Visits the base fields and the two transform references; m_DtPolyRef names a connection in a
// tile, not an object, so it is not remapped.
void OffMeshLink::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    TransferTransformRef(transfer, m_Start, "m_Start");
    TransferTransformRef(transfer, m_End, "m_End");
}

void OffMeshLink::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "OffMeshLink", this, kNoFieldFlags);
    transfer.SetVersion(kLinkVersion);
    Transfer(transfer);
    transfer.EndTransfer();
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetConnectionActive(m_DtPolyRef, m_Activated);
        return;
    }
    RebuildConnection();
}

void OffMeshLink::RemoveFromManager()
{
    if (m_DtPolyRef != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetConnectionActive(m_DtPolyRef, m_Activated);
    }
    RemoveConnection(true);
}

// ---- the connection ----

void OffMeshLink::EnsureRegistered()
{
    NavMeshManager* manager = GetNavMeshManager();
    // The -1 test prevents a second registration, since both AwakeFromLoad and CreateConnection
    // come through here.
    if (manager != nullptr && m_ManagerIndex == -1)
        manager->RegisterOffMeshLink(*this, m_ManagerIndex);
}

// With unregister false the manager slot survives, which lets RebuildConnection swap the
// connection without registering again.
void OffMeshLink::RemoveConnection(bool unregister)
{
    if (unregister && m_ManagerIndex != -1)
    {
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(m_ManagerIndex);
        m_ManagerIndex = -1;
    }
    if (m_Connection == 0)
        return;
    if (dtNavMesh* mesh = SceneTileMesh())
        mesh->removeDynamicConnection(m_Connection);
    m_Connection = 0;
}

void OffMeshLink::RebuildConnection()
{
    GameObject* gameObject = GetGameObjectPtr();
    // This return leaves m_NeedsRebuild as it was, so a pending rebuild is tried again by a later
    // UpdateLink once the object is active.
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    if (m_DtPolyRef != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetConnectionActive(m_DtPolyRef, false);
    }
    // Must precede CreateConnection, which returns early while m_Connection is nonzero.
    RemoveConnection(false);
    CreateConnection();
    m_NeedsRebuild = false;
}

void OffMeshLink::CreateConnection()
{
    // Registration comes before the early returns, so a link that is closed or lacks an endpoint
    // still holds its manager slot.
    EnsureRegistered();
    if (m_Connection != 0 || !m_Activated)
        return;
    Transform* start = m_Start.Get();
    Transform* end = m_End.Get();
    if (start == nullptr || end == nullptr || m_NavMeshLayer == uint32_t(NavMeshLayers::kNotWalkable))
        return;
    dtNavMesh* mesh = SceneTileMesh();
    if (mesh == nullptr)
        return;
    const Vector3f from = start->GetPosition();
    const Vector3f to = end->GetPosition();
    m_Connection = mesh->addDynamicConnection(&from.x, &to.x, uint32_t(GetInstanceID()), m_BiDirectional ? 1 : 0,
                                              int(m_NavMeshLayer & 0xFFu));
    if (m_Connection != 0)
        mesh->setConnectionCost(m_Connection, m_CostOverride);
}

void OffMeshLink::UpdateLink()
{
    if (m_NeedsRebuild || (m_AutoUpdatePositions && EndpointsMoved()))
        RebuildConnection();
}

// Drops the reference without asking the mesh to remove anything, unlike RemoveConnection, so it
// suits a connection the mesh no longer holds.
void OffMeshLink::MarkForRebuild()
{
    m_Connection = 0;
    m_NeedsRebuild = true;
}

bool OffMeshLink::EndpointsMoved() const
{
    Transform* start = m_Start.Get();
    Transform* end = m_End.Get();
    if (start == nullptr || end == nullptr)
        return false;
    dtNavMesh* mesh = SceneTileMesh();
    const dtDynamicOffMeshConnection* connection =
        mesh != nullptr && m_Connection != 0 ? mesh->dynamicConnectionOf(m_Connection) : nullptr;
    // With both endpoints present but no live connection the link counts as moved, so an
    // automatically updated link keeps trying to connect.
    if (connection == nullptr)
        return true;
    // The comparison is strict: with radius 0.5 the limit is 0.25, so a shift of 0.49 (0.2401)
    // stays and one of exactly 0.5 counts as moved.
    const float r2 = connection->radius * connection->radius;
    const bool stayed =
        SquaredDistance(start->GetPosition(), connection->start) < r2 && SquaredDistance(end->GetPosition(), connection->end) < r2;
    return !stayed;
}

void OffMeshLink::SetCostOverride(float cost)
{
    // Negative (and NaN) means the area's cost.
    m_CostOverride = cost >= 0.0f ? cost : -1.0f;
    if (m_Connection != 0)
    {
        if (dtNavMesh* mesh = SceneTileMesh())
            mesh->setConnectionCost(m_Connection, m_CostOverride);
    }
}

void RegisterOffMeshLinkClass()
{
    RegisterClassCallbacks(kOffMeshLinkClassID, RegisterLinkClassRecord, nullptr, nullptr, nullptr);
}
