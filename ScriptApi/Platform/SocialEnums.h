#pragma once
// What a score board query covers: which players, which time window and which ranks. The values are
// the platform's own and pass to it unchanged.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine::SocialPlatforms
{
enum class PlayerScope : int32_t
{
    Global = 0,
    FriendsOnly = 1,
};
MANAGED_ENUM_DECL(PlayerScope)

enum class BoardTimeScope : int32_t
{
    Today = 0,
    Week = 1,
    AllTime = 2,
};
MANAGED_ENUM_DECL(BoardTimeScope)

// A 1-based first rank and a number of entries.
struct ScoreRange
{
    MANAGED_VALUE_TYPE(ScoreRange)

    int32_t start = 0;
    int32_t length = 0;

    static ScoreRange New(int32_t start, int32_t length) { return ScoreRange{start, length}; }
};
}  // namespace ZelvoEngine::SocialPlatforms
