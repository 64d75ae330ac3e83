/*
 * Listens for game state changes while enabled and sets the activity of the ColliderSetup on the
 * same object to match.
 */
#include "Game/Levels/ZoneRunSwitch.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/ColliderSetup.h"

MANAGED_REGISTER(Game::ZoneRunSwitch, Game::kGameImage, "", "ZoneRunSwitch")
{
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnGameStateChange);
}

namespace Game
{
using managed::Ref;
using StateHub = TypedEventHub<GameStateChange>;

// Paired with OnDisable, which removes the same handler, so state changes that occur while the
// component is disabled are missed and not made up for later.
void ZoneRunSwitch::OnEnable()
{
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<ZoneRunSwitch>(this), &ZoneRunSwitch::OnGameStateChange));
}

void ZoneRunSwitch::OnDisable()
{
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<ZoneRunSwitch>(this), &ZoneRunSwitch::OnGameStateChange));
}

void ZoneRunSwitch::OnGameStateChange(GameStateChange change)
{
    // Looked up on each change; an object without a zone is ignored.
    Ref<ColliderSetup> zone = GetComponent<ColliderSetup>();
    if (!zone)
        return;
    // The activity test skips calls that would change nothing.
    if (change.newState == GameState::Running && zone->IsActive())
        zone->SetActive(false);
    else if (change.newState == GameState::Building && !zone->IsActive())
        zone->SetActive(true);
}
}  // namespace Game
