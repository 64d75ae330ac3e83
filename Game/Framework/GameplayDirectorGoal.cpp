// The gameplay director's goal and challenges: the challenge list and time limits, what reached
// the goal area, the goal test and the delivery check.
#include <algorithm>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/HudPanel.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Levels/LevelGoal.h"
#include "Game/Levels/PartGoalTrigger.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/ChallengeNameComparer.h"
#include "Game/Utility/ObjectStateChallenge.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

namespace
{
// Gathers the level's challenges from the scene, numbers them and derives the time limit, notes
// which part kinds reach the goal, and ends a won level. CollectChallenges has to fill the list
// before SetUpChallenges walks it, and the level build calls them in that order. OnPartReachedGoal
// adds kinds to partsAtGoal and IsGoalMet reads them back. OnGoalReached freezes the time and
// starts LevelCompleteSequence, which hands the results screen its data and stores the score
// before it activates that screen.
constexpr int32_t kGoalPartKind = 10;
constexpr int32_t kGoalItemA = 36;
constexpr int32_t kGoalItemB = 42;

Ref<GameObject> ChallengeContainer()
{
    return GameObject::Find(managed::String::FromUtf8(GameplayDirector::kChallengeContainerName));
}
}  // namespace

void GameplayDirector::CollectChallenges()
{
    challenges->Clear();
    Ref<GameObject> container = ChallengeContainer();
    // The list is already cleared here, so a scene without the container ends up with no
    // challenges, not with those of an earlier call.
    if (!container)
        return;
    Ref<ZelvoEngine::Transform> root = container->get_transform();
    std::vector<Ref<LevelChallenge>> found;
    // Looks at direct children only, and a child without a LevelChallenge component is passed
    // over.
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (Ref<LevelChallenge> challenge = root->GetChild(i)->get_gameObject()->GetComponent<LevelChallenge>())
            found.push_back(challenge);
    // By object name: stable, so equal names keep their child order.
    Ref<ChallengeNameComparer> byName = managed::New<ChallengeNameComparer>();
    std::stable_sort(found.begin(), found.end(), [&byName](const Ref<LevelChallenge>& a, const Ref<LevelChallenge>& b) {
        return byName->Compare(a, b) < 0;
    });
    for (size_t i = 0; i < found.size(); ++i)
    {
        // Numbers start at 1 and follow the sorted order: the challenge at list index 0 gets
        // number 1.
        found[i]->SetNumber(static_cast<int32_t>(i) + 1);
        challenges->Add(found[i]);
    }
}

void GameplayDirector::SetUpChallenges()
{
    Ref<GameObject> container = ChallengeContainer();
    for (int32_t i = 0; i < challenges->get_Count(); ++i)
    {
        Ref<LevelChallenge> challenge = challenges->get_Item(i);
        if (!challenge)
            continue;
        challenge->Initialize();
        // A challenge whose object carries an ObjectStateChallenge is replaced in the list by a
        // copy on a new object of the same name. The copy goes back to the same index with the
        // same number, so the order set by CollectChallenges holds.
        if (Ref<ObjectStateChallenge> source = challenge->get_gameObject()->GetComponent<ObjectStateChallenge>())
        {
            Ref<GameObject> holder = GameObject::Create(challenge->get_gameObject()->get_name());
            Ref<ObjectStateChallenge> copy = holder->AddComponent<ObjectStateChallenge>();
            copy->objectNumber = source->objectNumber;
            copy->displaySlots = challenge->displaySlots;
            copy->reference = challenge->reference;
            copy->SetNumber(challenge->GetNumber());
            if (container)
                holder->get_transform()->set_parent(container->get_transform());
            challenges->set_Item(i, copy);
        }
        // challenge still refers to the object from the scene, even when the list entry has just
        // been replaced, so the limit is read from the original and not from the copy.
        const float limit = challenge->GetTimeLimit();
        if (limit > 0)
        {
            challengeTimeLimits->Add(limit);
            // The longest limit wins: with timeLimit at 0, limits of 30, 60 and 45 leave both
            // fields at 60, while challengeTimeLimits receives all three. A limit of 0 or less is
            // not recorded at all.
            if (timeLimit == 0 || limit > timeLimit)
                timeLimit = initialTimeLimit = limit;
        }
    }
}

