/*
 * Runs the pilot's face, gaze, moods and travelled distances, and watches for a run that is stuck
 * or has left the level. The mood handlers only store what was asked; UpdatePart picks it up in
 * the next frame. It handles mood and gaze first, then blinking, and then, only while the
 * contraption runs, the reactions to motion. Timed expressions go through ShowFor, whose lock
 * keeps motion from changing the face meanwhile. FixedUpdate works apart from this and only sets
 * the body's drag.
 */
#include "Game/Contraption/Pilot.h"

#include <algorithm>
#include <cmath>

#include "Game/Contraption/EyeTracker.h"
#include "Game/Contraption/FaceExpressions.h"
#include "Game/Contraption/VisualStateSwitcher.h"
#include "Game/Contraption/WorldRotationLock.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::ExpressionSoundSet, Game::kGameImage, "", "ExpressionSoundSet")
{
    builder.Serializable();
    MANAGED_FIELD(voices);
}

MANAGED_REGISTER(Game::MoodReaction, Game::kGameImage, "", "MoodReaction")
{
    builder.Serializable();
    MANAGED_FIELD(id);
    MANAGED_FIELD(joy);
    MANAGED_FIELD(fear);
}

MANAGED_REGISTER(Game::Pilot, Game::kGameImage, "", "Pilot")
{
    MANAGED_FIELD(expressionSounds);
    MANAGED_FIELD(reactions);
    MANAGED_FIELD(fallSpeedThreshold);
    MANAGED_FIELD(lowSpeedThreshold);
    MANAGED_FIELD(highSpeedThreshold);
    MANAGED_FIELD(expression).Private();
    MANAGED_FIELD(expressionChangeTime).Private();
    MANAGED_FIELD(voice).Private().NotSerialized();
    MANAGED_FIELD(blinkTimer).Private();
    MANAGED_FIELD(expressionLocked).Private();
    MANAGED_FIELD(face).Private().NotSerialized();
    MANAGED_FIELD(pupil).Private().NotSerialized();
    MANAGED_FIELD(faceAnimator).Private().NotSerialized();
    MANAGED_FIELD(impactEffect);
    MANAGED_FIELD(workEffect);
    MANAGED_FIELD(shockEffect);
    MANAGED_FIELD(shockTimer).Private();
    MANAGED_FIELD(distanceAlone).Private();
    MANAGED_FIELD(distanceAboard).Private();
    MANAGED_FIELD(eyeController).Private().NotSerialized();
    MANAGED_FIELD(eyeOffset).Private();
    MANAGED_FIELD(lookTarget).Private();
    MANAGED_FIELD(nextWanderTime).Private();
    MANAGED_FIELD(hasInterest).Private();
    MANAGED_FIELD(interestPosition).Private();
    MANAGED_FIELD(lookingAtInterest).Private();
    MANAGED_FIELD(interestRange).Private();
    MANAGED_FIELD(interestTimer).Private();
    MANAGED_FIELD(pendingInterestPosition).Private();
    MANAGED_FIELD(pendingInterestTime).Private();
    MANAGED_FIELD(moodRaisePending).Private();
    MANAGED_FIELD(moodRaiseId).Private();
    MANAGED_FIELD(moodLowerPending).Private();
    MANAGED_FIELD(moodLowerId).Private();
    MANAGED_FIELD(joy).Private();
    MANAGED_FIELD(fear).Private();
    MANAGED_FIELD(idleReactionsArmed).Private();
    MANAGED_FIELD(nextIdleReactionTime).Private();
    MANAGED_FIELD(lastPosition).Private();
    MANAGED_FIELD(stillTime).Private();
    MANAGED_FIELD(stuckReported).Private();
    MANAGED_FIELD(eyeRatesScaled).Private();
    MANAGED_FIELD(workTime).Private();
    MANAGED_FIELD(isDetached).Private();
    MANAGED_FIELD(checkBounds).Private();
    MANAGED_FIELD(speed).Private();
    MANAGED_FIELD(lastSpeed).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(IsBoundsCheckEnabled);
    MANAGED_METHOD(SetBoundsCheckEnabled);
    MANAGED_METHOD(GetDistanceAlone);
    MANAGED_METHOD(GetDistanceAboard);
    MANAGED_METHOD(SetExpression);
    MANAGED_METHOD(ShowExpressionFor);
    MANAGED_METHOD(ShowFor).Private();
    MANAGED_METHOD(OnStuckCleared);
    MANAGED_METHOD(OnInterestShown);
    MANAGED_METHOD(OnInterestRangeReset);
    MANAGED_METHOD(OnMoodRaise);
    MANAGED_METHOD(OnMoodLower);
    MANAGED_METHOD(OnCheer);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Random;
using ZelvoEngine::Time;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
constexpr int32_t kPilotLevelScene = 4;
constexpr int32_t kPilotMenuScene = 10;
constexpr int32_t kPilotBuilding = 1;
constexpr int32_t kPilotRunning = 6;
constexpr float kPilotLargest = 1.0e6f;

// Gives -1 without a level context, which matches neither scene constant, so the scene checks
// simply fail.
int32_t CurrentSceneKind()
{
    return LevelContext::get_IsInstantiated() ? LevelContext::get_Instance()->get_SceneKind() : -1;
}

int32_t CurrentGameState()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->get_GameState() : -1;
}

