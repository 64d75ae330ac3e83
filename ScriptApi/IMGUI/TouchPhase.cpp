/*
 * Registers the touch phases as a managed enum and pairs each value with its name; a phase added
 * to the enum needs a pair here too.
 */
#include "ScriptApi/IMGUI/TouchPhase.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
MANAGED_ENUM(TouchPhase, kEngineImage, "ZelvoEngine", "TouchPhase")
MANAGED_ENUM_NAMES(TouchPhase, {"Began", TouchPhase::Began}, {"Moved", TouchPhase::Moved},
                   {"Stationary", TouchPhase::Stationary}, {"Ended", TouchPhase::Ended}, {"Canceled", TouchPhase::Canceled})
}  // namespace ZelvoEngine
