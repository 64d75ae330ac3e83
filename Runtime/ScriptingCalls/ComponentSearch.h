#pragma once
// The component search shared by GetComponent and the GetComponents forms of components and game
// objects: by engine class ID (derived classes match, except for Camera and Animation, which match
// exactly) or by script class (script components whose instance is of that class or derives from or
// implements it).
#include <cstdint>
#include <vector>

#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Component;
class GameObject;

struct ComponentSearchType
{
    managed::Class* klass = nullptr;
    int classID = -1;  // -1: searched as a script class
};

struct ComponentSearchOptions
{
    bool recursive = false;
    bool includeInactive = true;
    bool reverse = false;  // with recursive: upwards through the parents
};

namespace componentsearch_detail
{
// The answer for the last type this thread searched with. It stands while the manager and its
// class tables are unchanged.
struct RememberedSearchType
{
    const managed::Object* systemType = nullptr;
    const ScriptingManager* manager = nullptr;
    uint64_t version = 0;
    ComponentSearchType type;
};
extern constinit thread_local RememberedSearchType t_LastSearchType;

ComponentSearchType LookUpComponentSearchType(managed::Object* systemType);
}  // namespace componentsearch_detail

// The type's class and kind; ArgumentException "Type cannot be null." for a null type. Inline
// for the type asked last: scripts search with the same type every frame.
inline ComponentSearchType GetComponentSearchType(managed::Object* systemType)
{
    const componentsearch_detail::RememberedSearchType& last = componentsearch_detail::t_LastSearchType;
    if (systemType != nullptr && last.systemType == systemType && last.manager == &GetMonoManager() &&
        last.version == GetClassTablesVersion()) [[likely]]
        return last.type;
    return componentsearch_detail::LookUpComponentSearchType(systemType);
}

// The first match on the game object alone (active or not): its wrapper, or null.
managed::Ref<managed::Object> FindFirstComponent(GameObject& gameObject, const ComponentSearchType& type);
// The wrapper of the first component on the game object alone that derives from the class ID.
managed::Ref<managed::Object> FindFirstComponentDerivedFrom(GameObject& gameObject, int classID);
managed::Ref<managed::Object> FindFirstComponentOfExactClass(GameObject& gameObject, int classID);

// Every match in visiting order, as wrappers.
void CollectComponents(GameObject& gameObject, const ComponentSearchType& type, const ComponentSearchOptions& options,
                       std::vector<managed::Ref<managed::Object>>& output);

// A new array of the matches; its element class is `elementClass`.
managed::Ref<managed::ArrayBase> ComponentsToArray(const std::vector<managed::Ref<managed::Object>>& matches,
                                                   managed::Class* elementClass);
// Fills a script-level List<T>: a short backing array is replaced by one of exactly the matches'
// length, the rest of a longer one set to null; count set, version counted up.
void FillComponentList(managed::Object* list, managed::Class* elementClass,
                       const std::vector<managed::Ref<managed::Object>>& matches);
// CollectComponents into a script-level List<T> as FillComponentList fills it.
void CollectComponentsIntoList(GameObject& gameObject, const ComponentSearchType& type, const ComponentSearchOptions& options,
                               managed::Object* list, managed::Class* elementClass);
