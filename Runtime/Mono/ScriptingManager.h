#pragma once
// The engine-independent part of the script manager: the registry of script assets, the common
// script-level classes, and the tables between engine class IDs and the script-level classes
// that stand for them. MonoManager adds the script assemblies and the loading.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Objects/GameManager.h"

class MonoScript;

namespace scriptingmanager_detail
{
extern std::atomic<uint64_t> g_ClassTablesVersion;
}

// Counted up whenever any manager's class tables change or a manager comes or goes: an answer
// of GetClassIDForScriptingClass remembered with the version stands while it is unchanged.
inline uint64_t GetClassTablesVersion()
{
    return scriptingmanager_detail::g_ClassTablesVersion.load(std::memory_order_acquire);
}

class ScriptingManager : public GlobalGameManager
{
public:
    explicit ScriptingManager(MemoryLabel label);
    ~ScriptingManager() override;

    // ---- Script assets (by instance ID, in ID order) ----
    void RegisterScript(MonoScript* script);
    // The first script whose class name equals the text; null when none.
    MonoScript* FindScriptByClassName(const char* className);
    // Class name, namespace and assembly name all equal.
    MonoScript* FindScriptByFullName(const char* className, const char* nameSpace, const char* assemblyName);
    // The first script whose class is that class; null for null.
    MonoScript* FindScriptByClass(const managed::Class* scriptClass);
    std::vector<int> GetScriptInstanceIDs() const;

protected:
    // The registry as read or remapped.
    void ReplaceScripts(const std::vector<int>& instanceIDs);

public:

    // ---- Common classes ----
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    void FillCommonClasses();

    // ---- Class tables ----
    // Maps every registered engine class to the script class of its name (namespace "ZelvoEngine",
    // then "ZelvoEngine.Audio", deriving from ZelvoEngine.Object) or of its nearest base that has one.
    virtual void RebuildClassIDToScriptingClass();
    // Null for IDs without a class.
    managed::Class* GetScriptingClassForClassID(int classID) const;
    // The engine class whose own script class this is, -1 when none.
    int GetClassIDForScriptingClass(managed::Class* scriptClass) const;
    // Sets one entry (both tables), for engines whose classes are mapped by hand (tools, tests).
    void SetScriptingClassForClassID(int classID, managed::Class* scriptClass);

    // A new instance of the class, no constructor run; null for null.
    managed::Ref<managed::Object> NewInstanceOfClass(managed::Class* scriptClass);

private:
    // The table look-up behind GetClassIDForScriptingClass, remembered for this thread.
    int LookUpClassIDForScriptingClass(managed::Class* scriptClass) const;
    // Resolves the script of an ID on this thread; erases unresolvable entries on the main thread.
    template <class Matches>
    MonoScript* FindScript(Matches matches);

    std::set<int> m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<managed::Class*> m_ClassTable;
    std::vector<std::pair<managed::Class*, int>> m_ClassIDTable;
    mutable std::recursive_mutex m_Mutex;
};

// The engine class ID a script-level class stands for: its own engine class, 114 for script
// classes (through MonoBehaviour or ScriptableObject), the nearest base's otherwise; -1 for
// classes that do not derive from ZelvoEngine.Object.
int GetEngineClassIDForScriptingClass(managed::Class* scriptClass);
