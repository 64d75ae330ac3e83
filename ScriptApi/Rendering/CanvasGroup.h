#pragma once
// ZelvoEngine.CanvasGroup: gates interaction and raycasts for the elements below it. As a raycast
// filter it accepts exactly when it blocks raycasts.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"

namespace ZelvoEngine
{
class CanvasGroup final : public Behaviour, public ICanvasRaycastFilter
{
    MANAGED_CLASS(CanvasGroup, Behaviour)
public:
    bool get_interactable();
    bool get_blocksRaycasts();
    bool get_ignoreParentGroups();
    bool IsRaycastLocationValid(Vector2 screenPoint, managed::Ref<Camera> eventCamera) override;
};
}  // namespace ZelvoEngine
