/*
 * Passes a click on to the reward screen and ignores other input events. The screen itself decides
 * whether anything is collected.
 */
#include "Game/Menus/CalendarCollectArea.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/DailyRewardScreen.h"

MANAGED_REGISTER(Game::CalendarCollectArea, Game::kGameImage, "", "CalendarCollectArea")
{
    builder.Sealed();
    MANAGED_FIELD(screen);
    MANAGED_METHOD(OnInputEvent).Virtual();
}

namespace Game
{
void CalendarCollectArea::OnInputEvent(InputEvent event)
{
    if (event.type == InputEvent::kClick && screen)
        screen->OnCollectPressed();
}
}  // namespace Game
