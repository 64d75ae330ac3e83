/*
 * Keeps the script assembly names and, at the same indices, their opened images, and resolves
 * script classes by searching those images. Loading reads the names, after which AwakeFromLoad
 * turns them into images and builds the class data that depends on them. The image list has a
 * mutex in each manager, while the table of loaders is global to the process and has its own. The
 * free functions at the end reach the manager held by the context, or a default one when there is
 * none.
 */
#include "Runtime/Mono/MonoManager.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace monomanager_detail
{
constexpr int32_t kMonoManagerVersion = 2;
constexpr size_t kStoredReferenceSize = 8;
constexpr const char* kScriptReferenceType = "PPtr<MonoScript>";

// A function-local static is built on first use, so loaders can be installed even while other
// files' globals are still being initialised.
std::mutex& LoaderMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

// Callers hold LoaderMutex for as long as they use the map or an iterator into it.
std::map<std::string, ScriptAssemblyLoader>& Loaders()
{
    static std::map<std::string, ScriptAssemblyLoader> s_Loaders;
    return s_Loaders;
}

void RegisterMonoManagerClassRecord()
{
    // The parent's record has to exist before MonoManager is registered under its ID.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kMonoManagerClassID, kGlobalGameManagerClassID, "MonoManager", sizeof(MonoManager),
                          ProduceObject<MonoManager>, false);
}
}  // namespace monomanager_detail

using namespace monomanager_detail;

MonoManager::MonoManager(MemoryLabel label) : ScriptingManager(label) {}

MonoManager::~MonoManager()
{
    // HasLoadedMonoManager is asked first because GetMonoManager would otherwise create the
    // default manager just for this comparison. The address test keeps a manager that is not the
    // current one from removing the log hook.
    if (HasLoadedMonoManager() && &GetMonoManager() == this)
        SetLogMessageHook(nullptr);
}

void MonoManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    ScriptingManager::AwakeFromLoad(mode);
    // Lookups made while loading (the common classes) go through the context's manager.
    SetManagerInContext(ManagerContext::kMonoManager, this);
    // The images come before the steps below, since class lookups by name search them.
    LoadAssemblies();
    FillCommonClasses();
    RebuildClassIDToScriptingClass();
    SetLogMessageHook(&ScriptingStackTraceLogHook);
}

void MonoManager::LoadAssemblies()
{
    // One slot per name keeps the indices equal: the names "A.dll", "", "B.dll" give image A,
    // null, image B. The new list is built without the lock, so a loader may call back into this
    // manager without deadlocking, and other threads see either the old list or the complete new
    // one.
    std::vector<managed::Image*> images(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
        if (!m_AssemblyNames[i].empty())
            images[i] = OpenScriptAssembly(m_AssemblyNames[i]);
    {
        std::lock_guard<std::mutex> lock(m_AssemblyMutex);
        m_AssemblyImages.swap(images);
    }
    // The catcher's subscription lasts for the process, so the engine makes it once.
    static std::atomic<bool> s_CatcherRegistered{false};
    // This early test saves the method lookup on later loads. The exchange below makes the
    // decision: of two threads that get there together, one invokes the method. The flag stays
    // false while the method can't be found, so a later load tries again.
    if (s_CatcherRegistered.load())
        return;
    ScriptingInvocation catcher(kEngineAssemblyName, "ZelvoEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
    if (!catcher.GetMethod().IsNull() && !s_CatcherRegistered.exchange(true))
        catcher.Invoke();
}

void MonoManager::AddScriptAssembly(managed::Image* image)
{
    if (image == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_AssemblyMutex);
    if (std::find(m_AssemblyImages.begin(), m_AssemblyImages.end(), image) != m_AssemblyImages.end())
        return;
    // Brings the names to the length of the image list, so that the new name and image get the
    // same index. With two images and no names, two empty names are added first and the new pair
    // lands at index 2.
    m_AssemblyNames.resize(m_AssemblyImages.size());
    m_AssemblyNames.push_back(image->GetName());
    m_AssemblyImages.push_back(image);
}

// Null means either an index out of range or a slot whose assembly could not be opened.
managed::Image* MonoManager::GetAssemblyImage(int index) const
{
    std::lock_guard<std::mutex> lock(m_AssemblyMutex);
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[static_cast<size_t>(index)];
}

int MonoManager::GetAssemblyIndex(const managed::Image* image) const
{
    // Slots of unopened assemblies hold null, so searching for null would return the index of such
    // a slot instead of -1.
    if (image == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(m_AssemblyMutex);
    auto found = std::find(m_AssemblyImages.begin(), m_AssemblyImages.end(), image);
    return found == m_AssemblyImages.end() ? -1 : static_cast<int>(found - m_AssemblyImages.begin());
}

managed::Class* MonoManager::FindClass(const char* assemblyName, const char* nameSpace, const char* className) const
{
    (void)assemblyName;
    if (managed::Class* klass = ScriptingClassFromName(GetCorlibImage(), nameSpace, className))
        return klass;
    std::vector<managed::Image*> images;
    {
        std::lock_guard<std::mutex> lock(m_AssemblyMutex);
        // Searches a copy, so the mutex is not held during the class lookups. The first match
        // wins: a class present in two assemblies comes from the one with the lower index.
        images = m_AssemblyImages;
    }
    for (managed::Image* image : images)
        if (managed::Class* klass = ScriptingClassFromName(image, nameSpace, className))
            return klass;
    return nullptr;
}

managed::Class* MonoManager::GetEngineClass(const char* className, const char* nameSpace, bool optional) const
{
    managed::Class* klass = ScriptingClassFromName(GetAssemblyImage(0), nameSpace, className);
    if (klass == nullptr && !optional)
        ErrorString(FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!",
                                 className));
    return klass;
}

managed::Class* MonoManager::GetEngineClassByName(const char* className, bool optional) const
{
    return GetEngineClass(className, "ZelvoEngine", optional);
}

// ---- Transfers ----

void MonoManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    // The stored order is script references, then assembly names. TransferRead and
    // TransferTypeTree follow the same order and must change together with this.
    std::vector<int> scripts = GetScriptInstanceIDs();
    transfer.WriteArraySize(static_cast<int32_t>(scripts.size()));
    for (int instanceID : scripts)
        transfer.TransferPPtr(instanceID);
    transfer.TransferStringVector(m_AssemblyNames);
}

void MonoManager::TransferRead(BinaryReadTransfer& transfer)
{
    int32_t count = 0;
    transfer.ReadArraySize(count, kStoredReferenceSize);
    std::vector<int> scripts;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t instanceID = 0;
        transfer.TransferPPtr(instanceID);
        scripts.push_back(instanceID);
    }
    ReplaceScripts(scripts);
    transfer.TransferStringVector(m_AssemblyNames);
}

