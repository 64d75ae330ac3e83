#include "Runtime/ScriptingCalls/ComponentSearch.h"

#include <cstdint>
#include <cstring>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/RuntimeType.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

namespace componentsearch_detail
{
bool IsExactOnlyClass(int classID)
{
    return classID == kCameraClassID || classID == kAnimationClassID;
}

bool MatchesEngineClass(int componentClassID, int classID)
{
    if (componentClassID == classID)
        return true;
    return !IsExactOnlyClass(classID) && IsDerivedFromClassID(componentClassID, classID);
}

// The managed object a match stands for: the wrapper, which for a script component is its instance.
managed::Ref<managed::Object> MatchOf(Component& component)
{
    return WrapObject(&component);
}

bool Matches(GameObject& gameObject, int index, const ComponentSearchType& type)
{
    int componentClassID = gameObject.GetComponentClassIDAtIndex(index);
    if (type.classID >= 0)
        return MatchesEngineClass(componentClassID, type.classID);
    if (componentClassID != kMonoBehaviourClassID)
        return false;
    // The class ID says what it is: no dynamic cast on this hot path.
    auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
        return false;
    return ScriptingClassIsSubclassOf(ScriptingObjectGetClass(behaviour->GetInstance()), type.klass);
}

void CollectOnGameObject(GameObject& gameObject, const ComponentSearchType& type, bool includeInactive,
                         std::vector<managed::Ref<managed::Object>>& output)
{
    if (!includeInactive && !gameObject.IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Matches(gameObject, i, type))
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                output.push_back(MatchOf(*component));
}

void CollectDepthFirst(GameObject& gameObject, const ComponentSearchType& type, bool includeInactive,
                       std::vector<managed::Ref<managed::Object>>& output)
{
    CollectOnGameObject(gameObject, type, includeInactive, output);
    auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = transform->GetChild(i))
            if (GameObject* childObject = child->GetGameObjectPtr())
                CollectDepthFirst(*childObject, type, includeInactive, output);
}

// The List<T> fields a fill writes, found by name once per list class (the last class asked is kept:
// a search is usually repeated with the same kind of list).
struct ListLayout
{
    managed::Class* klass = nullptr;
    const managed::Field* items = nullptr;
    const managed::Field* size = nullptr;
    const managed::Field* version = nullptr;
};

const ListLayout& ListLayoutOf(managed::Class* klass)
{
    thread_local ListLayout s_Last;
    if (s_Last.klass != klass || klass == nullptr)
        s_Last = {klass, ScriptingClassGetField(klass, "m_Items"), ScriptingClassGetField(klass, "m_Size"),
                  ScriptingClassGetField(klass, "m_Version")};
    return s_Last;
}

// The header is counted in the offsets.
template <class T>
T* ListField(managed::Object* list, const managed::Field* field)
{
    if (field == nullptr)
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(list) + ScriptingFieldGetOffset(field));
}

// The matches of one list fill, kept between fills so that repeated searches allocate nothing. A
// fill that starts while another is under way takes a vector of its own.
class MatchScratch
{
public:
    MatchScratch() : m_Shared(!s_InUse) { s_InUse = true; }
    ~MatchScratch()
    {
        if (!m_Shared)
            return;
        s_Matches.clear();
        s_InUse = false;
    }
    MatchScratch(const MatchScratch&) = delete;
    MatchScratch& operator=(const MatchScratch&) = delete;

    std::vector<managed::Ref<managed::Object>>& Matches() { return m_Shared ? s_Matches : m_Own; }

private:
    static thread_local bool s_InUse;
    static thread_local std::vector<managed::Ref<managed::Object>> s_Matches;
    bool m_Shared;
    std::vector<managed::Ref<managed::Object>> m_Own;
};

thread_local bool MatchScratch::s_InUse = false;
thread_local std::vector<managed::Ref<managed::Object>> MatchScratch::s_Matches;

constinit thread_local RememberedSearchType t_LastSearchType;

ComponentSearchType LookUpComponentSearchType(managed::Object* systemType)
{
    if (systemType == nullptr)
        RaiseArgumentException("Type cannot be null.");
    const ScriptingManager& manager = GetMonoManager();
    const uint64_t version = GetClassTablesVersion();
    ComponentSearchType type;
    // As Class::FromSystemType answers, through the cast that remembers the last class it saw.
    if (const managed::RuntimeType* runtimeType = managed::As<managed::RuntimeType>(systemType))
        type.klass = runtimeType->GetRepresentedClass();
    // No engine class is an interface: those are searched as script classes without the lookup.
    if (type.klass != nullptr && !type.klass->IsInterface())
        type.classID = manager.GetClassIDForScriptingClass(type.klass);
    // Only a class's own type is remembered: it lives as long as the program, so its address
    // names the same type; any other object may be freed and its address reused.
    if (type.klass != nullptr)
        t_LastSearchType = {systemType, &manager, version, type};
    return type;
}

