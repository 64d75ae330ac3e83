#pragma once
// UiEventCode: the interface event codes by name, for scene data that names an event as text.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace Game
{
enum class UiEventCode : int32_t
{
    None = 0,
    Restart = 1,
    Play = 2,
    ExitLevel = 3,
    NextLevel = 4,
    ToggleOverview = 6,
    Pause = 8,
    OpenPrompt = 26,
    ClosePrompt = 27,
    ToMenu = 33,
    SwitchToSlot0 = 40,
    SwitchToSlot1 = 41,
    SwitchToSlot2 = 42,
};
MANAGED_ENUM_DECL(UiEventCode)
}  // namespace Game
