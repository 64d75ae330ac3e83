/*
 * Fills and empties the process-wide manager table. Class IDs are resolved from names first; the
 * start-up loads then look managers up by class in a sorted index of the data file, and validation
 * rebuilds the table from the objects that are alive. Scene loads refill it the same way after
 * waking the loaded managers. Slots hold plain pointers, so code that destroys objects works from
 * instance IDs and resolves them again just before use.
 */
#include "Runtime/Objects/ManagerContext.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

namespace managercontext_detail
{
// The position is the slot number: the order must match the enum in ManagerContext, because
// InitializeClassIDs pairs name i with slot i.
const char* const kManagerNames[ManagerContext::kManagerCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
    "GraphicsSettings", "TimeManager", "DelayedCallManager", "PhysicsManager", "BuildSettings",
    "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface", "NavMeshLayers",
    "Physics2DSettings", "SceneSettings", "RenderSettings", "HaloManager", "LightmapSettings",
    "NavMeshSettings",
};

// The managers preloaded before graphics start, in this order.
const int kPreloadedManagers[] = {ManagerContext::kPlayerSettings, ManagerContext::kInputManager,
                                  ManagerContext::kBuildSettings, ManagerContext::kGraphicsSettings,
                                  ManagerContext::kQualitySettings};

// Not owned: nothing here deletes the source, so it must stay alive until it is replaced or set to
// null.
GlobalManagerFileSource* g_FileSource = nullptr;

// (class ID, instance ID), sorted by class ID.
typedef std::vector<std::pair<int, int>> GlobalManagerIndex;

// Without a source the index stays empty and each lookup in it fails. The sort is required by the
// binary search in FindManagerInIndex.
GlobalManagerIndex BuildGlobalManagerIndex(const std::string& path)
{
    GlobalManagerIndex index;
    if (g_FileSource != nullptr)
        g_FileSource->ListGlobalManagers(path, index);
    std::sort(index.begin(), index.end());
    return index;
}

// Pairing the class with INT32_MIN makes the search land on the class's lowest instance ID. With
// entries (5,3), (5,8), (9,1), class 5 finds (5,3); class 6 lands on (9,1), whose class differs,
// so the result is null.
Object* FindManagerInIndex(const GlobalManagerIndex& index, int classID)
{
    auto found = std::lower_bound(index.begin(), index.end(), std::make_pair(classID, INT32_MIN));
    if (found == index.end() || found->first != classID)
        return nullptr;
    return ResolveInstanceID(found->second);
}

std::vector<Object*> LiveGameManagers()
{
    std::vector<Object*> managers;
    Object::FindObjectsOfType(kGameManagerClassID, &managers, false);
    return managers;
}
}  // namespace managercontext_detail

using namespace managercontext_detail;

ManagerContext& GetManagerContext()
{
    static ManagerContext context;
    return context;
}

// Must run before any load: the IDs start out as 0, not -1, so until then the skip test for
// unregistered classes does not apply.
void ManagerContext::InitializeClassIDs()
{
    for (int i = 0; i < kManagerCount; ++i)
    {
        m_ManagerClassIDs[i] = -1;
        const TypeRecord* record = Object::GetTypeRecord(Object::StringToClassID(kManagerNames[i]));
        if (record != nullptr)
            m_ManagerClassIDs[i] = Object::StringToClassID(kManagerNames[i]);
    }
}

const char* ManagerContext::GetManagerName(int index) { return kManagerNames[index]; }

Object* GetManagerFromContext(int index) { return GetManagerContext().m_Managers[index]; }
Object* GetManagerPtrFromContext(int index) { return GetManagerContext().m_Managers[index]; }
bool HasManagerInContext(int index) { return GetManagerContext().m_Managers[index] != nullptr; }
void SetManagerInContext(int index, Object* manager) { GetManagerContext().m_Managers[index] = manager; }

void SetGlobalManagerFileSource(GlobalManagerFileSource* source) { g_FileSource = source; }

// Reset comes before AwakeFromLoad so that the awake sees the reset state. Gives null when the
// object cannot be created, and the loaders store that result in the slot as it is.
Object* CreateManagerFromCode(int classID)
{
    Object* manager = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    manager->SetName(Object::ClassIDToString(classID).c_str());
    return manager;
}

// Stops at the first manager that is missing or of the wrong class; the remaining slots are then
// left untouched. With no GraphicsSettings in the file, the text ends in "#6   i=3": slot 6,
// fourth in the preload order.
std::string PreloadGlobalManagers(const std::string& dataFilePath)
{
    ManagerContext& context = GetManagerContext();
    GlobalManagerIndex index = BuildGlobalManagerIndex(dataFilePath);
    for (int position = 0; position < 5; ++position)
    {
        const int slot = kPreloadedManagers[position];
        const int classID = context.m_ManagerClassIDs[slot];
        // A manager whose class is left out of the build is skipped, as everywhere else.
        if (classID == -1)
        {
            context.m_Managers[slot] = nullptr;
            continue;
        }
        Object* manager = FindManagerInIndex(index, classID);
        context.m_Managers[slot] = manager;
        if (manager == nullptr || !manager->IsDerivedFrom(classID))
        {
            char text[96];
            std::snprintf(text, sizeof(text), "Could..... not preload global game manager #%i   i=%i", slot,
                          position);
            // The return type is std::string, so the characters are copied before the local buffer
            // goes away.
            return text;
        }
    }
    return std::string();
}

