/*
 * Answers the start-up's question of which global managers a serialized file holds by going
 * through the persistent manager's own object list. The lookup, the walk and the mapping to
 * instance IDs happen under one lock, so the file's list is read in a single locked stretch.
 */
#include "TestSupport/PlayerData/TestGlobalManagerSource.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"

namespace testsupport
{
bool TestGlobalManagerSource::ListGlobalManagers(const std::string& path,
                                                 std::vector<std::pair<int, int>>& classAndInstanceIDs)
{
    PersistentManager& persistent = *GetPersistentManager();
    persistent.Lock();
    SerializedFile* file = persistent.FindSerializedFile(path);
    if (file != nullptr)
    {
        // Pairs are appended and earlier entries stay. A file without managers still gives true;
        // only a file that is not found gives false.
        for (const ObjectInfo& info : file->GetObjects())
            if (IsDerivedFromClassID(info.classID, kGlobalGameManagerClassID))
                classAndInstanceIDs.push_back({info.classID, persistent.InstanceIDForPathAndLocalID(path, info.localID)});
    }
    persistent.Unlock();
    return file != nullptr;
}

void TestGlobalManagerSource::ReserveLowInstanceIDs()
{
    GetPersistentManager()->ReserveManagerInstanceIDs();
    ResetRuntimeInstanceIDCounter();
}
}  // namespace testsupport
