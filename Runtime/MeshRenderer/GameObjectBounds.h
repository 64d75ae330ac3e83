#pragma once
// The world-space box of what a game object draws: its active renderer's bounds, else its mesh
// filter's mesh bounds moved into world space, else a zero box and false.
struct AABB;
class GameObject;

bool GetGameObjectWorldBounds(GameObject& gameObject, AABB& bounds);
