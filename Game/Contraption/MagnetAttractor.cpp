/*
 * Collects nearby objects with a timed sphere search in Update and moves them by their transforms
 * in FixedUpdate. The list of gathered objects links the two: the search only adds to it, and the
 * pull walks all of it. Both stand still unless the director reports the running state. The
 * visible effect is a child found by its prefab's name, so no reference to it is stored.
 */
#include "Game/Contraption/MagnetAttractor.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/PartBox.h"
#include "Game/Levels/PartGoalTrigger.h"
#include "Game/Levels/SecretBox.h"
#include "Game/Levels/SensorSecretBox.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::MagnetAttractor, Game::kGameImage, "", "MagnetAttractor")
{
    MANAGED_FIELD(radius);
    MANAGED_FIELD(farSpeed);
    MANAGED_FIELD(nearSpeed);
    MANAGED_FIELD(attracted).Private();
    MANAGED_FIELD(lastScanTime).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(PullSpeedAt);
    MANAGED_METHOD(Attracts);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

bool MagnetAttractor::IsRunning()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && director->get_GameState() == GameState::Running;
}

Ref<Transform> MagnetAttractor::FindEffect()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameObject> prefab = data ? data->magnetEffectPrefab : nullptr;
    return prefab ? get_transform()->Find(prefab->get_name()) : nullptr;
}

void MagnetAttractor::Start()
{
    lastScanTime = 0;
    attracted = managed::New<ObjectList>();
    attracted->set_Capacity(16);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameObject> prefab = data ? data->magnetEffectPrefab : nullptr;
    if (!prefab || FindEffect())
        return;
    Ref<Transform> own = get_transform();
    Ref<GameObject> effect =
        managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get(), own->get_position(), own->get_rotation()));
    if (!effect)
        return;
    // FindEffect looks the child up by this exact name. Otherwise OnDestroy would not find it, and
    // another Start would add a second one.
    effect->set_name(prefab->get_name());
    effect->get_transform()->set_parent(own);
}

void MagnetAttractor::OnDestroy()
{
    if (Ref<Transform> effect = FindEffect())
        ZelvoEngine::Object::Destroy(effect->get_gameObject().Get());
}

bool MagnetAttractor::Attracts(const Ref<GameObject>& object)
{
    if (!object || !(object->GetComponent<PartBox>() || object->GetComponent<PartGoalTrigger>()))
        return false;
    // The secret kinds are refused even if the object also has one of the accepted components.
    return !object->GetComponent<SecretBox>() && !object->GetComponent<SensorSecretBox>();
}

void MagnetAttractor::Update()
{
    // After a scan at 10.0 s, the next one comes in the first running frame later than 10.5 s. The
    // list is null until Start has run.
    if (!IsRunning() || !attracted || !(ZelvoEngine::Time::get_time() - lastScanTime > kScanInterval))
        return;
    Ref<managed::Array<Ref<ZelvoEngine::Collider>>> found =
        ZelvoEngine::Physics::OverlapSphere(get_transform()->get_position(), radius);
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
    {
        Ref<ZelvoEngine::Collider> collider = (*found)[i];
        Ref<GameObject> object = collider ? collider->get_gameObject() : nullptr;
        // One object can be found through several colliders and again in later scans. A second
        // entry would pull it twice per step.
        if (Attracts(object) && !attracted->Contains(object))
            attracted->Add(object);
    }
    lastScanTime = ZelvoEngine::Time::get_time();
}

float MagnetAttractor::PullSpeedAt(float distance) const
{
    // A stored radius of 0 or less would give 0 / 0 at the magnet and a position of NaN: every
    // distance then counts as at the radius.
    const float fraction = radius > 0.0f ? distance / radius : 1.0f;
    // With the defaults, distance 0 gives 8, distance 2.5 gives 5.5 and distance 5 gives 3.
    return ZelvoEngine::Mathf::Lerp(nearSpeed, farSpeed, fraction);
}

void MagnetAttractor::FixedUpdate()
{
    if (!IsRunning() || !attracted)
        return;
    const Vector3 magnet = get_transform()->get_position();
    const float step = ZelvoEngine::Time::get_fixedDeltaTime();
    for (int32_t i = 0; i < attracted->get_Count(); ++i)
    {
        Ref<GameObject> object = attracted->get_Item(i);
        // Entries are never removed, so an object that has since gone is passed over here.
        if (!object)
            continue;
        Ref<Transform> transform = object->get_transform();
        const Vector3 at = transform->get_position();
        // The radius only limits the search. An object already gathered is still pulled from
        // farther away, at farSpeed.
        const float speed = PullSpeedAt(Vector3::Distance(magnet, at));
        // At distance 2.5 with the default speeds and a fixed step of 0.02 s, the object moves 5.5
        // * 0.02 = 0.11 units.
        transform->set_position(at + Vector3::Normalize(magnet - at) * (speed * step));
    }
}

void MagnetAttractor::OnDrawGizmos()
{
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color(1, 0, 0, 1));
    ZelvoEngine::Gizmos::DrawWireSphere(get_transform()->get_position(), radius);
}
}  // namespace Game
