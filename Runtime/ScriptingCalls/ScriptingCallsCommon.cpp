/*
 * Out-of-line parts of the wrapper checks: narrowing a resolved object to a game object, and
 * raising the missing-owner exception.
 */
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"

GameObject& ResolveGameObject(managed::Object* wrapper)
{
    // The downcast relies on ResolveObject having raised for null or another class.
    return static_cast<GameObject&>(ResolveObject(wrapper, kGameObjectClassID));
}

void RaiseNotAttachedToGameObject()
{
    RaiseZelvoException("The component is not attached to any game object!");
}
