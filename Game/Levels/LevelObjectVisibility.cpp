/*
 * Picks how the locked-level notice appears: as an interface event while FlagC is off, otherwise
 * as a newly created pop-up, and failing that as the singleton's own notice object.
 */
#include "Game/Levels/LevelObjectVisibility.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/UnlockProgressPopup.h"

MANAGED_REGISTER(Game::LevelObjectVisibility, Game::kGameImage, "", "LevelObjectVisibility")
{
    builder.Sealed();
    MANAGED_FIELD(noticeObject);
    MANAGED_METHOD(ShowWhenSingletonReady);
}

namespace Game
{
void LevelObjectVisibility::ShowWhenSingletonReady()
{
    if (!GameConfig::get_FlagC())
    {
        TypedEventHub<UiEvent>::Send(UiEvent(kLockedNoticeEvent));
        return;
    }
    if (managed::Ref<ZelvoEngine::GameObject> popup = UnlockProgressPopup::Create())
    {
        popup->SetActive(true);
        return;
    }
    // A scene without the pop-up's prefab shows its own notice.
    managed::Ref<LevelObjectVisibility> visibility = get_Instance();
    // Both the singleton and its notice object are optional here; with either absent the call ends
    // without showing anything.
    if (visibility && visibility->noticeObject)
        visibility->noticeObject->SetActive(true);
}
}  // namespace Game
