#pragma once
// What game objects need of their transform's hierarchy. Transform installs
// these from its class registration; without them every game object is a
// root without children.

class Component;
class GameObject;

struct TransformHierarchyHooks
{
    // The game object of the transform's father, or null for a root.
    GameObject* (*getFatherGameObject)(Component& transform) = nullptr;
    int (*getChildCount)(Component& transform) = nullptr;
    // The game object of the child at the index, in sibling order.
    GameObject* (*getChildGameObject)(Component& transform, int index) = nullptr;
    // Moves from's father link and children over to `to`; with copyLocalValues
    // `to` also takes from's local position, rotation and scale.
    void (*transferTransformHierarchy)(Component& from, Component& to, bool copyLocalValues) = nullptr;
    // Checks the read hierarchy links of the transform (Transform::EnsureLinksChecked).
    void (*ensureLinksChecked)(Component& transform) = nullptr;
};

void SetTransformHierarchyHooks(const TransformHierarchyHooks& hooks);
const TransformHierarchyHooks& GetTransformHierarchyHooks();
