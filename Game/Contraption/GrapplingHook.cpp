/*
 * Runs the hook as a state machine: Toggle starts a shot or lets go, FixedUpdate moves the state
 * on, and Update stretches the rope picture. A shot goes from armed to flying, to attached if the
 * hook sticks, then through retracting and re-arming back to armed. One hook object serves every
 * shot: OnContraptionStart creates it as a child of the part, and SetupRope resets it and switches
 * it off until Fire. Because it is a child, its local position gives the rope length. Without a
 * usable prefab canFire is false and FixedUpdate returns before the states.
 */
#include "Game/Contraption/GrapplingHook.h"

#include <algorithm>
#include <cmath>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/HookProjectile.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::GrapplingHook, Game::kGameImage, "", "GrapplingHook")
{
    MANAGED_FIELD(ropeVisualDepth).Private();
    MANAGED_FIELD(solverIterations).Private();
    MANAGED_FIELD(loadedHook).Private();
    MANAGED_FIELD(ropeVisual).Private();
    MANAGED_FIELD(hookObject).Private().NotSerialized();
    MANAGED_FIELD(hook).Private().NotSerialized();
    MANAGED_FIELD(hookPrefab);
    MANAGED_FIELD(isFired).Private();
    MANAGED_FIELD(canFire).Private();
    MANAGED_FIELD(state).Private();
    MANAGED_FIELD(retractTimeout);
    MANAGED_FIELD(flightTimeout);
    MANAGED_FIELD(fireDirection);
    MANAGED_FIELD(mountVisuals).Private().NotSerialized();
    MANAGED_FIELD(reelSound).Private().NotSerialized();
    MANAGED_FIELD(ropeJoint).Private().NotSerialized();
    MANAGED_FIELD(fireTime).Private();
    MANAGED_FIELD(releaseTime).Private();
    MANAGED_FIELD(attachLength).Private();
    MANAGED_FIELD(ropeSpring);
    MANAGED_FIELD(minRopeLength);
    MANAGED_FIELD(maxRopeLength);
    MANAGED_FIELD(reelSpeed);
    MANAGED_FIELD(reloadDelay);
    MANAGED_FIELD(lastRearmTime).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::ConfigurableJointMotion;
using ZelvoEngine::GameObject;
using ZelvoEngine::Time;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kHookLargest = 1.0e6f;
constexpr int32_t kMostSolverIterations = 255;

Ref<GameObject> FindHookChild(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent->Find(managed::String::FromUtf8(name));
    return child ? child->get_gameObject() : nullptr;
}

void ShowHookPiece(const Ref<GameObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

Ref<SoundLibrary> HookSounds() { return GameDataRegistry::GetSounds(); }
}  // namespace

void GrapplingHook::CheckSettings()
{
    retractTimeout = CheckSetting(retractTimeout, 0.0f, kHookLargest, 4.0f, "retractTimeout", this);
    flightTimeout = CheckSetting(flightTimeout, 0.0f, kHookLargest, 2.5f, "flightTimeout", this);
    reloadDelay = CheckSetting(reloadDelay, 0.0f, kHookLargest, 0.1f, "reloadDelay", this);
    ropeSpring = CheckSetting(ropeSpring, 0.0f, kHookLargest, 0.0f, "ropeSpring", this);
    reelSpeed = CheckSetting(reelSpeed, 0.0f, kHookLargest, 0.0f, "reelSpeed", this);
    // The maximum is checked before the minimum because it serves as the upper bound of that
    // second check.
    maxRopeLength = CheckSetting(maxRopeLength, 0.0f, kHookLargest, 10.0f, "maxRopeLength", this);
    minRopeLength = CheckSetting(minRopeLength, 0.0f, maxRopeLength, 0.0f, "minRopeLength", this);
    // Only values above the bound are checked, as a negative count is a valid request for
    // SetupRope to derive one.
    if (solverIterations > kMostSolverIterations)
        solverIterations = CheckSetting(solverIterations, -1, kMostSolverIterations, "solverIterations", this);
    if (!std::isfinite(fireDirection.x) || !std::isfinite(fireDirection.y) || !std::isfinite(fireDirection.z) ||
        !(fireDirection.get_magnitude() > 0))
    {
        ReportSettingProblem(this, "fireDirection is zero or not finite; (1, 0, 0) is used");
        fireDirection = Vector3(1, 0, 0);
    }
}

void GrapplingHook::Awake()
{
    Initialize();
    Ref<Transform> own = get_transform();
    mountVisuals = managed::Array<Ref<GameObject>>::New(8);
    for (int i = 0; i < 8; ++i)
    {
        (*mountVisuals)[i] = FindHookChild(own, kMountNames[i]);
        ShowHookPiece((*mountVisuals)[i], false);
    }
    ropeVisual = FindHookChild(own, kRopeVisualName);
    if (ropeVisual)
    {
        ShowHookPiece(ropeVisual, false);
        // Update centres the rope between part and hook, which can shift its depth, so the
        // original local z is kept here and put back there.
        ropeVisualDepth = ropeVisual->get_transform()->get_localPosition().z;
    }
    fineRotation = true;
    loadedHook = FindHookChild(own, kLoadedHookName);
    isFired = false;
    CheckSettings();
}

void GrapplingHook::OnCreatedForPlacement() { PartBase::SetRotation(0); }

void GrapplingHook::OnContraptionStart()
{
    if (!hookPrefab)
    {
        ReportSettingProblem(this, "hookPrefab is missing; the hook cannot fire");
        canFire = false;
        return;
    }
    Ref<Transform> own = get_transform();
    hookObject = managed::Cast<GameObject>(
        ZelvoEngine::Object::Instantiate(hookPrefab.Get(), own->get_position(), own->get_rotation()));
    hook = hookObject ? hookObject->GetComponent<HookProjectile>() : nullptr;
    if (!hook)
    {
        ReportSettingProblem(this, "hookPrefab has no HookProjectile; the hook cannot fire");
        if (hookObject)
            ZelvoEngine::Object::Destroy(hookObject.Get());
        hookObject = nullptr;
        canFire = false;
        return;
    }
    hookObject->get_transform()->set_parent(own);
    hookObject->SetActive(true);
    SetupRope();
    canFire = true;
}

// Resets the hook to its place on the part, at the start and again from Rearm; hookObject and hook
// must exist. The object is active while this runs because IgnoreHookCollisions returns early for
// an inactive one, and it is switched off as the last step.
void GrapplingHook::SetupRope()
{
    hookObject->SetActive(true);
    ropeJoint = hookObject->GetComponent<ZelvoEngine::ConfigurableJoint>();
    if (!ropeJoint)
        ropeJoint = hookObject->AddComponent<ZelvoEngine::ConfigurableJoint>();
    ropeJoint->set_projectionMode(static_cast<ZelvoEngine::JointProjectionMode>(2));
    ropeJoint->set_zMotion(ConfigurableJointMotion::Locked);
    // Free x and y let the hook fly without the rope holding it; the limit set below acts only
    // after LimitRope switches these axes to Limited.
    ropeJoint->set_xMotion(ConfigurableJointMotion::Free);
    ropeJoint->set_yMotion(ConfigurableJointMotion::Free);
    ZelvoEngine::SoftJointLimit limit;
    limit.limit = maxRopeLength;
    limit.bounciness = 0.8f;
    limit.spring = ropeSpring;
    limit.damper = 2.0f;
    ropeJoint->set_linearLimit(limit);
    ropeJoint->set_connectedBody(body);
    ShowHookPiece(ropeVisual, false);
    IgnoreHookCollisions();
    Ref<Transform> hookTransform = hookObject->get_transform();
    hookTransform->set_localPosition(Vector3(0, 0, 0));
    hookTransform->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    // A negative setting is replaced by 1.6 times the body's own count, rounded down: 6 gives 9.
    // The result is stored, so later calls reuse it instead of scaling the raised count again.
    // Zero leaves the body's count alone.
    if (solverIterations < 0 && hook->Body())
    {
        solverIterations = static_cast<int32_t>(static_cast<float>(hook->Body()->get_solverIterationCount()) * 1.6f);
        solverIterations = std::clamp(solverIterations, 1, kMostSolverIterations);
    }
    if (solverIterations > 0 && hook->Body())
        hook->Body()->set_solverIterationCount(solverIterations);
    state = kArmed;
    hookObject->SetActive(false);
}

// Stops the hook from colliding with its own part and that part's holder. FixedUpdate repeats
// this, so the pairs are set again after Fire reactivates the hook.
void GrapplingHook::IgnoreHookCollisions()
{
    if (!partCollider || !hookObject || !hookObject->get_activeSelf())
        return;
    Ref<ZelvoEngine::Collider> hookCollider = hookObject->GetComponent<ZelvoEngine::Collider>();
    if (!hookCollider)
        return;
    ZelvoEngine::Physics::IgnoreCollision(partCollider, hookCollider);
    if (holder && holder->partCollider)
        ZelvoEngine::Physics::IgnoreCollision(holder->partCollider, hookCollider);
}

void GrapplingHook::SetupRigidbody()
{
    if (loadedHook)
        loadedHook->get_transform()->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    get_transform()->set_localRotation(
        ZelvoEngine::Quaternion::AngleAxis(GetRotationAngle(rotation), Vector3::get_forward()));
    PartBase::SetupRigidbody();
    if (body)
        body->set_collisionDetectionMode(ZelvoEngine::CollisionDetectionMode::Continuous);
}

// Rotations below 4 use brackets 0 to 3 and the others 4 to 7, each tied to one neighbour report.
// For r = 1 with n[0] and n[3] set, brackets 1 and 3 show; for r = 5 the same reports show 7 and
// 5. With no neighbour at all, bracket 3 shows for either group.
void GrapplingHook::MountsShown(int32_t r, const bool n[4], bool shown[8])
{
    const bool straight = r < 4;
    shown[0] = straight && n[2];
    shown[1] = straight && n[0];
    shown[2] = straight && n[1];
    const bool fourth = straight && n[3];
    shown[3] = (n[0] || n[1] || n[2] || fourth) ? fourth : straight;
    shown[4] = !straight && n[2];
    shown[5] = !straight && n[3];
    shown[6] = !straight && n[1];
    shown[7] = !straight && n[0];
    if (!n[0] && !n[1] && !n[2] && !n[3])
        shown[3] = true;
}

void GrapplingHook::OnNeighbourChanged()
{
    bool n[4] = {};
    // The modulo folds both rotation groups onto four directions: rotation 5 with k = 2 asks about
    // direction 3. Without a contraption the reports stay false and bracket 3 shows.
    for (int32_t k = 0; k < 4; ++k)
        n[k] = contraption && contraption->CanConnectToward(Ref<PartBase>(this), (rotation + k) % 4);
    bool shown[8];
    MountsShown(rotation, n, shown);
    for (int i = 0; mountVisuals && i < 8; ++i)
        ShowHookPiece((*mountVisuals)[i], shown[i]);
    ShowHookPiece(ropeVisual, false);
}

void GrapplingHook::PlayAt(const Ref<ZelvoEngine::AudioSource>& sound, Vector3 at)
{
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sound && player)
        player->PlayAtPosition(sound, at.x, at.y, at.z);
}

