#pragma once
// Adding components to game objects under the requirement, conflict and
// one-per-object rules, and creating game objects with components. Refusals
// return null (or false) and describe themselves in the optional error text;
// a refused request leaves the game object unchanged.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class Component;
class GameObject;
class Object;
struct ScriptingClass;

// One entry of an add request: the class and, for script components, the script class.
typedef std::pair<int, ScriptingClass*> ComponentToAdd;

// Adds the component with everything it requires (deepest requirements
// first) and returns the requested one.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass, std::string* error);
// The rule check: fills toAdd in the order of adding; false refuses the request.
bool CollectComponentsToAdd(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                            std::vector<ComponentToAdd>& toAdd, std::vector<ComponentToAdd>& pending,
                            std::string* error);
// Adds one component without rule checks.
Component* AddSingleComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass, Object* scriptObject,
                              std::string* error);
Component* AddComponentByScriptClass(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                     std::string* error);
// An engine class name (an optional "ZelvoEngine." prefix is dropped) or a script class name.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
// Adds each named component in order (a null name ends the list); failures are logged.
void AddComponentsByNames(GameObject& gameObject, std::initializer_list<const char*> classNames);

// A new active game object with a run-time instance ID and the named components.
GameObject& CreateGameObjectWithComponents(const char* name, std::initializer_list<const char*> classNames);
// As above with hide flags; activated only when asked.
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                          std::initializer_list<const char*> classNames);
