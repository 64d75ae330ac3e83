#include "Runtime/Objects/DestroyObject.h"

#include <unordered_set>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/ComponentRequirements.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Objects/ScriptComponentSupport.h"
#include "Runtime/Objects/Transform.h"

namespace destroyobject_detail
{
const char kDestroyedTwice[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char kGameObjectActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Objects to delete as one batch; entries may be null.
class ObjectDeleteList
{
public:
    explicit ObjectDeleteList(size_t capacity) { m_Objects.reserve(capacity); }
    void Add(Object* object) { m_Objects.push_back(object); }
    // Under the object table lock: each entry leaves the table, then its memory
    // is freed. An object listed twice is deleted once.
    void DeleteAll()
    {
        std::unordered_set<Object*> deleted;
        LockObjectCreation();
        for (Object* object : m_Objects)
        {
            if (object == nullptr || !deleted.insert(object).second)
                continue;
            object->CleanupBeforeDelete();
            DeleteObjectMemory(object);
        }
        UnlockObjectCreation();
        m_Objects.clear();
    }

private:
    std::vector<Object*, LabelledStlAllocator<Object*, kMemGarbageCollector>> m_Objects;
};

GameObject* ChildGameObject(Transform& transform, int index)
{
    Transform* child = transform.GetChild(index);
    return child != nullptr ? child->GetGameObjectPtr() : nullptr;
}

bool IsStillAlive(const Object* object, int instanceID) { return Object::IDToPointer(instanceID) == object; }

// Depth first, a game object before its children. Returns the objects to delete.
size_t WillDestroyHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
        return 0;
    }
    gameObject.WillDestroyGameObject();
    size_t count = static_cast<size_t>(gameObject.GetComponentCount()) + 1;
    if (Transform* transform = GetTransformOf(gameObject))
    {
        // Re-read the count each step: a destroy step may change the children.
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (GameObject* child = ChildGameObject(*transform, i))
                count += WillDestroyHierarchy(*child);
    }
    return count;
}

void AddForDeletion(Object& object, ObjectDeleteList& list)
{
    if (object.IsPersistent())
        if (PersistentObjectSource* source = GetPersistentObjectSource())
            source->MakeObjectUnpersistent(object.GetInstanceID(), 1);
    list.Add(&object);
}

// Depth first, children before their game object.
void CollectHierarchy(GameObject& gameObject, ObjectDeleteList& list)
{
    Transform* transform = GetTransformOf(gameObject);
    if (gameObject.IsActivating())
    {
        if (transform != nullptr)
            transform->RemoveFromParent(true);
        ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    if (transform != nullptr)
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (GameObject* child = ChildGameObject(*transform, i))
                CollectHierarchy(*child, list);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            AddForDeletion(*component, list);
    AddForDeletion(gameObject, list);
}

void DestroyComponent(Component& component, bool force)
{
    // A script that destroys its own component from its disable or destroy step.
    if (component.IsBeingDestroyed())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    const int componentID = component.GetInstanceID();
    if (gameObject == nullptr)
    {
        component.OnWillDestroy();
        if (IsStillAlive(&component, componentID))
            DestroySingleObject(&component);
        return;
    }
    if (GetDisableImmediateDestruction())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          componentID);
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    std::string error;
    if (!force && !CanRemoveComponent(component, &error))
    {
        if (!error.empty())
            ErrorStringObject(error, componentID);
        return;
    }
    // Forcing skips the dependency check only: a transform still stays, as
    // its children and its game object's hierarchy hang on it.
    if (force && component.GetClassID() == kTransformClassID)
    {
        CanRemoveComponent(component, &error);
        ErrorStringObject(error, componentID);
        return;
    }
    if (component.GetClassID() == kRectTransformClassID)
    {
        ErrorStringObject(std::string("Can't destroy RectTransform component of '") + gameObject->GetName() +
                              "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                              "instead. Destroying the RectTransform component is not allowed.",
                          componentID);
        return;
    }

    // Script code in the deactivate and destroy steps may destroy the component itself.
    if (gameObject->IsActiveInHierarchy())
    {
        component.Deactivate(kWillDestroySingleComponentDeactivate);
        if (!IsStillAlive(&component, componentID))
            return;
    }
    component.OnWillDestroy();
    if (!IsStillAlive(&component, componentID))
        return;

    gameObject = component.GetGameObjectPtr();
    const int index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    if (index >= 0)
        gameObject->RemoveComponentAtIndex(index);
    else
        ErrorString("Component Removing internal failure");
    DestroySingleObject(&component);
}

