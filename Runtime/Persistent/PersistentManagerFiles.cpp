// The persistent manager's synchronous half: opening and closing files, and
// loading single objects on demand on the main thread.

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"

namespace persistentmanagerfiles_detail
{
// These names are compared with the path as the caller gives it, before it is remapped to an
// absolute one, and a match decides which options the file is opened with.
const char* const kBuiltinResourcePaths[] = {
    "library/zelvo default resources",
    "library/zelvo_web_old",
    "library/zelvo editor resources",
};

// An entry's position in the table is also its resource-image group: OpenObjectFile puts the image
// for kSideFiles[group] in images[group], and ReadObject hands it to the reader under the same
// number. Reordering the rows would give objects the wrong image.
struct SideFile
{
    const char* extension;
    bool streamed;
};
// In resource-image group order.
const SideFile kSideFiles[kResourceImageGroupCount] = {{"resG", false}, {"res", false}, {"resS", true}};
}

using namespace persistentmanagerfiles_detail;

// The whole path must match, ignoring case: "Library/Zelvo_Web_Old" is accepted, but the same name
// behind a folder prefix is not.
bool PersistentManager::IsBuiltinResourcesFile(const std::string& path) const
{
    for (const char* builtin : kBuiltinResourcePaths)
        if (StrICmp(path.c_str(), builtin) == 0)
            return true;
    return false;
}

// Opens nothing. Null stands both for an index that is out of range and for a valid slot whose
// file is closed, so callers can pass on the result of a failed path lookup unchecked.
SerializedFile* PersistentManager::GetFileIfOpen(int32_t fileIndex) const
{
    return IsValidFileIndex(fileIndex) ? m_Files[static_cast<size_t>(fileIndex)] : nullptr;
}

// When the ID maps to a file that cannot be opened, the result is null but pair is already filled
// in.
SerializedFile* PersistentManager::OpenFileOfObject(int32_t instanceID, FileAndLocalID& pair)
{
    if (!InstanceIDToFileAndLocalID(instanceID, pair))
        return nullptr;
    return OpenObjectFile(pair.fileIndex);
}

// The slot in m_Files owns the file and callers only borrow the pointer, which dies when
// CloseFileSlot runs for that index.
SerializedFile* PersistentManager::OpenObjectFile(int32_t fileIndex)
{
    if (!IsValidFileIndex(fileIndex))
        return nullptr;
    if (SerializedFile* open = m_Files[static_cast<size_t>(fileIndex)])
        return open;
    std::string path = PathForIndex(fileIndex);
    if (path.empty())
        return nullptr;
    std::string absolute = RemapToAbsolutePath(path);
    if (!IsFileCreated(absolute))
        return nullptr;
    bool builtin = IsBuiltinResourcesFile(path);

    SerializedFile* file = NewObject<SerializedFile>(kMemSerialization);
    // The slot takes the file before it is initialised, so that the failure path can free it
    // through CloseFileSlot, which also empties the slot again.
    m_Files[static_cast<size_t>(fileIndex)] = file;
    ResourceImage* images[kResourceImageGroupCount] = {};
    for (int group = 0; group < kResourceImageGroupCount; ++group)
    {
        std::string sidePath = AppendPathNameExtension(absolute, kSideFiles[group].extension);
        // A side file that does not exist is no error: its group simply stays null.
        if (IsFileCreated(sidePath))
            images[group] = NewObject<ResourceImage>(kMemResource, sidePath, kSideFiles[group].streamed);
    }
    uint32_t options = builtin ? static_cast<uint32_t>(kBuiltinResourceFileOption) : 0u;
    // InitializeRead stores the images before it looks at the header, so deleting a refused file
    // frees them too and nothing else needs cleaning up here.
    if (!file->InitializeRead(absolute, images, kDiskFileCacheBlockSize, m_CacheBlockCount, options))
    {
        CloseFileSlot(fileIndex);
        return nullptr;
    }
    RegisterFileExternals(fileIndex);
    return file;
}

void PersistentManager::CloseFileSlot(int32_t fileIndex)
{
    if (!IsValidFileIndex(fileIndex))
        return;
    // A reference to the slot itself, so the assignment below empties the table entry. Otherwise
    // GetFileIfOpen would go on returning the deleted file.
    SerializedFile*& file = m_Files[static_cast<size_t>(fileIndex)];
    DeleteObject(file, kMemSerialization);
    file = nullptr;
}

// Unlike CloseFileSlot this does not check the index. Both callers get here only after finding an
// open file at it.
void PersistentManager::ClearFileTables(int32_t fileIndex)
{
    m_GlobalToLocal[static_cast<size_t>(fileIndex)].Clear();
    m_LocalToGlobal[static_cast<size_t>(fileIndex)].Clear();
}

// True means that the file was open, not that it held the object: the result of
// MarkObjectDestroyed is dropped. A closed file is not opened for the mark.
bool PersistentManager::MarkDestroyedInFile(const FileAndLocalID& pair)
{
    SerializedFile* file = GetFileIfOpen(pair.fileIndex);
    if (file == nullptr)
        return false;
    file->MarkObjectDestroyed(pair.localID);
    return true;
}

