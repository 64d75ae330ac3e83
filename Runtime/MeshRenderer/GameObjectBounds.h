#pragma once
// The box of what a game object draws: its active visible renderer's box, else its mesh filter's
// mesh, else (world query only) its sprite renderer's sprite; a zero box and false when none.
struct AABB;
class GameObject;

// In world space.
bool GetGameObjectWorldBounds(GameObject& gameObject, AABB& bounds);
AABB GetGameObjectWorldBounds(GameObject& gameObject);
// In the space of the game object's transform; there is no sprite case here.
bool GetGameObjectLocalBounds(const GameObject& gameObject, AABB& bounds);
