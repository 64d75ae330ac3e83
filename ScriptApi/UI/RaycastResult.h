#pragma once
// RaycastResult: one hit of a UI raycast, copied by value. `index` is the number of results the
// list held when this one was appended.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/UI/BaseRaycaster.h"

namespace ZelvoEngine::UI {

struct RaycastResult {
    MANAGED_VALUE_TYPE(RaycastResult)
    managed::Ref<GameObject> gameObject;
    managed::Ref<BaseRaycaster> module;
    float distance = 0;
    float index = 0;
    int32_t depth = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    Vector3 worldPosition{};
    Vector3 worldNormal{};
    Vector2 screenPosition{};

    // Both the raycaster and the object hit are still alive.
    bool get_isValid() const { return module.IsAlive() && gameObject.IsAlive(); }
    // Every field zero or null, except the normal, which points up.
    void Clear();
};

}  // namespace ZelvoEngine::UI
