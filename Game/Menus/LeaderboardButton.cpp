#include "Game/Menus/LeaderboardButton.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Menus/LeaderboardPanel.h"
#include "Game/Services/OnlineServices.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LeaderboardButton, Game::kGameImage, "", "LeaderboardButton")
{
    MANAGED_FIELD(panelObject);
    MANAGED_FIELD(leaderboardName);
    MANAGED_FIELD(panel);
    MANAGED_FIELD(childWidget);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnInputEvent).Virtual();
}

namespace Game
{
using managed::Ref;

void LeaderboardButton::Awake()
{
    // The level's own board (no board name) comes only from the cloud service: without one the
    // button is not shown.
    if (managed::IsNullOrEmpty(leaderboardName) && !OnlineServices::IsAvailable())
        get_gameObject()->SetActive(false);
    if (panelObject)
        panel = panelObject->GetComponent<LeaderboardPanel>();
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    for (int32_t i = 0; i < own->get_childCount() && !childWidget; ++i)
        childWidget = own->GetChild(i)->GetComponent<UiWidget>();
}

void LeaderboardButton::OnInputEvent(InputEvent event)
{
    UiWidget::OnInputEvent(event);
    if (event.type == InputEvent::kClick)
    {
        if (!panel)
            return;
        // Without a name of its own the button opens the board of the level being played.
        Ref<LevelContext> context = managed::IsNullOrEmpty(leaderboardName) ? LevelContext::get_Instance() : nullptr;
        panel->RaiseAndLoadScores(context ? context->GetLeaderboardId() : leaderboardName);
        return;
    }
    if (childWidget)
        childWidget->OnInputEvent(event);
}
}  // namespace Game
