/*
 * Runs a critter that wakes from noise and shoots itself at the contraption's core part from a
 * slingshot. FixedUpdate hands each time step to Step, which runs the method for the current
 * state: asleep (0), watching (1), jumping to the sling (2), pulling (3), launching (4) and flying
 * (5); Land ends it in 6. EnterState resets the state's clock and records what the new state
 * starts from. While pulling, SolveAim tries directions through Simulate, a model of the launch
 * and flight. Copies made by Split are set up by InitAsCopy instead of Start.
 */
#include "Game/Contraption/LevelObjects/NoiseCritter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/EyeTracker.h"
#include "Game/Contraption/LauncherBands.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/VisualStateSwitcher.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/AudioLoudness.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/SphereCollider.h"

MANAGED_REGISTER(Game::NoiseCritter, Game::kGameImage, "", "NoiseCritter")
{
    MANAGED_FIELD(variant);
    MANAGED_FIELD(launchScale);
    MANAGED_FIELD(nearBoost);
    MANAGED_FIELD(splitSetting);
    MANAGED_FIELD(visualStates).Private().NotSerialized();
    MANAGED_FIELD(target).Private().NotSerialized();
    MANAGED_FIELD(state).Private().NotSerialized();
    MANAGED_FIELD(stateTime).Private().NotSerialized();
    MANAGED_FIELD(aim).Private().NotSerialized();
    MANAGED_FIELD(startPosition).Private().NotSerialized();
    MANAGED_FIELD(slingshot).Private().NotSerialized();
    MANAGED_FIELD(pouchPosition).Private().NotSerialized();
    MANAGED_FIELD(launchDirection).Private().NotSerialized();
    MANAGED_FIELD(lastTargetVelocity).Private().NotSerialized();
    MANAGED_FIELD(targetAcceleration).Private().NotSerialized();
    MANAGED_FIELD(launchForce).Private();
    MANAGED_FIELD(noise).Private().NotSerialized();
    MANAGED_FIELD(listening).Private().NotSerialized();
    MANAGED_FIELD(eyes).Private().NotSerialized();
    MANAGED_FIELD(smoothedSpeed).Private().NotSerialized();
    MANAGED_FIELD(landed).Private().NotSerialized();
    MANAGED_FIELD(lastSpeed).Private().NotSerialized();
    MANAGED_FIELD(boosted).Private().NotSerialized();
    MANAGED_FIELD(split).Private().NotSerialized();
    MANAGED_FIELD(baseRadius).Private().NotSerialized();
    MANAGED_FIELD(slingshotDistance).Private().NotSerialized();
    MANAGED_FIELD(ignoredColliders).Private().NotSerialized();
    MANAGED_FIELD(taggedContact).Private().NotSerialized();
    MANAGED_FIELD(facingFlipped).Private().NotSerialized();
    MANAGED_FIELD(alertMarker).Private().NotSerialized();
    MANAGED_FIELD(alertTime).Private().NotSerialized();
    MANAGED_FIELD(hardImpact).Private().NotSerialized();
    MANAGED_METHOD(Variant);
    MANAGED_METHOD(IsAsleep);
    MANAGED_METHOD(IsAwake);
    MANAGED_METHOD(IsBusy);
    MANAGED_METHOD(IsEngaged);
    MANAGED_METHOD(NoiseLevel);
    MANAGED_METHOD(BaseRadius);
    MANAGED_METHOD(HadHardImpact);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(EnterState);
    MANAGED_METHOD(SetAlert);
    MANAGED_METHOD(IgnoreCollisionWith);
    MANAGED_METHOD(InitAsCopy);
    MANAGED_METHOD(PlayStateDelayed);
    MANAGED_METHOD(NoiseAt);
    MANAGED_METHOD(NoiseOf);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// The two reference points of the authored jump clip: its start and its end in the sling.
constexpr float kClipStartX = -29.46859f;
constexpr float kClipStartY = -0.6941621f;
constexpr float kClipEndX = -30.86662f;
constexpr float kClipEndY = 2.937689f;
// Radians, as AimVector passes them to cos and sin: about 2.5 degrees for the nudge and 10 for the
// first search step.
constexpr float kAimNudge = 0.04363323f;
constexpr float kAimStep = 0.1745329f;
constexpr float kDegree = 0.017453292f;
constexpr int32_t kBandSteps = 1000;
// The flight ends as soon as the distance grows; this bounds a flight the numbers never end.
constexpr int32_t kFlightSteps = 100000;
constexpr float kSplitAngle = 7.5f;
constexpr float kPouchLead = 0.45f;
constexpr float kTargetSpeedGuess = 35.0f;

Vector3 AimVector(float angle) { return Vector3(std::cos(angle), std::sin(angle), 0) * NoiseCritter::kAimPull; }

void CritterError(const Ref<GameObject>& object, const std::string& text)
{
    ZelvoEngine::Debug::LogError(String::FromUtf8(object->get_name()->ToUtf8() + ": " + text));
}
}  // namespace

