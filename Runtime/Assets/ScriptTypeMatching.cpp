/*
 * Decides whether an engine object satisfies a script type by the class of its managed wrapper,
 * not by its native class.
 */
#include "Runtime/Assets/ScriptTypeMatching.h"

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"

managed::Class* RequiredClassOfType(managed::Object* systemType)
{
    // A type without a scripting class ends in the same error as a null type.
    managed::Class* klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
        RaiseNullReferenceForNullValue();
    return klass;
}

bool WrapperIsOfClass(managed::Object* wrapper, managed::Class* klass)
{
    return wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass);
}

Component* FindComponentOfScriptClass(GameObject& gameObject, managed::Class* klass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // Empty slots are skipped, and index order decides between several matches.
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && WrapperIsOfClass(ObjectToScriptingWrapper(component), klass))
            return component;
    }
    return nullptr;
}

Object* MatchScriptClass(Object* object, managed::Class* klass)
{
    if (object == nullptr)
        return nullptr;
    // The object is tried before its components, so a request for a base class that the game
    // object's wrapper derives from yields the game object itself.
    if (WrapperIsOfClass(ObjectToScriptingWrapper(object), klass))
        return object;
    if (object->IsDerivedFrom(kGameObjectClassID))
        return FindComponentOfScriptClass(*static_cast<GameObject*>(object), klass);
    return nullptr;
}
