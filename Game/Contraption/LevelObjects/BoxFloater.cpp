/*
 * Applies a lift force each physics step and moves the floater between tethered, drifting and
 * popped. Start records the pose and the spring settings, and ResetFloater later puts both back.
 * Popping only deactivates the object, while detaching destroys the joint, so a reset has to undo
 * either one. The released flag links Release to LiftAt, and the state hub drives the resets.
 */
#include "Game/Contraption/LevelObjects/BoxFloater.h"

#include <algorithm>
#include <limits>

#include "Game/Contraption/LineConnector.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/PartBox.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::BoxFloater, Game::kGameImage, "", "BoxFloater")
{
    MANAGED_FIELD(popOnRelease);
    MANAGED_FIELD(useSetHeight);
    MANAGED_FIELD(floatHeight);
    MANAGED_FIELD(lift);
    MANAGED_FIELD(popSpeed);
    MANAGED_FIELD(box);
    MANAGED_FIELD(tether).Private().NotSerialized();
    MANAGED_FIELD(tetherLine).Private().NotSerialized();
    MANAGED_FIELD(released).Private().NotSerialized();
    MANAGED_FIELD(tetherSnapshot).Private().NotSerialized();
    MANAGED_FIELD(startPosition).Private().NotSerialized();
    MANAGED_FIELD(startRotation).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(Pop);
    MANAGED_METHOD(Detach);
    MANAGED_METHOD(SaveStart);
    MANAGED_METHOD(RestoreTether);
    MANAGED_METHOD(ResetFloater);
    MANAGED_METHOD(LiftAt);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;
using StateHub = TypedEventHub<GameStateChange>;

// The order matters: the settings are checked before use, and the joint is looked up before
// SaveStart, which records spring settings only when there is a joint. Listening comes last, so a
// reset finds the start pose already saved.
void BoxFloater::Start()
{
    CheckSettings();
    // Without a set height, the height at which the level placed the floater becomes its float
    // height.
    if (!useSetHeight)
        floatHeight = get_transform()->get_position().y;
    tetherLine = GetComponent<LineConnector>();
    released = false;
    tether = GetComponent<ZelvoEngine::SpringJoint>();
    if (!tether)
        ReportSettingProblem(this, "box floater has no spring joint; it floats free");
    SaveStart();
    StateHub::AddListener(StateHub::Handler::FromMethod(Ref<BoxFloater>(this), &BoxFloater::OnGameStateChanged));
}

// Level data may give anything: no NaN or boundless lift may reach the physics.
void BoxFloater::CheckSettings()
{
    lift = CheckSetting(lift, -kMaxLift, kMaxLift, 0.0f, "lift", this);
    floatHeight = CheckSetting(floatHeight, -kMaxLift, kMaxLift, 0.0f, "floatHeight", this);
    // Not a number: no hit is hard enough to pop it.
    popSpeed = CheckSetting(popSpeed, 0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                            "popSpeed", this);
}

// Unregistering waits for destruction because a popped floater is merely inactive and must still
// hear the state change that brings it back.
void BoxFloater::OnDestroy()
{
    StateHub::RemoveListener(StateHub::Handler::FromMethod(Ref<BoxFloater>(this), &BoxFloater::OnGameStateChanged));
}

// With lift 10 and floatHeight 5, a y of 4 gives 10, 5.25 gives 7.5, and 6 or more gives 0. Once
// released, the height no longer matters and the full lift carries the floater away.
float BoxFloater::LiftAt(float y) const
{
    if (released || y < floatHeight)
        return lift;
    // Fading to none one unit above the height, and none above that: never a growing push upward.
    return lift * std::clamp(floatHeight + 1 - y, 0.0f, 1.0f);
}

void BoxFloater::FixedUpdate()
{
    if (Ref<ZelvoEngine::Rigidbody> body = GetComponent<ZelvoEngine::Rigidbody>())
        body->AddForce(Vector3::get_up() * LiftAt(get_transform()->get_position().y));
}

void BoxFloater::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    // Strictly greater: with popSpeed 4, a hit at exactly 4 leaves it whole. An infinite popSpeed
    // means that no hit pops it.
    if (collision && collision->get_relativeVelocity().get_magnitude() > popSpeed)
    {
        Detach();
        Pop();
    }
}

// The collected box is not read. Popping here leaves the joint on the inactive object, where
// RestoreTether finds it again; the other branch destroys it and lets the floater drift.
void BoxFloater::Release(Ref<PartBox>)
{
    released = true;
    if (popOnRelease)
        Pop();
    else
        Detach();
}

// The sound and the effect are each skipped when something they need is absent, but the object is
// deactivated regardless.
void BoxFloater::Pop()
{
    const Vector3 at = get_transform()->get_position();
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && player && sounds->floaterPop)
        player->PlayAtPosition(sounds->floaterPop, at.x, at.y, at.z);
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<EffectSpawner> spawner = SceneRefs::GetEffectSpawner();
    if (data && spawner && data->floaterPopEffect)
        spawner->SpawnEffect(data->floaterPopEffect, false, at.x, at.y, at.z);
    get_gameObject()->SetActive(false);
}

// The joint is destroyed, but the line is just disabled, so ResetFloater can switch the same
// component on again.
void BoxFloater::Detach()
{
    if (tether)
        ZelvoEngine::Object::Destroy(tether.Get());
    if (tetherLine)
        tetherLine->set_enabled(false);
}

// Saves the pose even without a joint. Calling it again moves the point to which ResetFloater
// returns.
void BoxFloater::SaveStart()
{
    startPosition = get_transform()->get_position();
    startRotation = get_transform()->get_rotation();
    if (!tether)
        return;
    tetherSnapshot = managed::New<SpringSnapshot>();
    tetherSnapshot->Record(tether);
}

// Adds a joint only when none is held, then applies the recorded settings either way, so a joint
// that survived also returns to its start values.
void BoxFloater::RestoreTether()
{
    if (!tether)
        tether = get_gameObject()->AddComponent<ZelvoEngine::SpringJoint>();
    if (tether && tetherSnapshot)
        tetherSnapshot->ApplyTo(tether);
}

// The pose goes back first, so the tether is restored with the floater at its start place and not
// where it drifted. Clearing released brings back the fading lift of LiftAt.
void BoxFloater::ResetFloater()
{
    get_transform()->set_position(startPosition);
    get_transform()->set_rotation(startRotation);
    get_gameObject()->SetActive(true);
    if (tetherLine)
        tetherLine->set_enabled(true);
    released = false;
    RestoreTether();
}

void BoxFloater::OnGameStateChanged(GameStateChange change)
{
    const int32_t state = change.newState;
    if (state == GameState::Building || state == GameState::Running || state == GameState::AddingCollectedParts)
        ResetFloater();
}
}  // namespace Game