void NoiseCritter::Construct()
{
    MonoBehaviour::Construct();
    // Made here and not in Start, because Start returns early for copies and Land reads the list
    // without a null check.
    ignoredColliders = managed::New<managed::List<Ref<ZelvoEngine::Collider>>>();
}

// Gives 1 at the waking threshold. The power below 1 lifts small values: half the threshold gives
// 0.5 to the 0.75, about 0.59. AccumulateNoise keeps noise from going below 0, where pow would
// yield NaN.
float NoiseCritter::NoiseLevel() const { return std::pow(noise / kWakingNoise, 0.75f); }

// Takes the nearest tagged object and only then asks for its bands; if that one has none, the
// others are not tried. Without a slingshot StepWatching returns before its clock runs, so the
// critter stays awake but does not jump.
void NoiseCritter::FindSlingshot()
{
    Ref<managed::Array<Ref<GameObject>>> found = GameObject::FindGameObjectsWithTag(String::FromUtf8(kSlingshotTag));
    const Vector3 own = get_transform()->get_position();
    Ref<GameObject> nearest;
    float nearestDistance = 0;
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
    {
        Ref<GameObject> candidate = (*found)[i];
        const float distance = (candidate->get_transform()->get_position() - own).get_magnitude();
        if (!nearest || distance < nearestDistance)
        {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    slingshot = nearest ? nearest->GetComponent<LauncherBands>() : nullptr;
    if (!slingshot)
    {
        CritterError(get_gameObject(), "critter has no slingshot; it will only watch");
        return;
    }
    pouchPosition = nearest->get_transform()->get_position() + Vector3(0, kPouchHeight, 0);
    slingshotDistance = nearestDistance;
}

void NoiseCritter::Start()
{
    // A copy is already in state 5 when its Start runs. Going on would make it kinematic, show it
    // as sleeping and scale launchForce a second time.
    if (state != 0)
        return;
    visualStates = GetComponent<VisualStateSwitcher>();
    if (!visualStates)
        CritterError(get_gameObject(), "critter has no visual state switcher; it shows no states");
    SetVisualState(kSleepingState);
    FindSlingshot();
    if (!std::isfinite(launchScale))
    {
        CritterError(get_gameObject(), "critter launch scale is not finite; 1 is used");
        launchScale = 1;
    }
    Ref<Rigidbody> body = GetComponent<Rigidbody>();
    // Scaled in place, so this must run once per critter. With a scale of 1 and a mass of 2, the
    // field becomes 1 * 2 * 0.25 = half its value. The mass factor cancels when force is divided
    // by mass, so the sling speeds up light and heavy critters alike.
    launchForce = launchScale * launchForce * (body ? body->get_mass() : 1.0f) * 0.25f;
    if (body)
        body->set_isKinematic(true);
    Ref<Transform> transform = get_transform();
    const Vector3 at = transform->get_position();
    transform->set_position(Vector3(at.x, at.y, kCritterZ));
    Ref<Transform> eyeObject = transform->Find(String::FromUtf8(kEyesPath));
    eyes = eyeObject ? eyeObject->GetComponent<EyeTracker>() : nullptr;
    Ref<ZelvoEngine::Collider> collider = GetComponent<ZelvoEngine::Collider>();
    if (Ref<ZelvoEngine::SphereCollider> sphere = managed::As<ZelvoEngine::SphereCollider>(collider))
        baseRadius = sphere->get_radius();
    if (!(baseRadius > 0) || !std::isfinite(baseRadius))
    {
        CritterError(get_gameObject(), "critter radius is not a size; 1 is used");
        baseRadius = 1;
    }
    Ref<Transform> alert = transform->Find(String::FromUtf8(kAlertName));
    alertMarker = alert ? alert->get_gameObject() : nullptr;
    SetAlert(false);
}

void NoiseCritter::FixedUpdate() { Step(ZelvoEngine::Time::get_deltaTime()); }

void NoiseCritter::Step(float dt)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    if (!contraption)
        return;
    if (!target)
        target = contraption->FindCorePart();
    // A contraption without a core gives nothing to watch.
    if (!target)
        return;
    switch (state)
    {
    case 0: StepAsleep(dt); break;
    case 1: StepWatching(dt); break;
    case 2: StepJumping(dt); break;
    case 3: StepPulling(dt); break;
    case 4: StepLaunching(); break;
    case 5: StepFlying(); break;
    default: break;
    }
}

float NoiseCritter::AccumulateNoise(float noise, float heard, float dt)
{
    if (heard > 0.5f)
        return noise + heard * 1.5f * dt;
    if (heard > 0.3f)
        return noise + heard * 0.5f * dt;
    return std::max(noise - 2.0f * dt, 0.0f);
}

void NoiseCritter::StepAsleep(float dt)
{
    const float heard = NoiseAt(get_transform()->get_position());
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // The first second of a run is the start's own bustle.
    if (!(director && director->get_RunTime() <= 1))
        noise = AccumulateNoise(noise, heard, dt);
    if (noise < kListeningNoise)
    {
        // The listening flag lets the picture and the event change on a crossing, not on each
        // step. Dropping back halves the noise, which keeps a level hovering at the threshold from
        // flickering between the two.
        if (listening)
        {
            SetVisualState(kSleepingState);
            noise *= 0.5f;
        }
        listening = false;
    }
    else if (noise < kWakingNoise)
    {
        if (!listening)
        {
            SetVisualState(kListeningState);
            TypedEventHub<PartAlerted>::Send(PartAlerted(Ref<NoiseCritter>(this)));
        }
        listening = true;
    }
    else
    {
        EnterState(1);
        SetVisualState(kAwakeState);
        SetAlert(true);
        PlaySound(false);
    }
}

void NoiseCritter::StepWatching(float dt)
{
    const Vector3 d = target->get_transform()->get_position() - pouchPosition;
    if (eyes)
        eyes->SetLookTarget(d.get_normalized());
    if (alertTime > 0)
    {
        alertTime -= dt;
        if (alertTime <= 0)
            SetAlert(false);
    }
    if (!slingshot || !slingshot->IsReady())
        return;
    ZelvoEngine::RaycastHit hit;
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(String::FromUtf8(kSightLayer));
    // If the layer does not exist the mask is 0, so the ray hits nothing and the view counts as
    // clear.
    const int32_t mask = layer >= 0 ? (1 << layer) : 0;
    // The clock runs only while the sling is ready and the ray from the pouch to the target hits
    // nothing. A blocked view pauses it and does not reset it.
    if (!ZelvoEngine::Physics::Raycast(pouchPosition, d.get_normalized(), hit, d.get_magnitude(), mask))
        stateTime += dt;
    // A farther sling needs a longer look: at a distance of 20 it takes 20 * 0.03 + 0.4 = 1 s of
    // clear view.
    if (stateTime > slingshotDistance * 0.03f + 0.4f)
    {
        slingshot->Release();
        if (eyes)
            eyes->SetLookTarget(Vector3(0, 0, 0));
        EnterState(2);
        StartCoroutine(PlayStateDelayed(String::FromUtf8(kJumpState), 0.6f));
        SetAlert(false);
    }
}

void NoiseCritter::StepJumping(float dt)
{
    stateTime += dt;
    Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
    Ref<ZelvoEngine::AnimationState> clip = animation ? animation->get_Item(String::FromUtf8(kJumpClip)) : nullptr;
    if (!clip)
    {
        // Without its clip the critter lands in the sling at once.
        get_transform()->set_position(Vector3(pouchPosition.x, pouchPosition.y, kCritterZ));
        EnterState(3);
        return;
    }
    // The clip is enabled just for this one sample and timed by stateTime, so that it moves in
    // step with the physics and does not play by itself.
    clip->set_enabled(true);
    clip->set_time(stateTime);
    clip->set_weight(1);
    animation->Sample();
    clip->set_enabled(false);
    Ref<Transform> transform = get_transform();
    // The sampled position is the authored one. u and w run from 0 at the clip's start point to 1
    // at its end point, and the same fractions are then applied between this critter's start and
    // its pouch. A sampled x of -30.1676, halfway, gives u = 0.5 and an x midway to the pouch.
    const Vector3 sampled = transform->get_position();
    const float u = (sampled.x - kClipStartX) / (kClipEndX - kClipStartX);
    const float w = (sampled.y - kClipStartY) / (kClipEndY - kClipStartY);
    transform->set_position(Vector3(startPosition.x + u * (pouchPosition.x - startPosition.x),
                                    startPosition.y + w * (pouchPosition.y - startPosition.y), kCritterZ));
    if (stateTime >= clip->get_length())
        EnterState(3);
}

float NoiseCritter::PullAt(float seconds) { return std::min(std::sqrt(17.0f * std::max(seconds, 0.0f)), kMaxPull); }

NoiseCritter::AimModel NoiseCritter::Model() const
{
    AimModel model;
    Ref<Rigidbody> body = const_cast<NoiseCritter*>(this)->GetComponent<Rigidbody>();
    model.mass = body ? body->get_mass() : 1.0f;
    model.drag = body ? body->get_drag() : 0.0f;
    model.launchForce = launchForce;
    model.nearBoost = nearBoost;
    return model;
}

void NoiseCritter::StepPulling(float dt)
{
    stateTime += dt;
    const float pull = PullAt(stateTime);
    Ref<Transform> transform = get_transform();
    const Vector3 t = target->get_transform()->get_position();
    Ref<Rigidbody> targetBody = target->get_rigidbody();
    const Vector3 v = targetBody ? targetBody->get_velocity() : Vector3(0, 0, 0);
    // Acceleration is the change of velocity per step, which is jumpy, so it is smoothed: a
    // constant value is about 64 percent reached after 20 steps, as 0.95 to the 20th is 0.36.
    // EnterState sets lastTargetVelocity, or the first difference would count the target's whole
    // speed.
    const Vector3 a = dt > 0 ? (v - lastTargetVelocity) * (1.0f / dt) : Vector3(0, 0, 0);
    targetAcceleration = targetAcceleration * 0.95f + a * 0.05f;
    lastTargetVelocity = v;
    const Vector3 own = transform->get_position();
    // Looks ahead by the time a flight at the guessed speed would take: from 7 units away, 7 / 35
    // = 0.2 s. This point decides just the facing; the aim uses SolveAim.
    const Vector3 predicted = t + v * ((own - t).get_magnitude() / kTargetSpeedGuess);
    if (predicted.x > own.x && !facingFlipped)
    {
        const Vector3 scale = transform->get_localScale();
        transform->set_localScale(Vector3(-scale.x, scale.y, scale.z));
        facingFlipped = true;
    }
    const Vector3 s = SolveAim(Model(), Vector3(t.x, t.y, 0) - pouchPosition, v, targetAcceleration * 0.5f);
    // SolveAim returns the way to pull, away from the shot, so the negative weight turns it into
    // the way to fly. Mixing in a fifth of the new answer at each step evens out sudden changes.
    // The length does not matter, as it is normalized next.
    aim = s * -0.2f + aim * 0.8f;
    const Vector3 u = aim.get_normalized();
    Vector3 at = pouchPosition - u * pull;
    at.z = kCritterZ;
    transform->set_position(at);
    if (pull >= kFullPull)
    {
        // Frozen here, because StepLaunching needs the release direction to tell when the critter
        // has passed the pouch. The body must stop being kinematic before forces can move it.
        launchDirection = u;
        if (Ref<Rigidbody> body = GetComponent<Rigidbody>())
            body->set_isKinematic(false);
        EnterState(4);
        PlaySound(true);
    }
    // The band is held kPouchLead beyond the critter on the side away from the shot: with a pull
    // of 2 the offset is 2.45 long in the plane.
    if (slingshot)
        slingshot->SetOffset((at - pouchPosition) - u * kPouchLead);
}

void NoiseCritter::StepLaunching()
{
    const Vector3 own = get_transform()->get_position();
    const Vector3 r = pouchPosition - Vector3(own.x, own.y, 0);
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>())
        body->AddForce(r * launchForce, ZelvoEngine::ForceMode::Force);
    // The force above grows with the distance from the pouch, like a spring. Once the critter
    // passes the pouch, r turns over, its dot product with the launch direction falls to 0 or
    // below, and the flight begins.
    if (Vector3::Dot(launchDirection, r.get_normalized()) <= 0)
    {
        EnterState(5);
        if (slingshot)
            slingshot->ResetBands();
    }
    if (slingshot)
        slingshot->SetOffset((own - pouchPosition) - r.get_normalized() * kPouchLead);
}

