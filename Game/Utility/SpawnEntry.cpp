#include "Game/Utility/SpawnEntry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SpawnEntry, Game::kGameImage, "", "SpawnEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(conditions);
    MANAGED_FIELD(prefab);
}

namespace Game
{
void SpawnEntry::Construct() { conditions = managed::New<managed::List<int32_t>>(); }
}  // namespace Game
