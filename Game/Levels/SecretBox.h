#pragma once
// SecretBox: a box hidden in a level, found by ordinary contact. Found, it pops (grows for a fifth
// of a second, then shrinks until a second has passed) and vanishes for good: the level remembers
// it, the game-wide count of secrets rises and its achievements are reported. Half a second after
// the find a reward object shows in front of the camera, for as long as the run lasts.
#include "Game/Levels/PartBox.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class SecretBox : public PartBox
{
    MANAGED_CLASS(SecretBox, PartBox)
public:
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kPopSeconds = 1.0f;
    static constexpr float kRewardDelay = 0.5f;
    static constexpr float kRewardDistance = 50;
    // The first is reported at every find; the others when the count reaches their thresholds.
    static constexpr const char* kFoundAchievement = "SecretFound";
    static constexpr const char* kCountAchievements[4] = {"Secrets5", "Secrets10", "Secrets20", "Secrets40"};

    bool isPopping = false;
    float popTime = 0;
    managed::Ref<ZelvoEngine::GameObject> rewardPrefab;

    // Both hide the box for good once the level's secret was found: Awake when the save is open
    // already, Start once it is.
    void Awake();
    void Start();
    void Update();

    // The effect and sound, then the pop; the box hides when the pop ends.
    void Collect() override;
    void OnCollected() override;
    managed::Ref<managed::String> GetBoxKey() override;

    // Clones the reward in front of the tagged camera after the delay, unless the run has ended by
    // then; a reward still shown when the game is back to building goes.
    static managed::IEnumerator ShowReward(managed::Ref<ZelvoEngine::GameObject> prefab);
    // The level's name for its secret flags; empty without a level context.
    static managed::Ref<managed::String> LevelName();

private:
    void HideWhenFound();
    static bool IsBuilding();
};
}  // namespace Game