void NoiseCritter::StepFlying()
{
    Ref<Rigidbody> body = GetComponent<Rigidbody>();
    if (!body)
        return;
    const Vector3 v = body->get_velocity();
    const float speed = v.get_magnitude();
    if (lastSpeed - speed > kHardImpactDrop)
    {
        SetVisualState(kImpactState);
        hardImpact = true;
    }
    lastSpeed = speed;
    const Vector3 own = get_transform()->get_position();
    const Vector3 t = target->get_transform()->get_position();
    // Half of the squared distance is about 0.71 of the distance: with the pouch 10 from the
    // target, near starts at 7.07. Simulate uses the same rule for the boost, so the aim accounts
    // for it.
    const bool near = (own - t).get_sqrMagnitude() < 0.5f * (pouchPosition - t).get_sqrMagnitude();
    if (nearBoost > 0 && !boosted && near)
    {
        boosted = true;
        body->set_velocity(v * nearBoost);
    }
    if (splitSetting > 0 && !split && near)
        Split();
    // Smoothed so that a single slow step, as in a bounce, does not count as landing.
    smoothedSpeed = 0.8f * smoothedSpeed + 0.2f * speed;
    if (smoothedSpeed < kLandingSpeed && !landed)
        Land();
    // Land may have just set state 6 and restored the radius. In flight the radius grows with
    // speed but does not fall below baseRadius: a speed of 60 gives 0.75 * 0.02 * 60 = 0.9.
    if (state == 5)
        if (Ref<ZelvoEngine::SphereCollider> sphere = GetComponent<ZelvoEngine::SphereCollider>())
            sphere->set_radius(std::max(0.75f * 0.02f * speed, baseRadius));
}

