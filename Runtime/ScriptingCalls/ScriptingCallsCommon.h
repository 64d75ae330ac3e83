#pragma once
// The common shape of the object calls: `this` and object arguments resolved from their wrappers,
// raising NullReferenceException (empty message) when they are null, destroyed or of another class.
#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Component.h"

class GameObject;
class Behaviour;

// Inline: every internal call on an engine object starts here.
inline Object& ResolveObject(managed::Object* wrapper, int classID)
{
    Object* object = ScriptingWrapperToObject(wrapper, classID);
    // A cached pointer is taken without a class check, so check it here (the exact class first:
    // the derivation table is the slower test).
    if (object == nullptr || (object->GetClassID() != classID && !object->IsDerivedFrom(classID))) [[unlikely]]
        RaiseNullReferenceException();
    return *object;
}

GameObject& ResolveGameObject(managed::Object* wrapper);
inline Component& ResolveComponent(managed::Object* wrapper)
{
    return static_cast<Component&>(ResolveObject(wrapper, kComponentClassID));
}

[[noreturn]] void RaiseNotAttachedToGameObject();
// The component's game object; ZelvoException "The component is not attached to any game object!".
inline GameObject& ResolveComponentGameObject(managed::Object* wrapper)
{
    Component& component = ResolveComponent(wrapper);
    // A resolved pointer is read here; the call resolves one that still names an instance ID.
    GameObject* gameObject = component.PeekGameObjectPtr();
    if (gameObject == nullptr) [[unlikely]]
        gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr) [[unlikely]]
        RaiseNotAttachedToGameObject();
    return *gameObject;
}

// The object's wrapper as a counted reference; null for null. A wrapper the object has is read
// here, without the call that makes one.
inline managed::Ref<managed::Object> WrapObject(Object* object)
{
    if (object != nullptr)
        if (ScriptingObject* existing = object->GetManagedReference()) [[likely]]
            return managed::Ref<managed::Object>(ToManagedObject(existing));
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(object));
}
