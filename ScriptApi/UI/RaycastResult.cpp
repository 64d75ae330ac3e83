/*
 * Registers the hit's fields with the script runtime and resets a hit in place.
 */
#include "ScriptApi/UI/RaycastResult.h"

MANAGED_REGISTER(ZelvoEngine::UI::RaycastResult, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "RaycastResult")
{
    MANAGED_FIELD(gameObject);
    MANAGED_FIELD(module);
    MANAGED_FIELD(distance);
    MANAGED_FIELD(index);
    MANAGED_FIELD(depth);
    MANAGED_FIELD(sortingLayer);
    MANAGED_FIELD(sortingOrder);
    MANAGED_FIELD(worldPosition);
    MANAGED_FIELD(worldNormal);
    MANAGED_FIELD(screenPosition);
    MANAGED_METHOD(get_isValid);
    MANAGED_METHOD(Clear);
}

namespace ZelvoEngine::UI {

void RaycastResult::Clear()
{
    *this = RaycastResult{};
    // Must follow the assignment, which sets the normal to zero like the other fields.
    worldNormal = Vector3{0, 1, 0};
}

}  // namespace ZelvoEngine::UI