// Asks the parent's own Find first, then goes through each child's subtree in order and stops at
// the first hit. Null when nothing matches.
Ref<Transform> FindPilotChild(const Ref<Transform>& parent, const char* name)
{
    if (!parent)
        return nullptr;
    Ref<Transform> found = parent->Find(managed::String::FromUtf8(name));
    for (int32_t i = 0; !found && i < parent->get_childCount(); ++i)
        found = FindPilotChild(parent->GetChild(i), name);
    return found;
}

Vector2 PilotUnitCircle()
{
    Vector2 point;
    Random::GetRandomUnitCircle(point);
    return point;
}

// 0.1 - |(x mod 0.2) - 0.1|, the remainder taken towards minus infinity.
float SquashWave(float x)
{
    // A triangle wave between 0 and 0.1 with period 0.2: x = 0.1 gives the peak 0.1, and x = 0.25
    // gives m = 0.05 and so 0.05. Using floor keeps m from going negative: x = -0.05 gives m =
    // 0.15 and again 0.05.
    const float m = x - 0.2f * std::floor(x / 0.2f);
    return 0.1f - std::fabs(m - 0.1f);
}

float Length2(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

void Pilot::CheckSettings()
{
    fallSpeedThreshold = CheckSetting(fallSpeedThreshold, -kPilotLargest, kPilotLargest, 0.0f, "fallSpeedThreshold", this);
    lowSpeedThreshold = CheckSetting(lowSpeedThreshold, -kPilotLargest, kPilotLargest, 0.0f, "lowSpeedThreshold", this);
    highSpeedThreshold = CheckSetting(highSpeedThreshold, -kPilotLargest, kPilotLargest, 0.0f, "highSpeedThreshold", this);
}

void Pilot::Awake()
{
    Initialize();
    Ref<Transform> own = get_transform();
    face = FindPilotChild(own, FaceExpressions::kFaceName);
    // The eyes are looked for inside the face when there is one, so the face has to be found
    // first.
    Ref<Transform> eyes = FindPilotChild(face ? face : own, FaceExpressions::kEyesName);
    eyeController = eyes ? eyes->GetComponent<EyeTracker>() : nullptr;
    faceAnimator = GetComponentInChildren<VisualStateSwitcher>();
    pupil = FindPilotChild(own, FaceExpressions::kPupilName);
    nextWanderTime = Time::get_time() + Random::Range(2.0f, 4.0f);
    interestRange = Random::Range(0.0f, 10.0f);
    stillTime = 0;
    stuckReported = false;
    CheckSettings();
}

void Pilot::Start()
{
    // Without a save file (a menu scene, a test) the totals start at zero.
    if (!ProgressStore::Store)
        return;
    distanceAlone = ProgressStore::GetFloat(managed::String::FromUtf8(kDistanceAloneKey), 0, ProgressStore::LocalStore, nullptr);
    distanceAboard = ProgressStore::GetFloat(managed::String::FromUtf8(kDistanceAboardKey), 0, ProgressStore::LocalStore, nullptr);
    // Distances are only ever added to, so a stored NaN or infinity would never go away; such a
    // total starts again at zero.
    if (!std::isfinite(distanceAlone))
        distanceAlone = 0;
    if (!std::isfinite(distanceAboard))
        distanceAboard = 0;
}

void Pilot::SetupRigidbody()
{
    PartBase::SetupRigidbody();
    if (!body)
        return;
    // Continuous detection keeps a fast pilot from passing through thin static colliders between
    // two physics steps. The base setup runs first, and without a body there is nothing to set.
    body->set_collisionDetectionMode(ZelvoEngine::CollisionDetectionMode::Continuous);
}

void Pilot::FixedUpdate()
{
    if (!contraption || !contraption->IsRunning() || !body)
        return;
    const float v = body->get_velocity().get_magnitude();
    if (v < 1)
    {
        // Slow bodies are braked harder so that they come to rest: drag is 2.7 at standstill and
        // 1.2 at speed 0.6. Towards speed 1 it falls to 0.2, the value of the fast branch, so
        // linear drag has no jump there.
        const float drag = (1 - v) * 2.5f + 0.2f;
        body->set_drag(drag);
        body->set_angularDrag(drag);
    }
    else
    {
        body->set_drag(0.2f);
        body->set_angularDrag(0.05f);
    }
}

void Pilot::OnReleasedFromHolder()
{
    // From now on UpdateHandPowering no longer squashes the face.
    isDetached = true;
    FitColliders(true);
}

void Pilot::Toggle()
{
    if (contraption)
        contraption->ToggleGroupEngines(groupIndex);
}

void Pilot::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    PartBase::OnCollisionEnter(collision);
    if (collision && impactEffect && collision->get_relativeVelocity().get_magnitude() > 2)
        impactEffect->Play();
}

