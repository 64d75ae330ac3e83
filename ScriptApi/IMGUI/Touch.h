#pragma once
// ZelvoEngine.Touch: one finger of the current frame, filled by the engine and copied whole (ten
// 32-bit words, the engine's layout).
#include "ScriptApi/IMGUI/TouchPhase.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
struct Touch
{
    MANAGED_VALUE_TYPE(Touch)
    int32_t m_FingerId = 0;
    Vector2 m_Position;
    Vector2 m_RawPosition;
    Vector2 m_PositionDelta;
    float m_TimeDelta = 0;
    int32_t m_TapCount = 0;
    TouchPhase m_Phase = TouchPhase::Began;

    int32_t get_fingerId() const { return m_FingerId; }
    Vector2 get_position() const { return m_Position; }
    Vector2 get_deltaPosition() const { return m_PositionDelta; }
    TouchPhase get_phase() const { return m_Phase; }
};
}  // namespace ZelvoEngine
