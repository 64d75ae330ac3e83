#pragma once
// LeaderboardButton: a widget that raises the leaderboard panel and loads the scores of its board
// (without a board name, the board of the level being played) when clicked; every other input event
// goes on to the first widget among its children. The level's own button is not shown without a
// cloud service.
#include "Game/Utility/UiWidget.h"

namespace Game
{
class LeaderboardPanel;

class LeaderboardButton : public UiWidget
{
    MANAGED_CLASS(LeaderboardButton, UiWidget)
public:
    managed::Ref<ZelvoEngine::GameObject> panelObject;
    managed::Ref<managed::String> leaderboardName;
    managed::Ref<LeaderboardPanel> panel;
    managed::Ref<UiWidget> childWidget;

    void Awake();
    void OnInputEvent(InputEvent event) override;
};
}  // namespace Game
