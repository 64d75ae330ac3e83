/*
 * Registers the enum under its managed name and pairs its values with text names.
 */
#include "Game/MenusTwo/UiEventCode.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Enum.h"

namespace Game
{
// The values have gaps (4 is followed by 6, 8 by 26), so each name is paired with its enumerator,
// not with a position; a new enumerator needs its own pair here.
MANAGED_ENUM(UiEventCode, kGameImage, "", "UiEventCode")
MANAGED_ENUM_NAMES(UiEventCode, {"None", UiEventCode::None}, {"Restart", UiEventCode::Restart}, {"Play", UiEventCode::Play},
                   {"ExitLevel", UiEventCode::ExitLevel}, {"NextLevel", UiEventCode::NextLevel},
                   {"ToggleOverview", UiEventCode::ToggleOverview}, {"Pause", UiEventCode::Pause},
                   {"OpenPrompt", UiEventCode::OpenPrompt}, {"ClosePrompt", UiEventCode::ClosePrompt},
                   {"ToMenu", UiEventCode::ToMenu}, {"SwitchToSlot0", UiEventCode::SwitchToSlot0},
                   {"SwitchToSlot1", UiEventCode::SwitchToSlot1}, {"SwitchToSlot2", UiEventCode::SwitchToSlot2})
}  // namespace Game
