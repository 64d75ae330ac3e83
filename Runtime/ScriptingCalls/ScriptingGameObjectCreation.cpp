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
Component* Reported(GameObject& gameObject, Component* added, const std::string& error)
{
    if (added == nullptr && !error.empty())
        LogStringObject(error, gameObject.GetInstanceID());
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
    std::string error;
    return Reported(gameObject, AddComponentByName(gameObject, className, &error), error);
}

Component* ScriptingAddComponentByType(GameObject& gameObject, managed::Object* systemType)
{
    managed::Class* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        return nullptr;
    std::string error;
    managed::Class* behaviourClass = GetCommonScriptingClasses().monoBehaviour;
    if (behaviourClass != nullptr && ScriptingClassIsSubclassOf(klass, behaviourClass))
    {
        if (GetMonoManager().FindScriptByClass(klass) == nullptr)
            CreateMonoScriptForClass(klass);
        Component* added = AddComponent(gameObject, kMonoBehaviourClassID, ToScriptingClass(klass), &error);
        return Reported(gameObject, added, error);
    }
    return Reported(gameObject, AddComponentByName(gameObject, ScriptingClassGetName(klass), &error), error);
}