void NoiseCritter::Land()
{
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(String::FromUtf8(kLandedLayer));
    if (layer >= 0)
        get_gameObject()->set_layer(layer);
    landed = true;
    EnterState(6);
    if (Ref<ZelvoEngine::SphereCollider> sphere = GetComponent<ZelvoEngine::SphereCollider>())
        sphere->set_radius(baseRadius);
    Ref<ZelvoEngine::Collider> own = GetComponent<ZelvoEngine::Collider>();
    // Undoes this critter's own IgnoreCollisionWith calls; pairs recorded by another critter are
    // restored when that one lands.
    for (int32_t i = 0; own && i < ignoredColliders->get_Count(); ++i)
        if (Ref<ZelvoEngine::Collider> other = ignoredColliders->get_Item(i))
            ZelvoEngine::Physics::IgnoreCollision(own, other, false);
    if (!taggedContact)
        ReportOnce(kCleanLandingKey, kCleanLandingAchievement);
}

void NoiseCritter::Split()
{
    split = true;
    Ref<Rigidbody> body = GetComponent<Rigidbody>();
    const Vector3 v = body ? body->get_velocity() : Vector3(0, 0, 0);
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<NoiseCritter> copies[2];
    // The critter itself flies on between two copies turned 7.5 degrees to either side. InitAsCopy
    // marks each copy as split, so they do not split again.
    for (int32_t i = 0; i < 2; ++i)
    {
        Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(get_gameObject().Get()));
        copies[i] = clone ? clone->GetComponent<NoiseCritter>() : nullptr;
        if (!copies[i])
            continue;
        const float angle = i == 0 ? kSplitAngle : -kSplitAngle;
        // The velocity must be set before InitAsCopy, whose EnterState(5) takes smoothedSpeed from
        // it; starting from rest, the copy could soon count as landed.
        if (Ref<Rigidbody> copyBody = clone->GetComponent<Rigidbody>())
            copyBody->set_velocity(ZelvoEngine::Quaternion::AngleAxis(angle, Vector3(0, 0, 1)) * v);
        IgnoreCollisionWith(clone->GetComponent<ZelvoEngine::Collider>());
        copies[i]->InitAsCopy(Ref<NoiseCritter>(this));
        copies[i]->SetAlert(false);
        if (director)
            director->RegisterRunSpawnedObject(clone);
    }
    if (copies[0] && copies[1])
        copies[0]->IgnoreCollisionWith(copies[1]->GetComponent<ZelvoEngine::Collider>());
}

