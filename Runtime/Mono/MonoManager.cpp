#include "Runtime/Mono/MonoManager.h"

#include <algorithm>
#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"

namespace
{
managed::Class* FindCommonClass(const char* imageName, managed::Image* image, const char* nameSpace,
                                const char* name)
{
    managed::Class* klass = image != nullptr ? image->FindClass(nameSpace, name) : nullptr;
    if (klass == nullptr)
    {
        std::string message = std::string("Unable to find type [") + imageName + "]" + nameSpace + "." + name;
        ErrorString(message);
    }
    return klass;
}
}  // namespace

void CommonScriptClasses::Init()
{
    managed::Image* engine = GetEngineImage();
    auto engineClass = [engine](const char* name) {
        return FindCommonClass(kEngineAssemblyName, engine, "ZelvoEngine", name);
    };
    monoBehaviour = engineClass("MonoBehaviour");
    scriptableObject = engineClass("ScriptableObject");
    engineObject = engineClass("Object");
    vector2 = engineClass("Vector2");
    vector3 = engineClass("Vector3");
    vector4 = engineClass("Vector4");
    rect = engineClass("Rect");
    quaternion = engineClass("Quaternion");
    matrix4x4 = engineClass("Matrix4x4");
    bounds = engineClass("Bounds");
    color = engineClass("Color");
    color32 = engineClass("Color32");
    layerMask = engineClass("LayerMask");
    rectOffset = engineClass("RectOffset");
    animationCurve = engineClass("AnimationCurve");
    gradient = engineClass("Gradient");
    guiStyle = engineClass("GUIStyle");
    serializeField = engineClass("SerializeField");
    serializePrivateVariables = engineClass("SerializePrivateVariables");
    serializationCallbackReceiver = engineClass("ISerializationCallbackReceiver");
    onBeforeSerialize = ScriptingFindMethodByName(serializationCallbackReceiver, "OnBeforeSerialize", 0).method;
    onAfterDeserialize = ScriptingFindMethodByName(serializationCallbackReceiver, "OnAfterDeserialize", 0).method;

    managed::Image* corlib = GetCorlibImage();
    systemObject = FindCommonClass(managed::kCorlibImageName, corlib, "System", "Object");
    multicastDelegate = FindCommonClass(managed::kCorlibImageName, corlib, "System", "MulticastDelegate");
}

void MonoManager::AddScriptAssembly(managed::Image* image)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (std::find(m_ScriptAssemblies.begin(), m_ScriptAssemblies.end(), image) == m_ScriptAssemblies.end())
        m_ScriptAssemblies.push_back(image);
}

int MonoManager::GetScriptAssemblyIndex(const managed::Image* image) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = std::find(m_ScriptAssemblies.begin(), m_ScriptAssemblies.end(), image);
    return found == m_ScriptAssemblies.end() ? -1 : static_cast<int>(found - m_ScriptAssemblies.begin());
}

void MonoManager::RegisterMonoScript(MonoScript* script)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (std::find(m_Scripts.begin(), m_Scripts.end(), script) == m_Scripts.end())
        m_Scripts.push_back(script);
}

void MonoManager::UnregisterMonoScript(MonoScript* script)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Scripts.erase(std::remove(m_Scripts.begin(), m_Scripts.end(), script), m_Scripts.end());
}

MonoScript* MonoManager::FindMonoScriptOfClass(const managed::Class* scriptClass) const
{
    if (scriptClass == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (MonoScript* script : m_Scripts)
        if (script->GetScriptClass() == scriptClass)
            return script;
    return nullptr;
}

MonoScript* MonoManager::FindMonoScriptByClassName(const char* className) const
{
    if (className == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (MonoScript* script : m_Scripts)
        if (script->GetScriptClassName() == className)
            return script;
    return nullptr;
}

void MonoManager::SetScriptingClassForClassID(int classID, managed::Class* scriptClass)
{
    if (classID < 0)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_ClassForClassID.size() <= static_cast<size_t>(classID))
        m_ClassForClassID.resize(static_cast<size_t>(classID) + 1, nullptr);
    m_ClassForClassID[static_cast<size_t>(classID)] = scriptClass;
}

managed::Class* MonoManager::GetScriptingClassForClassID(int classID) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassForClassID.size())
        return nullptr;
    return m_ClassForClassID[static_cast<size_t>(classID)];
}

MonoManager& GetMonoManager()
{
    static MonoManager* s_Manager = new MonoManager();  // lives to the end of the process
    return *s_Manager;
}