Vector3 GrapplingHook::HookPosition() { return hookObject ? hookObject->get_transform()->get_position() : Vector3(); }

float GrapplingHook::RopeLength()
{
    return hookObject ? hookObject->get_transform()->get_localPosition().get_magnitude() : 0.0f;
}

// isFired stays true from Fire until Rearm, so a press while the hook is being pulled back does
// nothing. With a reloadDelay of 0.1, a press 0.05 s after re-arming is ignored too.
void GrapplingHook::Toggle()
{
    if (!isFired && CanActivate() && Time::get_time() - lastRearmTime > reloadDelay)
    {
        Fire();
        return;
    }
    if (state == kFlying || state == kAttached)
        Release();
}

void GrapplingHook::Fire()
{
    if (!hook)
        return;
    state = kFlying;
    isFired = true;
    // The hook must be active before the impulse below, since forces have no effect on the body of
    // an inactive object.
    ShowHookPiece(hookObject, true);
    ShowHookPiece(ropeVisual, true);
    Ref<SoundLibrary> sounds = HookSounds();
    PlayAt(sounds ? sounds->hookFire : nullptr, get_transform()->get_position());
    fireTime = Time::get_time();
    if (loadedHook)
    {
        hookObject->get_transform()->set_position(loadedHook->get_transform()->get_position());
        ShowHookPiece(loadedHook, false);
    }
    // fireDirection is in the part's own space. Normalising makes the impulse 20 whatever its
    // length, so (2, 0, 0) shoots like (1, 0, 0).
    if (hook->Body())
        hook->Body()->AddForce(Vector3::Normalize(get_transform()->TransformDirection(fireDirection)) * 20.0f,
                             ZelvoEngine::ForceMode::Impulse);
}

