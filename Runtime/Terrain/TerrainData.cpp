/*
 * Runs the life of a terrain asset: checks it after a read, prepares its databases, and tells the
 * game objects that use it about changes. A read ends in ValidateAfterRead; AwakeFromLoadThreaded
 * may then build the costly textures, and AwakeFromLoad finishes them or builds them itself. Users
 * are kept as instance IDs, not pointers, so a destroyed game object leaves only an ID that no
 * longer resolves.
 */
#include "Runtime/Terrain/TerrainData.h"

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Terrain/TerrainLoadBudget.h"
#include "Runtime/Terrain/TerrainManager.h"

namespace terraindata_detail
{
int UserID(const GameObject* user)
{
    return user != nullptr ? user->GetInstanceID() : 0;
}
}  // namespace terraindata_detail

using namespace terraindata_detail;

// The detail database gets the tree database's address because it also transfers the trees. The
// tree database is declared first, so it outlives the detail database.
TerrainData::TerrainData(MemoryLabel label)
    : NamedObject(label), m_SplatDatabase(this), m_TreeDatabase(this), m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    // Sent while the databases and the heightmap still exist, so receivers can detach from them.
    NotifyUsers(kTerrainWillBeDestroyed);
    m_Users.clear();
}

bool TerrainData::HasUser(const GameObject* user) const
{
    return m_Users.count(UserID(user)) != 0;
}

// Users form a set, not a count: adding one twice keeps a single entry, and one RemoveUser takes
// it out.
void TerrainData::AddUser(const GameObject* user)
{
    m_Users.insert(UserID(user));
}

void TerrainData::RemoveUser(const GameObject* user)
{
    m_Users.erase(UserID(user));
}

void TerrainData::NotifyUsers(int flags)
{
    // A receiver may enable or disable a terrain, which edits the set.
    const std::vector<int> users(m_Users.begin(), m_Users.end());
    for (int instanceID : users)
    {
        Object* object = ResolveInstanceID(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(kGameObjectClassID))
            continue;
        // Handlers get the data by reference and could change it, so each user gets a fresh
        // message.
        MessageData data = MessageData::FromInt(flags);
        static_cast<GameObject*>(object)->SendMessageAny(kOnTerrainChanged, data);
    }
}

void TerrainData::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    const bool prepared = (mode & kSceneLoadAwakeFromLoad) != 0;
    // Comes before the base map step at the end, because the base map is blended from the alpha
    // maps and this call may mark it dirty.
    m_SplatDatabase.CreateMissingAlphaTextures(mode);
    m_DetailDatabase.SetDirty();
    if (prepared)
        m_DetailDatabase.RefreshPrototypesIfDirty();
    m_TreeDatabase.RebuildRuntimePrototypes();
    NotifyUsers(kTerrainFlushEverything);
    m_Heightmap.UpdatePhysics();
    // A base map from the loading thread only needs registering. If that thread made none, the
    // usual dirty check builds it here.
    if (prepared && m_SplatDatabase.GetBasemap() != nullptr)
        m_SplatDatabase.RegisterBasemap();
    else
        m_SplatDatabase.RecalculateBasemapIfDirty();
}

void TerrainData::AwakeFromLoadThreaded()
{
    // False leaves out the registration, which RegisterBasemap does later from AwakeFromLoad.
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.BuildAtlasOnLoadingThread();
}

void TerrainData::CheckConsistency()
{
    m_TreeDatabase.RemoveInvalidTrees();
}

void TerrainData::ValidateAfterRead(uint64_t storedBytes)
{
    m_Refused = false;
    const char* problem = nullptr;
    // Stops at the first failure, so the reason logged is that of the first bad database.
    const bool valid = m_Heightmap.Validate(problem) && m_SplatDatabase.ValidateAndRepair(problem) &&
                       m_DetailDatabase.Validate(problem);
    std::string reason = valid ? std::string() : std::string(problem);
    // The budget is computed from the splat count and resolutions, so it is checked only once
    // these have been validated and the splats clamped. An empty reason means the asset is
    // accepted.
    if (valid)
        reason = CheckTerrainLoadBudget(TerrainLoadBytes(m_SplatDatabase.GetSplatCount(),
                                                         m_SplatDatabase.GetAlphamapResolution(),
                                                         m_SplatDatabase.GetBaseMapResolution()),
                                        storedBytes);
    if (!reason.empty())
    {
        ErrorStringObject(std::string("Terrain data '") + GetName() + "' is refused: " + reason + ".",
                          GetInstanceID());
        m_Refused = true;
        // Emptying the heightmap makes IsUsable false, which keeps colliders from building a
        // shape.
        m_Heightmap.Clear();
        m_SplatDatabase.Clear();
        m_DetailDatabase.Clear();
        m_TreeDatabase.Clear();
        return;
    }
    m_TreeDatabase.RemoveInvalidTrees();
}

namespace terraindata_detail
{
void RegisterTerrainDataClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kTerrainDataClassID, kNamedObjectClassID, "TerrainData", sizeof(TerrainData),
                          ProduceObject<TerrainData>, false);
}
}  // namespace terraindata_detail

void TerrainData::RegisterClasses()
{
    // The terrain manager is created and destroyed by the class callbacks, so its lifetime follows
    // that of the class.
    RegisterClassCallbacks(kTerrainDataClassID, RegisterTerrainDataClass, CreateTerrainManager, nullptr,
                           DestroyTerrainManager);
}
