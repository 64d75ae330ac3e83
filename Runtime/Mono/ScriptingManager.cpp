/*
 * Keeps the instance IDs of script objects and two tables that map engine class IDs to script
 * classes and back. RebuildClassIDToScriptingClass fills both tables from class names,
 * SetScriptingClassForClassID changes one ID, and both then count up a global version under the
 * manager's lock. Look-ups from class to ID ask a small per-thread memory first, valid while the
 * version is unchanged, and lock only on a miss. Script searches walk a copy of the ID list, so
 * they do not hold the lock while loading. GetEngineClassIDForScriptingClass uses neither table
 * and walks up the script class's bases instead.
 */
#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"

namespace scriptingmanager_detail
{
// Compares the class address alone. A search for (class, 0) therefore finds the entry of that
// class whatever its ID.
bool ByClass(const std::pair<managed::Class*, int>& a, const std::pair<managed::Class*, int>& b)
{
    return a.first < b.first;
}

// Counted up, under the manager's lock, whenever any manager's class tables change or a manager
// comes or goes: a thread's remembered look-ups stand while it is unchanged.
std::atomic<uint64_t> g_ClassTablesVersion{1};

void ClassTablesChanged()
{
    // The counter is shared by all managers, so a change in one also outdates what threads
    // remember of another. That costs a new look-up, not a wrong answer.
    g_ClassTablesVersion.fetch_add(1, std::memory_order_release);
}

// The last few script-class look-ups of this thread: component searches ask for the same few
// classes again and again, and the table is behind a lock.
struct RememberedClassID
{
    const ScriptingManager* manager;
    // Zero in an unused slot, while the counter starts at 1, so an unused slot does not pass for
    // an answer.
    uint64_t version;
    const managed::Class* scriptClass;
    int classID;
};
constexpr int kRememberedClassIDs = 4;
constinit thread_local RememberedClassID t_RememberedClassIDs[kRememberedClassIDs] = {};

RememberedClassID& RememberedSlot(const managed::Class* scriptClass)
{
    // The low four bits are dropped because they say little about aligned addresses: 0x1050 >> 4
    // is 261, and 261 % 4 picks slot 1. Classes that share a slot push each other out.
    return t_RememberedClassIDs[(reinterpret_cast<uintptr_t>(scriptClass) >> 4) % kRememberedClassIDs];
}

// The class of the engine class's name, when it stands for an engine object.
managed::Class* EngineClassNamed(const std::string& name, managed::Class* engineObject)
{
    if (name.empty() || engineObject == nullptr)
        return nullptr;
    static const char* const kNamespaces[] = {"ZelvoEngine", "ZelvoEngine.Audio"};
    for (const char* nameSpace : kNamespaces)
    {
        managed::Class* klass = FindClassInAssemblies(kEngineAssemblyName, nameSpace, name.c_str());
        // A class that has the name but does not derive from the engine's object class is passed
        // over, and the next namespace is tried. The first match wins, so "ZelvoEngine" goes
        // before "ZelvoEngine.Audio".
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, engineObject))
            return klass;
    }
    return nullptr;
}
}  // namespace scriptingmanager_detail

using namespace scriptingmanager_detail;

ScriptingManager::ScriptingManager(MemoryLabel label) : GlobalGameManager(label)
{
    // Until a rebuild the table has one empty entry, for ID 0, so look-ups by ID give null.
    m_ClassTable.assign(1, nullptr);
    ClassTablesChanged();
}

ScriptingManager::~ScriptingManager()
{
    // Remembered answers name their manager by address. Without a new version, a later manager
    // built at the same address could be given the answers of this one.
    ClassTablesChanged();
}

void ScriptingManager::RegisterScript(MonoScript* script)
{
    // Instance ID 0 means "no object" here and is kept out of the list, as in ReplaceScripts.
    if (script == nullptr || script->GetInstanceID() == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Scripts.insert(script->GetInstanceID());
}

std::vector<int> ScriptingManager::GetScriptInstanceIDs() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return std::vector<int>(m_Scripts.begin(), m_Scripts.end());
}

void ScriptingManager::ReplaceScripts(const std::vector<int>& instanceIDs)
{
    // Clearing and refilling share one lock, so no other thread sees a half-filled list.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Scripts.clear();
    for (int instanceID : instanceIDs)
        if (instanceID != 0)
            m_Scripts.insert(instanceID);
}