// stateTime goes back to 0 because each timed state measures its own time. The values read below
// are starting points: the flight's smoothed speed, the target's velocity for the first
// acceleration, and the place where the jump begins.
void NoiseCritter::EnterState(int32_t next)
{
    state = next;
    stateTime = 0;
    if (next == 5)
        if (Ref<Rigidbody> body = GetComponent<Rigidbody>())
            smoothedSpeed = body->get_velocity().get_magnitude();
    if (next == 3 && target)
        if (Ref<Rigidbody> targetBody = target->get_rigidbody())
            lastTargetVelocity = targetBody->get_velocity();
    if (next == 2)
        startPosition = get_transform()->get_position();
}

void NoiseCritter::SetAlert(bool show)
{
    // Copies do not get their marker from Start, so it is looked up here when missing.
    if (!alertMarker)
        if (Ref<Transform> alert = get_transform()->Find(String::FromUtf8(kAlertName)))
            alertMarker = alert->get_gameObject();
    if (alertMarker)
        alertMarker->SetActive(show);
    alertTime = show ? 0.5f : 0.0f;
}

void NoiseCritter::IgnoreCollisionWith(Ref<ZelvoEngine::Collider> other)
{
    Ref<ZelvoEngine::Collider> own = GetComponent<ZelvoEngine::Collider>();
    if (!own || !other)
        return;
    ZelvoEngine::Physics::IgnoreCollision(own, other);
    ignoredColliders->Add(other);
}

