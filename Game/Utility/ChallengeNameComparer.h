#pragma once
// ChallengeNameComparer: the order of a level's challenges, by their objects' names (the
// platform's default, culture-aware comparison).
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/IComparer.h"

namespace Game
{
class ChallengeNameComparer final : public managed::Object, public managed::IComparer<managed::Ref<LevelChallenge>>
{
    MANAGED_CLASS(ChallengeNameComparer, managed::Object)
public:
    int32_t Compare(managed::Ref<LevelChallenge> a, managed::Ref<LevelChallenge> b) override;
};
}  // namespace Game
