// The persistent manager's registry: paths and remapping, instance IDs and
// the translation of stored references.

#include "Runtime/Persistent/PersistentManager.h"

#include <algorithm>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/SerializedFile.h"

namespace persistentmanager_detail
{
// Time counts from the first call, when the static is set, so that call returns about 0.
double DefaultTimeSinceStartup()
{
    static const double start = GetClockSeconds();
    return GetClockSeconds() - start;
}

bool PathRemapLess(const std::pair<std::string, std::string>& entry, const std::string& path)
{
    // Ignores letter case, as the equality tests after each search do. m_PathRemap must stay
    // sorted by this order for the binary searches to work.
    return StrICmp(entry.first.c_str(), path.c_str()) < 0;
}
}

using namespace persistentmanager_detail;

PersistentManager::PersistentManager(int32_t cacheBlockCount)
    : m_Remapper(new InstanceIDRemapper()), m_CacheBlockCount(cacheBlockCount),
      m_TimeSinceStartup(DefaultTimeSinceStartup)
{
}

PersistentManager::~PersistentManager()
{
    {
        Mutex::AutoLock lock(m_MainMutex);
        // Files are closed under the main mutex, which is released at the end of this block before
        // the integration mutex is taken.
        for (size_t i = 0; i < m_Files.size(); ++i)
            CloseFileSlot(static_cast<int32_t>(i));
        m_Remapper->Clear();
    }
    Mutex::AutoLock lock(m_IntegrationMutex);
    // Objects read on the loading thread never entered the object table.
    m_Pending.ForEach([](ThreadLoadedEntry& entry) { DeleteObjectMemory(entry.object); });
    // The entries still point at the objects just freed, so they are dropped before the lock is
    // released.
    m_Pending.Clear();
}

void PersistentManager::AddFileSlot()
{
    // The three tables grow in step. IsValidFileIndex checks m_Files alone, and callers then index
    // the two reference maps with the same number.
    m_Files.push_back(nullptr);
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

bool PersistentManager::IsValidFileIndex(int32_t fileIndex) const
{
    return fileIndex >= 0 && static_cast<size_t>(fileIndex) < m_Files.size();
}

// ---- paths ----

void PersistentManager::SetPathRemap(const std::string& path, const std::string& target)
{
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, PathRemapLess);
    // lower_bound gives the first entry not less than the path, which may belong to another path,
    // so equality is tested separately.
    bool present = found != m_PathRemap.end() && StrICmp(found->first.c_str(), path.c_str()) == 0;
    if (target.empty())
    {
        if (present)
            m_PathRemap.erase(found);
        return;
    }
    // An existing target is kept: to change it, remove it with an empty target and then add the
    // new one. Inserting at the found position keeps the list sorted.
    if (!present)
        m_PathRemap.insert(found, std::make_pair(path, target));
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& path) const
{
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, PathRemapLess);
    // A remapped target is returned as it was stored; a path without one is made absolute.
    if (found != m_PathRemap.end() && StrICmp(found->first.c_str(), path.c_str()) == 0)
        return found->second;
    return MakeAbsolutePath(path);
}

// ---- instance IDs ----

int32_t PersistentManager::FileAndLocalIDToInstanceID(const FileAndLocalID& pair)
{
    return m_Remapper->FileAndLocalIDToInstanceID(pair);
}

bool PersistentManager::InstanceIDToFileAndLocalID(int32_t instanceID, FileAndLocalID& pair)
{
    return m_Remapper->InstanceIDToFileAndLocalID(instanceID, pair);
}

int32_t PersistentManager::InstanceIDForPathAndLocalID(const std::string& path, int32_t localID)
{
    Mutex::AutoLock lock(m_MainMutex);
    int32_t index = FindOrAddPathIndex(path, true);
    return FileAndLocalIDToInstanceID(FileAndLocalID{index, localID});
}

int32_t PersistentManager::ClassIDForPathAndLocalID(const std::string& path, int32_t localID)
{
    Mutex::AutoLock lock(m_MainMutex);
    // The path gets an index even if its file then fails to open and the result is -1.
    int32_t index = FindOrAddPathIndex(path, true);
    SerializedFile* file = OpenObjectFile(index);
    if (file == nullptr || !file->IsAvailable(localID))
        return -1;
    return file->GetClassIDForLocalID(localID);
}

bool PersistentManager::ForgetFileInstanceIDs(const std::string& path)
{
    Mutex::AutoLock lock(m_MainMutex);
    // Without create, a path that was never registered is reported as false instead of gaining an
    // index.
    int32_t index = FindOrAddPathIndex(path, false);
    if (index == -1)
        return false;
    std::vector<int32_t> removed;
    m_Remapper->RemoveFile(index, removed);
    return true;
}

