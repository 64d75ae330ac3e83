#pragma once
// LevelCompletePanel: the panel of a completed level; it keeps the results it is asked to show.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelCompletePanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelCompletePanel, ZelvoEngine::MonoBehaviour)
public:
    int32_t resultsShown = 0;
    float shownTime = 0;

    void ShowResults(float finishTime)
    {
        ++resultsShown;
        shownTime = finishTime;
    }
};
}  // namespace Game
