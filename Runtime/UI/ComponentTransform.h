#pragma once
// Small helpers the canvas classes share.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"

// Hide flags of the objects the canvas makes for itself (batched meshes, mask materials).
inline constexpr int kCanvasHideAndDontSave = 13;

// The transform of the component's game object; null when detached.
inline Transform* TransformOfComponent(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
}
