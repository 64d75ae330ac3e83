#pragma once
// Matching loaded engine objects against a script type, as the script-level
// loads (resources, asset bundles) do: an object matches when its wrapper's
// class is the type or derives from it; a game object offers its first
// component of the type instead.

namespace managed
{
class Class;
class Object;
}
class Component;
class GameObject;
class Object;

// The class of a System.Type; a null type raises the script null-reference error "(null)".
managed::Class* RequiredClassOfType(managed::Object* systemType);
bool WrapperIsOfClass(managed::Object* wrapper, managed::Class* klass);
// The first component whose script class is the class or derives from it; null when none.
Component* FindComponentOfScriptClass(GameObject& gameObject, managed::Class* klass);
// The object itself when it matches, else its game object's matching component, else null.
Object* MatchScriptClass(Object* object, managed::Class* klass);