void NoiseCritter::InitAsCopy(Ref<NoiseCritter> source)
{
    EnterState(5);
    if (Ref<Rigidbody> body = GetComponent<Rigidbody>())
        body->set_isKinematic(false);
    visualStates = GetComponent<VisualStateSwitcher>();
    SetVisualState(kFlyingState);
    split = true;
    // Taken from the source, since the cloned collider may carry the radius enlarged by speed.
    if (source)
        baseRadius = source->baseRadius;
}

managed::IEnumerator NoiseCritter::PlayStateDelayed(Ref<String> stateName, float delay)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    if (visualStates)
        visualStates->SetState(stateName);
}

void NoiseCritter::SetVisualState(const char* name)
{
    if (visualStates)
        visualStates->SetState(String::FromUtf8(name));
}

void NoiseCritter::PlaySound(bool launch)
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    Ref<ZelvoEngine::AudioSource> sound = sounds ? (launch ? sounds->critterLaunch : sounds->critterWake) : nullptr;
    if (player && sound)
        player->PlayOneShotImpl(sound);
}

// The contact's other collider is what the critter hit; its own collider never carries the tag.
void NoiseCritter::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision ? collision->get_contacts() : nullptr;
    Ref<String> tag = String::FromUtf8(kCritterTargetTag);
    for (int32_t i = 0; contacts && i < contacts->GetLength(); ++i)
    {
        Ref<ZelvoEngine::Collider> other = contacts->Data()[i].get_otherCollider();
        if (other && tag->Equals(other->get_tag().Get()))
        {
            taggedContact = true;
            ReportOnce(kTargetHitKey, kTargetHitAchievement);
            return;
        }
    }
}

void NoiseCritter::ReportOnce(const char* key, const char* achievement)
{
    // Without a reporter or a store nothing is marked, so a later event can still be reported. The
    // flag is stored before the report, and with split copies it keeps the first one's report from
    // being repeated.
    if (!AchievementReporter::get_IsInstantiated() || !ProgressStore::Store)
        return;
    Ref<String> flag = String::FromUtf8(key);
    if (ProgressStore::GetBool(flag, false, ProgressStore::LocalStore, nullptr))
        return;
    ProgressStore::SetBool(flag, true, ProgressStore::LocalStore);
    AchievementReporter::get_Instance()->ReportProgress(String::FromUtf8(achievement), 100.0);
}

float NoiseCritter::NoiseOf(Ref<GameObject> object, Vector3 position)
{
    Ref<AudioLoudness> loudness = object ? object->GetComponent<AudioLoudness>() : nullptr;
    if (!loudness)
        return 0;
    const float level = loudness->GetLoudness();
    // A sound of no authored volume reports infinity: it is taken as silent.
    if (!(level > 0) || !std::isfinite(level))
        return 0;
    // Falls off with distance: a level of 1 is 0.5 at 1.9 units. The 0.1 keeps a source at the
    // same spot from dividing by 0; it counts tenfold there.
    return level / ((position - object->get_transform()->get_position()).get_magnitude() + 0.1f);
}

