#pragma once
// The handles script code holds for terrain instances: a slot index and the
// slot's generation in one pointer-sized value, so that a handle kept after
// its instance was cleaned up no longer resolves (instead of reaching freed
// memory). Main thread.

#include <cstdint>

class GameObject;
class TerrainInstance;

// A new instance for the game object and its handle (never 0).
void* CreateTerrainInstanceHandle(GameObject* gameObject);
// The live instance of the handle; null for 0 and for stale handles.
TerrainInstance* ResolveTerrainInstanceHandle(void* handle);
// Disables the instance, makes every other instance forget it as a neighbour and frees it;
// false for a stale handle. Handle 0 does nothing (true).
bool DestroyTerrainInstanceHandle(void* handle);
// The handle of a live instance, 0 for null.
void* HandleOfTerrainInstance(const TerrainInstance* instance);
int GetLiveTerrainInstanceCount();
