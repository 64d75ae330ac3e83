#pragma once
// AchievementZone: reports its achievement when the contraption's pilot enters it; a zone whose
// achievement is already recorded as completed removes itself at start.
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AchievementZone : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AchievementZone, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> achievementId;

    void Start();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
};
}  // namespace Game