// Fills slots 0-16 from the file, creating from code what the file lacks, and then has
// ValidateGlobalManagers check the outcome.
std::string PlayerLoadGlobalManagers(const std::string& dataFilePath)
{
    ManagerContext& context = GetManagerContext();
    GlobalManagerIndex index = BuildGlobalManagerIndex(dataFilePath);
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        const int classID = context.m_ManagerClassIDs[slot];
        if (classID == -1)
        {
            context.m_Managers[slot] = nullptr;
            continue;
        }
        Object* manager = FindManagerInIndex(index, classID);
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            ConsolePrintf("Loading manager failed, creating from code %d\n", classID);
        }
        context.m_Managers[slot] = manager;
    }

    // This recomputes the slots from the live objects, so a pointer stored by the loop above stays
    // only if it is the single live manager of its class.
    std::string errors = ValidateGlobalManagers();
    if (!errors.empty())
        return "PlayerLoadGlobalManagers: " + errors + "\n";
    // Reached only when validation found no errors; a failed load leaves the instance ID counters
    // alone.
    if (g_FileSource != nullptr)
        g_FileSource->ReserveLowInstanceIDs();
    return std::string();
}

// Rebuilds all 22 slots, keeping a manager only when exactly one live object is of the slot's
// class or derives from it. Zero or several matches leave the slot null, which is an error for
// global slots but accepted for level slots. Each error starts with a space, so several can be
// joined into one text.
std::string ValidateGlobalManagers()
{
    ManagerContext& context = GetManagerContext();
    std::vector<Object*> managers = LiveGameManagers();
    std::string errors;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        context.m_Managers[slot] = nullptr;
        const int classID = context.m_ManagerClassIDs[slot];
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
        {
            if (manager->IsDerivedFrom(classID))
            {
                found = manager;
                ++count;
            }
        }
        if (count == 1)
            context.m_Managers[slot] = found;
        else if (slot < ManagerContext::kGlobalManagerCount)
            errors += (count == 0 ? " Missing " : " Too many instances of ") + Object::ClassIDToString(classID);
    }
    return errors;
}

// The sort and the ID collection dereference the entries, so the list must hold live, non-null
// managers on entry. IDs are saved before the first awake because pointers may go stale during the
// awakes.
void CollectLevelManagers(std::vector<Object*>& loadedManagers)
{
    std::sort(loadedManagers.begin(), loadedManagers.end(),
              [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    std::vector<int> ids;
    for (Object* manager : loadedManagers)
        ids.push_back(manager->GetInstanceID());
    loadedManagers.clear();
    // An earlier awake may destroy a later manager: look each one up again.
    for (int id : ids)
        if (Object* manager = Object::IDToPointer(id))
            manager->AwakeFromLoad(kLoadManagersAwakeFromLoad);

    // Taken after the awakes, so managers they created or destroyed are accounted for. Grouping is
    // by exact class ID, whereas ValidateGlobalManagers also accepts derived classes.
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : LiveGameManagers())
        byClass[manager->GetClassID()].push_back(manager);

    ManagerContext& context = GetManagerContext();
    // Covers the global slots too, so a registered global manager that is no longer alive is also
    // created from code.
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        context.m_Managers[slot] = nullptr;
        const int classID = context.m_ManagerClassIDs[slot];
        if (classID == -1)
            continue;
        auto found = byClass.find(classID);
        if (found == byClass.end())
        {
            context.m_Managers[slot] = CreateManagerFromCode(classID);
            continue;
        }
        if (found->second.size() > 1)
            ErrorString("Multiple managers are loaded of type: " + Object::ClassIDToString(classID));
        // With duplicates the first one listed is used after the error is logged, so the slot is
        // still filled.
        context.m_Managers[slot] = found->second.front();
    }
}

// Selects by class rather than by slot number, and appends without clearing what the caller's list
// already holds.
void CollectLevelManagerInstanceIDs(std::vector<int>& instanceIDs)
{
    for (Object* manager : GetManagerContext().m_Managers)
        if (manager != nullptr && manager->IsDerivedFrom(kLevelGameManagerClassID))
            instanceIDs.push_back(manager->GetInstanceID());
}

// All IDs are gathered before the first destruction and each is resolved only at its turn, so a
// manager that disappears along with an earlier one is not reached through a stale pointer.
void DestroyLevelManagers()
{
    std::vector<int> instanceIDs;
    CollectLevelManagerInstanceIDs(instanceIDs);
    for (int instanceID : instanceIDs)
        DestroyObjectHighLevel(Object::IDToPointer(instanceID), false);
}
