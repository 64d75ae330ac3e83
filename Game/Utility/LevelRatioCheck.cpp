/*
 * Answers yes-or-no questions about the running level from the gameplay director's time and item
 * counters, and registers the question kinds as a managed enum.
 */
#include "Game/Utility/LevelRatioCheck.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Platform/Managed/Text/Enum.h"

namespace Game
{
MANAGED_ENUM(LevelCheckKind, kGameImage, "", "LevelCheckKind")
MANAGED_ENUM_NAMES(LevelCheckKind, {"WithinTime", LevelCheckKind::WithinTime}, {"FewItems", LevelCheckKind::FewItems},
                   {"ManyItems", LevelCheckKind::ManyItems}, {"Check3", LevelCheckKind::Check3},
                   {"Check4", LevelCheckKind::Check4})
}  // namespace Game

MANAGED_REGISTER(Game::LevelRatioCheck, Game::kGameImage, "", "LevelRatioCheck")
{
    MANAGED_METHOD(Check);
}

namespace Game
{
bool LevelRatioCheck::Check(LevelCheckKind kind)
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director)
        return false;
    // Both counts become floats before the division: 3 of 10 gives 0.3, where integers would give
    // 0.
    const float ratio = static_cast<float>(director->itemsCollected) / static_cast<float>(director->itemsTotal);
    switch (kind)
    {
    case LevelCheckKind::WithinTime:
        return director->runTime < director->timeLimit;
    case LevelCheckKind::FewItems:
        // The bounds are strict: 5 of 20 is exactly 0.25 and not few, 10 of 20 is exactly 0.5 and
        // not many.
        return ratio < 0.25f;
    case LevelCheckKind::ManyItems:
        return ratio > 0.5f;
    default:
        return false;
    }
}
}  // namespace Game
