#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

Object& ResolveObject(managed::Object* wrapper, int classID)
{
    Object* object = ScriptingWrapperToObject(wrapper, classID);
    // A cached pointer is taken without a class check, so check it here (the exact class first:
    // the registry's derivation table is the slower test).
    if (object == nullptr || (object->GetClassID() != classID && !object->IsDerivedFrom(classID)))
        RaiseNullReferenceException();
    return *object;
}

GameObject& ResolveGameObject(managed::Object* wrapper)
{
    return static_cast<GameObject&>(ResolveObject(wrapper, kGameObjectClassID));
}

Component& ResolveComponent(managed::Object* wrapper)
{
    return static_cast<Component&>(ResolveObject(wrapper, kComponentClassID));
}

Transform& ResolveTransform(managed::Object* wrapper)
{
    return static_cast<Transform&>(ResolveObject(wrapper, kTransformClassID));
}

GameObject& ResolveComponentGameObject(managed::Object* wrapper)
{
    GameObject* gameObject = ResolveComponent(wrapper).GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseZelvoException("The component is not attached to any game object!");
    return *gameObject;
}