void DestroyGameObject(GameObject& gameObject)
{
    if (GetDisableImmediateDestruction())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedTwice);
        return;
    }
    Transform* transform = GetTransformOf(gameObject);
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentGameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    if (gameObject.IsActivating() || (parentGameObject != nullptr && parentGameObject->IsActivating()))
    {
        ErrorStringObject(kGameObjectActivating, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

void DestroyDelayedCallback(Object* object, void*)
{
    DestroyObjectHighLevel(object, false);
}

bool IsSameKindOfComponent(Component& candidate, Component& component, int classID, ScriptComponentSupport* support)
{
    if (component.IsScriptComponent())
    {
        if (!candidate.IsScriptComponent() || support == nullptr)
            return &candidate == &component;
        return support->GetComponentScriptClass(candidate) == support->GetComponentScriptClass(component);
    }
    return candidate.GetClassID() == classID;
}
}  // namespace destroyobject_detail

using namespace destroyobject_detail;

bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    if (component.GetClassID() == kTransformClassID)
    {
        if (error != nullptr)
            *error = std::string("Can't destroy Transform component of '") + gameObject->GetName() +
                     "'. If you want to destroy the game object, please call 'Destroy' on the game object instead. "
                     "Destroying the transform component is not allowed.";
        return false;
    }

    const int classID = component.GetClassID();
    ScriptComponentSupport* support = GetScriptComponentSupport();
    std::string dependants;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (other == nullptr)
            continue;
        for (int required : GetRequiredComponentClasses(other->GetClassID()))
        {
            if (required != classID)
                continue;
            if (!dependants.empty())
                dependants += ", ";
            dependants += other->GetClassName();
            break;
        }
        if (IsSameKindOfComponent(*other, component, classID, support))
            ++sameKind;
    }
    if (!dependants.empty() && sameKind < 2)
    {
        if (error != nullptr)
            *error = "Can't remove " + ComponentDisplayName(&component) + " because " + dependants + " depends on it";
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

void DestroyObjectHighLevel(Object* object, bool force)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(kComponentClassID))
    {
        DestroyComponent(*static_cast<Component*>(object), force);
        return;
    }
    if (object->IsDerivedFrom(kGameObjectClassID))
    {
        DestroyGameObject(*static_cast<GameObject*>(object));
        return;
    }
    if (object->GetClassID() == kAssetBundleClassID)
    {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
                          "destroy an asset bundle.",
                          object->GetInstanceID());
        return;
    }
    DestroySingleObject(object);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager != nullptr)
        manager->CallDelayed(DestroyDelayedCallback, PPtr<Object>(object), nullptr, nullptr,
                             kRunFixedStep | kRunAfterUpdate, delay, 0.0f);
}

void DestroyGameObjectHierarchy(GameObject& root)
{
    root.Deactivate(kWillDestroyGameObjectDeactivate);
    const size_t count = WillDestroyHierarchy(root);
    if (Transform* transform = GetTransformOf(root))
        transform->RemoveFromParent(true);
    ObjectDeleteList list(count);
    CollectHierarchy(root, list);
    list.DeleteAll();
}

void DeleteObjectsByInstanceIDs(const int* instanceIDs, int count)
{
    ObjectDeleteList list(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        list.Add(Object::IDToPointer(instanceIDs[i]));
    list.DeleteAll();
}
