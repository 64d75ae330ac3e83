#pragma once
// The native side of creating, destroying and finding engine objects from script code: script
// objects (ScriptableObject instances, MonoBehaviours without a game object), destruction after a
// delay or at once, unloading an asset, and the search of all loaded scene objects of a type.
// Errors are logged and answered with null; nothing here raises. Main thread.
#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingTypes.h"

class GameObject;
class Object;

// The object as a GameObject, or null when it is none.
GameObject* ToGameObject(Object* object);

// A new script object of the type's class; null for a null type or class.
managed::Object* CreateScriptableObjectFromType(managed::Object* systemType);
// A new script object of the registered script of that class name; null, with an error, when there
// is no such script or it is no ScriptableObject script.
managed::Object* CreateScriptableObjectFromName(const char* className);
// Script code constructed a ScriptableObject with "new": warns and gives it its native object.
void CreateScriptableObjectForNew(managed::Object* instance);

// Destroys after `delay` seconds (0 or less: at the next processing of delayed calls). With no
// delay, a behaviour, or the behaviours of a game object and of its direct children, are disabled
// at once. An ID that resolves to nothing does nothing.
void DestroyFromScript(int instanceID, float delay);
void DestroyImmediateFromScript(Object* object);
// Deletes at once without the dependency checks and without detaching it from its file.
void UnloadAssetFromScript(Object* object);

// The wrappers of the live scene objects of the type (and derived), in instance-ID order: no hidden
// (flag 4) or persistent objects, game objects and components only when active in the hierarchy
// (script objects always). Null, with an error, for a type that is no engine object type.
managed::Ref<managed::ArrayBase> FindAllObjectsOfType(managed::Object* systemType);