void GameplayDirector::NumberGoals()
{
    // The numbers follow the order in which this search returns the goals; nothing sorts them as
    // the challenges are sorted. A null result counts as no goals.
    auto goals = ZelvoEngine::Object::FindObjectsOfType<PartGoalTrigger>();
    for (int32_t i = 0; goals && i < goals->GetLength(); ++i)
    {
        Ref<PartGoalTrigger> goal = goals->Data()[i];
        goal->set_Index(i + 1);
        // A level goal's marker is its child of the fixed name, unless one was given already.
        Ref<LevelGoal> levelGoal = managed::As<LevelGoal>(goal);
        if (!levelGoal || levelGoal->marker)
            continue;
        if (Ref<ZelvoEngine::Transform> child = goal->get_transform()->Find(managed::String::FromUtf8(kGoalMarkerName)))
            levelGoal->SetMarker(child->get_gameObject());
    }
}

// Searches the scene again on each call and returns the first goal with that index, or null. The
// index is the one given by NumberGoals, so the first goal is 1 and not 0.
Ref<PartGoalTrigger> GameplayDirector::FindGoalByIndex(int32_t index)
{
    auto goals = ZelvoEngine::Object::FindObjectsOfType<PartGoalTrigger>();
    for (int32_t i = 0; goals && i < goals->GetLength(); ++i)
        if (goals->Data()[i]->get_Index() == index)
            return goals->Data()[i];
    return nullptr;
}

void GameplayDirector::OnPartReachedGoal(int32_t kind)
{
    // A kind is recorded once; a second arrival of the same kind returns here and leaves the
    // camera alone.
    if (partsAtGoal->Contains(kind))
        return;
    partsAtGoal->Add(kind);
    // Only the arrival of the goal part itself goes on to move the camera, and only outside
    // sandbox mode while a run contraption exists.
    if (kind != kGoalPartKind || sandboxMode || !runContraption)
        return;
    // When the level also allows a goal item that has not arrived yet, the camera turns to that
    // item. Both blocks can apply, and then the second one sets the final target.
    if (GetPartAllowance(kGoalItemA) > 0 && !partsAtGoal->Contains(kGoalItemA))
        if (Ref<PartBase> item = runContraption->FindPartOfKind(kGoalItemA))
            runContraption->SetCameraTarget(item);
    if (GetPartAllowance(kGoalItemB) > 0 && !partsAtGoal->Contains(kGoalItemB))
        if (Ref<PartBase> item = runContraption->FindPartOfKind(kGoalItemB))
            runContraption->SetCameraTarget(item);
}

bool GameplayDirector::IsGoalMet()
{
    const bool goalPart = partsAtGoal->Contains(kGoalPartKind);
    // The first item takes precedence: if both kinds are allowed, kind 42 is not asked for, so
    // arrivals of 10 and 36 are enough. In sandbox mode kind 10 alone decides.
    if (!sandboxMode && GetPartAllowance(kGoalItemA) > 0)
        return goalPart && partsAtGoal->Contains(kGoalItemA);
    if (!sandboxMode && GetPartAllowance(kGoalItemB) > 0)
        return goalPart && partsAtGoal->Contains(kGoalItemB);
    return goalPart;
}

void GameplayDirector::OnGoalReached()
{
    // Taken before the sequence starts, so the finish time is the run time at the moment of
    // reaching the goal.
    finishTime = runTime;
    goalReached = true;
    StartCoroutine(LevelCompleteSequence());
}

int32_t GameplayDirector::ScoreFor(int32_t collected, int32_t total)
{
    // No items at all: 0 / 0 is no ratio, so it is not above a quarter.
    const double ratio = total != 0 ? static_cast<double>(collected) / static_cast<double>(total) : 0.0;
    return (ratio > 0.25 ? collected : total - collected) * kScorePerItem;
}

