/*
 * Creates game objects and adds components for script callers, by class name or by script type.
 * Both ways of adding hand the result and the error text to one helper, which logs failures. The
 * type path first tells script classes from engine classes, because the two are added under
 * different class IDs.
 */
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"

#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"

namespace scriptinggameobjectcreation_detail
{
// A failure is logged as a plain message about the game object, or about no object when the
// failed add destroyed it.
Component* Reported(int gameObjectID, Component* added, const std::string& error)
{
    if (added == nullptr && !error.empty())
        LogStringObject(error, Object::IDToPointer(gameObjectID) != nullptr ? gameObjectID : 0);
    return added;
}
}  // namespace scriptinggameobjectcreation_detail

using namespace scriptinggameobjectcreation_detail;

GameObject& ScriptingCreateGameObject(const char* name)
{
    return CreateGameObjectWithComponents(name != nullptr ? name : "New Game Object", {"Transform"});
}

Component* ScriptingAddComponentByName(GameObject& gameObject, const char* className)
{
    // Read before the add: a failed add may destroy the game object, and the reference could not
    // be used afterwards.
    const int gameObjectID = gameObject.GetInstanceID();
    std::string error;
    // The helper takes the error by reference and reads it in its body, so it sees the text the
    // add wrote, whatever order the arguments are evaluated in.
    return Reported(gameObjectID, AddComponentByName(gameObject, className, &error), error);
}

Component* ScriptingAddComponentByType(GameObject& gameObject, managed::Object* systemType)
{
    managed::Class* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        return nullptr;
    const int gameObjectID = gameObject.GetInstanceID();
    std::string error;
    managed::Class* behaviourClass = GetCommonScriptingClasses().monoBehaviour;
    if (behaviourClass != nullptr && ScriptingClassIsSubclassOf(klass, behaviourClass))
    {
        // The lookup keeps a class that already has a script from getting a second one.
        if (GetMonoManager().FindScriptByClass(klass) == nullptr)
            CreateMonoScriptForClass(klass);
        Component* added = AddComponent(gameObject, kMonoBehaviourClassID, ToScriptingClass(klass), &error);
        return Reported(gameObjectID, added, error);
    }
    // The engine class of the same name, if there is one.
    const int classID = Object::StringToClassID(ScriptingClassGetName(klass));
    return Reported(gameObjectID, AddComponent(gameObject, classID, nullptr, &error), error);
}
