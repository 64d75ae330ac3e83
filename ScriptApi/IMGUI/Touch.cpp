/*
 * Registers the touch record's fields and getters with the managed type system and checks its size
 * at compile time.
 */
#include "ScriptApi/IMGUI/Touch.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::Touch, ZelvoEngine::kEngineImage, "ZelvoEngine", "Touch")
{
    MANAGED_FIELD(m_FingerId);
    MANAGED_FIELD(m_Position);
    MANAGED_FIELD(m_RawPosition);
    MANAGED_FIELD(m_PositionDelta);
    MANAGED_FIELD(m_TimeDelta);
    MANAGED_FIELD(m_TapCount);
    MANAGED_FIELD(m_Phase);
    MANAGED_METHOD(get_fingerId);
    MANAGED_METHOD(get_position);
    MANAGED_METHOD(get_deltaPosition);
    MANAGED_METHOD(get_phase);
}

// One word for the finger, six for three vectors, three for time, taps and phase: 10 * 4 = 40
// bytes.
static_assert(sizeof(ZelvoEngine::Touch) == 40, "the engine's touch record");
