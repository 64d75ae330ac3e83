/*
 * Links a scene's stored mesh reference to the navigation manager. Loading fills in only the
 * instance ID; AwakeFromLoad then resolves it, has the asset build its tile mesh and hands that to
 * the manager, and the destructor unloads it. The connection setters work directly on the same
 * asset's tile mesh, found through the reference each time. The class callbacks create and destroy
 * the manager, so it is tested for null before each use.
 */
#include "Runtime/Navigation/NavMeshSettings.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace navmeshsettings_detail
{
// The reference field's type-tree flag.
constexpr int32_t kReferenceFieldFlags = 1;

void RegisterSettingsClassRecord()
{
    RegisterBaseClassIfMissing(kLevelGameManagerClassID);
    Object::RegisterClass(kNavMeshSettingsClassID, kLevelGameManagerClassID, "NavMeshSettings",
                          sizeof(NavMeshSettings), ProduceObject<NavMeshSettings>, false);
}
}  // namespace navmeshsettings_detail

using namespace navmeshsettings_detail;

NavMeshSettings::~NavMeshSettings()
{
    // Unloads whatever mesh is current without checking that it is this scene's, so the old
    // settings must be gone before the next scene's awake.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadNavMesh();
}

void NavMeshSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    NavMeshManager* manager = GetNavMeshManager();
    NavMesh* navMesh = GetNavMesh();
    if (navMesh != nullptr)
    {
        // Create has to come first, as the tile mesh and height query handed over next are taken
        // from the built asset.
        navMesh->Create();
        if (manager != nullptr)
            manager->LoadNavMesh(navMesh->GetTileMesh(), navMesh->GetHeightQuery());
        return;
    }
    // An empty reference is a scene without navigation and passes quietly; one that resolves to
    // nothing is reported. Both end with the manager unloaded.
    if (!m_NavMesh.IsNull())
        ErrorStringObject("NavMeshSettings: the scene's NavMesh could not be loaded; the scene has no navigation",
                          GetInstanceID());
    if (manager != nullptr)
    {
        manager->UnloadNavMesh();
        manager->LoadNavMesh(nullptr, nullptr);
    }
}

NavMesh* NavMeshSettings::GetNavMesh() const
{
    return m_NavMesh.Get();
}

void NavMeshSettings::SetNavMesh(NavMesh* navMesh)
{
    // Changes the reference only; the manager is not told until AwakeFromLoad runs.
    m_NavMesh = PPtr<NavMesh>(navMesh);
}

dtNavMesh* NavMeshSettings::GetTileMesh() const
{
    NavMesh* navMesh = GetNavMesh();
    return navMesh != nullptr ? navMesh->GetTileMesh() : nullptr;
}

bool NavMeshSettings::SetConnectionUserId(uint32_t ref, uint32_t userId)
{
    dtNavMesh* mesh = GetTileMesh();
    // A missing mesh and any status other than plain success both come back as false.
    return mesh != nullptr && mesh->setConnectionUserId(ref, userId) == kStatusSucceeded;
}

void NavMeshSettings::SetConnectionCost(uint32_t ref, float cost)
{
    if (dtNavMesh* mesh = GetTileMesh())
        mesh->setConnectionCost(ref, cost);
}

void NavMeshSettings::SetConnectionActive(uint32_t ref, bool active)
{
    if (dtNavMesh* mesh = GetTileMesh())
        mesh->setConnectionActive(ref, active);
}

void NavMeshSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    // Write, read and type tree each spell out this single reference by hand, so a new field has
    // to go into all three in the same order.
    transfer.TransferPPtr(m_NavMesh.GetInstanceID());
}

void NavMeshSettings::TransferRead(BinaryReadTransfer& transfer)
{
    int32_t instanceID = 0;
    transfer.TransferPPtr(instanceID);
    m_NavMesh.SetInstanceID(instanceID);
}

void NavMeshSettings::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    int32_t instanceID = m_NavMesh.GetInstanceID();
    transfer.RemapPPtr(instanceID);
    m_NavMesh.SetInstanceID(instanceID);
}

void NavMeshSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NavMeshSettings", this, kNoFieldFlags);
    const int32_t instanceID = m_NavMesh.GetInstanceID();
    transfer.TransferPPtr(instanceID, "m_NavMesh", "PPtr<NavMesh>", kReferenceFieldFlags);
    transfer.EndTransfer();
}

NavMeshSettings* GetNavMeshSettings()
{
    Object* settings = GetManagerPtrFromContext(ManagerContext::kNavMeshSettings);
    // The class is checked before the cast, so an object of another class in that slot counts as
    // no settings.
    if (settings == nullptr || !settings->IsDerivedFrom(kNavMeshSettingsClassID))
        return nullptr;
    return static_cast<NavMeshSettings*>(settings);
}

void RegisterNavMeshSettingsClass()
{
    RegisterClassCallbacks(kNavMeshSettingsClassID, RegisterSettingsClassRecord, CreateNavMeshManager, nullptr,
                           DestroyNavMeshManager);
}
