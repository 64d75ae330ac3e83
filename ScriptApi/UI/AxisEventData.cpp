/*
 * Registers the move event's data class and its direction enum with the managed runtime, and
 * passes the event system on to the base class.
 */
#include "ScriptApi/UI/AxisEventData.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/UI/EventSystem.h"

namespace ZelvoEngine::UI {
MANAGED_ENUM(MoveDirection, kEngineImage, "ZelvoEngine.UI", "MoveDirection")
MANAGED_ENUM_NAMES(MoveDirection, {"Left", MoveDirection::Left}, {"Up", MoveDirection::Up}, {"Right", MoveDirection::Right},
                   {"Down", MoveDirection::Down}, {"None", MoveDirection::None})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::AxisEventData, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "AxisEventData")
{
    builder.Sealed();
    // Both fields hold the state of a single event, so they are kept out of serialization.
    MANAGED_FIELD(moveVector).NotSerialized();
    MANAGED_FIELD(moveDir).NotSerialized();
}

namespace ZelvoEngine::UI {
AxisEventData::AxisEventData(managed::Ref<EventSystem> eventSystem) : BaseEventData(std::move(eventSystem)) {}
}  // namespace ZelvoEngine::UI
