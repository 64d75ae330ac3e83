/*
 * Moves a pusher head through idle, extended and retracting. Toggle starts Fire, which cuts the
 * neighbour's joints and sets the head's drive; FixedUpdate then times the hold, calls
 * StartRetracting and finally ResetHead, which makes the part ready again. The head exists only
 * once OnContraptionStart has created it, and the joint's drives do the moving. The rod is just a
 * visual that PlaceRod stretches between part and head on each fixed step outside idle.
 */
#include "Game/Contraption/SpringPusherPart.h"

#include <cmath>
#include <limits>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::SpringPusherPart, Game::kGameImage, "", "SpringPusherPart")
{
    MANAGED_FIELD(rodDepth).Private();
    MANAGED_FIELD(headSolverIterations).Private();
    MANAGED_FIELD(bodyVisual).Private();
    MANAGED_FIELD(rod).Private();
    MANAGED_FIELD(head).Private().NotSerialized();
    MANAGED_FIELD(headDetail).Private().NotSerialized();
    MANAGED_FIELD(headPrefab);
    MANAGED_FIELD(fired).Private();
    MANAGED_FIELD(canFire).Private();
    MANAGED_FIELD(state).Private();
    MANAGED_FIELD(extension);
    MANAGED_FIELD(sideJitter);
    MANAGED_FIELD(retractTimeout);
    MANAGED_FIELD(holdTime);
    MANAGED_FIELD(driveSpring);
    MANAGED_FIELD(extendTime).Private();
    MANAGED_FIELD(retractTime).Private();
    MANAGED_FIELD(neighbourJoints).Private().NotSerialized();
    MANAGED_FIELD(neighbour).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(ResetHead);
    MANAGED_METHOD(Fire);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::ConfigurableJoint;
using ZelvoEngine::ConfigurableJointMotion;
using ZelvoEngine::GameObject;
using ZelvoEngine::Joint;
using ZelvoEngine::JointDrive;
using ZelvoEngine::Quaternion;
using ZelvoEngine::SoftJointLimit;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Given to the joint's linear limit by Fire; ResetHead puts a default limit back.
constexpr float kPushOutLimitSpring = 0.1f;
constexpr float kRetractDamper = 0.5f;
constexpr float kSideDriveSpring = 10.0f;
constexpr float kProjectionDistance = 0.01f;

Ref<GameObject> PusherChild(const Ref<Transform>& parent, const char* name)
{
    Ref<Transform> child = parent ? parent->Find(managed::String::FromUtf8(name)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

void ShowPusherPiece(const Ref<GameObject>& object, bool active)
{
    if (object)
        object->SetActive(active);
}

// Builds a drive in mode 0 with its spring already set. Fire reads the drive back and changes only
// the mode to 1, so the spring and maximum force chosen here are the ones that push the head out.
JointDrive PusherRestDrive(float spring)
{
    JointDrive drive;
    drive.mode = 0;
    drive.positionSpring = spring;
    drive.positionDamper = 0;
    drive.maximumForce = std::numeric_limits<float>::max();
    return drive;
}

void IgnorePusherPair(const Ref<ZelvoEngine::Collider>& a, const Ref<ZelvoEngine::Collider>& b)
{
    if (a && b)
        ZelvoEngine::Physics::IgnoreCollision(a, b);
}
}  // namespace

void SpringPusherPart::Construct()
{
    PartBase::Construct();
    // Must exist before a run starts, as OnContraptionStart and Fire use the array without a null
    // check.
    neighbourJoints = managed::Array<Ref<Joint>>::New(kJointSlots);
}

void SpringPusherPart::Awake()
{
    Initialize();
    rod = PusherChild(get_transform(), kRodName);
    ShowPusherPiece(rod, false);
    // PlaceRod moves the rod in world space and then needs this depth to put its local z back.
    if (rod)
        rodDepth = rod->get_transform()->get_localPosition().z;
    bodyVisual = PusherChild(get_transform(), kBodyVisualName);
    fired = false;
}

void SpringPusherPart::SetRotation(int32_t index)
{
    rotation = index;
    if (bodyVisual)
        bodyVisual->get_transform()->set_localRotation(
            Quaternion::AngleAxis(GetRotationAngle(index), Vector3::get_forward()));
}

void SpringPusherPart::SetupRigidbody()
{
    // SetRotation had turned the visual. With the part itself turned below, keeping that turn
    // would apply it twice, showing a quarter turn as a half turn.
    if (bodyVisual)
        bodyVisual->get_transform()->set_localRotation(Quaternion::get_identity());
    get_transform()->set_localRotation(Quaternion::AngleAxis(GetRotationAngle(rotation), Vector3::get_forward()));
    PartBase::SetupRigidbody();
    if (body)
        body->set_collisionDetectionMode(static_cast<ZelvoEngine::CollisionDetectionMode>(1));
}

void SpringPusherPart::OnContraptionStart()
{
    PartBase::OnContraptionStart();
    Ref<Transform> transform = get_transform();
    if (headPrefab)
    {
        head = managed::As<GameObject>(
            ZelvoEngine::Object::Instantiate(headPrefab.Get(), transform->get_position(), transform->get_rotation()));
        if (head)
        {
            // As a child of the part, the head has a local position that is its offset from rest,
            // which FixedUpdate measures to see whether it is back.
            head->get_transform()->set_parent(transform);
            headDetail = PusherChild(head->get_transform(), kBodyVisualName);
            head->SetActive(true);
        }
    }
    // Done before the early return below, so the head is at rest and hidden even when no neighbour
    // can be looked up.
    ResetHead();

    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || !director->get_Contraption() || !contraption)
        return;
    const Vector3 offset = DirectionVector(GetButtonIndex());
    neighbour = contraption->GetPartAt(Contraption::Step(gridX, static_cast<int32_t>(offset.x)),
                                       Contraption::Step(gridY, static_cast<int32_t>(offset.y)));
    // Clears joints left from an earlier run; Fire reads the list up to its first empty entry.
    for (int32_t i = 0; i < kJointSlots; ++i)
        neighbourJoints->Data()[i] = nullptr;
    if (neighbour)
    {
        // The entry after the last recorded joint stays empty, so at most 31 are kept.
        int32_t count = contraption->CollectJoints(neighbour, neighbourJoints);
        if (count >= kJointSlots)
            count = kJointSlots - 1;
        neighbourJoints->Data()[count] = nullptr;
    }
    canFire = true;
    // A filled first entry means the neighbour is held by at least one joint. Without the
    // decoration or without such a joint, canFire stays true, even when there is no neighbour at
    // all.
    if (contraption->HasEdgeDecoration() && neighbourJoints->Data()[0])
        canFire = neighbour && neighbour->kind == kSpringPusherKind;
}

Ref<ConfigurableJoint> SpringPusherPart::HeadJoint()
{
    return head ? head->GetComponent<ConfigurableJoint>() : nullptr;
}

// Undoes what Fire and StartRetracting changed on the joint, so each firing starts from the same
// set-up. It runs at the start of a run and after each retraction.
void SpringPusherPart::ResetHead()
{
    if (!head)
        return;
    // The head has to be active while it is set up, since IgnoreHeadCollisions skips an inactive
    // one; it is hidden again at the end.
    head->SetActive(true);
    Ref<ConfigurableJoint> joint = HeadJoint();
    if (!joint)
        joint = head->AddComponent<ConfigurableJoint>();
    if (joint)
    {
        joint->set_connectedBody(get_rigidbody());
        joint->set_angularXMotion(ConfigurableJointMotion::Locked);
        joint->set_angularYMotion(ConfigurableJointMotion::Locked);
        joint->set_angularZMotion(ConfigurableJointMotion::Locked);
        joint->set_xMotion(ConfigurableJointMotion::Locked);
        // With the other axes and all turning locked, the head can slide only along its y axis;
        // Fire may loosen x as well.
        joint->set_yMotion(ConfigurableJointMotion::Limited);
        joint->set_zMotion(ConfigurableJointMotion::Locked);
        joint->set_linearLimit(SoftJointLimit());
        // Brings back the stiff spring that StartRetracting replaced with a weak one.
        joint->set_yDrive(PusherRestDrive(driveSpring));
        joint->set_xDrive(PusherRestDrive(kSideDriveSpring));
        joint->set_targetPosition(Vector3::get_zero());
        joint->set_projectionMode(ZelvoEngine::JointProjectionMode::PositionOnly);
        joint->set_projectionDistance(kProjectionDistance);
    }
    ShowPusherPiece(rod, false);
    ShowPusherPiece(headDetail, false);
    IgnoreHeadCollisions();
    Ref<Transform> headTransform = head->get_transform();
    headTransform->set_localPosition(Vector3::get_zero());
    headTransform->set_localRotation(Quaternion::get_identity());
    if (Ref<ZelvoEngine::Rigidbody> headBody = head->GetComponent<ZelvoEngine::Rigidbody>())
    {
        // Worked out once, while the field is still negative: 6 iterations become 9, as 9.6 is cut
        // down. Without this check, a later reset would raise the already raised count again, from
        // 9 to 14.
        if (headSolverIterations < 0)
            headSolverIterations = static_cast<int32_t>(1.6f * static_cast<float>(headBody->get_solverIterationCount()));
        headBody->set_solverIterationCount(headSolverIterations);
    }
    state = kIdle;
    head->SetActive(false);
}

// Keeps the head from colliding with its own part and with the holder. FixedUpdate repeats the
// call, so the pairs are set again after Fire has reactivated the head.
void SpringPusherPart::IgnoreHeadCollisions()
{
    if (!head || !head->get_activeSelf())
        return;
    Ref<ZelvoEngine::Collider> headCollider = head->get_collider();
    Ref<ZelvoEngine::Collider> own = get_collider();
    IgnorePusherPair(own, headCollider);
    if (holder)
        IgnorePusherPair(holder->get_collider(), headCollider);
}

void SpringPusherPart::Toggle()
{
    // Fired stays set until the retraction has finished, so presses in between do nothing.
    if (fired || !CanActivate())
        return;
    // A delay of 0 skips the only wait in Fire, so the whole firing is carried out in one go.
    StartCoroutine(Fire(0));
}

managed::IEnumerator SpringPusherPart::Fire(float delay)
{
    if (delay > 0)
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    // The check for a negative index keeps two parts that both have a group index of -1 from
    // counting as one group.
    if (neighbour && groupIndex >= 0 && groupIndex == neighbour->groupIndex)
    {
        // Cut once: emptied entries stay empty, so later firings in the run only push.
        for (int32_t i = 0; i < kJointSlots && neighbourJoints->Data()[i]; ++i)
        {
            Ref<Joint> joint = neighbourJoints->Data()[i];
            ZelvoEngine::Object::Destroy(joint.Get());
            if (joint)
                if (Ref<PartBase> owner = joint->GetComponent<PartBase>())
                    owner->Detach(true);
            neighbourJoints->Data()[i] = nullptr;
        }
    }
    // State and time are set before the joint is looked up, so a head without a joint still passes
    // through the hold and retraction and becomes ready again.
    state = kExtended;
    fired = true;
    ShowPusherPiece(head, true);
    ShowPusherPiece(rod, true);
    ShowPusherPiece(headDetail, true);
    extendTime = ZelvoEngine::Time::get_time();
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    PlaySound(sounds ? sounds->springPusherExtend : nullptr);

    Ref<ConfigurableJoint> joint = HeadJoint();
    if (!joint)
        co_return;
    // Picks either side with equal chance: a sideJitter of 0.01 aims the head at x -0.01 or 0.01.
    const float side = ZelvoEngine::Random::get_value() < 0.5f ? -sideJitter : sideJitter;
    joint->set_targetPosition(Vector3(side, extension, 0));
    SoftJointLimit limit = joint->get_linearLimit();
    limit.spring = kPushOutLimitSpring;
    joint->set_linearLimit(limit);
    JointDrive drive = joint->get_yDrive();
    drive.mode = 1;
    joint->set_yDrive(drive);
    // Without jitter, x stays locked as ResetHead left it; otherwise it must be freed and its
    // drive switched on for the side target to have an effect.
    if (sideJitter == 0)
        co_return;
    joint->set_xMotion(ConfigurableJointMotion::Limited);
    JointDrive sideDrive = joint->get_xDrive();
    sideDrive.mode = 1;
    joint->set_xDrive(sideDrive);
}

void SpringPusherPart::StartRetracting()
{
    state = kRetracting;
    retractTime = ZelvoEngine::Time::get_time();
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    PlaySound(sounds ? sounds->springPusherRetract : nullptr);
    Ref<ConfigurableJoint> joint = HeadJoint();
    if (!joint)
        return;
    joint->set_targetPosition(Vector3::get_zero());
    JointDrive drive = joint->get_yDrive();
    drive.positionDamper = kRetractDamper;
    // Much weaker than the outward push by default: an extension of 2.5 gives a spring of 5
    // against a driveSpring of 60. The mode set by Fire is kept.
    drive.positionSpring = 2 * extension;
    joint->set_yDrive(drive);
}

void SpringPusherPart::FixedUpdate()
{
    IgnoreHeadCollisions();
    const float now = ZelvoEngine::Time::get_time();
    // The time limit ends a retraction whose head is blocked and cannot come within kBackDistance.
    // This test comes before the hold test, so a retraction started in this step is first checked
    // in the next one.
    if (state == kRetracting && head &&
        (now - retractTime > retractTimeout || head->get_transform()->get_localPosition().get_magnitude() < kBackDistance))
    {
        state = kIdle;
        fired = false;
        ResetHead();
    }
    // With a holdTime of 1, a head fired at time 10 starts back on the first step after 11; a
    // retractTimeout of 1 then ends the retraction soon after 12 at the latest.
    if (state == kExtended && now - extendTime > holdTime)
        StartRetracting();
    if (state != kIdle)
        PlaceRod();
}

void SpringPusherPart::PlaceRod()
{
    if (!rod || !head || !get_rigidbody() || !head->GetComponent<ZelvoEngine::Rigidbody>())
        return;
    const Vector3 from = get_transform()->get_position();
    const Vector3 to = head->get_transform()->get_position();
    Ref<Transform> rodTransform = rod->get_transform();
    // The line to the head is passed as the up direction, so the rod's y axis points along it and
    // the y scale below sets its length.
    rodTransform->set_rotation(Quaternion::LookRotation(Vector3::get_back(), to - from));
    Vector3 scale = rodTransform->get_localScale();
    scale.y = (to - from).get_magnitude();
    rodTransform->set_localScale(scale);
    // The rod is centred halfway because scaling lengthens it both ways: with the head 2.5 away,
    // the y scale is 2.5 and the centre lies 1.25 from the part.
    rodTransform->set_position((from + to) * 0.5f);
    Vector3 local = rodTransform->get_localPosition();
    local.z = rodDepth;
    rodTransform->set_localPosition(local);
}

void SpringPusherPart::PlaySound(const Ref<ZelvoEngine::AudioSource>& sound)
{
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    // Callers pass null when there is no sound library, so a missing sound just means silence.
    if (!sound || !player)
        return;
    const Vector3 at = get_transform()->get_position();
    player->PlayAtPosition(sound, at.x, at.y, at.z);
}
}  // namespace Game
