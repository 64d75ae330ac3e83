/*
 * Turns trigger contacts into a single find. Enter and stay messages both run TestSensor, which
 * asks IsReachedBy for the geometry and then calls Collect, and Collect ends in OnCollected, where
 * the find is saved and reported. Two flags keep it single: isHidden, set in Awake from the saved
 * flag, stops the contact test, and isCollected stops a second collection in the same run.
 */
#include "Game/Levels/SensorSecretBox.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SecretBox.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::SensorSecretBox, Game::kGameImage, "", "SensorSecretBox")
{
    MANAGED_FIELD(rewardPrefab);
    MANAGED_FIELD(sensor).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerStay);
    MANAGED_METHOD(IsReachedBy);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void SensorSecretBox::Awake()
{
    sensor = GetComponent<ColliderSetup>();
    if (ProgressStore::GetBool(ProgressStore::SecondSecretFlagKey(SecretBox::LevelName()), false,
                               ProgressStore::LocalStore, nullptr))
        SetCollected(true);
}

void SensorSecretBox::OnTriggerEnter(Ref<ZelvoEngine::Collider> other) { TestSensor(other); }
// Tested on every stay as well, because a cone that already touches the box may turn towards it
// later without a new enter.
void SensorSecretBox::OnTriggerStay(Ref<ZelvoEngine::Collider> other) { TestSensor(other); }

void SensorSecretBox::TestSensor(const Ref<ZelvoEngine::Collider>& other)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // A missing director does not block the find; only its kNoCollectState does.
    if (isHidden || (director && director->get_GameState() == kNoCollectState))
        return;
    if (IsReachedBy(other))
        Collect();
}

bool SensorSecretBox::IsReachedBy(const Ref<ZelvoEngine::Collider>& other)
{
    // Contacts count only through a ZoneTriggerRelay that leads to its owning ColliderSetup, so
    // ordinary colliders end here with false.
    Ref<ZoneTriggerRelay> link = other ? other->GetComponent<ZoneTriggerRelay>() : nullptr;
    Ref<ColliderSetup> setup = link ? link->get_owner() : nullptr;
    if (!setup)
        return false;
    if (setup->kind == ColliderSetup::kRoundZone)
        return true;
    if (setup->kind != ColliderSetup::kConeZone)
        return false;
    Ref<ZelvoEngine::Transform> zone = setup->get_transform();
    const Vector3 own = get_transform()->get_position();
    // Within activeRadius of the cap centre, taken to world space, the box counts whatever the
    // cone's direction.
    if ((own - zone->TransformPoint(setup->capCentre)).get_magnitude() < setup->activeRadius)
        return true;
    const Vector3 from = other->get_transform()->get_position();
    const Vector3 direction = Vector3(own.x, own.y, 0) - Vector3(from.x, from.y, 0);
    // Angle has no sign, so half the cone angle covers both sides: with coneAngle 60, a box 25
    // degrees off the zone's up axis is reached and one 35 degrees off is not. Distance is not
    // tested here, as the contact itself bounds it.
    return Vector3::Angle(direction, zone->get_up()) < setup->coneAngle * 0.5f;
}

void SensorSecretBox::SetCollected(bool hidden)
{
    isHidden = hidden;
    Ref<managed::Array<Ref<ZelvoEngine::BoxCollider>>> colliders = GetComponents<ZelvoEngine::BoxCollider>();
    for (int32_t i = 0; colliders && i < colliders->GetLength(); ++i)
        (*colliders)[i]->set_enabled(!hidden);
    if (sensor)
    {
        sensor->sendMessages = !hidden;
        sensor->SetMode(hidden ? 1 : 0);
    }
}

void SensorSecretBox::Collect()
{
    if (isCollected)
        return;
    Ref<ZelvoEngine::Transform> transform = get_transform();
    if (collectEffect)
        ZelvoEngine::Object::Instantiate(collectEffect.Get(), transform->get_position(), transform->get_rotation());
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    if (sounds && sounds->sensorSecretBox && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayOneShot(sounds->sensorSecretBox);
    // Set before OnCollected, so further contacts leave at the top and cannot raise the count
    // again.
    isCollected = true;
    if (sensor)
        sensor->SetMode(1);
    OnCollected();
}

void SensorSecretBox::OnCollected()
{
    StartCoroutine_Auto(SecretBox::ShowReward(rewardPrefab));
    ProgressStore::SetBool(ProgressStore::SecondSecretFlagKey(SecretBox::LevelName()), true, ProgressStore::LocalStore);
    ProgressStore::IncrementSecondSecretCount();
    // Read after the increment, so the threshold check includes this find.
    const int32_t count = ProgressStore::GetSecondSecretCount();
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    // Without a reporter the find is already saved; only the achievements are left out.
    if (!reporter)
        return;
    reporter->ReportProgress(managed::String::FromUtf8(kFoundAchievement), 100.0);
    reporter->ReportProgressChecked(
        managed::String::FromUtf8(kCountAchievement),
        AchievementReporter::ThresholdCheck::FromMethod(managed::New<CountThresholdCheck>(count), &CountThresholdCheck::IsReached),
        100.0);
}

Ref<managed::String> SensorSecretBox::GetBoxKey() { return managed::String::Empty(); }
}  // namespace Game
