#pragma once
// LevelCompletePanel: the panel of a completed level; it keeps the results it is asked to show and
// the goal picture and challenges the level-complete sequence gives it.
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelCompletePanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelCompletePanel, ZelvoEngine::MonoBehaviour)
public:
    int32_t resultsShown = 0;
    float shownTime = 0;
    managed::Ref<ZelvoEngine::Object> goalPicture;
    managed::Ref<managed::List<managed::Ref<LevelChallenge>>> challenges;

    void ShowResults(float finishTime)
    {
        ++resultsShown;
        shownTime = finishTime;
    }
    void SetGoal(managed::Ref<ZelvoEngine::Object> picture, managed::Ref<managed::List<managed::Ref<LevelChallenge>>> list)
    {
        goalPicture = std::move(picture);
        challenges = std::move(list);
    }
};
}  // namespace Game