void MonoManager::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    std::vector<int> scripts = GetScriptInstanceIDs();
    // Iterates by reference so that each remapped ID lands in the local copy, which then replaces
    // the registry's scripts. The assembly names hold no references and are left out.
    for (int& instanceID : scripts)
        transfer.TransferPPtr(instanceID);
    ReplaceScripts(scripts);
}

void MonoManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "MonoManager", this, kNoFieldFlags);
    transfer.SetVersion(kMonoManagerVersion);
    // A placeholder: the type tree describes the array's element once, whatever number of scripts
    // is registered.
    int32_t instanceID = 0;
    transfer.BeginTransfer("m_Scripts", "set", nullptr, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.TransferPPtr(instanceID, "data", kScriptReferenceType);
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.TransferStringVector(m_AssemblyNames, "m_AssemblyNames");
    transfer.EndTransfer();
}

// ---- Free functions ----

namespace monomanager_detail
{
// Apart, so that the loaded manager's path (every component search asks) saves no registers.
[[gnu::noinline]] MonoManager& DefaultMonoManager()
{
    // Held by pointer, so no destructor runs at exit and code that runs late in shutdown can still
    // use it.
    static MonoManager* s_Default = new MonoManager(kMemScriptManager);  // lives to the end of the process
    return *s_Default;
}
}  // namespace monomanager_detail

MonoManager& GetMonoManager()
{
    if (Object* loaded = GetManagerFromContext(ManagerContext::kMonoManager)) [[likely]]
        return *static_cast<MonoManager*>(loaded);
    // The default manager is not put into the context here, so HasLoadedMonoManager stays false
    // after this call.
    return DefaultMonoManager();
}

bool HasLoadedMonoManager()
{
    return GetManagerFromContext(ManagerContext::kMonoManager) != nullptr;
}

managed::Class* FindClassInAssemblies(const char* assemblyName, const char* nameSpace, const char* className)
{
    return GetMonoManager().FindClass(assemblyName, nameSpace, className);
}

void SetScriptAssemblyLoader(const char* assemblyName, ScriptAssemblyLoader loader)
{
    std::lock_guard<std::mutex> lock(LoaderMutex());
    // Installing a loader for a known name replaces the earlier one, and null removes it.
    // Assemblies that are already open are not affected; the change counts from the next
    // OpenScriptAssembly.
    if (loader != nullptr)
        Loaders()[assemblyName] = loader;
    else
        Loaders().erase(assemblyName);
}

managed::Image* OpenScriptAssembly(const std::string& assemblyName)
{
    ScriptAssemblyLoader loader = nullptr;
    {
        std::lock_guard<std::mutex> lock(LoaderMutex());
        auto found = Loaders().find(assemblyName);
        if (found != Loaders().end())
            loader = found->second;
    }
    // Called after the lock is released, so a loader may itself install loaders. Its result is
    // final: a null from it does not lead to the search by name below.
    if (loader != nullptr)
        return loader();
    managed::Image* image = managed::Image::Find(assemblyName);
    // An image without classes counts as not found.
    return image != nullptr && !image->GetClasses().empty() ? image : nullptr;
}

void RegisterMonoManagerClass()
{
    RegisterClassCallbacks(kMonoManagerClassID, RegisterMonoManagerClassRecord, nullptr, nullptr, nullptr);
}
