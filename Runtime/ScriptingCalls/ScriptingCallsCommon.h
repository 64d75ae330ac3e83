#pragma once
// The common shape of the object calls: `this` and object arguments resolved from their wrappers,
// raising NullReferenceException (empty message) when they are null, destroyed or of another class.
#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"

class Object;
class Component;
class GameObject;
class Transform;
class Behaviour;

Object& ResolveObject(managed::Object* wrapper, int classID);
GameObject& ResolveGameObject(managed::Object* wrapper);
Component& ResolveComponent(managed::Object* wrapper);
Transform& ResolveTransform(managed::Object* wrapper);
// The component's game object; ZelvoException "The component is not attached to any game object!".
GameObject& ResolveComponentGameObject(managed::Object* wrapper);

// The object's wrapper as a counted reference; null for null.
inline managed::Ref<managed::Object> WrapObject(Object* object)
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(object));
}
