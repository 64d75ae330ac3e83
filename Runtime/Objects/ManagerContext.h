#pragma once
// The manager context: one process-wide table of the managers by fixed index.
// Indices 0-16 are global managers (loaded once from the main data file),
// 17-21 level managers (replaced on every scene load). A class that is not
// registered keeps class ID -1 and its index is skipped everywhere.

#include <string>
#include <utility>
#include <vector>

class Object;

struct ManagerContext
{
    enum
    {
        kPlayerSettings = 0,
        kInputManager = 1,
        kTagManager = 2,
        kAudioManager = 3,
        kScriptMapper = 4,
        kMonoManager = 5,
        kGraphicsSettings = 6,
        kTimeManager = 7,
        kDelayedCallManager = 8,
        kPhysicsManager = 9,
        kBuildSettings = 10,
        kQualitySettings = 11,
        kResourceManager = 12,
        kNetworkManager = 13,
        kMasterServerInterface = 14,
        kNavMeshLayers = 15,
        kPhysics2DSettings = 16,
        kSceneSettings = 17,
        kRenderSettings = 18,
        kHaloManager = 19,
        kLightmapSettings = 20,
        kNavMeshSettings = 21,
        kGlobalManagerCount = 17,
        kManagerCount = 22,
    };

    Object* m_Managers[kManagerCount] = {};
    int m_ManagerClassIDs[kManagerCount] = {};

    // All -1, then each index's class looked up by name.
    void InitializeClassIDs();
    static const char* GetManagerName(int index);
};

ManagerContext& GetManagerContext();
// The slot as it is: no loading, no index check (callers pass 0-21).
Object* GetManagerFromContext(int index);
Object* GetManagerPtrFromContext(int index);
bool HasManagerInContext(int index);
void SetManagerInContext(int index, Object* manager);

// What the start-up loads ask of the persistent manager. It installs itself;
// without a source no data file holds any manager.
class GlobalManagerFileSource
{
public:
    virtual ~GlobalManagerFileSource() = default;
    // Under the persistent manager's lock: (class ID, instance ID) of every
    // object of the already opened file whose class derives from
    // GlobalGameManager; false when no file is open for the path.
    virtual bool ListGlobalManagers(const std::string& path, std::vector<std::pair<int, int>>& classAndInstanceIDs) = 0;
    // Next file instance ID at least 10000, and the run-time counter moved on.
    virtual void ReserveLowInstanceIDs() = 0;
};
void SetGlobalManagerFileSource(GlobalManagerFileSource* source);

// Error text, empty on success.
std::string PreloadGlobalManagers(const std::string& dataFilePath);
std::string PlayerLoadGlobalManagers(const std::string& dataFilePath);
std::string ValidateGlobalManagers();

// After a scene's objects are loaded: awakes the scene's loaded managers
// (mode 3, ascending instance ID), empties the list, then fills the context
// slots from the live managers, creating missing ones from code.
void CollectLevelManagers(std::vector<Object*>& loadedManagers);
void CollectLevelManagerInstanceIDs(std::vector<int>& instanceIDs);
void DestroyLevelManagers();

// Creates a manager from code: registry, Reset, AwakeFromLoad(0), named after its class.
Object* CreateManagerFromCode(int classID);
