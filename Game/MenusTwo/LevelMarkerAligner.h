#pragma once
// LevelMarkerAligner: a menu marker that lines up with the left edge of the level grid and, when
// the level it stands for has a result, tells the menu (UI event 31).
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelMarkerAligner : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelMarkerAligner, ZelvoEngine::MonoBehaviour)
public:
    // The object that holds the level grid.
    static constexpr const char* kGridObjectName = "LevelGrid";
    static constexpr int32_t kLevelDoneEvent = 31;

    // 1-based level of the current episode; 0 = none.
    int32_t levelNumber = 0;

    void Start();
    void Align();
    void Report();
};
}  // namespace Game
