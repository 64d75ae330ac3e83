#pragma once
// Creating game objects and adding components on behalf of script code. Failures are logged as plain
// messages carrying the game object's instance ID and answered with null.
#include "Runtime/Mono/ScriptingTypes.h"

class Component;
class GameObject;

// A new active game object with a Transform; a null name gives "New Game Object".
GameObject& ScriptingCreateGameObject(const char* name);
// An engine class name (optionally "ZelvoEngine."-prefixed) or a registered script's class name.
Component* ScriptingAddComponentByName(GameObject& gameObject, const char* className);
// A script class (deriving from MonoBehaviour: registered as a script when it is not yet) or the
// script-level class of an engine component; null for a type without class.
Component* ScriptingAddComponentByType(GameObject& gameObject, managed::Object* systemType);
