/*
 * Reads the notice number stored under a key and switches a list of objects to match, once per
 * Refresh call.
 */
#include "Game/Menus/StateMarker.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::StateMarker, Game::kGameImage, "", "StateMarker")
{
    MANAGED_FIELD(key);
    MANAGED_FIELD(states);
    MANAGED_METHOD(Refresh);
}

namespace Game
{
void StateMarker::Refresh()
{
    if (!ProgressStore::Store || managed::IsNullOrEmpty(key) || !states)
        return;
    const int32_t state = ProgressStore::GetNotice(key);
    // An empty entry lights nothing but still takes up its index.
    for (int32_t i = 0; i < states->get_Count(); ++i)
        if (managed::Ref<ZelvoEngine::GameObject> shown = states->get_Item(i))
            shown->SetActive(i == state);
}
}  // namespace Game
