#pragma once
// CalendarCollectArea: the touchable area of the calendar screen's collect action: a tap (press and
// release on it) collects the day's reward, when the screen allows it.
#include "Game/Utility/InputReceiver.h"

namespace Game
{
class DailyRewardScreen;

class CalendarCollectArea final : public InputReceiver
{
    MANAGED_CLASS(CalendarCollectArea, InputReceiver)
public:
    managed::Ref<DailyRewardScreen> screen;

    void OnInputEvent(InputEvent event) override;
};
}  // namespace Game