Vector3 Pilot::Velocity() const { return body ? body->get_velocity() : Vector3(); }

// ---- expressions ----

void Pilot::ShowState(int32_t e)
{
    // An expression without a state name leaves the face as it is. This changes only the picture,
    // never `expression`, which lets a blink or a brief look appear without counting as a change
    // of expression.
    const char* name = FaceExpressions::PilotStateName(e);
    if (name && faceAnimator)
        faceAnimator->SetState(managed::String::FromUtf8(name));
}

void Pilot::PlayVoice(int32_t e)
{
    // Voices are heard only in the level scene and not while building. The expression also serves
    // as index into the sound sets, so it is checked against their length.
    if (CurrentSceneKind() != kPilotLevelScene || CurrentGameState() == kPilotBuilding || !expressionSounds || e < 0 ||
        e >= expressionSounds->GetLength())
        return;
    Ref<ExpressionSoundSet> set = (*expressionSounds)[e];
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!set || !set->voices || set->voices->GetLength() == 0 || !player)
        return;
    // Only one voice at a time: the previous one is cut off before the next starts.
    if (voice)
        voice->Stop();
    voice = player->PlayRandomAttached(set->voices, get_transform());
}

void Pilot::SetExpression(int32_t e)
{
    // Repeating the current expression neither replays its voice nor restarts the time that
    // ExpressionFromMotion and CanReact measure from.
    if (e == expression)
        return;
    ShowState(e);
    PlayVoice(e);
    expressionChangeTime = Time::get_time();
    expression = e;
}

void Pilot::ShowExpressionFor(int32_t e, float seconds) { StartCoroutine(ShowFor(e, seconds)); }

managed::IEnumerator Pilot::ShowFor(int32_t e, float seconds)
{
    // The lock is set before the change, so UpdatePart can't replace the expression with one from
    // motion during the wait.
    expressionLocked = true;
    SetExpression(e);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    // Returning to idle also renews the change time, so ExpressionFromMotion keeps the idle face
    // for one more second after the lock is released.
    SetExpression(FaceExpressions::kIdle);
    expressionLocked = false;
}

int32_t Pilot::ExpressionFromMotion(Vector3 v, float airborne) const
{
    // An expression is held for at least a second, which stops the face from flickering when the
    // speed hovers around a threshold.
    if (Time::get_time() <= expressionChangeTime + 1)
        return expression;
    // Vertical motion counts extra: a velocity of (3, 4, 0) has magnitude 5 and gives 5 + 1.2 =
    // 6.2.
    const float s = v.get_magnitude() + 0.3f * std::fabs(v.y);
    // Falling is tested before the speeds, so a fast fall doesn't show as fear. It needs more than
    // a quarter second without ground contact, which leaves out small hops.
    if (airborne > 0.25f && -v.y > fallSpeedThreshold)
        return FaceExpressions::kFalling;
    if (s > highSpeedThreshold)
        return FaceExpressions::kFear;
    // The limit is halfway between the two thresholds: with 4 and 10 it is 7. The tests run from
    // fast to slow, so the first match is the strongest expression.
    if (s > 0.5f * (lowSpeedThreshold + highSpeedThreshold))
        return FaceExpressions::kFast;
    if (s > lowSpeedThreshold)
        return FaceExpressions::kMoving;
    return FaceExpressions::kIdle;
}