void GrapplingHook::Release()
{
    Ref<SoundLibrary> sounds = HookSounds();
    PlayAt(sounds ? sounds->hookRelease : nullptr, get_transform()->get_position());
    state = kRetracting;
    // This hook's state is cleared before ReportSwing, which gives up if AnyHookAttached is true.
    if (contraption)
        contraption->SetHookState(false, GetInstanceID());
    releaseTime = Time::get_time();
    ReportSwing();
}

// Counts a release as a swing when the part is connected to the core, no hook is attached and the
// x speed is above 3 in either direction; exactly 3 does not count. FixedUpdate sets the count
// back to 0 on ground contact, so the second achievement takes two counted releases without a
// reset between them, plus a connected part of kind 32.
void GrapplingHook::ReportSwing()
{
    if (!AchievementReporter::get_IsInstantiated() || !contraption || !body)
        return;
    if (!contraption->IsConnectedToCore(Ref<PartBase>(this), partCollider) || contraption->AnyHookAttached() ||
        !(std::fabs(body->get_velocity().x) > 3))
        return;
    contraption->set_SwingCount(contraption->get_SwingCount() + 1);
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    reporter->ReportProgress(managed::String::FromUtf8(kSwingAchievement), 100.0);
    Ref<PartBase> kind32 = contraption->FindPartOfKind(32);
    if (contraption->get_SwingCount() >= 2 && kind32 && contraption->IsConnectedToCore(kind32, kind32->partCollider))
        reporter->ReportProgress(managed::String::FromUtf8(kSwingWithKind32Achievement), 100.0);
}

