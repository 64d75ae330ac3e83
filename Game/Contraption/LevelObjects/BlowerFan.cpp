/*
 * Runs a fan through a timed cycle and pushes the bodies inside its box zone. Game events start,
 * suspend and reset the cycle; Update advances it by frame time and turns the rotor, while
 * FixedUpdate applies the forces whenever isSpinning is set. Trigger messages keep two lists:
 * bodies to push, and parts whose body may still have to join them. The cycle goes from waiting
 * through spinning up, blowing and spinning down to resting, and then spins up again; each change
 * of state restarts the shared timer. Sound fades run beside it as coroutines that share
 * loopSource.
 */
#include "Game/Contraption/LevelObjects/BlowerFan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/ContraptionTypes.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/LevelObjects/ProximityWaker.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Contraption/TetheredLiftPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"

namespace Game
{
MANAGED_ENUM(FanState, kGameImage, "", "FanState")
MANAGED_ENUM_NAMES(FanState, {"Resting", FanState::Resting}, {"WaitingToStart", FanState::WaitingToStart},
                   {"SpinningUp", FanState::SpinningUp}, {"SpinningDown", FanState::SpinningDown},
                   {"Blowing", FanState::Blowing})
}  // namespace Game

MANAGED_REGISTER(Game::BlowerFan, Game::kGameImage, "", "BlowerFan")
{
    MANAGED_FIELD(rotor);
    MANAGED_FIELD(windParticles);
    MANAGED_FIELD(maxSpin);
    MANAGED_FIELD(strengthAlong);
    MANAGED_FIELD(strengthAcross);
    MANAGED_FIELD(spinUpCurve);
    MANAGED_FIELD(alwaysOn);
    MANAGED_FIELD(startDelay);
    MANAGED_FIELD(spinUpTime);
    MANAGED_FIELD(offTime);
    MANAGED_FIELD(onTime);
    MANAGED_FIELD(hearingDistance);
    MANAGED_FIELD(timer).Private().NotSerialized();
    MANAGED_FIELD(spinSpeed).Private().NotSerialized();
    MANAGED_FIELD(isSpinning).Private().NotSerialized();
    MANAGED_FIELD(isSuspended).Private().NotSerialized();
    MANAGED_FIELD(bodies).Private().NotSerialized();
    MANAGED_FIELD(pendingParts).Private().NotSerialized();
    MANAGED_FIELD(spinStep).Private().NotSerialized();
    MANAGED_FIELD(zone).Private().NotSerialized();
    MANAGED_FIELD(loopSound).Private().NotSerialized();
    MANAGED_FIELD(loopSource).Private().NotSerialized();
    MANAGED_FIELD(soundPlayer).Private().NotSerialized();
    MANAGED_FIELD(zoneEnd).Private().NotSerialized();
    MANAGED_FIELD(zoneAxis).Private().NotSerialized();
    MANAGED_FIELD(geometryCached).Private().NotSerialized();
    MANAGED_FIELD(loopVolume).Private().NotSerialized();
    MANAGED_FIELD(listener).Private().NotSerialized();
    MANAGED_FIELD(state).Private().NotSerialized();
    MANAGED_FIELD(spinDownCurve).Private().NotSerialized();
    MANAGED_FIELD(remainingTurn).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(FitZoneTo);
    MANAGED_METHOD(IsWindDriven);
    MANAGED_METHOD(ForceAt);
    MANAGED_METHOD(StartBlowing);
    MANAGED_METHOD(StopBlowing);
    MANAGED_METHOD(ListenerIsNear);
    MANAGED_METHOD(FadeInSound).Private();
    MANAGED_METHOD(FadeOutSound).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Vector3;
using FanUiHub = TypedEventHub<UiEvent>;

namespace
{
constexpr float kFanStartToLoop = 0.5f;
constexpr float kFanFadeIn = 2.0f;
constexpr float kFanFadeOut = 0.75f;
// The most degrees the rotor turns in one frame, however large spinSpeed is; the force uses the
// unclamped speed.
constexpr float kMaxRotorStep = 10.0f;

// A missing curve counts as 0, which means no push and no spin while speeding up.
float FanCurve(const Ref<ZelvoEngine::AnimationCurve>& curve, float at) { return curve ? curve->Evaluate(at) : 0.0f; }

float FanClamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Scans all joints of the contraption for one with this part at either end; a part without a
// contraption counts as unjoined.
bool FanJoinedInContraption(const Ref<PartBase>& part)
{
    Ref<Contraption> contraption = part->get_contraption();
    if (!contraption || !contraption->joints)
        return false;
    for (int32_t i = 0; i < contraption->joints->get_Count(); ++i)
        if (Ref<PartJoint> joint = contraption->joints->get_Item(i))
            if (joint->partA == part || joint->partB == part)
                return true;
    return false;
}

bool FanFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void BlowerFan::Awake()
{
    zone = GetComponent<ZelvoEngine::BoxCollider>();
    bodies = managed::New<managed::List<Ref<Rigidbody>>>();
    pendingParts = managed::New<managed::List<Ref<PartBase>>>();
    spinStep = Vector3(0, 10, 0);
}

void BlowerFan::Start()
{
    CheckSettings();
    soundPlayer = SoundPlayer::get_Instance();
    FanUiHub::AddListener(FanUiHub::Handler::FromMethod(Ref<BlowerFan>(this), &BlowerFan::OnUiEvent));
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    loopSound = sounds ? sounds->fanLoop : nullptr;
    loopVolume = loopSound ? loopSound->get_volume() : 0.0f;
    // The first wait therefore lasts startDelay plus onTime: settings of 1 and 4 give 5 seconds.
    // It must follow CheckSettings, so that both terms are already checked.
    startDelay += onTime;
    CacheGeometry();
    // The fan stands still until a Play event arrives.
    isSuspended = true;
    // An empty curve, so that StepSpinDown has an object to evaluate before StopBlowing has made a
    // real one.
    spinDownCurve = managed::New<ZelvoEngine::AnimationCurve>();
}

// Times and strengths come from level data: none may be NaN or boundless.
void BlowerFan::CheckSettings()
{
    // Negative speeds are allowed: they reverse the force, while the rotor, clamped at 0, does not
    // turn.
    maxSpin = CheckSetting(maxSpin, -kMaxSetting, kMaxSetting, 0.0f, "maxSpin", this);
    startDelay = CheckSetting(startDelay, 0.0f, kMaxSetting, 0.0f, "startDelay", this);
    spinUpTime = CheckSetting(spinUpTime, 0.0f, kMaxSetting, 0.0f, "spinUpTime", this);
    offTime = CheckSetting(offTime, 0.0f, kMaxSetting, 0.0f, "offTime", this);
    onTime = CheckSetting(onTime, 0.0f, kMaxSetting, 0.0f, "onTime", this);
    hearingDistance = CheckSetting(hearingDistance, 0.0f, std::numeric_limits<float>::max(), 1000.0f, "hearingDistance", this);
    if (!zone)
        ReportSettingProblem(this, "blower fan has no box collider; it blows nothing");
}

void BlowerFan::OnDestroy()
{
    // The handler is built from the same object and method as in Start, which is how the hub can
    // match it to the one added there.
    FanUiHub::RemoveListener(FanUiHub::Handler::FromMethod(Ref<BlowerFan>(this), &BlowerFan::OnUiEvent));
}

void BlowerFan::CacheGeometry()
{
    if (!zone)
        return;
    zoneAxis = get_transform()->get_up();
    // The far end of the zone: from the fan along its up axis by the distance to the box centre,
    // then by half the box height.
    zoneEnd = get_transform()->get_position() + zoneAxis * zone->get_center().get_magnitude() +
              zoneAxis * (zone->get_size().y * 0.5f);
    geometryCached = true;
}

Vector3 BlowerFan::ForceAt(Vector3 p)
{
    if (!geometryCached)
        CacheGeometry();
    if (!zone)
        return Vector3::get_zero();
    // The foot of the perpendicular from p to the fan's axis, which splits the position into a
    // part along the axis and a part across it.
    const Vector3 q = Vector3::Project(p - zoneEnd, zoneAxis) + zoneEnd;
    // Runs from 0 at the far end to 1 one zone length before it, on the fan's side. In a zone 4
    // wide and 10 high, a point 5 before the end and 1 off the axis gives along 0.5 and across
    // 0.5.
    const float along = FanClamp01((zoneEnd - q).get_magnitude() / zone->get_size().y);
    const float across = 1 - FanClamp01((p - q).get_magnitude() / (zone->get_size().x * 0.5f));
    const Vector3 force = zoneAxis * (FanCurve(strengthAlong, along) * FanCurve(strengthAcross, across) * spinSpeed);
    // A zone of no size divides by zero: such a point gets no push.
    return FanFinite(force) ? force : Vector3::get_zero();
}

bool BlowerFan::IsWindDriven(Ref<PartBase> part)
{
    if (!part)
        return false;
    // Lifts and holders are pushed whether joined or not. A pilot is pushed only while nothing
    // holds it, and other parts only while no joint connects them.
    if (managed::As<TetheredLiftPart>(part) || managed::As<HolderPart>(part))
        return true;
    if (managed::As<Pilot>(part))
        return !part->get_holder();
    return !FanJoinedInContraption(part);
}

void BlowerFan::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    if (!other)
        return;
    Ref<PartBase> part = other->GetComponent<PartBase>();
    // An object with the loose-physics tag gives its own body, whether or not it is a part.
    Ref<Rigidbody> body = other->get_gameObject()->CompareTag(managed::String::FromUtf8(kLoosePhysicsTag))
                              ? other->GetComponent<Rigidbody>()
                              : nullptr;
    if (!body && part && IsWindDriven(part))
        body = part->GetComponent<Rigidbody>();
    // A body with several colliders can enter more than once; listing it twice would double its
    // push.
    if (body && !bodies->Contains(body))
        bodies->Add(body);
    // Every entering part goes on this list, even if its body was just added; DropPendingParts
    // sorts that out in the next spinning step.
    if (part)
        pendingParts->Add(part);
}

void BlowerFan::OnTriggerExit(Ref<ZelvoEngine::Collider> other)
{
    if (!other)
        return;
    Ref<PartBase> part = other->GetComponent<PartBase>();
    // Uses neither the tag nor IsWindDriven, since the tag or the joints may have changed since
    // the part entered.
    Ref<Rigidbody> body = part ? part->GetComponent<Rigidbody>() : other->GetComponent<Rigidbody>();
    if (body)
        bodies->Remove(body);
    if (part)
        pendingParts->Remove(part);
}

void BlowerFan::DropPendingParts()
{
    for (int32_t i = 0; i < pendingParts->get_Count();)
    {
        Ref<PartBase> part = pendingParts->get_Item(i);
        Ref<Rigidbody> body = part ? part->GetComponent<Rigidbody>() : nullptr;
        // Parts that are gone, or whose body is already being pushed, need no more waiting.
        if (!part || (body && bodies->Contains(body)))
        {
            pendingParts->RemoveAt(i);
            continue;
        }
        // A part with a joint gets its body into the push list here, although IsWindDriven may
        // have turned it down on entry. A part without one stays pending until it is joined or
        // leaves the zone.
        if (FanJoinedInContraption(part))
        {
            if (body)
                bodies->Add(body);
            pendingParts->RemoveAt(i);
            continue;
        }
        ++i;
    }
}

void BlowerFan::FixedUpdate()
{
    if (!isSpinning)
        return;
    // Runs first so that a body taken over from the pending list is pushed in this same step.
    DropPendingParts();
    for (int32_t i = 0; i < bodies->get_Count();)
    {
        Ref<Rigidbody> body = bodies->get_Item(i);
        if (!body)
        {
            // RemoveAt moves the next body into this slot, so the index stays where it is.
            bodies->RemoveAt(i);
            continue;
        }
        body->AddForce(ForceAt(body->get_transform()->get_position()));
        ++i;
    }
}

void BlowerFan::Update()
{
    // Suspending freezes the timer and the rotor but keeps the state, so Resume goes on where the
    // cycle stopped.
    if (isSuspended)
        return;
    StepCycle(ZelvoEngine::Time::get_deltaTime());
    if (isSpinning)
        TurnRotor(std::clamp(spinSpeed, 0.0f, kMaxRotorStep));
}

void BlowerFan::TurnRotor(float degrees)
{
    if (rotor)
        rotor->get_transform()->Rotate(Vector3(0, 1, 0) * degrees);
}

void BlowerFan::StepCycle(float dt)
{
    switch (state)
    {
    case FanState::Resting:
        if (timer < offTime)
            timer += dt;
        else
            StartBlowing();
        break;
    case FanState::WaitingToStart:
        if (timer < startDelay)
            timer += dt;
        else
            StartBlowing();
        break;
    case FanState::SpinningUp:
        // With a spinUpTime of 0 this block is skipped, which avoids the division, and the block
        // below goes straight to full speed.
        if (timer < spinUpTime)
        {
            timer += dt;
            const float f = timer / spinUpTime;
            // The last step can take f past 1, but the curve's result is clamped. With maxSpin 8
            // and a curve value of 0.5 the speed is 4.
            spinSpeed = maxSpin * FanClamp01(FanCurve(spinUpCurve, f));
            if (loopSource)
                loopSource->set_volume(f);
        }
        if (timer >= spinUpTime)
        {
            state = FanState::Blowing;
            timer = 0;
            spinSpeed = maxSpin;
        }
        break;
    case FanState::SpinningDown:
        StepSpinDown(dt);
        break;
    case FanState::Blowing:
        // A fan that is always on leaves this state only through a Restart event.
        if (alwaysOn)
            break;
        if (timer < onTime)
            timer += dt;
        else
            StopBlowing();
        break;
    }
}

void BlowerFan::StepSpinDown(float dt)
{
    // Reached one step after the snap below has set remainingTurn to 0; only now does the rest
    // time begin.
    if (remainingTurn <= 0 || isSpinning)
    {
        state = FanState::Resting;
        timer = 0;
        isSpinning = false;
        return;
    }
    // The curve gives degrees for this frame, falling from the last rotor step to 0 over two
    // seconds.
    const float v = spinDownCurve->Evaluate(timer);
    TurnRotor(v);
    remainingTurn -= v;
    // Keeps turning until less than 3 degrees remain or two seconds have passed, whichever comes
    // first.
    if (remainingTurn >= 3 && timer <= 2)
    {
        timer += dt;
        return;
    }
    // Snap to the nearer of the two rest poses.
    if (rotor)
    {
        Ref<ZelvoEngine::Transform> turned = rotor->get_transform();
        const float y = turned->get_localRotation().get_eulerAngles().y;
        // Angles from 90 to 270 snap to 180 and the others to 0: 178 becomes 180, 358 becomes 0.
        turned->set_localRotation(std::fabs(y - 180) <= 90 ? ZelvoEngine::Quaternion::Euler(0, 180, 0)
                                                           : ZelvoEngine::Quaternion::get_identity());
    }
    remainingTurn = 0;
    timer += dt;
}

void BlowerFan::StartBlowing()
{
    StartCoroutine(FadeInSound());
    state = FanState::SpinningUp;
    isSpinning = true;
    if (windParticles)
    {
        windParticles->Play();
        windParticles->set_enableEmission(true);
    }
    timer = 0;
}

void BlowerFan::StopBlowing()
{
    // Ends the push at once, although the rotor still runs down; spinSpeed keeps its value, which
    // the curve below starts from.
    isSpinning = false;
    if (windParticles)
        windParticles->set_enableEmission(false);
    state = FanState::SpinningDown;
    timer = 0;
    spinDownCurve = managed::New<ZelvoEngine::AnimationCurve>();
    spinDownCurve->AddKey(0, std::clamp(spinSpeed, 0.0f, kMaxRotorStep));
    spinDownCurve->AddKey(2, 0);
    const float y = rotor ? rotor->get_transform()->get_localRotation().get_eulerAngles().y : 0.0f;
    // Aims at a rest pose: from 90 degrees the turn is 450 and ends at 540, the same as 180; from
    // 270 it is 90 and ends at 360, the same as 0.
    remainingTurn = 360 - y + (y < 180 ? 180 : 0);
    StartCoroutine(FadeOutSound());
}

void BlowerFan::OnUiEvent(UiEvent event)
{
    switch (event.code)
    {
    case UiEvent::Restart:
        // Must come before the state is set, because StopBlowing leaves the fan in SpinningDown.
        // It also starts the fade of the loop sound.
        StopBlowing();
        state = FanState::Resting;
        if (rotor)
            rotor->get_transform()->set_localRotation(ZelvoEngine::Quaternion::get_identity());
        isSuspended = true;
        break;
    case UiEvent::Play:
        isSuspended = false;
        // startDelay already includes onTime here, so a fan with no delay of its own still waits
        // if its onTime is above 0.
        if (!alwaysOn && startDelay > 0)
            state = FanState::WaitingToStart;
        else
            StartBlowing();
        if (Ref<ZelvoEngine::GameObject> found =
                ZelvoEngine::GameObject::Find(managed::String::FromUtf8(ProximityWaker::kListenerName)))
            listener = found->get_transform();
        break;
    case UiEvent::Pause:
        isSuspended = true;
        break;
    case UiEvent::Resume:
        isSuspended = false;
        break;
    default:
        break;
    }
}

bool BlowerFan::ListenerIsNear()
{
    // Searches by name only while no listener is known. If none is found, the result is false and
    // no sound starts.
    if (!listener)
        if (Ref<ZelvoEngine::GameObject> found =
                ZelvoEngine::GameObject::Find(managed::String::FromUtf8(ProximityWaker::kListenerName)))
            listener = found->get_transform();
    return listener && Vector3::Distance(listener->get_position(), get_transform()->get_position()) < hearingDistance;
}

managed::IEnumerator BlowerFan::FadeInSound()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    const Vector3 at = get_transform()->get_position();
    if (soundPlayer && sounds && sounds->fanStart && ListenerIsNear())
        soundPlayer->PlayAtPosition(sounds->fanStart, at.x, at.y, at.z);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kFanStartToLoop);
    // Distance is tested again after the pause. A listener too far away now gets no loop for this
    // run, even when coming closer later.
    if (soundPlayer && loopSound && ListenerIsNear())
        if (Ref<ZelvoEngine::GameObject> loop = soundPlayer->PlayLoop(loopSound, get_transform()))
            loopSource = loop->GetComponent<ZelvoEngine::AudioSource>();
    // loopSource is tested in each pass because FadeOutSound can clear it between frames. After
    // 0.5 of the 2 seconds the volume is a quarter of loopVolume.
    for (float t = 0; loopSource && t < kFanFadeIn; t += ZelvoEngine::Time::get_deltaTime())
    {
        loopSource->set_volume(loopVolume * t / kFanFadeIn);
        co_yield Ref<managed::Object>();
    }
    if (loopSource)
        loopSource->set_volume(loopVolume);
}

