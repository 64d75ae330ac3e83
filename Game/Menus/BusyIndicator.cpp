#include "Game/Menus/BusyIndicator.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::BusyIndicator, Game::kGameImage, "", "BusyIndicator")
{
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
}

namespace Game
{
void BusyIndicator::Show() { get_gameObject()->SetActive(true); }
void BusyIndicator::Hide() { get_gameObject()->SetActive(false); }
}  // namespace Game
