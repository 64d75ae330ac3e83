/*
 * Delivers a named script message to the behaviours of a game object, and optionally on to its
 * ancestors or descendants. SendScriptMessage handles one object, and the other two walk the
 * hierarchy around it. Receivers run arbitrary script that may destroy objects, so the walks carry
 * instance IDs across each send and resolve them again through LiveGameObject.
 */
#include "Runtime/ScriptingCalls/MessageDelivery.h"

#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace messagedelivery_detail
{
// Null at the root, which is what ends the upward walk.
GameObject* ParentGameObject(GameObject& gameObject)
{
    auto* transform = static_cast<Transform*>(gameObject.QueryTransform());
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}

GameObject* LiveGameObject(int instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(object) : nullptr;
}
}  // namespace messagedelivery_detail

using namespace messagedelivery_detail;

bool SendScriptMessage(GameObject& gameObject, const char* method, managed::Object* value)
{
    // Only this object is skipped when inactive. The walks below carry on past it.
    if (!gameObject.IsActiveInHierarchy())
        return false;
    bool received = false;
    int id = gameObject.GetInstanceID();
    // The list is read afresh at each step: a component added by a receiver is reached too.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        // Behaviours without such a method are passed over and do not count as receivers.
        ScriptingMethodRef receiver = behaviour->FindMethodForMessage(method);
        if (receiver.IsNull())
            continue;
        received = true;
        behaviour->InvokeMethodOrCoroutineChecked(receiver, value);
        // The receiver may have destroyed this object, so the loop must end before touching it
        // again.
        if (LiveGameObject(id) != &gameObject)
            return true;
    }
    return received;
}

void SendScriptMessageUpwards(GameObject& gameObject, const char* method, managed::Object* value)
{
    int id = gameObject.GetInstanceID();
    SendScriptMessage(gameObject, method, value);
    for (GameObject* current = LiveGameObject(id); current != nullptr;)
    {
        // Read after the send, so an object moved by its receiver continues to its new parent.
        GameObject* parent = ParentGameObject(*current);
        if (parent == nullptr)
            return;
        int parentID = parent->GetInstanceID();
        SendScriptMessage(*parent, method, value);
        current = LiveGameObject(parentID);
    }
}

void BroadcastScriptMessage(GameObject& gameObject, const char* method, managed::Object* value)
{
    int id = gameObject.GetInstanceID();
    SendScriptMessage(gameObject, method, value);
    GameObject* self = LiveGameObject(id);
    if (self == nullptr)
        return;
    // The child IDs are collected before any child is called, since receivers may change the list.
    // Children destroyed meanwhile are skipped, and those added later are not reached by this
    // loop.
    std::vector<int> children;
    if (auto* transform = static_cast<Transform*>(self->QueryTransform()))
        for (int i = 0; i < transform->GetChildCount(); ++i)
            if (Transform* child = transform->GetChild(i))
                children.push_back(child->GetGameObjectInstanceID());
    for (int childID : children)
        if (GameObject* child = LiveGameObject(childID))
            BroadcastScriptMessage(*child, method, value);
}
