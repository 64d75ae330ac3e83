/*
 * Fills three goal rows outside sandbox mode: the main one from goalSet and two more from the
 * goals list. Start orders the list, then sets rewards and achieved marks, while RefreshGoals only
 * takes the director's list and redraws the goals. Both find the rows by name again, so neither
 * depends on the other having run. A press arrives as a number, is turned into an info object
 * stored on the director, and is then announced by an event.
 */
#include "Game/MenusTwo/LevelGoalsPanel.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/GoalRow.h"
#include "Game/Utility/GoalObject.h"
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LevelGoalsPanel, Game::kGameImage, "", "LevelGoalsPanel")
{
    MANAGED_FIELD(goalSet).Private();
    MANAGED_FIELD(goals).Private();
    MANAGED_FIELD(mainRow).Private();
    MANAGED_FIELD(firstRow).Private();
    MANAGED_FIELD(secondRow).Private();
    MANAGED_METHOD(set_GoalSet);
    MANAGED_METHOD(set_Goals);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(RefreshGoals);
    MANAGED_METHOD(OnGoalPressed);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;

namespace
{
bool IsSandbox()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && director->sandboxMode;
}

Ref<String> LevelName()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->GetLevelNameOrLoaded() : String::Empty();
}

Ref<GoalRow> RowUnder(const Ref<GameObject>& container, const char* name)
{
    Ref<Transform> child = container ? container->get_transform()->Find(String::FromUtf8(name)) : nullptr;
    return child ? child->get_gameObject()->GetComponent<GoalRow>() : nullptr;
}

bool Earned(const Ref<LevelChallenge>& goal)
{
    // Progress is looked up by the goal's own number and not by its place in the list, so
    // reordering the list in Start doesn't mix up stored results.
    return goal && ProgressStore::IsObjectiveAchieved(LevelName(), goal->GetNumber());
}

// A row shows a goal, or hides when there is none for it.
void Fill(const Ref<GoalRow>& row, const Ref<LevelChallenge>& goal)
{
    if (!row)
        return;
    // Set in both directions, so a row hidden earlier comes back once it has a goal.
    row->get_gameObject()->SetActive(static_cast<bool>(goal));
    if (!goal)
        return;
    GoalRow::ShowGoal(row, goal);
    if (Earned(goal))
        row->ShowAchieved();
}

Ref<LevelChallenge> GoalAt(const Ref<LevelGoalsPanel::GoalList>& goals, int32_t index)
{
    // Only the upper end is tested, so the index must be 0 or more. A null list or a missing goal
    // gives null, which callers take as no goal for that row.
    return goals && index < goals->get_Count() ? goals->get_Item(index) : nullptr;
}
}  // namespace

void LevelGoalsPanel::Construct()
{
    BaseBehaviour::Construct();
    goals = managed::New<GoalList>();
}

// Null becomes an empty list. Together with Construct this keeps goals non-null, which Start
// relies on when it asks for the count. Any other list is shared, not copied.
void LevelGoalsPanel::set_Goals(Ref<GoalList> value) { goals = value ? value : managed::New<GoalList>(); }

Ref<GameObject> LevelGoalsPanel::Container()
{
    Ref<Transform> child = get_transform()->Find(String::FromUtf8(kContainerName));
    return child ? child->get_gameObject() : nullptr;
}

void LevelGoalsPanel::FindRows()
{
    Ref<GameObject> container = Container();
    mainRow = RowUnder(container, kMainRowName);
    firstRow = RowUnder(container, kFirstRowName);
    secondRow = RowUnder(container, kSecondRowName);
}

void LevelGoalsPanel::Start()
{
    Ref<GameObject> container = Container();
    if (IsSandbox())
    {
        if (container)
            container->SetActive(false);
        return;
    }
    FindRows();
    const Ref<String> level = LevelName();
    // A reached second goal is shown before an open first one.
    if (goals->get_Count() >= 2 && Earned(goals->get_Item(1)) && !Earned(goals->get_Item(0)))
    {
        // With goal A open and goal B reached, the list becomes B, A; when both or neither are
        // reached, it stays as it is. The swap changes the list itself, so another holder of the
        // same list sees the new order too.
        Ref<LevelChallenge> first = goals->get_Item(0);
        goals->set_Item(0, goals->get_Item(1));
        goals->set_Item(1, first);
    }
    // The main goal is stored as objective 0. The extra goals below use their own numbers because
    // the swap may have changed their places.
    GoalRow::SetReward(mainRow, !ProgressStore::IsObjectiveDistinguished(level, 0), 1, false);
    // Only the rows of goals the level has: fewer than two extra goals leave rows out.
    if (Ref<LevelChallenge> first = GoalAt(goals, 0))
        GoalRow::SetReward(firstRow, !ProgressStore::IsObjectiveDistinguished(level, first->GetNumber()), 1, false);
    if (Ref<LevelChallenge> second = GoalAt(goals, 1))
        GoalRow::SetReward(secondRow, !ProgressStore::IsObjectiveDistinguished(level, second->GetNumber()), 1, false);
    // The main row's mark follows the completion of the level, not an objective as in Fill.
    if (mainRow && ProgressStore::IsLevelCompleted(level))
        mainRow->ShowAchieved();
    GoalRow::ShowGoal(mainRow, goalSet);
    Fill(firstRow, GoalAt(goals, 0));
    Fill(secondRow, GoalAt(goals, 1));
}

void LevelGoalsPanel::OnEnable()
{
    if (!IsSandbox())
        return;
    if (Ref<GameObject> container = Container())
        container->SetActive(false);
    RefreshGoals();
}

void LevelGoalsPanel::RefreshGoals()
{
    if (IsSandbox())
        return;
    // Without a director the list already held is used.
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        set_Goals(director->get_Challenges());
    FindRows();
    // A row without a goal is left as it is here; only Fill hides it.
    if (Ref<LevelChallenge> first = GoalAt(goals, 0))
        GoalRow::ShowGoal(firstRow, first);
    if (Ref<LevelChallenge> second = GoalAt(goals, 1))
        GoalRow::ShowGoal(secondRow, second);
}

Ref<ZelvoEngine::Object> LevelGoalsPanel::MainGoalSet()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!data)
        return nullptr;
    if (director && !director->sandboxMode)
    {
        // The order matters: when both parts have an allowance, 36 wins over 42. In sandbox mode
        // or without a director neither is asked and the default icon is used.
        if (director->GetPartAllowance(36) > 0)
            return data->goalIconA;
        if (director->GetPartAllowance(42) > 0)
            return data->goalIconB;
    }
    return data->goalIconDefault;
}

void LevelGoalsPanel::OnGoalPressed(Ref<String> argument)
{
    const int32_t n = managed::Int32::Parse(argument);
    Ref<ZelvoEngine::Object> info;
    // 2 and 3 stand for the extra goals at index 0 and 1, and any other number for the main goal.
    // A 2 or 3 without a goal leaves info null and doesn't fall back to the main goal.
    if (n == 2 || n == 3)
    {
        if (Ref<LevelChallenge> goal = GoalAt(goals, n - 2))
            info = goal->reference;
    }
    else if (Ref<GoalObject> main = managed::As<GoalObject>(MainGoalSet()))
        info = main->info;
    // Stored before the event is sent, so that a listener finds the new target. A null info is
    // stored as well and so replaces the target of an earlier press.
    if (Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector())
        director->goalInfoTarget = info;
    TypedEventHub<UiEvent>::Send(UiEvent(kGoalInfoCode));
}
}  // namespace Game
