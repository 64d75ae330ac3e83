#pragma once
// The persistent manager: the one registry that relates objects in memory to
// objects stored in serialized files. It gives every file path an index, keeps
// the open file of each index, maps (file index, local ID) pairs to instance
// IDs and back, translates stored references relative to the file being read
// (the active file), loads objects on demand on the main thread, and reads
// objects on the loading thread for the main thread to integrate.
//
// Locks: the main mutex (Lock/Unlock) guards files, paths and IDs; the
// integration mutex guards the pending list of loading-thread reads; the
// memory-file mutex guards the set of memory files. All are recursive. Order:
// main, then integration, then the object-table lock.

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Persistent/FileAndLocalID.h"
#include "Runtime/Persistent/InstanceIDRemapper.h"
#include "Runtime/Persistent/PendingThreadLoads.h"
#include "Runtime/Persistent/SortedIntMap.h"

class AwakeFromLoadQueue;
class Object;
class SerializedFile;
struct LoadProgress;

// Seconds since start-up; the integration budget is measured with it.
typedef double (*TimeSinceStartupFunction)();

class PersistentManager
{
public:
    explicit PersistentManager(int32_t cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // Paths. The index, or -1 when the path has none and create is false.
    virtual int32_t FindOrAddPathIndex(const std::string& path, bool create) = 0;
    virtual std::string PathForIndex(int32_t index) = 0;

    void Lock() { m_MainMutex.Lock(); }
    void Unlock() { m_MainMutex.Unlock(); }

    // Adds path -> target unless the path (in any letter case) has one; an empty target removes it.
    void SetPathRemap(const std::string& path, const std::string& target);
    std::string RemapToAbsolutePath(const std::string& path) const;

    // ---- instance IDs (the caller holds the main mutex unless noted) ----
    int32_t FileAndLocalIDToInstanceID(const FileAndLocalID& pair);
    bool InstanceIDToFileAndLocalID(int32_t instanceID, FileAndLocalID& pair);
    // Take the main mutex themselves.
    int32_t InstanceIDForPathAndLocalID(const std::string& path, int32_t localID);
    int32_t ClassIDForPathAndLocalID(const std::string& path, int32_t localID);
    bool ForgetFileInstanceIDs(const std::string& path);
    void GetLoadedInstanceIDsOfFile(const std::string& path, std::set<int32_t>& instanceIDs);
    // Mode 1 (destroying) also marks the object destroyed in its file.
    void MakeObjectUnpersistent(int32_t instanceID, int32_t mode);
    void ReserveManagerInstanceIDs();
    InstanceIDRemapper& GetRemapper() { return *m_Remapper; }

    // ---- references relative to the active file (main mutex held) ----
    void PushActiveFile(int32_t fileIndex) { m_ActiveFiles.push_back(fileIndex); }
    void PopActiveFile() { m_ActiveFiles.pop_back(); }
    // -1 when no file is active.
    int32_t GetActiveFile() const { return m_ActiveFiles.empty() ? -1 : m_ActiveFiles.back(); }
    int32_t LocalFileReferenceToInstanceID(const LocalFileReference& reference);
    int32_t LocalFileReferenceToInstanceIDInFile(int32_t fileIndex, const LocalFileReference& reference);
    LocalFileReference InstanceIDToLocalFileReference(int32_t instanceID);
    LocalFileReference InstanceIDToLocalFileReferenceInFile(const FileAndLocalID& pair);
    void RegisterFileExternals(int32_t fileIndex);

    // ---- files ----
    // The open file of the index, opening it when needed; null when it cannot be opened.
    SerializedFile* OpenObjectFile(int32_t fileIndex);
    // The blocks stay owned by the caller and must outlive the file.
    bool LoadFileFromMemory(const std::string& path, uint8_t* const* blocks, int32_t offset, int32_t size);
    SerializedFile* FindSerializedFile(const std::string& path);
    bool IsFileLoaded(const std::string& path);
    bool IsMemoryFile(const std::string& path);
    void UnloadSerializedFile(const std::string& path);
    void UnloadUnusedSerializedFiles();
    void CloseFileSlot(int32_t fileIndex);
    // Marks the object destroyed in its open file; false when the file is not open.
    bool MarkDestroyedInFile(const FileAndLocalID& pair);

    // ---- loading on the main thread ----
    Object* LoadObjectByInstanceID(int32_t instanceID);
    bool ReloadFromDisk(Object* object);
    bool IsObjectAvailable(int32_t instanceID);
    bool IsInstanceIDLoadable(int32_t instanceID) { return IsObjectAvailable(instanceID); }

    // ---- loading thread ----
    Object* LoadObjectThreaded(int32_t instanceID);
    void LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // A count of -1 reads every live object of the file (localIDs may then be null).
    // True when the file could not be opened.
    bool LoadFileThreaded(const std::string& path, const int32_t* localIDs, std::vector<int32_t>& instanceIDs,
                          int32_t count, bool useRange, LoadProgress* progress);
    // Blocks until the main thread has integrated every pending object. Never on the main thread.
    void WaitForIntegration();
    void ExtractThreadLoadedObjects(AwakeFromLoadQueue& queue);

    // ---- main thread ----
    void IntegrateThreadedObjects(float budgetSeconds);
    Object* TakeThreadLoadedObject(int32_t instanceID);
    void IntegrateAllThreadedObjects();
    void AwakeQueuedObjects(AwakeFromLoadQueue& queue);

    // ---- any thread ----
    bool HasObjectsToIntegrate();
    // True while the loading thread waits for the main thread to integrate.
    bool IsIntegrationAllowed() const { return m_AllowIntegration.load(); }
    bool IsThreadLoadPending(int32_t instanceID);
    Object* FindThreadLoadedObject(int32_t instanceID);

    void SetTimeSinceStartupFunction(TimeSinceStartupFunction function) { m_TimeSinceStartup = function; }

protected:
    // A new index gets an empty file slot and two empty reference maps.
    void AddFileSlot();

private:
    void ClearFileTables(int32_t fileIndex);
    bool IsBuiltinResourcesFile(const std::string& path) const;
    bool IsValidFileIndex(int32_t fileIndex) const;
    SerializedFile* GetFileIfOpen(int32_t fileIndex) const;
    // The open file that stores the object, and the object's place in it; null when the object
    // is not stored or its file cannot be opened.
    SerializedFile* OpenFileOfObject(int32_t instanceID, FileAndLocalID& pair);

    // Loading-thread read of one object: the main mutex is held and the file pushed.
    Object* ReadObjectThreaded(SerializedFile& file, int32_t localID, int32_t instanceID, bool persistent,
                               LoadProgress* progress);
    ThreadLoadedEntry& AddThreadLoadedEntry(int32_t instanceID, Object* object);
    // Zeroes the IDs that are pending or live; only IDs up to highestOldID can be.
    void DropLoadedInstanceIDs(std::vector<int32_t>& instanceIDs, int32_t highestOldID = INT32_MAX);
    // True when a pending or live object has the ID.
    bool IsInstanceIDHeld(int32_t instanceID);
    // Gives level objects whose IDs an earlier read's objects still hold new IDs.
    void RebindHeldInstanceIDs(int32_t fileIndex, const std::vector<int32_t>& locals,
                               std::vector<int32_t>& instanceIDs);
    bool IsInBatch(int32_t instanceID);
    void ClearBatch();
    // Takes the entry out of the pending list; the integration mutex is held.
    void UnlinkEntry(ThreadLoadedEntry& entry, int32_t& instanceID, Object*& object);
    // Enters the object into the object table, releases the integration mutex, awakes it.
    void IntegrateEntry(Object* object);
    void NotifyIfPendingEmpty();

    // Owned; null where the file is not open.
    std::vector<SerializedFile*> m_Files;
    std::vector<SortedIntMap> m_GlobalToLocal;
    std::vector<SortedIntMap> m_LocalToGlobal;
    std::unique_ptr<InstanceIDRemapper> m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemap;
    int32_t m_CacheBlockCount;
    std::vector<int32_t> m_ActiveFiles;
    std::set<std::string> m_MemoryFiles;

    Mutex m_MainMutex;
    Mutex m_IntegrationMutex;
    Mutex m_MemoryFileMutex;

    // Read by the main thread without the integration mutex.
    std::atomic<bool> m_AllowIntegration{false};
    PendingThreadLoads m_Pending;
    std::set<int32_t> m_Batch;

    // Wakes WaitForIntegration when the pending list empties. A member, so the
    // main thread can never signal it after the waiter has gone.
    std::mutex m_DrainedMutex;
    std::condition_variable m_Drained;
    uint64_t m_DrainedGeneration = 0;

    TimeSinceStartupFunction m_TimeSinceStartup;
};

// The single manager. Creation installs it as the object model's loader and as
// the converter of file-relative references; destruction uninstalls it.
void CreatePersistentManager(int32_t cacheBlockCount = 2);
PersistentManager* GetPersistentManager();
void DestroyPersistentManager();