// ---- events ----

void Pilot::OnStuckCleared()
{
    TypedEventHub<StuckEvent>::Send(StuckEvent(1, false));
    stillTime = 0;
}

void Pilot::OnInterestShown(Vector3 position)
{
    // Lasts for a single pass, since UpdateBlink clears the flag each frame; the sender has to
    // repeat the event for as long as the pilot should look.
    hasInterest = true;
    interestPosition = position;
}

void Pilot::OnInterestRangeReset() { interestRange = Random::Range(0.0f, 10.0f); }

void Pilot::OnMoodRaise(Vector3 position, int32_t id)
{
    // The time stamp keeps the position interesting for 1.5 seconds without further events. The
    // mood itself changes only once the pilot is looking, in ReactWhileLooking; a second raise
    // before that replaces the first.
    pendingInterestTime = Time::get_time();
    pendingInterestPosition = position;
    moodRaisePending = true;
    moodRaiseId = id;
}

void Pilot::OnMoodLower(int32_t id)
{
    moodLowerPending = true;
    moodLowerId = id;
}

void Pilot::OnCheer() { ShowExpressionFor(FaceExpressions::kHappy, 3.0f); }

// ---- per frame ----

void Pilot::UpdatePart()
{
    const float dt = Time::get_deltaTime();
    const float t = Time::get_time();
    // Has to come before UpdateBlink, which clears the interest flag that the gaze reads.
    UpdateMoodAndGaze(dt);
    if (eyeController && !eyeController->HasTarget())
    {
        // The noise is taken along two different axes, so the eyes drift independently in x and y.
        // Noise from 0 to 1 becomes an offset from -0.1 to 0.1 around the gaze.
        const float p1 = ZelvoEngine::Mathf::PerlinNoise(0.75f * t, 0);
        const float p2 = ZelvoEngine::Mathf::PerlinNoise(0, 0.75f * t);
        eyeController->Look(Vector3(eyeOffset.x + 0.2f * p1 - 0.1f, eyeOffset.y + 0.2f * p2 - 0.1f, 0));
    }
    // Blinking also goes on while nothing runs; the result keeps SetExpression below from
    // replacing the blink in the same frame.
    const bool blinked = UpdateBlink(dt);
    if (!contraption || !contraption->IsRunning())
        return;
    // Distance is speed times frame time, added to one of two totals depending on whether the
    // pilot sits in a holder at that moment.
    const Vector3 v = Velocity();
    (holder ? distanceAboard : distanceAlone) += v.get_magnitude() * dt;
    speed = v.get_magnitude();
    // A change of speed by more than 5 within one frame counts as a blow, such as going from 8 to
    // 2. The rest of the frame is then skipped. While an expression is locked no blow is noticed,
    // but `lastSpeed` still follows, so it isn't reported late either.
    if (std::fabs(speed - lastSpeed) > 5 && !expressionLocked)
    {
        ShowExpressionFor(FaceExpressions::kHurt, 1);
        if (shockEffect)
            shockEffect->Play();
        shockTimer = 4;
        lastSpeed = speed;
        return;
    }
    lastSpeed = speed;
    if (!expressionLocked && !blinked)
        SetExpression(ExpressionFromMotion(v, t - contraption->GetGroupGroundContactTime(groupIndex)));
    UpdateHandPowering(dt);
    UpdateShockEffect(dt);
    if (!stuckReported && CurrentSceneKind() == kPilotLevelScene)
        CheckStuckAndBounds(dt);
    // The depth is scaled by a factor, so the flag makes sure this happens only once.
    if (!eyeRatesScaled && !GetComponent<WorldRotationLock>() && eyeController)
    {
        eyeController->ScaleRestDepth(0.01f);
        eyeRatesScaled = true;
    }
}

