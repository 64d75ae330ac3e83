#pragma once
// ZelvoEngine.UI.CanvasUpdate and ICanvasElement: the rebuild stages of a frame and anything that
// the canvas update registry can queue for them. Stages 0 to 2 are layout, 3 and 4 graphics.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class Transform;
}

namespace ZelvoEngine::UI
{
enum class CanvasUpdate : int32_t
{
    Prelayout = 0,
    Layout = 1,
    PostLayout = 2,
    PreRender = 3,
    LatePreRender = 4,
};
MANAGED_ENUM_DECL(CanvasUpdate)

class ICanvasElement
{
    MANAGED_INTERFACE(ICanvasElement)
    virtual void Rebuild(CanvasUpdate executing) = 0;
    // For the depth order and as the context of logged exceptions.
    virtual managed::Ref<Transform> get_transform() = 0;
    // The element's engine object is gone.
    virtual bool IsDestroyed() = 0;
};
}  // namespace ZelvoEngine::UI
