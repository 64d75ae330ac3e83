/*
 * Supplies working versions of two component calls for test programs. Each resolves the script
 * object to its native component, goes on to the game object and returns a wrapper for the result.
 * Registration looks up each name first and leaves a function that is already there alone, so it
 * belongs after the engine's own registration.
 */
#include "ScriptApi/Physics/Tests/ComponentCallsStandIn.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

namespace scriptphysicstest
{
namespace
{
using WrapperRef = managed::Ref<managed::Object>;

// The engine's receiver check: a gone or foreign object is a null reference.
GameObject& GameObjectOf(managed::Object* self)
{
    ::Object* object = ScriptingWrapperToObject(self, ::Component::kClassID);
    // The cast below holds just for components, so the class is checked as well as the pointer.
    if (object == nullptr || !object->IsDerivedFrom(::Component::kClassID))
        RaiseNullReferenceException();
    GameObject* gameObject = static_cast<::Component*>(object)->GetGameObjectPtr();
    // A component that belongs to no game object is reported in the same way. The dereference
    // below relies on the raise not returning.
    if (gameObject == nullptr)
        RaiseNullReferenceException();
    return *gameObject;
}

WrapperRef InternalGetTransform(managed::Object* self)
{
    return WrapperRef(ObjectToScriptingWrapper(GameObjectOf(self).QueryTransform()));
}

WrapperRef InternalGetGameObject(managed::Object* self) { return WrapperRef(ObjectToScriptingWrapper(&GameObjectOf(self))); }

void RegisterWhereMissing(const char* name, WrapperRef (*function)(managed::Object*))
{
    if (ResolveInternalCall(name) == nullptr)
        RegisterInternalCall(name, function);
}
}  // namespace

void RegisterComponentCallsWhereMissing()
{
    RegisterWhereMissing("ZelvoEngine.Component::InternalGetTransform", &InternalGetTransform);
    RegisterWhereMissing("ZelvoEngine.Component::InternalGetGameObject", &InternalGetGameObject);
}
}  // namespace scriptphysicstest
