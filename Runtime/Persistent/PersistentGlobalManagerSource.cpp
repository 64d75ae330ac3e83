/*
 * Answers global manager queries by passing them on to the persistent manager. Listing holds the
 * main mutex from the open check through the last ID conversion, so the file and its object table
 * stay put while they are walked.
 */
#include "Runtime/Persistent/PersistentGlobalManagerSource.h"

#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"

bool PersistentGlobalManagerSource::ListGlobalManagers(const std::string& path,
                                                        std::vector<std::pair<int, int>>& classAndInstanceIDs)
{
    // The loading thread may be reading the same file.
    m_Manager.Lock();
    // Only a file that is already open: listing opens nothing.
    SerializedFile* file = m_Manager.IsFileLoaded(path) ? m_Manager.FindSerializedFile(path) : nullptr;
    // Without create, an unknown path gives -1 and is not registered.
    const int32_t fileIndex = file != nullptr ? m_Manager.FindOrAddPathIndex(path, false) : -1;
    if (file != nullptr && fileIndex != -1)
    {
        for (const ObjectInfo& info : file->GetObjects())
            if (IsDerivedFromClassID(info.classID, kGlobalGameManagerClassID))
                classAndInstanceIDs.emplace_back(
                    info.classID, m_Manager.FileAndLocalIDToInstanceID(FileAndLocalID{fileIndex, info.localID}));
    }
    m_Manager.Unlock();
    // True with nothing appended means that the file is open but holds no global managers.
    return file != nullptr && fileIndex != -1;
}

void PersistentGlobalManagerSource::ReserveLowInstanceIDs()
{
    m_Manager.ReserveManagerInstanceIDs();
}
