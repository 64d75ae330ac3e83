/*
 * Registers goal descriptions and their icon pieces as serializable data, and gives each newly
 * constructed goal an empty icon list, so code that walks the icons starts from a list and not
 * from null.
 */
#include "Game/Utility/GoalObject.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GoalIconEntry, Game::kGameImage, "", "GoalIconEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
    MANAGED_FIELD(scale);
    MANAGED_FIELD(prefab);
}

MANAGED_REGISTER(Game::GoalObject, Game::kGameImage, "", "GoalObject")
{
    MANAGED_FIELD(icons);
    MANAGED_FIELD(info);
    MANAGED_FIELD(timeLimit);
    MANAGED_METHOD(IsTimed);
}

namespace Game
{
void GoalObject::Construct()
{
    ScriptableObject::Construct();
    icons = managed::New<IconList>();
}
}  // namespace Game
