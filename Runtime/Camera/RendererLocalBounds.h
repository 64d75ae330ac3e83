#pragma once
// The bounds of a game object's renderer in the object's own space, for components that size
// themselves after what is drawn (navigation agents and obstacles).

struct AABB;
class GameObject;

// False when the object has no renderer, or the object or its renderer is not active; else the
// renderer's world bounds through the object's world-to-local matrix.
bool GetLocalRendererBounds(GameObject& gameObject, AABB& localBounds);