managed::IEnumerator BlowerFan::FadeOutSound()
{
    if (!loopSource)
        co_return;
    for (float t = 0; loopSource && t < kFanFadeOut; t += ZelvoEngine::Time::get_deltaTime())
    {
        loopSource->set_volume(loopVolume * (1 - t / kFanFadeOut));
        co_yield Ref<managed::Object>();
    }
    if (soundPlayer && loopSource)
        soundPlayer->StopLoop(loopSource);
    // Clearing the shared field also ends a fade-in that is still running.
    loopSource = nullptr;
}

void BlowerFan::FitZoneTo(Vector3 target)
{
    if (!zone)
        return;
    const Vector3 position = get_transform()->get_position();
    const Vector3 toTarget = target - position;
    float angle = Vector3::Angle(toTarget, Vector3::get_up());
    // Angle gives no sign, and a positive turn about z leans the up axis to the left. A target
    // straight to the right gives 90, so -90 is needed to point at it.
    if (target.x > position.x)
        angle = -angle;
    get_transform()->set_eulerAngles(Vector3(0, 0, angle));
    zone->set_size(Vector3(zone->get_size().x, toTarget.get_magnitude(), 0));
    // The rotation must be set before this, since the midpoint is converted into the fan's turned
    // local space.
    zone->set_center(get_transform()->InverseTransformPoint(position + toTarget * 0.5f));
    geometryCached = false;
    // Size, centre and axis have all changed, so ForceAt would otherwise go on using the old zone.
    CacheGeometry();
}
}  // namespace Game
