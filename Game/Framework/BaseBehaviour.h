#pragma once
// BaseBehaviour: the common base of the game's ordinary components. It holds nothing; the scene
// references every component shares are in SceneRefs.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class BaseBehaviour : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BaseBehaviour, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
