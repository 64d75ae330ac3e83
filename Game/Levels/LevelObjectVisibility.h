#pragma once
// LevelObjectVisibility: the locked-level notice of the level scenes. In the progression mode it
// shows the unlock progress pop-up (its own notice object where the pop-up's prefab is missing);
// otherwise the notice is the interface's (event 31).
#include "Game/Framework/SingletonBehaviour.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class LevelObjectVisibility final : public SingletonBehaviour<LevelObjectVisibility>
{
    MANAGED_CLASS(LevelObjectVisibility, SingletonBehaviour<LevelObjectVisibility>)
public:
    static constexpr int32_t kLockedNoticeEvent = 31;

    managed::Ref<ZelvoEngine::GameObject> noticeObject;

    static void ShowWhenSingletonReady();
};
}  // namespace Game
