/*
 * Scatters copies of randomly picked prefabs through a box around and ahead of its own object,
 * then hands their movement to the drifter each copy carries. Start fixes the order: the settings
 * are checked first because spawning reads the count and extents, then the object may join the
 * parallax layers, then the copies are made. The copies become children of this object, so
 * whatever moves it moves them too.
 */
#include "Game/Utility/BackgroundSpawner.h"

#include "Game/Contraption/LevelObjects/ParallaxLayers.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/HorizontalDrifter.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::BackgroundSpawner, Game::kGameImage, "", "BackgroundSpawner")
{
    MANAGED_FIELD(prefabs);
    MANAGED_FIELD(count);
    MANAGED_FIELD(driftSpeed);
    MANAGED_FIELD(halfWidth);
    MANAGED_FIELD(depth);
    MANAGED_FIELD(halfHeight);
    MANAGED_FIELD(followCamera);
    MANAGED_FIELD(spawned).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDrawGizmos);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Random;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
void Warn(const ZelvoEngine::Object* owner, const char* text)
{
    // A null name becomes an empty prefix, so the warning text still comes out.
    Ref<managed::String> name = const_cast<ZelvoEngine::Object*>(owner)->get_name();
    ZelvoEngine::Debug::LogWarning(managed::String::FromUtf8((name ? name->ToUtf8() : std::string()) + ": " + text));
}
}  // namespace

void BackgroundSpawner::Construct()
{
    BaseBehaviour::Construct();
    prefabs = managed::New<TransformList>();
    spawned = managed::New<TransformList>();
}

void BackgroundSpawner::CheckSettings()
{
    // The results are written back to the fields, so the spawn loop, the drifters and later gizmo
    // drawing all use the checked values.
    count = CheckSetting(count, 0, kMaxCount, "count", this);
    driftSpeed = CheckSetting(driftSpeed, -HorizontalDrifter::kFastest, HorizontalDrifter::kFastest, 10.0f,
                              "driftSpeed", this);
    halfWidth = CheckSetting(halfWidth, 0.0f, kLargestExtent, 1000.0f, "halfWidth", this);
    depth = CheckSetting(depth, 0.0f, kLargestExtent, 100.0f, "depth", this);
    halfHeight = CheckSetting(halfHeight, 0.0f, kLargestExtent, 100.0f, "halfHeight", this);
}

void BackgroundSpawner::FollowTheView()
{
    Ref<ParallaxLayers> layers = ZelvoEngine::Object::FindObjectOfType<ParallaxLayers>();
    if (!layers)
    {
        Warn(this, "followCamera is set, but the scene has no parallax layers; the clouds stay where they are");
        return;
    }
    layers->AddLayerObject(get_gameObject(), 1.0f);
}

void BackgroundSpawner::SpawnAll()
{
    // A count of 0 is a valid way to spawn nothing and gives no warning; an empty list with a
    // positive count must stop here, as the loop would have no entry to pick.
    if (count > 0 && (!prefabs || prefabs->get_Count() == 0))
    {
        Warn(this, "there are no prefabs to spawn");
        return;
    }
    Ref<Transform> own = get_transform();
    bool warnedEmpty = false, warnedDrift = false;
    for (int32_t i = 0; i < count; ++i)
    {
        // x and y spread to both sides of this object but z only runs forward from it: the default
        // settings give x from -1000 to 1000, y from -100 to 100 and z from 0 to 100.
        const float x = Random::Range(-halfWidth, halfWidth);
        const float y = Random::Range(-halfHeight, halfHeight);
        const float z = Random::Range(0.0f, depth);
        // The pick is uniform over entries, so a prefab listed twice turns up about twice as
        // often.
        Ref<Transform> prefab = prefabs->get_Item(Random::Range(0, prefabs->get_Count()));
        if (!prefab)
        {
            // The flags live for one spawn run, so thousands of copies of a bad entry log one
            // warning and not thousands.
            if (!warnedEmpty)
                Warn(this, "a prefab entry is empty; its copies are left out");
            warnedEmpty = true;
            continue;
        }
        Ref<Transform> clone = managed::As<Transform>(ZelvoEngine::Object::Instantiate(
            prefab.Get(), own->get_position() + Vector3(x, y, z), ZelvoEngine::Quaternion::get_identity()));
        if (!clone)
            continue;
        if (Ref<HorizontalDrifter> drifter = clone->GetComponent<HorizontalDrifter>())
        {
            // Overrides the prefab's own values, so that all drifting copies share one speed and
            // the same half width they were scattered over.
            drifter->speed = driftSpeed;
            drifter->bound = halfWidth;
        }
        else if (!warnedDrift)
        {
            Warn(this, "a prefab has no drifter; its copies stand still");
            warnedDrift = true;
        }
        spawned->Add(clone);
        clone->set_parent(own);
    }
}

void BackgroundSpawner::Start()
{
    CheckSettings();
    if (followCamera)
        FollowTheView();
    SpawnAll();
}

void BackgroundSpawner::OnDrawGizmos()
{
    Ref<Transform> own = get_transform();
    // The cube is drawn about its centre, so half the depth puts its near face at this object: a
    // depth of 100 centres it 50 ahead.
    const Vector3 centre = own->get_position() + own->get_forward() * (depth * 0.5f);
    const Vector3 size(2 * halfWidth, 2 * halfHeight, depth);
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color(0, 0, 1, 0.2f));
    ZelvoEngine::Gizmos::DrawCube(centre, size);
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color::get_white());
    ZelvoEngine::Gizmos::DrawWireCube(centre, size);
}
}  // namespace Game
