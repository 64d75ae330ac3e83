/*
 * Answers questions about game objects by walking structures owned elsewhere: the linked list of
 * active tagged game objects, the component slots of one object, and the Transform tree. Results
 * are plain pointers or are appended to the caller's vector, which is not cleared first. Tag
 * searches share one visitor helper that can stop early, while hierarchy searches move between
 * game objects by way of GetTransformOf. The broadcast works from instance IDs instead of
 * pointers, because a receiver may destroy objects while it runs.
 */
#include "Runtime/Objects/GameObjectQueries.h"

#include <set>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptComponentSupport.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

namespace gameobjectqueries_detail
{
// The script class's full name ("Namespace.Class", or "Class"), empty when the
// component has no script class.
std::string ScriptClassFullName(Component& component, bool withNamespace)
{
    ScriptComponentSupport* support = GetScriptComponentSupport();
    if (support == nullptr)
        return std::string();
    ScriptingClass* scriptClass = support->GetComponentScriptClass(component);
    if (scriptClass == nullptr)
        return std::string();
    std::string name = support->GetClassName(scriptClass);
    // A class outside any namespace and a caller that wants none both end up with an empty string
    // here, so neither gets a leading dot: "Game" and "Player" give "Game.Player", an empty
    // namespace gives "Player".
    std::string nameSpace = withNamespace ? support->GetClassNamespace(scriptClass) : std::string();
    return nameSpace.empty() ? name : nameSpace + "." + name;
}

// The visitor returns true to go on and false to stop. The list is circular and its head is only a
// sentinel without an owner to visit, so an empty list is one whose head points to itself. The
// next pointer is read after the visit, so a visitor must not unlink the node it is given.
template <class Visit>
void ForEachTaggedGameObject(Visit visit)
{
    const ActiveGameObjectNode& head = GetActiveGameObjectList(kTaggedGameObjects);
    for (const ActiveGameObjectNode* node = head.next; node != &head; node = node->next)
        if (!visit(*node->owner))
            return;
}
}  // namespace gameobjectqueries_detail

using namespace gameobjectqueries_detail;

Transform* GetTransformOf(const GameObject& gameObject)
{
    Component* transform = gameObject.QueryTransform();
    return transform != nullptr ? static_cast<Transform*>(transform) : nullptr;
}

void SendMessageToEveryone(const ComponentMessage& message, MessageData& data)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(kGameObjectClassID, &gameObjects, false);
    // The set both sorts the IDs and fixes the audience before the first message goes out. A game
    // object that is inactive now stays out even if a receiver activates it later.
    std::set<int> instanceIDs;
    for (Object* object : gameObjects)
        if (static_cast<GameObject*>(object)->IsActiveInHierarchy())
            instanceIDs.insert(object->GetInstanceID());
    for (int instanceID : instanceIDs)
    {
        // Each ID is resolved again just before sending, because an earlier receiver may have
        // destroyed the object. The class test guards the cast below in case the ID now leads to
        // something else.
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr || !object->IsDerivedFrom(kGameObjectClassID))
            continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (gameObject->IsActiveInHierarchy())
            gameObject->SendMessageAny(message, data);
    }
}

GameObject* FindGameObjectWithTag(int tag)
{
    GameObject* found = nullptr;
    ForEachTaggedGameObject([&](GameObject& gameObject) {
        // Returning true here means "not this one, continue"; the match below returns false to end
        // the walk.
        if (gameObject.GetTag() != tag)
            return true;
        found = &gameObject;
        return false;
    });
    return found;
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& output)
{
    ForEachTaggedGameObject([&](GameObject& gameObject) {
        if (gameObject.GetTag() == tag)
            output.push_back(&gameObject);
        return true;
    });
}