// Can be called on every step: the reference is cleared the first time, so later calls return at
// once.
void GrapplingHook::StopReel()
{
    if (!reelSound)
        return;
    if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
        player->StopLoop(reelSound);
    reelSound = nullptr;
}

void GrapplingHook::SetRopeLimit(float value)
{
    // The limit is read, changed and written back whole, which keeps the bounciness, spring and
    // damper from SetupRope.
    ZelvoEngine::SoftJointLimit limit = ropeJoint->get_linearLimit();
    limit.limit = value;
    ropeJoint->set_linearLimit(limit);
}

void GrapplingHook::LimitRope()
{
    ropeJoint->set_zMotion(ConfigurableJointMotion::Locked);
    ropeJoint->set_xMotion(ConfigurableJointMotion::Limited);
    ropeJoint->set_yMotion(ConfigurableJointMotion::Limited);
}

void GrapplingHook::FixedUpdate()
{
    IgnoreHookCollisions();
    if (!hook || !ropeJoint)
        return;
    Ref<SoundLibrary> sounds = HookSounds();
    switch (state)
    {
    case kArmed:
        if (loadedHook && !loadedHook->get_activeSelf() && Time::get_time() - lastRearmTime > reloadDelay)
        {
            PlayAt(sounds ? sounds->hookReload : nullptr, HookPosition());
            ShowHookPiece(loadedHook, true);
        }
        break;
    case kFlying:
        // Sticking is tested first, so a hook that attaches in the step in which it runs out of
        // rope or time still counts as attached.
        if (hook->IsAttached())
        {
            state = kAttached;
            attachLength = RopeLength();
            PlayAt(sounds ? sounds->hookAttach : nullptr, HookPosition());
            if (Ref<SoundPlayer> player = SoundPlayer::get_Instance(); player && sounds && sounds->hookReel)
                reelSound = player->PlayAttached(sounds->hookReel, get_transform());
            // The limit starts at the present length, so the rope does not yank the part when
            // LimitRope takes effect in a later step.
            SetRopeLimit(attachLength);
        }
        else if (RopeLength() > maxRopeLength || Time::get_time() - fireTime > flightTimeout)
        {
            PlayAt(sounds ? sounds->hookRelease : nullptr, get_transform()->get_position());
            releaseTime = Time::get_time();
            state = kRetracting;
        }
        break;
    case kAttached:
        StepAttached();
        break;
    case kRetracting:
        StepRetracting();
        break;
    case kRearming:
        Rearm();
        break;
    default:
        break;
    }
    if (contraption && contraption->get_GroundContactFlag())
    {
        contraption->set_GroundContactFlag(false);
        contraption->set_SwingCount(0);
    }
}

