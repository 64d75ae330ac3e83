#pragma once
// BaseBehaviour: the common base of the game's ordinary components. It holds nothing; the scene
// references every component shares are in SceneRefs.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class BaseBehaviour : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BaseBehaviour, ZelvoEngine::MonoBehaviour)
public:
    // Out of line: generated once, not in every unit that makes or releases a behaviour.
    BaseBehaviour();
    ~BaseBehaviour() override;
};
}  // namespace Game
