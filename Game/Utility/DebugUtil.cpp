#include "Game/Utility/DebugUtil.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(Game::DebugUtil, Game::kGameImage, "", "DebugUtil")
{
    MANAGED_STATIC_FIELD(buildOverride);
    MANAGED_METHOD(IsDebugBuild);
}

namespace Game
{
int32_t DebugUtil::buildOverride = -1;

bool DebugUtil::IsDebugBuild()
{
    if (buildOverride >= 0)
        return buildOverride == 1;
    return ZelvoEngine::Debug::get_isDebugBuild();
}
}  // namespace Game