bool PersistentManager::LoadFileFromMemory(const std::string& path, uint8_t* const* blocks, int32_t offset,
                                           int32_t size)
{
    Mutex::AutoLock lock(m_MainMutex);
    int32_t index = FindOrAddPathIndex(path, true);
    // Negative values must be turned away before the unsigned casts below, where an offset of -1
    // would become 4294967295.
    if (index == -1 || offset < 0 || size < 0)
        return false;
    // Replacing an open file would pull it from under objects being read from it.
    if (GetFileIfOpen(index) != nullptr)
    {
        ErrorString("The file '" + path + "' is already loaded");
        return false;
    }
    SerializedFile* file = NewObject<SerializedFile>(kMemSerialization);
    m_Files[static_cast<size_t>(index)] = file;
    uint32_t options = IsBuiltinResourcesFile(path) ? (kBuiltinResourceFileOption | kSerializedFileAlwaysOption)
                                                    : kSerializedFileAlwaysOption;
    if (!file->InitializeReadFromMemory(blocks, static_cast<uint64_t>(size), static_cast<uint32_t>(offset), options))
    {
        CloseFileSlot(index);
        return false;
    }
    RegisterFileExternals(index);
    // Taken while the main mutex is held, in the same order as in UnloadSerializedFile; taking the
    // two the other way round elsewhere could deadlock. The path is recorded only once the file
    // has been read successfully.
    Mutex::AutoLock memoryLock(m_MemoryFileMutex);
    m_MemoryFiles.insert(path);
    return true;
}

SerializedFile* PersistentManager::FindSerializedFile(const std::string& path)
{
    int32_t index = FindOrAddPathIndex(path, true);
    if (index == -1)
        return nullptr;
    return OpenObjectFile(index);
}

bool PersistentManager::IsFileLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_MainMutex);
    return GetFileIfOpen(FindOrAddPathIndex(path, false)) != nullptr;
}

// Needs only the small mutex around the set, so the answer does not wait for a load that holds the
// main mutex.
bool PersistentManager::IsMemoryFile(const std::string& path)
{
    Mutex::AutoLock lock(m_MemoryFileMutex);
    return m_MemoryFiles.count(path) != 0;
}

void PersistentManager::UnloadSerializedFile(const std::string& path)
{
    Mutex::AutoLock lock(m_MainMutex);
    // Passing false keeps a mere query from adding the path, whereas the loading calls pass true.
    int32_t index = FindOrAddPathIndex(path, false);
    if (GetFileIfOpen(index) == nullptr)
        return;
    CloseFileSlot(index);
    ClearFileTables(index);
    Mutex::AutoLock memoryLock(m_MemoryFileMutex);
    m_MemoryFiles.erase(path);
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    Mutex::AutoLock lock(m_MainMutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        SerializedFile* file = m_Files[i];
        if (file == nullptr)
            continue;
        // Memory files stay, because OpenObjectFile reads only from disk and could not bring one
        // back after it was closed.
        if (file->IsMemoryFile())
        {
            ++kept;
            continue;
        }
        CloseFileSlot(static_cast<int32_t>(i));
        ClearFileTables(static_cast<int32_t>(i));
        ++unloaded;
    }
    ConsolePrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: "
                  "%d)\n",
                  unloaded, kept, 0);
}

Object* PersistentManager::LoadObjectByInstanceID(int32_t instanceID)
{
    Mutex::AutoLock lock(m_MainMutex);
    // An object the loading thread read is taken over, never read a second time.
    // An entry not yet completed yields null (reported) rather than a second read.
    // Entries are added only under the main mutex, held here: an empty list
    // stays empty without the integration mutex.
    bool pending = false;
    if (!m_Pending.IsEmpty())
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        pending = m_Pending.Find(instanceID) != nullptr;
    }
    if (pending)
        return TakeThreadLoadedObject(instanceID);

    FileAndLocalID pair;
    if (!InstanceIDToFileAndLocalID(instanceID, pair))
        return nullptr;
    SerializedFile* file = GetFileIfOpen(pair.fileIndex);
    const bool opening = file == nullptr;
    if (opening)
        file = OpenObjectFile(pair.fileIndex);
    if (file == nullptr)
        return nullptr;
    // A file opened for one object usually gives many more: the object table
    // and the instance ID map make room for all of them once instead of
    // rebuilding as they arrive.
    if (opening)
    {
        const int64_t objectCount = static_cast<int64_t>(file->GetObjects().size());
        ReserveObjectTable(objectCount);
        m_Remapper->ReserveFileIDs(pair.fileIndex, objectCount);
    }

    Object* object = nullptr;
    bool typeTreeChanged = false;
    PushActiveFile(pair.fileIndex);
    // The object is null on entry, so ReadObject creates it. It stays null when the file has no
    // such local ID, the entry is marked destroyed or the class cannot be produced, hence the
    // check before the awake.
    file->ReadObject(pair.localID, instanceID, kCreateObjectDefault, true, typeTreeChanged, object);
    PopActiveFile();
    if (object != nullptr)
        object->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    return object;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    Mutex::AutoLock lock(m_MainMutex);
    FileAndLocalID pair;
    if (!InstanceIDToFileAndLocalID(object->GetInstanceID(), pair))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = OpenObjectFile(pair.fileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    bool typeTreeChanged = false;
    PushActiveFile(pair.fileIndex);
    // Passing the existing object makes ReadObject fill it in place instead of creating another,
    // so pointers to it stay valid.
    file->ReadObject(pair.localID, object->GetInstanceID(), kCreateObjectDefault, true, typeTreeChanged, object);
    PopActiveFile();
    object->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    return true;
}

// Answers without creating the object, though it may open the file to do so.
bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    Mutex::AutoLock lock(m_MainMutex);
    // An object the loading thread is handling counts as available at once, which spares the file
    // lookup.
    if (IsThreadLoadPending(instanceID))
        return true;
    FileAndLocalID pair;
    SerializedFile* file = OpenFileOfObject(instanceID, pair);
    if (file == nullptr || !file->IsAvailable(pair.localID))
        return false;
    // An entry in the file is not enough: its class must also be registered, have a factory and
    // not be abstract.
    const TypeRecord* record = Object::GetTypeRecord(file->GetClassIDForLocalID(pair.localID));
    return record != nullptr && record->factory != nullptr && !record->isAbstract;
}
