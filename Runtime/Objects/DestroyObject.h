#pragma once
// High-level destruction: refuses destructions that would break a game
// object (its transform, a component others need, an object being activated
// or already being destroyed, immediate destruction during physics and
// animation callbacks), destroys a game object with all of its components
// and descendants (leaves first), and removes single components cleanly.
// Every refusal is logged as an error and destroys nothing.

#include <string>

class Component;
class GameObject;
class Object;

// Null does nothing. force skips only the component dependency check.
void DestroyObjectHighLevel(Object* object, bool force);
// Destroys the object (if still alive) in the next pass after a fixed step or
// an Update/LateUpdate pass once the delay has passed.
void DestroyObjectDelayed(Object* object, float delay);
// Can the component leave its game object? error (may be null) gets the reason,
// or the empty string when it can.
bool CanRemoveComponent(Component& component, std::string* error);
void DestroyGameObjectHierarchy(GameObject& root);
// Deletes the live objects the IDs name (IDs without an object are skipped)
// as one batch under the object table lock.
void DeleteObjectsByInstanceIDs(const int* instanceIDs, int count);