// A tagged game object without an enabled camera does not end the search; the walk moves on to the
// next one with the tag.
Component* FindMainCamera()
{
    Component* camera = nullptr;
    ForEachTaggedGameObject([&](GameObject& gameObject) {
        if (gameObject.GetTag() != kMainCameraTagValue)
            return true;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            // Compares the exact class ID stored in the slot, so the component pointer is fetched
            // for camera slots only.
            if (gameObject.GetComponentClassIDAtIndex(i) != kCameraClassID)
                continue;
            Component* candidate = gameObject.GetComponentPtrAtIndex(i);
            // The enabled flag belongs to Behaviour, so the derivation test must come before the
            // cast.
            if (candidate != nullptr && candidate->IsDerivedFrom(kBehaviourClassID) &&
                static_cast<Behaviour*>(candidate)->GetEnabled())
            {
                camera = candidate;
                return false;
            }
        }
        return true;
    });
    return camera;
}

Component* FindComponentOfType(GameObject& gameObject, int classID, Object* scriptObject)
{
    // Script components share one engine class ID, which cannot tell two scripts apart. That ID
    // therefore takes the slower path below, which compares script classes; other IDs are settled
    // by the engine class alone.
    if (classID != kMonoBehaviourClassID)
        return gameObject.QueryComponentDerivedFrom(classID);
    ScriptComponentSupport* support = GetScriptComponentSupport();
    if (support == nullptr || scriptObject == nullptr)
        return nullptr;
    ScriptingClass* wanted = support->GetScriptObjectClass(scriptObject);
    if (wanted == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || !component->IsDerivedFrom(kMonoBehaviourClassID))
            continue;
        ScriptingClass* scriptClass = support->GetComponentScriptClass(*component);
        if (scriptClass != nullptr && support->IsSubclassOf(scriptClass, wanted))
            return component;
    }
    return nullptr;
}

// The activity test covers only the object's own components, and the descent happens either way.
// With includeInactive off, an inactive child adds nothing, yet its subtree is still walked.
// Recursion goes as deep as the hierarchy.
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 std::vector<Component*>& output)
{
    if (includeInactive || gameObject.IsActiveInHierarchy())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component != nullptr && component->IsDerivedFrom(classID))
                output.push_back(component);
        }
    }
    Transform* transform = GetTransformOf(gameObject);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        // GetGameObject yields a reference, so the pointer is tested first; a child without a game
        // object is skipped together with its subtree.
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            CollectComponentsInChildren(child->GetGameObject(), includeInactive, classID, output);
    }
}

void CollectComponentsOfExactClassInHierarchy(GameObject& gameObject, int classID, std::vector<Component*>& output)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // Equality, not derivation: a component of a class derived from classID is left out,
        // unlike in CollectComponentsInChildren.
        if (gameObject.GetComponentClassIDAtIndex(i) != classID)
            continue;
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            output.push_back(component);
    }
    Transform* transform = GetTransformOf(gameObject);
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            CollectComponentsOfExactClassInHierarchy(child->GetGameObject(), classID, output);
    }
}

Component* FindComponentInSelfOrParents(GameObject& gameObject, int classID)
{
    GameObject* current = &gameObject;
    while (current != nullptr)
    {
        if (Component* component = current->QueryComponentExactClass(classID))
            return component;
        Transform* transform = GetTransformOf(*current);
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        // A missing transform, a missing parent or a parent without a game object ends the climb,
        // and the search then returns null.
        current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

std::string ObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string typeName;
    // This tests for the exact class ID, whereas ComponentDisplayName tests derivation. A script
    // component whose script class cannot be found gets an empty type name, so an object named
    // "Cube" reads "Cube ()".
    if (object->GetClassID() == kMonoBehaviourClassID)
        typeName = ScriptClassFullName(*static_cast<Component*>(object), true);
    else
        typeName = std::string("ZelvoEngine.") + object->GetClassName();
    return std::string(object->GetName()) + " (" + typeName + ")";
}

std::string ComponentDisplayName(Object* object)
{
    if (object == nullptr)
        return std::string();
    if (object->IsDerivedFrom(kMonoBehaviourClassID))
        return ScriptClassFullName(*static_cast<Component*>(object), false) + " (Script)";
    return object->GetClassName();
}
