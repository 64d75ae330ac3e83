/*
 * Registers the canvas rebuild stages with their names, and the interface of the elements that are
 * rebuilt, for use by managed code. A stage added to the enum needs its name in the list here too.
 */
#include "ScriptApi/UI/ICanvasElement.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Transform.h"

namespace ZelvoEngine::UI
{
MANAGED_ENUM(CanvasUpdate, kEngineImage, "ZelvoEngine.UI", "CanvasUpdate")
MANAGED_ENUM_NAMES(CanvasUpdate, {"Prelayout", CanvasUpdate::Prelayout}, {"Layout", CanvasUpdate::Layout},
                   {"PostLayout", CanvasUpdate::PostLayout}, {"PreRender", CanvasUpdate::PreRender},
                   {"LatePreRender", CanvasUpdate::LatePreRender})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::ICanvasElement, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ICanvasElement")
{
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(get_transform);
    MANAGED_METHOD(IsDestroyed);
}