bool Pilot::UpdateBlink(float dt)
{
    blinkTimer -= dt;
    bool blinked = false;
    // The timer keeps running below zero while another expression shows, so an overdue blink comes
    // in the first idle frame.
    if (blinkTimer <= 0 && expression == FaceExpressions::kIdle)
    {
        ShowState(FaceExpressions::kBlink);
        if (pupil)
        {
            // With something to look at, the pupil jumps to its place for that gaze, for example
            // 0.035 to the right for a look target of (1, 0). Otherwise it lands on a random spot
            // within 0.04 of the centre.
            const Vector2 at = hasInterest ? Vector2(0.035f * lookTarget.x, 0.035f * lookTarget.y) : PilotUnitCircle();
            const float scale = hasInterest ? 1.0f : 0.04f;
            pupil->set_localPosition(Vector3(at.x * scale, at.y * scale, pupil->get_localPosition().z));
        }
        blinkTimer = Random::Range(1.5f, 4.0f);
        blinked = true;
    }
    hasInterest = false;
    return blinked;
}

void Pilot::UpdateHandPowering(float dt)
{
    if (!face)
        return;
    const bool byHand = !contraption->GroupHasPoweredPart(groupIndex) && contraption->GroupHasRunningPoweredPart(groupIndex);
    if (byHand)
    {
        // Started only when not already playing, so the effect isn't triggered again every frame.
        if (workEffect && !workEffect->get_isPlaying())
            workEffect->Play();
        if (isDetached)
            return;
        // Width and height follow the same wave half a period apart, so the face widens as it
        // flattens. At work time 1.0, u is 0.2: the width is 1.1, the height 0.9 and the face sits
        // 0.1 lower.
        workTime += dt;
        const float u = 0.2f * workTime;
        face->set_localScale(Vector3(SquashWave(u + 0.1f) + 1, SquashWave(u) + 0.9f, 1));
        face->set_localPosition(Vector3(0, -SquashWave(u + 0.1f), 0));
        return;
    }
    if (workEffect)
        workEffect->Stop();
    const Vector3 scale = face->get_localScale();
    const Vector3 position = face->get_localPosition();
    if (scale.x > 1.001f || scale.y > 1.001f || position.y > 0.001f)
    {
        // Keeps 90% of the deviation from the resting shape per frame: a scale of 1.1 becomes
        // 1.09.
        face->set_localScale(scale * 0.9f + Vector3(0.1f, 0.1f, 0.1f));
        face->set_localPosition(position * 0.9f);
    }
    // At 0.5 the wave gives scale 1 in both directions and no offset, so the next spell of work
    // starts from the resting shape without a jump.
    workTime = 0.5f;
}

void Pilot::UpdateShockEffect(float dt)
{
    if (!shockEffect || !shockEffect->get_isPlaying())
        return;
    // The emission fades with the time left: 8 at the full 4 seconds, 6 at 3 seconds, and from 2
    // seconds on just the timer's value until it stops at zero.
    shockEffect->set_emissionRate(shockTimer > 2 ? 2 * shockTimer : shockTimer);
    shockTimer -= dt;
    if (shockTimer <= 0)
        shockEffect->Stop();
}

// Below the level, a tenth of its width beyond either side, or above its top, where the camera
// cannot follow and nothing brings a machine back.
bool Pilot::IsOutside(Vector3 p, ZelvoEngine::Rect bounds, float topRoom)
{
    // `bounds.y` is the top edge and the height reaches down from it. With x 0, width 100, y 50
    // and height 40, the pilot is outside below 10, left of -10 or right of 110; a top room of 5
    // lowers the upper limit to 45.
    return p.y < bounds.y - bounds.height || p.y > bounds.y - topRoom || p.x > bounds.x + 1.1f * bounds.width ||
           p.x < bounds.x - 0.1f * bounds.width;
}

// The game camera's view stops at the level's top, and the level's controls along the view's top
// (its buttons and the run's legend) cover a band of it: a machine rising to the top leaves the
// level as its highest part reaches that band, before it goes in among them.
float Pilot::TopRoom()
{
    Ref<GameCameraController> controller = SceneRefs::GetCameraController();
    Ref<ZelvoEngine::Camera> view = controller ? controller->GetComponent<ZelvoEngine::Camera>() : nullptr;
    if (!view)
        return 0.0f;
    // The orthographic size is half the height of the view, so twice that is the full height the
    // band takes its share of.
    const float band = kTopControlsShare * 2.0f * view->get_orthographicSize();
    // IsOutside tests the pilot's own position, so the machine's reach above the pilot is added. A
    // machine that lies wholly below the pilot adds nothing.
    const float above = contraption ? contraption->GetViewBounds().get_yMax() - get_transform()->get_position().y : 0.0f;
    return band + std::max(0.0f, above);
}

