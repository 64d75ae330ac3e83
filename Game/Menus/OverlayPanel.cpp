#include "Game/Menus/OverlayPanel.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::OverlayPanel, Game::kGameImage, "", "OverlayPanel")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_FIELD(shown);
    MANAGED_FIELD(prepareRequested);
    MANAGED_FIELD(active);
    MANAGED_METHOD(GetInstance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(SetShown);
    MANAGED_METHOD(PrepareWhenServicesReady);
    MANAGED_METHOD(get_IsActive);
}

namespace Game
{
managed::Ref<OverlayPanel> OverlayPanel::instance;
}  // namespace Game
