#pragma once
// LevelGoalsPanel: the building screen's panel of the level's goals: the main goal (finishing the
// level, one of the game data's goal sets) and the director's extra goals, each in a goal row with
// its reward marker and its achieved look. Pressing a goal hands its information to the director
// and raises the goal-information event. Sandbox levels have no goals: the panel hides there.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class GoalRow;
class LevelChallenge;

class LevelGoalsPanel : public BaseBehaviour
{
    MANAGED_CLASS(LevelGoalsPanel, BaseBehaviour)
public:
    using GoalList = managed::List<managed::Ref<LevelChallenge>>;

    static constexpr const char* kContainerName = "Container";
    static constexpr const char* kMainRowName = "MainGoal";
    static constexpr const char* kFirstRowName = "FirstGoal";
    static constexpr const char* kSecondRowName = "SecondGoal";
    static constexpr int32_t kGoalInfoCode = 26;

    managed::Ref<ZelvoEngine::Object> goalSet;
    managed::Ref<GoalList> goals;
    managed::Ref<GoalRow> mainRow;
    managed::Ref<GoalRow> firstRow;
    managed::Ref<GoalRow> secondRow;

    void Construct();
    void set_GoalSet(managed::Ref<ZelvoEngine::Object> value) { goalSet = std::move(value); }
    void set_Goals(managed::Ref<GoalList> value);
    void Start();
    void OnEnable();
    void RefreshGoals();
    // A goal button's message: 2 and 3 are the extra goals, any other number the main goal.
    void OnGoalPressed(managed::Ref<managed::String> argument);

private:
    managed::Ref<ZelvoEngine::GameObject> Container();
    void FindRows();
    // The goal set the director would choose for the level: by the goal items it allows.
    managed::Ref<ZelvoEngine::Object> MainGoalSet();
};
}  // namespace Game
