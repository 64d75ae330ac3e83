#pragma once
// RisingPopup: a reward token that rises from where it was earned, shrinks away in its last half
// second and removes itself. Create makes one now or after a delay.
#include "Game/Framework/BaseBehaviour.h"

namespace ZelvoEngine
{
class GameObject;
}  // namespace ZelvoEngine

namespace Game
{
class RisingPopup : public BaseBehaviour
{
    MANAGED_CLASS(RisingPopup, BaseBehaviour)
public:
    static constexpr const char* kPrefabName = "RewardToken";
    // Delays up to this start at once.
    static constexpr float kImmediateDelay = 0.01f;
    static constexpr float kSmallestScale = 0.01f;

    float lifetime = 2.0f;
    float riseSpeed = 2.0f;
    static managed::Ref<ZelvoEngine::GameObject> prefab;

    static void Create(float x, float y, float z, float delay);
    void Start();
    void Update();

private:
    static void CreateNow(float x, float y, float z);
    static managed::IEnumerator CreateLater(float x, float y, float z, float delay);
};
}  // namespace Game
