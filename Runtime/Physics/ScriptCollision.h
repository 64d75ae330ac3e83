#pragma once
// The script-level Collision of a collision message: the record as the body
// on its side byte sees it, with contacts, colliders and bodies as wrappers.

#include "Platform/Managed/Ref.h"

struct CollisionRecord;

// Null when the script classes are not loaded or the object cannot be made.
managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord& record);

// Lets the script message dispatch build collisions through the physics module.
void InstallScriptCollisionHook();
