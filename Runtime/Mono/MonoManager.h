#pragma once
// The scripting manager, reduced to what script-field serialization needs so far: the table of
// common script classes, the list of script assembly images and the set of script objects.
// The scripting bridge grows it into the full game manager.

#include <mutex>
#include <string>
#include <vector>

namespace managed
{
class Class;
class Image;
struct Method;
}
class MonoScript;

// Image that holds the engine's script-level classes (namespace "ZelvoEngine").
inline constexpr const char* kEngineAssemblyName = "ZelvoEngine.dll";

// Managed classes and methods found by name at start-up; a missing one stays null.
struct CommonScriptClasses
{
    managed::Class* monoBehaviour = nullptr;
    managed::Class* scriptableObject = nullptr;
    managed::Class* engineObject = nullptr;  // "ZelvoEngine" "Object"
    managed::Class* systemObject = nullptr;
    managed::Class* multicastDelegate = nullptr;
    managed::Class* vector2 = nullptr;
    managed::Class* vector3 = nullptr;
    managed::Class* vector4 = nullptr;
    managed::Class* rect = nullptr;
    managed::Class* quaternion = nullptr;
    managed::Class* matrix4x4 = nullptr;
    managed::Class* bounds = nullptr;
    managed::Class* color = nullptr;
    managed::Class* color32 = nullptr;
    managed::Class* layerMask = nullptr;
    managed::Class* rectOffset = nullptr;
    managed::Class* animationCurve = nullptr;
    managed::Class* gradient = nullptr;
    managed::Class* guiStyle = nullptr;
    managed::Class* serializeField = nullptr;
    managed::Class* serializePrivateVariables = nullptr;
    managed::Class* serializationCallbackReceiver = nullptr;
    const managed::Method* onBeforeSerialize = nullptr;
    const managed::Method* onAfterDeserialize = nullptr;

    // Looks every entry up by name; logs "Unable to find type [%s]%s.%s" for a missing class.
    void Init();
};

class MonoManager
{
public:
    CommonScriptClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptClasses& GetCommonClasses() const { return m_CommonClasses; }

    // Script assemblies: nested serializable classes must come from one of them.
    void AddScriptAssembly(managed::Image* image);
    // Index in the list of script assembly images, -1 when absent.
    int GetScriptAssemblyIndex(const managed::Image* image) const;

    // The set of script objects. Not owned: a script removes itself when destroyed.
    void RegisterMonoScript(MonoScript* script);
    void UnregisterMonoScript(MonoScript* script);
    // The script object whose class it is, or null (a null class gives null). Main thread only.
    MonoScript* FindMonoScriptOfClass(const managed::Class* scriptClass) const;
    MonoScript* FindMonoScriptByClassName(const char* className) const;

    // The script class that stands for an engine class (for new wrappers), or null.
    void SetScriptingClassForClassID(int classID, managed::Class* scriptClass);
    managed::Class* GetScriptingClassForClassID(int classID) const;

private:
    CommonScriptClasses m_CommonClasses;
    std::vector<managed::Image*> m_ScriptAssemblies;
    std::vector<MonoScript*> m_Scripts;
    std::vector<managed::Class*> m_ClassForClassID;
    mutable std::mutex m_Mutex;
};

MonoManager& GetMonoManager();
