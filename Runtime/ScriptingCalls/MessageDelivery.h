#pragma once
// Messages by method name to the script components of game objects: every script component that has
// a method of that name gets it, with the value. A missing receiver is never an error.
#include "Runtime/Mono/ScriptingTypes.h"

class GameObject;

// To the game object alone; nothing when it is not active in the hierarchy. Ends when a receiver
// destroys the game object. Whether a script component had the method.
bool SendScriptMessage(GameObject& gameObject, const char* method, managed::Object* value);
// To the game object, then to each parent up to the root.
void SendScriptMessageUpwards(GameObject& gameObject, const char* method, managed::Object* value);
// To the game object, then depth first to its children.
void BroadcastScriptMessage(GameObject& gameObject, const char* method, managed::Object* value);
