#pragma once
// ZelvoEngine.ICanvasRaycastFilter: a component that may refuse a UI raycast at a screen point.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
class Camera;

class ICanvasRaycastFilter
{
    MANAGED_INTERFACE(ICanvasRaycastFilter)
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, managed::Ref<Camera> eventCamera) = 0;
};
}  // namespace ZelvoEngine