managed::IEnumerator GameplayDirector::LevelCompleteSequence()
{
    // Keeps a reference to the director in the coroutine's own frame for as long as the sequence
    // lives.
    Ref<GameplayDirector> self(this);
    Ref<GameObject> hud = GameObject::Find(managed::String::FromUtf8(kInterfacePanelName));
    if (Ref<HudPanel> panel = hud ? hud->GetComponent<HudPanel>() : nullptr)
        panel->Show(false);
    SetGameState(GameState::LevelComplete);
    if (runContraption)
        runContraption->StopRun();
    PlayLevelCompleteSounds();

    // The screen is searched for below the HUD object, so without a HUD there is no results
    // screen, yet the score below is still worked out and stored.
    Ref<ZelvoEngine::Transform> resultsChild =
        hud ? hud->get_transform()->Find(managed::String::FromUtf8(kLevelCompletePanelName)) : nullptr;
    Ref<LevelCompleteScreen> results = resultsChild ? resultsChild->get_gameObject()->GetComponent<LevelCompleteScreen>() : nullptr;
    if (results)
    {
        Ref<GameDataRegistry> data = SceneRefs::GetGameData();
        Ref<ZelvoEngine::Object> picture;
        // Item A's icon wins over item B's, and the default is used when neither is in play.
        // Without game data the picture stays null.
        if (data)
            picture = HasGoalItemA() ? data->goalIconA : HasGoalItemB() ? data->goalIconB : data->goalIconDefault;
        results->set_CompletionGoal(picture);
        results->set_Challenges(challenges);
    }

    levelScore = ScoreFor(itemsCollected, itemsTotal);
    const Ref<managed::String> bestKey = directortext::Joined(LevelName(), kBestScoreSuffix);
    const int32_t best = ProgressStore::GetInt(bestKey, 0, ProgressStore::LocalStore, nullptr);
    // A score that only equals the stored best is not written again and does not set newBestScore.
    if (best < levelScore)
    {
        ProgressStore::SetInt(bestKey, levelScore, ProgressStore::LocalStore);
        newBestScore = true;
    }
    // The screen's first activation runs its result pass, after the score is stored.
    if (results)
        results->get_gameObject()->SetActive(true);
    // The only yield: everything above runs in one go, with no frame passing between the state
    // change and the screen's activation.
    co_yield Ref<managed::Object>(managed::New<ZelvoEngine::WaitForEndOfFrame>());
}

// A part of this kind counts as delivered when it is connected to the core or lies close to a part
// of the leading kind. One such part is enough.
bool GameplayDirector::IsPartKindDelivered(int32_t kind)
{
    if (!runContraption || !runContraption->parts || runContraption->parts->get_Count() == 0)
        return false;
    Ref<Contraption::PartList> parts = runContraption->parts;
    Ref<PartBase> first = parts->get_Item(0);
    if (!first)
        return false;
    // The first part in the list decides the leading kind, so the result depends on the list's
    // order. If kind is the leading kind itself, the answer is true, because a part lies at
    // distance 0 from itself.
    const int32_t leadingKind = first->kind;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || part->kind != kind)
            continue;
        if (runContraption->IsConnectedToCore(part, nullptr))
            return true;
        const ZelvoEngine::Vector3 at = part->get_transform()->get_position();
        for (int32_t j = 0; j < parts->get_Count(); ++j)
        {
            Ref<PartBase> lead = parts->get_Item(j);
            if (!lead || lead->kind != leadingKind)
                continue;
            const ZelvoEngine::Vector3 d = lead->get_transform()->get_position() - at;
            // The bound is exclusive: an offset of (1.5, 2, 0) has length 2.5 and fails, while
            // (1.5, 1.9, 0), about 2.42, passes.
            if (d.get_magnitude() < 2.5f)
                return true;
        }
    }
    return false;
}
}  // namespace Game