// The first entry whose class matches, or -1: the entries' class IDs answer without touching
// the components.
int FindEngineEntry(const GameObject& gameObject, int classID)
{
    const GameObject::ComponentContainer& entries = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < entries.size(); ++i)
        if (MatchesEngineClass(entries[i].classID, classID))
            return static_cast<int>(i);
    return -1;
}

// The first match, resolving entries as it goes.
[[gnu::noinline]] managed::Ref<managed::Object> FindFirstMatch(GameObject& gameObject, const ComponentSearchType& type)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Matches(gameObject, i, type))
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                return MatchOf(*component);
    return {};
}

// Nearly always the first match is resolved and has its wrapper: that answer needs no call, and
// anything else takes the full search.
managed::Ref<managed::Object> FindFirstEngineComponent(GameObject& gameObject, const ComponentSearchType& type)
{
    const int index = FindEngineEntry(gameObject, type.classID);
    if (index < 0)
        return {};
    const ComponentPair& entry = gameObject.GetComponentContainerInternal()[static_cast<size_t>(index)];
    if (const Component* component = entry.component.GetIfResolved())
        if (ScriptingObject* wrapper = component->GetManagedReference()) [[likely]]
            return managed::Ref<managed::Object>(ToManagedObject(wrapper));
    return FindFirstMatch(gameObject, type);
}
}  // namespace componentsearch_detail

using namespace componentsearch_detail;

managed::Ref<managed::Object> FindFirstComponent(GameObject& gameObject, const ComponentSearchType& type)
{
    if (type.klass == nullptr)
        return {};
    if (type.classID >= 0)
        return FindFirstEngineComponent(gameObject, type);
    return FindFirstMatch(gameObject, type);
}

managed::Ref<managed::Object> FindFirstComponentDerivedFrom(GameObject& gameObject, int classID)
{
    return WrapObject(gameObject.QueryComponentDerivedFrom(classID));
}

managed::Ref<managed::Object> FindFirstComponentOfExactClass(GameObject& gameObject, int classID)
{
    return WrapObject(gameObject.QueryComponentExactClass(classID));
}

void CollectComponents(GameObject& gameObject, const ComponentSearchType& type, const ComponentSearchOptions& options,
                       std::vector<managed::Ref<managed::Object>>& output)
{
    if (type.klass == nullptr)
        return;
    if (!options.recursive)
    {
        CollectOnGameObject(gameObject, type, options.includeInactive, output);
        return;
    }
    if (!options.reverse)
    {
        CollectDepthFirst(gameObject, type, options.includeInactive, output);
        return;
    }
    for (GameObject* current = &gameObject; current != nullptr;)
    {
        CollectOnGameObject(*current, type, options.includeInactive, output);
        auto* transform = static_cast<Transform*>(current->QueryTransform());
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
}

managed::Ref<managed::ArrayBase> ComponentsToArray(const std::vector<managed::Ref<managed::Object>>& matches,
                                                   managed::Class* elementClass)
{
    managed::Ref<managed::ArrayBase> array =
        CreateScriptingArray(elementClass, sizeof(void*), static_cast<int>(matches.size()));
    for (size_t i = 0; i < matches.size() && !array.IsNull(); ++i)
        ScriptingArraySetObject(array.Get(), static_cast<int>(i), matches[i].Get());
    return array;
}

void FillComponentList(managed::Object* list, managed::Class* elementClass,
                       const std::vector<managed::Ref<managed::Object>>& matches)
{
    const ListLayout& layout = ListLayoutOf(list != nullptr ? ScriptingObjectGetClass(list) : nullptr);
    auto* itemsSlot = ListField<managed::ArrayBase*>(list, layout.items);
    auto* size = ListField<int32_t>(list, layout.size);
    auto* version = ListField<int32_t>(list, layout.version);
    if (itemsSlot == nullptr || size == nullptr || version == nullptr)
        RaiseArgumentException("The results list cannot be null");

    int count = static_cast<int>(matches.size());
    managed::ArrayBase* items = *itemsSlot;
    if (ScriptingArrayLength(items) < count)
    {
        managed::Ref<managed::ArrayBase> replacement = CreateScriptingArray(elementClass, sizeof(void*), count);
        ScriptingSetReferenceField(itemsSlot, replacement.Get());
        items = *itemsSlot;
    }
    int length = ScriptingArrayLength(items);
    for (int i = 0; i < length; ++i)
        ScriptingArraySetObject(items, i, i < count ? matches[i].Get() : nullptr);
    *size = count;
    *version += 1;
}

void CollectComponentsIntoList(GameObject& gameObject, const ComponentSearchType& type, const ComponentSearchOptions& options,
                               managed::Object* list, managed::Class* elementClass)
{
    MatchScratch scratch;
    CollectComponents(gameObject, type, options, scratch.Matches());
    FillComponentList(list, elementClass, scratch.Matches());
}
