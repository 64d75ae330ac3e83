#pragma once
// SensorSecretBox: a level's second secret, found only when a contraption part's sensor reaches
// it: any contact of a round sensor, or a cone sensor whose centre or cone covers the box. Found,
// the level remembers it, the game-wide count of second secrets rises and its achievements are
// reported; half a second later a reward object shows in front of the camera.
#include "Game/Levels/PartBox.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class ColliderSetup;

class SensorSecretBox : public PartBox
{
    MANAGED_CLASS(SensorSecretBox, PartBox)
public:
    static constexpr const char* kFoundAchievement = "SecondSecretFound";
    static constexpr const char* kCountAchievement = "SecondSecrets5";

    managed::Ref<ZelvoEngine::GameObject> rewardPrefab;
    managed::Ref<ColliderSetup> sensor;

    // Takes the box's own sensor; hides the box for good once the level's second secret was found.
    void Awake();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerStay(managed::Ref<ZelvoEngine::Collider> other);

    // Hides or shows the box's colliders and switches its own sensor (the renderers stay).
    void SetCollected(bool hidden) override;
    void Collect() override;
    void OnCollected() override;
    managed::Ref<managed::String> GetBoxKey() override;

    // Whether a touching collider is a sensor that reaches the box.
    bool IsReachedBy(const managed::Ref<ZelvoEngine::Collider>& other);

private:
    void TestSensor(const managed::Ref<ZelvoEngine::Collider>& other);
};
}  // namespace Game
