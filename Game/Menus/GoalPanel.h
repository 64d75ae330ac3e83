#pragma once
// GoalPanel: the overview's panel with the level's goal icon and its challenges; it keeps what it is given.
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/List.h"

namespace Game
{
class GoalPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GoalPanel, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Object> icon;
    managed::Ref<managed::List<managed::Ref<LevelChallenge>>> challenges;

    void SetIcon(managed::Ref<ZelvoEngine::Object> value) { icon = std::move(value); }
    void SetChallenges(managed::Ref<managed::List<managed::Ref<LevelChallenge>>> value) { challenges = std::move(value); }
};
}  // namespace Game