void GrapplingHook::StepAttached()
{
    const float length = RopeLength();
    if (contraption)
        contraption->SetHookState(contraption->IsConnectedToCore(Ref<PartBase>(this), partCollider), GetInstanceID());
    if (length < minRopeLength)
    {
        StopReel();
        SetRopeLimit(minRopeLength);
        LimitRope();
        return;
    }
    if (!hook->IsAttached())
        return;
    // The rope may overshoot its maximum by a tenth: with a maximum of 10 it snaps above 11.
    if (length > maxRopeLength * 1.1f)
    {
        Ref<SoundLibrary> sounds = HookSounds();
        PlayAt(sounds ? sounds->hookSnap : nullptr, HookPosition());
        state = kRetracting;
        if (contraption)
            contraption->SetHookState(false, GetInstanceID());
        return;
    }
    LimitRope();
    if (length > minRopeLength)
    {
        // With reelSpeed 2 and a step of 0.02 s the limit shrinks by 0.04 per step, and this
        // shrinking limit draws part and hook together. The test below uses the unclamped value,
        // so the sound stops in the step that reaches the minimum.
        const float limit = ropeJoint->get_linearLimit().limit - reelSpeed * Time::get_fixedDeltaTime();
        SetRopeLimit(std::max(limit, minRopeLength));
        if (limit <= minRopeLength)
            StopReel();
    }
}

void GrapplingHook::StepRetracting()
{
    StopReel();
    // Pulling goes on until the hook is within 1 unit or retractTimeout has passed, so a blocked
    // hook is still re-armed.
    if (Time::get_time() - releaseTime < retractTimeout && RopeLength() > 1)
    {
        hook->Release();
        const Vector3 hookAt = HookPosition();
        const Vector3 toPart = Vector3::Normalize(get_transform()->get_position() - hookAt);
        if (hook->Body())
        {
            hook->Body()->AddForceAtPosition(toPart * 40.0f, hookAt);
            // Turns the present speed fully towards the part, which drops sideways motion and
            // keeps the hook from circling; the force above adds speed in the physics step.
            hook->Body()->set_velocity(toPart * hook->Body()->get_velocity().get_magnitude());
        }
        return;
    }
    state = kRearming;
}

void GrapplingHook::Rearm()
{
    StopReel();
    state = kArmed;
    isFired = false;
    SetupRope();
    if (hook->Body())
        hook->Body()->set_velocity(Vector3(0, 0, 0));
    hook->Release();
    // Starts the reload delay that both Toggle and the armed state wait for.
    lastRearmTime = Time::get_time();
}

void GrapplingHook::Update()
{
    PartBase::Update();
    if (state == kArmed || !body || !hook || !hook->Body() || !ropeVisual)
        return;
    const Vector3 from = get_transform()->get_position();
    const Vector3 to = HookPosition();
    const Vector3 span = to - from;
    Ref<Transform> rope = ropeVisual->get_transform();
    // The rope's up axis is laid along the span, so its y scale sets its length; a span of 4 gives
    // a scale of 5. A zero span has no direction, so the old rotation is kept.
    if (span.get_magnitude() > 0)
        rope->set_rotation(ZelvoEngine::Quaternion::LookRotation(Vector3::get_back(), span));
    const Vector3 scale = rope->get_localScale();
    rope->set_localScale(Vector3(scale.x, span.get_magnitude() * 1.25f, scale.z));
    rope->set_position((from + to) * 0.5f);
    const Vector3 local = rope->get_localPosition();
    rope->set_localPosition(Vector3(local.x, local.y, ropeVisualDepth));
}
}  // namespace Game
