#pragma once
// Pieces of the game-object calls that the component calls share.
#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Component;
class GameObject;

// The tag's name; ZelvoException "GameObject has undefined tag!" for a value without one.
managed::Ref<managed::String> GameObjectTagName(GameObject& gameObject);
