#pragma once
// GoalRow: one row of a level's goal list (the goals panel, the level-complete screen): the goal's
// icon built from its description, a time text for a timed goal, up to five reward icons, and a
// look that switches from open to achieved, at once or with a short pop.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class GoalObject;

class GoalRow : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GoalRow, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kAchievedName = "Achieved";
    static constexpr const char* kTimeName = "Time";
    static constexpr const char* kShadowName = "Shadow";
    static constexpr const char* kRewardName = "Reward";
    // Reward icon k is the child "Reward<k>" of the reward object.
    static constexpr const char* kRewardIconFormat = "Reward{0}";
    static constexpr int32_t kRewardIcons = 5;
    // Icon pieces whose material's name starts so take the lit material, the others the plain one.
    static constexpr const char* kLitPrefix = "GoalLit";
    static constexpr const char* kLitMaterialPath = "Goals/GoalLitMaterial";
    static constexpr const char* kPlainMaterialPath = "Goals/GoalMaterial";
    // The limit as the results' clock writes a time (minutes, seconds, hundredths): whole seconds.
    static constexpr const char* kTimeFormat = "{0:00}:{1:00}:00";
    static constexpr float kPhaseSeconds = 0.2f;

    managed::Ref<ZelvoEngine::GameObject> achievedLook;
    bool shrinking = false;
    bool popping = false;
    float timer = 0;
    // Set once the achieved look is shown, so that the row's own start (which can come after the
    // panel's) leaves it shown.
    bool achievedShown = false;

    void Start();
    void Update();
    void Pop();
    void ShowAchieved();

    // The goal (a goal description, or a level challenge with one) built under the row.
    static void ShowGoal(managed::Ref<GoalRow> row, managed::Ref<ZelvoEngine::Object> goal);
    static void SetReward(managed::Ref<GoalRow> row, bool show, int32_t amount, bool reparent);

private:
    managed::Ref<ZelvoEngine::GameObject> FindAchievedLook();
};
}  // namespace Game
