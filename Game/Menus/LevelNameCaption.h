#pragma once
// LevelNameCaption: the results screen's line naming the level played ("Level 1"), where a timed
// level shows its clock: once the screen's title has gone, an untimed level's board would otherwise
// say nothing. It names the level on its own text and on its children's (the shadow under it). On a
// timed level it stays hidden.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelNameCaption : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelNameCaption, ZelvoEngine::MonoBehaviour)
public:
    void Start();
};
}  // namespace Game
