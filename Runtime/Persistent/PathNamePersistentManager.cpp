/*
 * Gives paths their indices and owns the single persistent manager together with the hooks through
 * which the object model reaches it. A path is looked up by its lower-case form, and a new one
 * takes the next index and a file slot in the base class. Creation builds the manager before
 * installing the hooks that forward to it. Destruction takes the hooks out before the objects
 * behind them are deleted.
 */
#include "Runtime/Persistent/PathNamePersistentManager.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/PersistentGlobalManagerSource.h"
#include "Runtime/Serialize/PersistentReferences.h"

PathNamePersistentManager::PathNamePersistentManager(int32_t cacheBlockCount) : PersistentManager(cacheBlockCount)
{
}

PathNamePersistentManager::~PathNamePersistentManager() = default;

int32_t PathNamePersistentManager::FindOrAddPathIndex(const std::string& path, bool create)
{
    // Callers ask for one path many times in a row: the same spelling skips
    // lower-casing and the look-up. Indices are never removed, so it stays valid.
    if (m_LastIndex != -1 && path == m_LastPath)
        return m_LastIndex;
    std::string key = ToLowerCopy(path);
    auto found = m_PathToIndex.find(key);
    int32_t index = -1;
    if (found != m_PathToIndex.end())
    {
        index = found->second;
    }
    else
    {
        // A miss returns before the last-path cache is touched, so a later call with create set
        // still registers the path.
        if (!create)
            return -1;
        // The index is the size before the push: with two paths registered, the third gets 2.
        // m_Paths and the base class's file slots must grow together, or an index would name a
        // path without a slot.
        index = static_cast<int32_t>(m_Paths.size());
        m_PathToIndex.emplace(std::move(key), index);
        m_Paths.push_back(path);
        AddFileSlot();
    }
    // The cache keeps the caller's spelling, not the lower-case key, because the test at the top
    // compares it with the unconverted path.
    m_LastPath = path;
    m_LastIndex = index;
    return index;
}

std::string PathNamePersistentManager::PathForIndex(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Paths.size())
        return std::string();
    return m_Paths[static_cast<size_t>(index)];
}

// ---- the single manager and what it installs ----

namespace pathnamepersistentmanager_detail
{
PersistentManager* gPersistentManager = nullptr;
PersistentGlobalManagerSource* gGlobalManagerSource = nullptr;

// The object model's loader, forwarding to the manager.
class ManagerObjectSource : public PersistentObjectSource
{
public:
    Object* LoadObjectByInstanceID(int instanceID) override
    {
        // The forwarders use the global pointer without a null check, so they may run only between
        // creation and destruction of the manager.
        return gPersistentManager->LoadObjectByInstanceID(instanceID);
    }
    Object* LoadObjectThreaded(int instanceID) override { return gPersistentManager->LoadObjectThreaded(instanceID); }
    void MakeObjectUnpersistent(int instanceID, int mode) override
    {
        gPersistentManager->MakeObjectUnpersistent(instanceID, mode);
    }
    bool IsInstanceIDLoadable(int instanceID) override { return gPersistentManager->IsInstanceIDLoadable(instanceID); }
};

ManagerObjectSource gObjectSource;

int ReferenceToInstanceID(int fileIndex, int localID)
{
    return gPersistentManager->LocalFileReferenceToInstanceID(LocalFileReference{fileIndex, localID});
}

void InstanceIDToReference(int instanceID, int& fileIndex, int& localID)
{
    LocalFileReference reference = gPersistentManager->InstanceIDToLocalFileReference(instanceID);
    fileIndex = reference.fileIndex;
    localID = reference.localID;
}
}

using namespace pathnamepersistentmanager_detail;

void CreatePersistentManager(int32_t cacheBlockCount)
{
    // Set first: the functions and sources installed below all reach the manager through this
    // pointer or a reference to it.
    gPersistentManager = NewObject<PathNamePersistentManager>(kMemManager, cacheBlockCount);
    PersistentReferenceFunctions functions;
    functions.localFileReferenceToInstanceID = ReferenceToInstanceID;
    functions.instanceIDToLocalFileReference = InstanceIDToReference;
    SetPersistentReferenceFunctions(functions);
    SetPersistentObjectSource(&gObjectSource);
    gGlobalManagerSource = NewObject<PersistentGlobalManagerSource>(kMemManager, *gPersistentManager);
    SetGlobalManagerFileSource(gGlobalManagerSource);
    InstallAwakeFromLoadInScriptOrder();
}

PersistentManager* GetPersistentManager()
{
    return gPersistentManager;
}

void DestroyPersistentManager()
{
    if (gPersistentManager == nullptr)
        return;
    // Uninstalled while the manager still exists, so that no load is forwarded to a deleted one.
    SetPersistentObjectSource(nullptr);
    SetGlobalManagerFileSource(nullptr);
    // Goes before the manager, to which it holds a reference.
    DeleteObject(gGlobalManagerSource, kMemManager);
    gGlobalManagerSource = nullptr;
    SetPersistentReferenceFunctions(PersistentReferenceFunctions());
    DeleteObject(gPersistentManager, kMemManager);
    gPersistentManager = nullptr;
}