float NoiseCritter::NoiseAt(Vector3 position)
{
    Ref<SoundPlayer> player = SoundPlayer::get_IsInstantiated() ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return 0;
    float sum = 0;
    for (const Ref<SoundPlayer::SourceList>& list : {player->get_OneShots(), player->get_AttachedOneShots(), player->get_LoopSources()})
        for (int32_t i = 0; list && i < list->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> source = list->get_Item(i))
                sum += NoiseOf(source->get_gameObject(), position);
    return sum;
}

// Returns how near a shot gets to the moving target. Positions are relative to the pouch, t and w
// are the target's position and velocity, and of pull just the direction counts, as it is rescaled
// to kAimPull.
float NoiseCritter::Simulate(const AimModel& model, Vector3 pull, Vector3 t, Vector3 w, Vector3 a)
{
    const float m = model.mass > 0 ? model.mass : 1.0f;
    const float k = model.launchForce;
    Vector3 p = pull.get_normalized() * kAimPull;
    const Vector3 start = p * -1.0f;
    Vector3 v(0, 0, 0);
    for (int32_t i = 0; i < kBandSteps; ++i)
    {
        // The band phase mirrors StepLaunching: spring force plus gravity until the body passes
        // the pouch at the origin. c is taken before the move, so the step that finds it at 0 or
        // below still counts.
        const float c = Vector3::Dot(start, (p * -1.0f).get_normalized());
        const Vector3 force = p * -k + Vector3(0, m * kGravity, 0);
        v = v + force * (kAimDt / m);
        p = p + v * kAimDt;
        w = w + a * kAimDt;
        t = t + w * kAimDt;
        if (!(c > 0))
            break;
    }
    float best = (p - t).get_sqrMagnitude();
    bool boostedNow = false;
    for (int32_t i = 0; i < kFlightSteps; ++i)
    {
        const Vector3 force = Vector3(0, m * kGravity, 0) - v * model.drag;
        v = v + force * (kAimDt / m);
        p = p + v * kAimDt;
        w = w + a * kAimDt;
        t = t + w * kAimDt;
        const float e = (p - t).get_sqrMagnitude();
        if (model.nearBoost > 0 && !boostedNow)
        {
            if (e < t.get_sqrMagnitude() * 0.5f)
            {
                v = v * model.nearBoost;
                boostedNow = true;
            }
        }
        // The first growth of the distance ends the flight, and the value just before it is the
        // closest approach. Squares are compared, and the root is taken once at the end.
        if (best < e)
            return std::sqrt(best);
        best = e;
    }
    return std::sqrt(best);
}

Vector3 NoiseCritter::SolveAim(const AimModel& model, Vector3 t, Vector3 w, Vector3 a)
{
    // The pull points away from the target: for a target at (3, 3) theta is -135 degrees.
    const float theta = std::atan2(-t.y, -t.x);
    const float first = Simulate(model, AimVector(theta + kAimNudge), t, w, a);
    const float second = Simulate(model, AimVector(theta - kAimNudge), t, w, a);
    // The side of theta with the smaller miss sets the direction of the search.
    float direction = -1;
    float current = theta;
    float best = first;
    Vector3 result = AimVector(theta - kAimNudge);
    if (first < second)
    {
        direction = 1;
        current = theta - kAimNudge;
        best = second;
        result = AimVector(theta + kAimNudge);
    }
    float step = kAimStep;
    // A candidate that comes closer is kept and the step stays as it is; one that does not halves
    // the step, from 10 degrees to 5 and then 2.5.
    for (int32_t pass = 1; pass <= 6; ++pass)
    {
        const float candidate = current + step * direction;
        const float d = Simulate(model, AimVector(candidate), t, w, a);
        if (d < best)
        {
            best = d;
            current = candidate;
            result = AimVector(candidate);
            continue;
        }
        step *= 0.5f;
        // After the last pass no candidate would use a new direction.
        if (pass > 5)
            continue;
        const Vector3 probe(std::cos(current + step * 0.1f * direction * kDegree),
                            std::sin(current + step * direction * kDegree), 0);
        if (Simulate(model, probe * kAimPull, t, w, a) > best)
            direction = -direction;
    }
    return result;
}
}  // namespace Game