bool Pilot::CheckStuckAndBounds(float dt)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || director->get_GameState() != kPilotRunning)
        return false;
    const Vector3 at = get_transform()->get_position();
    // The reference position moves only after more than 0.1 of travel, so slow creeping adds up
    // and counts as motion once it passes that. Less than this for over 5 seconds means stuck.
    if ((at - lastPosition).get_magnitude() > 0.1f)
    {
        lastPosition = at;
        stillTime = 0;
    }
    else
        stillTime += dt;
    if (stillTime > 5)
    {
        TypedEventHub<StuckEvent>::Send(StuckEvent(1, true));
        stuckReported = true;
    }
    if (checkBounds && IsOutside(at, director->get_LevelBounds(), TopRoom()))
    {
        // Ends the run; true is returned only in this case, not for a stuck report.
        director->EndRunOutsideLevel();
        return true;
    }
    return false;
}

// ---- mood and gaze ----

bool Pilot::CanReact() const { return Time::get_time() - expressionChangeTime > 3; }

void Pilot::Wander(float dt, Vector3 v)
{
    // Looking at something counts this timer up, wandering counts it down. After a look of 8
    // seconds it has to fall below 1 before the pilot looks again, which takes about 7 seconds.
    if (interestTimer > 0)
        interestTimer -= dt;
    if (Time::get_time() > nextWanderTime)
    {
        nextWanderTime = Time::get_time() + Random::Range(2.0f, 4.0f);
        Vector2 draw = PilotUnitCircle();
        auto shaped = [](Vector2 d) {
            const float length = Length2(d);
            if (!(length > 0))
                return Vector2(0, 0);
            // Stretches the draw to length^0.2, which moves most points near the rim: 0.5 becomes
            // about 0.87. A zero length was handled above, as it would divide by zero.
            const float k = std::pow(length, 0.2f) / length;
            return Vector2(d.x * k, d.y * k);
        };
        Vector2 next = shaped(draw);
        // A target too close to the old one would hardly show, so it is drawn once more; the
        // second draw is taken as it comes.
        if (Length2(Vector2(next.x - lookTarget.x, next.y - lookTarget.y)) < 0.3f)
            next = shaped(PilotUnitCircle());
        lookTarget = next;
    }
    (void)v;
    eyeOffset.x += (lookTarget.x - eyeOffset.x) * 2 * dt;
    eyeOffset.y += (lookTarget.y - eyeOffset.y) * 2 * dt;
}

void Pilot::Look(float dt)
{
    interestTimer += dt;
    // After 8 seconds the pilot tires of the sight. Only the picture changes, and the short blink
    // timer lets a blink replace it after 0.2 seconds if the expression is idle.
    if (interestTimer > 8)
    {
        ShowState(FaceExpressions::kHurt);
        blinkTimer = 0.2f;
        lookingAtInterest = false;
    }
    const Vector3 at = get_transform()->get_position();
    Vector2 toward(interestPosition.x - at.x, interestPosition.y - at.y);
    const float length = Length2(toward);
    // Distant things are cut to length 1: (3, 4) becomes (0.6, 0.8). Nearer ones keep their
    // vector, so the gaze settles to the centre as they come close.
    if (length > 1)
        toward = Vector2(toward.x / length, toward.y / length);
    lookTarget = toward;
    // Four times as quick as in Wander, so the eyes follow a sight closely but drift lazily
    // without one.
    eyeOffset.x += (lookTarget.x - eyeOffset.x) * 8 * dt;
    eyeOffset.y += (lookTarget.y - eyeOffset.y) * 8 * dt;
}