template <class Matches>
MonoScript* ScriptingManager::FindScript(Matches matches)
{
    const bool mainThread = CurrentThreadIsMainThread();
    // The loop runs over a copy, so erasing from m_Scripts below does not disturb it, and neither
    // loading nor `matches` runs under a lock taken here. A script registered meanwhile is not
    // seen by this search.
    for (int instanceID : GetScriptInstanceIDs())
    {
        // Off the main thread only what is in memory counts; nothing is loaded or erased there.
        Object* object = mainThread ? ResolveInstanceID(instanceID) : Object::IDToPointerLocked(instanceID);
        auto* script = dynamic_cast<MonoScript*>(object);
        if (script == nullptr)
        {
            // On the main thread an ID that gives no object, or one that is not a MonoScript, is
            // dropped from the list. On other threads the script may simply not be loaded yet, so
            // the ID stays.
            if (mainThread)
            {
                std::lock_guard<std::recursive_mutex> lock(m_Mutex);
                m_Scripts.erase(instanceID);
            }
            continue;
        }
        if (matches(*script))
            return script;
    }
    return nullptr;
}

MonoScript* ScriptingManager::FindScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    return FindScript([className](MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* ScriptingManager::FindScriptByFullName(const char* className, const char* nameSpace,
                                                   const char* assemblyName)
{
    // A null name finds nothing; an empty string is compared like any other text.
    if (className == nullptr || nameSpace == nullptr || assemblyName == nullptr)
        return nullptr;
    return FindScript([&](MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNameSpace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoScript* ScriptingManager::FindScriptByClass(const managed::Class* scriptClass)
{
    if (scriptClass == nullptr)
        return nullptr;
    // Compares class pointers, so classes of the same name in different assemblies are kept apart.
    return FindScript([scriptClass](MonoScript& script) { return script.GetScriptClass() == scriptClass; });
}

void ScriptingManager::FillCommonClasses()
{
    FillCommonScriptingClasses(m_CommonClasses);
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(kObjectClassID, classIDs, false);
    // The table is indexed by class ID and sized by the highest: IDs 1, 4 and 20 give 21 entries,
    // with null in the gaps.
    int highest = classIDs.empty() ? 0 : *std::max_element(classIDs.begin(), classIDs.end());
    std::vector<managed::Class*> table(static_cast<size_t>(highest) + 1, nullptr);
    std::vector<std::pair<managed::Class*, int>> byClass;

    managed::Class* engineObject = FindClassInAssemblies(kEngineAssemblyName, "ZelvoEngine", "Object");
    for (int classID : classIDs)
    {
        // `own` is the script class with the engine class's own name, `found` may come from a
        // base. Only `own` enters the reverse table: if ID 20 has no class of its own and its base
        // 8 has, 20 gives the class of 8, but that class maps back to 8 alone.
        managed::Class* own = EngineClassNamed(Object::ClassIDToString(classID), engineObject);
        managed::Class* found = own;
        // Up the base chain, Object (ID 0) included, which every engine class derives from.
        for (int base = classID; found == nullptr && base != kObjectClassID;)
        {
            // Base 0 is still tried before the loop ends; if that has no class either, the entry
            // stays null.
            base = Object::GetSuperClassID(base);
            found = EngineClassNamed(Object::ClassIDToString(base), engineObject);
        }
        table[static_cast<size_t>(classID)] = found;
        if (own != nullptr)
            byClass.emplace_back(own, classID);
    }
    // std::unique drops only neighbours, so equal classes must be brought together first. The
    // order is also what the binary searches in this table rely on.
    std::sort(byClass.begin(), byClass.end(), ByClass);
    byClass.erase(std::unique(byClass.begin(), byClass.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  byClass.end());

    // Both tables are built without the lock and swapped in together, so a look-up never meets a
    // new table beside an old one. The old contents are freed after the lock is released, as
    // `lock` is destroyed before them.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_ClassTable.swap(table);
    m_ClassIDTable.swap(byClass);
    ClassTablesChanged();
}

managed::Class* ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassTable.size())
        return nullptr;
    return m_ClassTable[static_cast<size_t>(classID)];
}

int ScriptingManager::GetClassIDForScriptingClass(managed::Class* scriptClass) const
{
    // Manager, class and version must all agree. A remembered -1 is an answer too, so classes
    // without an ID also avoid the lock.
    const RememberedClassID& remembered = RememberedSlot(scriptClass);
    if (remembered.manager == this && remembered.scriptClass == scriptClass &&
        remembered.version == GetClassTablesVersion()) [[likely]]
        return remembered.classID;
    return LookUpClassIDForScriptingClass(scriptClass);
}

// Apart from the remembered answer, so that the answer's path saves no registers for the lock.
[[gnu::noinline]] int ScriptingManager::LookUpClassIDForScriptingClass(managed::Class* scriptClass) const
{
    RememberedClassID& remembered = RememberedSlot(scriptClass);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    auto found = std::lower_bound(m_ClassIDTable.begin(), m_ClassIDTable.end(), std::make_pair(scriptClass, 0), ByClass);
    const int classID = found != m_ClassIDTable.end() && found->first == scriptClass ? found->second : -1;
    // The version is read while the lock is still held. Changes to this manager's tables need the
    // same lock, so the ID cannot be stored with a version newer than the table it came from.
    remembered = {this, g_ClassTablesVersion.load(std::memory_order_acquire), scriptClass, classID};
    return classID;
}

void ScriptingManager::SetScriptingClassForClassID(int classID, managed::Class* scriptClass)
{
    if (classID < 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (m_ClassTable.size() <= static_cast<size_t>(classID))
        m_ClassTable.resize(static_cast<size_t>(classID) + 1, nullptr);
    m_ClassTable[static_cast<size_t>(classID)] = scriptClass;
    // The ID's former class must leave the reverse table, or it would still map to an ID that now
    // stands for another class. With a null scriptClass this removal is all that happens to that
    // table.
    m_ClassIDTable.erase(std::remove_if(m_ClassIDTable.begin(), m_ClassIDTable.end(),
                                        [classID](const auto& entry) { return entry.second == classID; }),
                         m_ClassIDTable.end());
    if (scriptClass != nullptr)
    {
        // Searched only after the removal, which moves entries. Inserting at this position keeps
        // the table sorted.
        auto at = std::lower_bound(m_ClassIDTable.begin(), m_ClassIDTable.end(), std::make_pair(scriptClass, 0), ByClass);
        // A class that already has an ID keeps it: after setting 5 and then 9 to one class, both
        // IDs give the class, but the class gives 5.
        if (at == m_ClassIDTable.end() || at->first != scriptClass)
            m_ClassIDTable.insert(at, std::make_pair(scriptClass, classID));
    }
    ClassTablesChanged();
}

managed::Ref<managed::Object> ScriptingManager::NewInstanceOfClass(managed::Class* scriptClass)
{
    return scriptClass != nullptr ? ScriptingObjectNew(scriptClass) : managed::Ref<managed::Object>();
}

// Gives the class ID of the nearest engine class that a script class stands on, trying the class
// itself first and then its bases, or -1 when there is none.
int GetEngineClassIDForScriptingClass(managed::Class* scriptClass)
{
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    if (common.engineObject == nullptr)
        return -1;
    for (managed::Class* klass = scriptClass; klass != nullptr && ScriptingClassIsSubclassOf(klass, common.engineObject);
         klass = ScriptingClassGetParent(klass))
    {
        const char* name = ScriptingClassGetName(klass);
        // Classes derived from scriptableObject arrive here by walking up, and are then looked up
        // as "MonoBehaviour", the engine class that stands for both kinds of script object.
        if (klass == common.scriptableObject)
            name = "MonoBehaviour";
        int classID = Object::StringToClassID(name);
        // A name without an ID, or an ID without a type record, is no result; `continue` moves on
        // to the parent class.
        if (classID == kNoClassID || Object::GetTypeRecord(classID) == nullptr)
            continue;
        bool scriptSide = (common.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.monoBehaviour)) ||
                          (common.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, common.scriptableObject));
        bool engineSide = IsDerivedFromClassID(classID, kMonoBehaviourClassID);
        // A matching name is not enough. A behaviour that shares its name with an engine class
        // outside MonoBehaviour is on the script side while that ID is not, so the walk goes on to
        // its base instead of returning the unrelated ID.
        if (scriptSide == engineSide)
            return classID;
    }
    return -1;
}