void PersistentManager::GetLoadedInstanceIDsOfFile(const std::string& path, std::set<int32_t>& instanceIDs)
{
    Mutex::AutoLock lock(m_MainMutex);
    int32_t index = FindOrAddPathIndex(path, false);
    if (index != -1)
        m_Remapper->GetLoadedInstanceIDsOfFile(index, instanceIDs);
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    // An object in memory that is already not persistent needs no work. An ID without an object in
    // memory goes on, since it may still be mapped to a place in a file.
    Object* object = Object::IDToPointerLocked(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    {
        Mutex::AutoLock lock(m_MainMutex);
        if (mode == 1)
        {
            FileAndLocalID pair;
            // Must come before RemoveInstanceID: finding the object's file and local ID depends on
            // the mapping which that call removes.
            if (OpenFileOfObject(instanceID, pair) != nullptr)
                MarkDestroyedInFile(pair);
        }
        m_Remapper->RemoveInstanceID(instanceID);
    }
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::ReserveManagerInstanceIDs()
{
    {
        Mutex::AutoLock lock(m_MainMutex);
        m_Remapper->ReserveManagerInstanceIDs();
    }
    ResetRuntimeInstanceIDCounter();
}

// ---- references ----

void PersistentManager::RegisterFileExternals(int32_t fileIndex)
{
    SerializedFile* file = GetFileIfOpen(fileIndex);
    if (file == nullptr)
        return;
    // Indices first: registering a path grows the tables, so no reference into
    // them is held meanwhile.
    std::vector<int32_t> globals;
    for (const FileIdentifier& external : file->GetExternalRefs())
        globals.push_back(FindOrAddPathIndex(external.pathName, true));
    SortedIntMap& globalToLocal = m_GlobalToLocal[static_cast<size_t>(fileIndex)];
    SortedIntMap& localToGlobal = m_LocalToGlobal[static_cast<size_t>(fileIndex)];
    for (size_t i = 0; i < globals.size(); ++i)
    {
        // Local file indices start at 1 because 0 stands for the file itself. If file 5 has
        // externals with global indices 7 and 4, its maps hold 1 for 7, 2 for 4 and 0 for 5.
        int32_t local = static_cast<int32_t>(i + 1);
        globalToLocal.Assign(globals[i], local);
        localToGlobal.Assign(local, globals[i]);
    }
    globalToLocal.Assign(fileIndex, 0);
    localToGlobal.Assign(0, fileIndex);
}

int32_t PersistentManager::LocalFileReferenceToInstanceID(const LocalFileReference& reference)
{
    return LocalFileReferenceToInstanceIDInFile(GetActiveFile(), reference);
}

int32_t PersistentManager::LocalFileReferenceToInstanceIDInFile(int32_t fileIndex,
                                                                const LocalFileReference& reference)
{
    // Local ID 0 is the null reference, whatever the file index says.
    if (reference.localID == 0)
        return 0;
    // File index 0 keeps the file itself. If file 5 maps local 2 to global 9, the reference {2,
    // 30} becomes (9, 30) and {0, 30} becomes (5, 30).
    int32_t globalFile = fileIndex;
    if (reference.fileIndex != 0)
    {
        if (!IsValidFileIndex(fileIndex) ||
            !m_LocalToGlobal[static_cast<size_t>(fileIndex)].Find(reference.fileIndex, globalFile))
            return 0;
    }
    // Catches a reference with file index 0 while no file is active: globalFile is then still -1.
    if (!IsValidFileIndex(globalFile))
        return 0;
    return FileAndLocalIDToInstanceID(FileAndLocalID{globalFile, reference.localID});
}

LocalFileReference PersistentManager::InstanceIDToLocalFileReference(int32_t instanceID)
{
    FileAndLocalID pair;
    if (instanceID == 0 || !InstanceIDToFileAndLocalID(instanceID, pair))
        return LocalFileReference();
    return InstanceIDToLocalFileReferenceInFile(pair);
}

LocalFileReference PersistentManager::InstanceIDToLocalFileReferenceInFile(const FileAndLocalID& pair)
{
    int32_t activeFile = GetActiveFile();
    // Without an active file there is nothing to be relative to, so the result is a default
    // reference.
    if (!IsValidFileIndex(activeFile) || pair.fileIndex == -1)
        return LocalFileReference();
    SortedIntMap& globalToLocal = m_GlobalToLocal[static_cast<size_t>(activeFile)];
    int32_t local = 0;
    if (globalToLocal.Find(pair.fileIndex, local))
        return LocalFileReference{local, pair.localID};

    // A file the active file does not reference yet: add it to its externals.
    SerializedFile* file = GetFileIfOpen(activeFile);
    if (file == nullptr)
        return LocalFileReference();
    FileIdentifier external;
    external.pathName = PathForIndex(pair.fileIndex);
    file->AddExternalRef(external);
    // The size after the append is the new external's index counted from 1, as in
    // RegisterFileExternals: with two externals before, the new one is 3.
    local = static_cast<int32_t>(file->GetExternalRefs().size());
    globalToLocal.Assign(pair.fileIndex, local);
    // Both directions are recorded, so the reference just handed out can be translated back and
    // the next one to that file finds its index without adding another external.
    m_LocalToGlobal[static_cast<size_t>(activeFile)].Assign(local, pair.fileIndex);
    return LocalFileReference{local, pair.localID};
}