void Pilot::ApplyReaction(int32_t id, float sign, float* entryFear)
{
    for (int32_t i = 0; reactions && i < reactions->GetLength(); ++i)
    {
        Ref<MoodReaction> entry = (*reactions)[i];
        // Entries with non-finite values are passed over, so they can't spoil the running moods.
        // The first usable entry with this id decides, and later ones are ignored.
        if (!entry || entry->id != id || !std::isfinite(entry->joy) || !std::isfinite(entry->fear))
            continue;
        joy = ZelvoEngine::Mathf::Clamp(joy + sign * entry->joy, 0.0f, 100.0f);
        fear = ZelvoEngine::Mathf::Clamp(fear + sign * entry->fear, 0.0f, 100.0f);
        // Written only when an entry was found, so the caller has to set a starting value.
        if (entryFear)
            *entryFear = entry->fear;
        return;
    }
}

void Pilot::ReactWhileLooking()
{
    idleReactionsArmed = false;
    if (!moodRaisePending)
        return;
    moodRaisePending = false;
    float entryFear = 0;
    ApplyReaction(moodRaiseId, 1, &entryFear);
    // Fear wins over joy once it reaches 50, but only for a reaction that carries fear itself. At
    // fear 70 about 70% of the draws succeed; a failed draw doesn't fall back to joy.
    if (fear >= 50 && entryFear != 0)
    {
        if (Random::Range(0.0f, 100.0f) < fear && CanReact())
            ShowExpressionFor(FaceExpressions::kFear, 1.5f);
        return;
    }
    if (Random::Range(0.0f, 100.0f) < joy && CanReact())
        ShowExpressionFor(FaceExpressions::kHappy, 1.5f);
}

void Pilot::ReactIdle()
{
    const float now = Time::get_time();
    // The first idle frame only sets the clock, so the pilot never reacts right after turning away
    // from something.
    if (!idleReactionsArmed)
    {
        idleReactionsArmed = true;
        nextIdleReactionTime = now + Random::Range(5.0f, 9.0f);
        return;
    }
    if (now < nextIdleReactionTime)
        return;
    // The next time is set even if CanReact refuses below, so a missed reaction is skipped and not
    // tried again every frame.
    nextIdleReactionTime = now + Random::Range(5.0f, 9.0f);
    if (CanReact())
        ShowExpressionFor(FaceExpressions::kHappy, 1.5f);
}

void Pilot::UpdateMoodAndGaze(float dt)
{
    const int32_t scene = CurrentSceneKind();
    // Mood and gaze live only while building a level or in the menu scene. Elsewhere idle
    // reactions are disarmed, so they start with a fresh wait on return.
    if (!((scene == kPilotLevelScene && CurrentGameState() == kPilotBuilding) || scene == kPilotMenuScene))
    {
        idleReactionsArmed = false;
        return;
    }
    const Vector3 at = get_transform()->get_position();
    if (!hasInterest && pendingInterestTime > Time::get_time() - 1.5f)
    {
        hasInterest = true;
        interestPosition = pendingInterestPosition;
    }
    if (!hasInterest)
        lookingAtInterest = false;
    else if (!lookingAtInterest && interestTimer < 1)
    {
        // The range decides only whether a look begins. Once looking, the pilot keeps on until the
        // interest ends or the time in Look runs out, even if the thing moves out of range.
        const float dx = interestPosition.x - at.x, dy = interestPosition.y - at.y;
        lookingAtInterest = std::sqrt(dx * dx + dy * dy) < interestRange;
    }
    if (lookingAtInterest)
        Look(dt);
    else
        Wander(dt, Velocity());
    if (hasInterest && pupil)
    {
        const Vector3 now = pupil->get_localPosition();
        const Vector3 wanted(0.035f * lookTarget.x, 0.035f * lookTarget.y, now.z);
        // Small differences are left alone, so the pupil doesn't tremble around its goal.
        if ((wanted - now).get_magnitude() > 0.0105f)
            pupil->set_localPosition(now + (wanted - now) * (4 * dt));
    }
    // The exponent makes the fading independent of the frame rate: in one second joy falls from
    // 100 to about 84 and fear to about 94, so fear lasts longer.
    joy *= std::pow(0.997f, dt * 60);
    fear *= std::pow(0.999f, dt * 60);
    // Lowering takes effect whether or not the pilot is looking, and before the reactions below
    // draw against the moods.
    if (moodLowerPending)
    {
        moodLowerPending = false;
        ApplyReaction(moodLowerId, -1, nullptr);
    }
    if (lookingAtInterest)
        ReactWhileLooking();
    else
        ReactIdle();
}
}  // namespace Game
