/*
 * Gives the script runtime the names and layout of the types that describe a score board query.
 */
#include "ScriptApi/Platform/SocialEnums.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine::SocialPlatforms
{
// An enumerator added in the header needs its name and value pair here too, so that the runtime
// knows its text.
MANAGED_ENUM(PlayerScope, kEngineImage, "ZelvoEngine.SocialPlatforms", "PlayerScope")
MANAGED_ENUM_NAMES(PlayerScope, {"Global", PlayerScope::Global}, {"FriendsOnly", PlayerScope::FriendsOnly})
MANAGED_ENUM(BoardTimeScope, kEngineImage, "ZelvoEngine.SocialPlatforms", "BoardTimeScope")
MANAGED_ENUM_NAMES(BoardTimeScope, {"Today", BoardTimeScope::Today}, {"Week", BoardTimeScope::Week},
                   {"AllTime", BoardTimeScope::AllTime})
}  // namespace ZelvoEngine::SocialPlatforms

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::ScoreRange, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "ScoreRange")
{
    // Both fields stay public to script, unlike the private fields of the social classes.
    MANAGED_FIELD(start);
    MANAGED_FIELD(length);
    MANAGED_METHOD(New);
}
