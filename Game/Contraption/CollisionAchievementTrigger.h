#pragma once
// CollisionAchievementTrigger: a scene object that reports one achievement the first time in a run
// of the application that a face part collides with it.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class Collision;
}

namespace Game
{
class CollisionAchievementTrigger : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CollisionAchievementTrigger, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kAchievement = "FaceCollision";
    static bool reported;

    void Start() {}
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);
};
}  // namespace Game
