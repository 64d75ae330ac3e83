#pragma once
// StartPoint: where a level places the player's design and the construction interface.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class StartPoint : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StartPoint, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
