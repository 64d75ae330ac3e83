/*
 * Runs a hidden box that is found once per level. Awake and Start hide it when the level's saved
 * flag is set. Otherwise Collect starts the pop and calls OnCollected, which stores the flag,
 * raises the count and reports achievements, while Update plays the pop and hides the box at its
 * end. ShowReward runs beside this as a coroutine. The flag is keyed by level name alone, so all
 * secret boxes of one level share it.
 */
#include "Game/Levels/SecretBox.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::SecretBox, Game::kGameImage, "", "SecretBox")
{
    MANAGED_FIELD(isPopping).Private();
    MANAGED_FIELD(popTime).Private();
    MANAGED_FIELD(rewardPrefab);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(ShowReward);
    MANAGED_METHOD(LevelName);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

Ref<managed::String> SecretBox::LevelName()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->GetLevelNameOrLoaded() : managed::String::Empty();
}

void SecretBox::Awake()
{
    isPopping = false;
    HideWhenFound();
}

void SecretBox::Start()
{
    PartBox::Start();
    // Repeats the check made in Awake, which passes without effect while the store is not open.
    HideWhenFound();
}

void SecretBox::HideWhenFound()
{
    // A level's objects wake before the progress store opens the save, which it does as it starts.
    if (ProgressStore::Store &&
        ProgressStore::GetBool(ProgressStore::SecretFlagKey(LevelName()), false, ProgressStore::LocalStore, nullptr))
        SetCollected(true);
}

void SecretBox::Collect()
{
    // Keeps a second touch during the pop from raising the secret count again.
    if (isCollected)
        return;
    PlayCollectPresentation(false);
    // Set directly, while SetCollected waits for the end of the pop in Update, so the box stays in
    // view as it animates.
    isCollected = true;
    isPopping = true;
    popTime = 0;
    OnCollected();
}

void SecretBox::Update()
{
    if (!isPopping)
        return;
    const float dt = ZelvoEngine::Time::get_deltaTime();
    popTime += dt;
    Ref<ZelvoEngine::Transform> transform = get_transform();
    if (popTime >= kPopSeconds)
    {
        SetCollected(true);
        isPopping = false;
        return;
    }
    // Scale changes by one unit per second on each axis: a frame of 0.02 seconds adds 0.02 before
    // kGrowSeconds and takes 0.02 away after it.
    const float step = popTime < kGrowSeconds ? dt : -dt;
    transform->set_localScale(transform->get_localScale() + Vector3(1, 1, 1) * step);
}

void SecretBox::OnCollected()
{
    StartCoroutine_Auto(ShowReward(rewardPrefab));
    ProgressStore::SetBool(ProgressStore::SecretFlagKey(LevelName()), true, ProgressStore::LocalStore);
    ProgressStore::IncrementSecretCount();
    // Read after the increment, so the count given to the achievement checks includes this box.
    const int32_t count = ProgressStore::GetSecretCount();
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    // The flag and the count are already stored here, so a missing reporter costs only the
    // reports.
    if (!reporter)
        return;
    reporter->ReportProgress(managed::String::FromUtf8(kFoundAchievement), 100.0);
    // One object holds the count for all the threshold checks below.
    Ref<CountThresholdCheck> counted = managed::New<CountThresholdCheck>(count);
    for (const char* achievement : kCountAchievements)
        reporter->ReportProgressChecked(managed::String::FromUtf8(achievement),
                                        AchievementReporter::ThresholdCheck::FromMethod(counted, &CountThresholdCheck::IsReached),
                                        100.0);
}

// The level's flag identifies the find instead; with an empty key RewardBox::PayReward would pay
// nothing.
Ref<managed::String> SecretBox::GetBoxKey() { return managed::String::Empty(); }

bool SecretBox::IsBuilding()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director this is false, so the reward may show and stay.
    return director && director->get_GameState() == GameState::Building;
}

managed::IEnumerator SecretBox::ShowReward(Ref<ZelvoEngine::GameObject> prefab)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kRewardDelay);
    // Looked up after the delay, so the reward is placed by the view of that moment. Going back to
    // building during the delay cancels it.
    Ref<ZelvoEngine::Camera> camera = SceneRefs::GetTaggedCamera();
    if (!prefab || !camera || IsBuilding())
        co_return;
    Ref<ZelvoEngine::Transform> view = camera->get_transform();
    Ref<ZelvoEngine::Object> shown = ZelvoEngine::Object::Instantiate(
        prefab.Get(), view->get_position() + view->get_forward() * kRewardDistance, ZelvoEngine::Quaternion::get_identity());
    // The reward tells of the run it was found in: it does not stay over the build screen once
    // that run has ended.
    while (shown && !IsBuilding())
        co_yield nullptr;
    // The loop also ends when something else has destroyed the reward, and then nothing is left to
    // remove.
    if (shown)
        ZelvoEngine::Object::Destroy(shown.Get());
}
}  // namespace Game
