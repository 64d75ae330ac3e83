/*
 * Watches a trigger zone and handles each kind of contraption part once per run. The change to
 * Running makes a new list of handled parts, and OnTriggerEnter ignores a part already in it, or
 * else records the part's whole group and switches off the bounds check of a known goal part. With
 * an effect prefab set, PlayEffect then shows the effect and starts the coroutine that switches
 * the check on again.
 */
#include "Game/Utility/PartGroupTrigger.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::PartGroupTrigger, Game::kGameImage, "", "PartGroupTrigger")
{
    MANAGED_FIELD(effectPrefab);
    MANAGED_FIELD(triggeredParts).Private().NotSerialized();
    MANAGED_FIELD(goalPart).Private().NotSerialized();
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnGameStateChange);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(RestoreBoundsCheck).Private();
}

namespace Game
{
using managed::Ref;
using StateHub = TypedEventHub<GameStateChange>;

namespace
{
constexpr int32_t kGoalPartKind = 10;
}  // namespace

void PartGroupTrigger::OnEnable()
{
    // OnDisable builds an equal handler from the same object and method to unsubscribe, so the two
    // calls must name the same method.
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<PartGroupTrigger>(this), &PartGroupTrigger::OnGameStateChange));
}

void PartGroupTrigger::OnDisable()
{
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<PartGroupTrigger>(this), &PartGroupTrigger::OnGameStateChange));
}

void PartGroupTrigger::OnGameStateChange(GameStateChange change)
{
    if (change.newState == GameState::Running)
        triggeredParts = managed::New<managed::List<Ref<PartBase>>>();
}

void PartGroupTrigger::SetGoalBoundsCheck(bool on)
{
    // A goal part that is not a Pilot, or none at all, makes the cast come out null and the call
    // has no effect.
    if (Ref<Pilot> pilot = managed::As<Pilot>(goalPart))
        pilot->SetBoundsCheckEnabled(on);
}

void PartGroupTrigger::RecordGroupOf(const Ref<PartBase>& part)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> run = director ? director->runContraption : nullptr;
    if (run)
    {
        // Connectivity is brought up to date before the part list is read.
        run->UpdateConnectivity();
        Ref<Contraption::PartList> parts = run->get_PartList();
        for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        {
            Ref<PartBase> other = parts->get_Item(i);
            if (!other)
                continue;
            if (other->kind == part->kind)
                triggeredParts->Add(other);
            // The goal part is noted whatever kind has entered, so a wheel reaching the zone
            // first, say, can still free the pilot's bounds check.
            if (other->kind == kGoalPartKind)
                goalPart = other;
        }
    }
    // Covers a part that is not in the run's contraption, or a level with no director. A part
    // found in the loop is then listed twice, which does not matter to the Contains test, the
    // list's only reader here.
    triggeredParts->Add(part);
}

void PartGroupTrigger::PlayEffect(const Ref<PartBase>& part, const Ref<ZelvoEngine::Collider>& other)
{
    const ZelvoEngine::Vector3 at = part->get_transform()->get_position();
    if (Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner())
        spawner->SpawnEffect(effectPrefab, true, at.x, at.y, at.z);
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(managed::String::FromUtf8(kAchievement), 100.0);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (data && data->soundLibrary && data->soundLibrary->partGroupTriggered && player)
    {
        // The sound comes from the collider that entered, while the effect above is placed at the
        // part.
        const ZelvoEngine::Vector3 sound = other->get_transform()->get_position();
        player->PlayAtPosition(data->soundLibrary->partGroupTriggered, sound.x, sound.y, sound.z);
    }
    StartCoroutine(RestoreBoundsCheck(kBoundsFreeSeconds));
}

void PartGroupTrigger::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    // Entries before the first run have no list to go to.
    if (!triggeredParts || !other)
        return;
    Ref<PartBase> part = other->GetComponent<PartBase>();
    // The first part of a group has put its fellows in the list, so when four parts of one kind
    // pass through, the other three stop here.
    if (!part || triggeredParts->Contains(part))
        return;
    if (part->kind == kGoalPartKind)
        goalPart = part;
    RecordGroupOf(part);
    if (goalPart)
        SetGoalBoundsCheck(false);
    if (effectPrefab)
        PlayEffect(part, other);
}

managed::IEnumerator PartGroupTrigger::RestoreBoundsCheck(float delay)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    // The field is read again after the wait, so the check is restored on the goal part known by
    // then.
    if (goalPart)
        SetGoalBoundsCheck(true);
}
}  // namespace Game
