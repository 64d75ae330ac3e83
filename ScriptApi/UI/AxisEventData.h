#pragma once
// AxisEventData: the data of a move event, the raw axis and the direction it was read as.
#include <cstdint>

#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/UI/BaseEventData.h"

namespace ZelvoEngine::UI {

enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };
MANAGED_ENUM_DECL(MoveDirection)

class AxisEventData final : public BaseEventData {
    MANAGED_CLASS(AxisEventData, BaseEventData)
public:
    AxisEventData() = default;
    // Out of line: the event system is only declared here.
    explicit AxisEventData(managed::Ref<EventSystem> eventSystem);

    Vector2 moveVector{};
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace ZelvoEngine::UI
