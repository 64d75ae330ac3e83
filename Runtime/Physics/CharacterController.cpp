/*
 * Keeps a capsule controller of the physics kit in step with the component's stored sizes and its
 * transform. Create builds it from the scaled sizes, and later scale and position changes are
 * pushed into it. Move goes the other way: the kit moves first, then scripts hear of the hits,
 * then the transform takes the result. Root motion and SimpleMove gather gravity in
 * m_VerticalSpeed and pass Move a finished displacement. Until Create succeeds, and after Cleanup,
 * m_Controller is null and the setters work on the stored fields alone.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Controller.h"
#include "Platform/Physics3D/ControllerManager.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/AnimatorMoveData.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeFlags.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Physics/ScriptControllerColliderHit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TimeManager.h"

namespace charactercontroller_detail
{
constexpr int kInteractionUseFilter = 2;
constexpr int kClimbingConstrained = 1;
constexpr float kMoveSharpness = 1.0f;

// The unchecked cast of the receiver holds because InitializeClass registers this handler under
// the controller's own class ID. Without a time manager the step is 0, and without a physics
// manager gravity is 0; in both cases no vertical speed is gathered.
void ControllerRootMotion(Object* receiver, int, MessageData& data)
{
    // The animator's record travels by pointer; the handled flag is written back.
    AnimatorMoveData& move = *static_cast<AnimatorMoveData*>(const_cast<void*>(data.GetPointer()));
    TimeManager* time = GetTimeManager();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    static_cast<CharacterController*>(receiver)->ApplyRootMotion(
        move, time != nullptr ? time->GetDeltaTime() : 0.0f, manager != nullptr ? manager->GetGravity().y : 0.0f);
}

// The controller's own moves of its transform must not come back as transform changes.
class OwnTransformMessagesOff
{
public:
    // The bit belongs to the class, so while a guard lives no controller gets the message, not
    // just the one being moved. The destructor sets true rather than the former value, so an inner
    // guard would end the silence of an outer one.
    OwnTransformMessagesOff() { Set(false); }
    ~OwnTransformMessagesOff() { Set(true); }

private:
    static void Set(bool value)
    {
        if (HasMessageHandlerTable())
            GetMessageHandlerTable().SetSupportBit(kCharacterControllerClassID, kOnTransformChanged.messageIndex,
                                                   value);
    }
};

// Widening float to double is exact, so the kit starts from precisely the transform's numbers.
physics3d::ExtendedVec3 ToExtended(const Vector3f& v)
{
    return physics3d::ExtendedVec3{double(v.x), double(v.y), double(v.z)};
}

bool FiniteFields(float a, float b, float c, float d, float e, float f)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
}
}  // namespace charactercontroller_detail

using namespace charactercontroller_detail;

CharacterController::~CharacterController()
{
    // Inside a destructor the virtual call resolves to this class's version. It has to happen
    // here, because m_Controller is gone by the time the base destructor runs.
    Cleanup();
}

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(kCharacterControllerClassID, kOnAnimatorMoveBuiltin, ControllerRootMotion,
                           kAnimatorMoveMessageParameter);
}

// The numbers repeat the member initialisers in the header; change both together. The centre is
// left out so that TransferRead can replace bad sizes and still keep a good centre.
void CharacterController::ResetSizesAndLimits()
{
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_SkinWidth = 0.08f;
    m_MinMoveDistance = 0.0f;
}

void CharacterController::Reset()
{
    Collider::Reset();
    ResetSizesAndLimits();
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::ResetToContextDefaults()
{
    Collider::ResetToContextDefaults();
    Vector3f center, extents;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->CalculateLocalAABB(center, extents))
    {
        // Height and radius are measured from the local origin to the far side of the box, and
        // m_Center stays as it is. With center (0.1, 1, 0) and extents (0.4, 1, 0.3) the radius is
        // max(0.5, 0.3) = 0.5 and the height 2 * (1 + 1) = 4.
        SetRadius(std::max(center.x + extents.x, center.z + extents.z));
        SetHeight(2.0f * (center.y + extents.y));
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}

void CharacterController::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // An object that is inactive in the hierarchy gets no kit controller here.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        Create(nullptr);
    Collider::AwakeFromLoad(mode);
}

// ---- sizes ----

float CharacterController::GetScaledRadius() const
{
    Transform* transform = GetTransformPtr();
    Vector3f scale = transform != nullptr ? Abs(transform->GetWorldScaleLossy()) : Vector3f(1, 1, 1);
    // A capsule has one radius, so the larger horizontal scale wins: 0.3 under scale (2, 1, -3)
    // gives 0.9. The lower bound keeps a zero scale from producing a radius of 0.
    return std::max(m_Radius * std::max(scale.x, scale.z), kMinimumColliderSize);
}

// m_Height is the full height with both caps, while the kit wants the distance between the cap
// centres, so two radii come off.
float CharacterController::GetScaledHeight() const
{
    Transform* transform = GetTransformPtr();
    Vector3f scale = transform != nullptr ? Abs(transform->GetWorldScaleLossy()) : Vector3f(1, 1, 1);
    const float radius = m_Radius * std::max(scale.x, scale.z);
    const float total = std::max(std::fabs(m_Height * scale.y), kMinimumColliderSize);
    // With the default sizes at scale 1 this is 2.0 - 0.6 = 1.4. A height of 0.5 with radius 0.3
    // would give -0.1 and is raised to kMinimumColliderSize.
    return std::max(total - 2.0f * radius, kMinimumColliderSize);
}

float CharacterController::GetKitSlopeLimit() const
{
    // Degrees become radians first: 45 / 360 * 2 * pi is pi / 4, whose cosine is about 0.707. For
    // 120 degrees the cosine is -0.5, which the next line turns into 0.
    const float cosine = std::cos(m_SlopeLimit / 360.0f * 2.0f * float(M_PI));
    return std::max(cosine, 0.0f);
}

// The kit's position is the capsule's centre, not the transform's origin. Create, SetCenter,
// TransformChanged and Move all go through this point, so they agree on the offset.
Vector3f CharacterController::CenterInWorld() const
{
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

// ---- kit controller ----

void CharacterController::Create(Rigidbody*)
{
    // The body argument is ignored, since the capsule brings its own kit actor. Leaving early here
    // keeps an existing controller, because Cleanup has not run yet.
    physics3d::Scene* scene = GetPhysicsScene();
    physics3d::ControllerManager* manager = GetControllerManager();
    GameObject* gameObject = GetGameObjectPtr();
    if (scene == nullptr || manager == nullptr || gameObject == nullptr)
        return;
    physics3d::CapsuleControllerDesc desc;
    desc.position = ToExtended(CenterInWorld());
    desc.upDirection = 1;
    desc.slopeLimit = GetKitSlopeLimit();
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &GetControllerHitReport();
    desc.interactionFlag = kInteractionUseFilter;
    // The kit holds a raw pointer to this component, so the controller must be released before the
    // component goes away.
    desc.userData = this;
    desc.radius = GetScaledRadius();
    desc.height = GetScaledHeight();
    desc.climbingMode = kClimbingConstrained;
    // The old controller goes before the new one is made, so the component has at most one. This
    // also clears m_Shape, so a refused description leaves both pointers null.
    Cleanup();
    m_Controller = manager->createController(*scene, desc);
    if (m_Controller == nullptr)
    {
        ErrorStringObject("CharacterController: the physics kit refused the controller (a value is out of range).",
                          GetInstanceID());
        return;
    }
    physics3d::Actor* actor = m_Controller->getActor();
    // The shape is borrowed from the controller's actor; m_Shape gives the base class access to it
    // without ownership.
    m_Shape = actor != nullptr && actor->getNbShapes() > 0 ? actor->getShapes()[0] : nullptr;
    if (m_Shape != nullptr)
    {
        m_Shape->userData = this;
        // The layer becomes the collision group, and Move looks up its mask by the same layer.
        m_Shape->setGroup(static_cast<uint16_t>(gameObject->GetLayer()));
    }
    // The flag is kept in the component, so each new kit controller has to be told it.
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    // The controller owns the actor and its shape; the base must not release them.
    m_Shape = nullptr;
    if (m_Controller == nullptr)
        return;
    // The member is cleared before the release, so code that runs during it finds no controller,
    // and a second Cleanup returns early.
    physics3d::CapsuleController* controller = m_Controller;
    m_Controller = nullptr;
    if (physics3d::ControllerManager* manager = GetControllerManager())
        manager->releaseController(*controller);
}

// Both values are sent even if one field changed, because the kit height depends on the radius:
// raising the radius from 0.3 to 0.5 at height 2 lowers it from 1.4 to 1.0.
void CharacterController::ResizeKitController()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->setRadius(GetScaledRadius());
    m_Controller->setHeight(GetScaledHeight());
}

void CharacterController::ScaleChanged()
{
    ResizeKitController();
}

void CharacterController::TransformChanged(int changeMask)
{
    if (m_Controller == nullptr)
        return;
    if ((changeMask & kScaleChanged) != 0)
        ResizeKitController();
    if ((changeMask & kPositionChanged) != 0)
    {
        // An outside change of position is a jump: the capsule is placed there instead of being
        // moved through the scene, and a fall in progress starts again from 0. Move mutes this
        // message for its own changes, which would otherwise wipe the gathered speed at each step.
        m_Controller->setPosition(ToExtended(CenterInWorld()));
        m_VerticalSpeed = 0.0f;
    }
}

AABB CharacterController::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    // Half the distance between the cap centres plus one cap gives the vertical extent: 0.7 + 0.3
    // = 1.0 for the default sizes. The transform's rotation plays no part, as the capsule stays
    // upright.
    const float halfHeight = GetScaledHeight() * 0.5f;
    const float radius = GetScaledRadius();
    return AABB(CenterInWorld(), Vector3f(radius, halfHeight + radius, radius));
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
}

// ---- moving ----

uint32_t CharacterController::Move(const Vector3f& displacement)
{
    // A move refused here or below returns 0 but leaves m_LastFlags alone, so IsGrounded still
    // answers from the last real move.
    if (m_Controller == nullptr)
        return 0;
    if (!CheckFinite(displacement, "Move"))
        return 0;
    GameObject* gameObject = GetGameObjectPtr();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The layer's mask limits what the capsule collides with; without a manager or game object all
    // bits are set.
    const uint32_t groups = manager != nullptr && gameObject != nullptr
                                ? manager->GetLayerCollisionMask(gameObject->GetLayer())
                                : 0xFFFFFFFFu;
    m_Controller->reportSceneChanged();
    const uint32_t flags = m_Controller->move(ToKit(displacement), groups, m_MinMoveDistance, kMoveSharpness);
    // Stored before the messages go out, so a script that asks IsGrounded from its hit callback
    // hears about this move.
    m_LastFlags = flags;

    // The report is shared, so its records are taken into a local vector: a script may call Move
    // again from its callback without disturbing this loop.
    std::vector<ControllerHitRecord> records = GetControllerHitReport().TakeRecords();
    // Scripts must not destroy objects at once while the loop still uses them. The former value is
    // saved and put back on both exits, so a nested Move does not lift the block of the outer one.
    const bool disabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    for (const ControllerHitRecord& record : records)
    {
        // The reference must live until the message is sent, because the message carries just the
        // bare address of the object, beside a pointer to the record.
        managed::Ref<managed::Object> hit = CreateScriptControllerColliderHit(*this, record);
        MessageData data = MessageData::FromPointer(&record, kControllerColliderHitMessageParameter);
        data.extra = reinterpret_cast<uintptr_t>(hit.Get());
        if (gameObject != nullptr)
            gameObject->SendMessageAny(kOnControllerColliderHit, data);
        // A script disabled or destroyed the controller: the move ends here.
        if (m_Controller == nullptr)
        {
            SetDisableImmediateDestruction(disabled);
            return flags;
        }
    }
    SetDisableImmediateDestruction(disabled);

    // Landing ends a fall, while an upward speed is kept even with something below.
    if ((flags & kCollidedBelow) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    Transform* transform = GetTransformPtr();
    if (transform != nullptr)
    {
        const physics3d::ExtendedVec3 filtered = m_Controller->getFilteredPosition();
        const Vector3f target(float(filtered.x), float(filtered.y), float(filtered.z));
        OwnTransformMessagesOff quiet;
        // The transform is shifted by the difference, not set to the target, which is the
        // capsule's centre. At (0, 0, 0) with centre (0, 1, 0) and a kit result of (1, 1, 0), the
        // shift is (1, 0, 0). The guard above must still be alive here.
        transform->SetPosition(transform->GetPosition() + (target - CenterInWorld()));
    }
    return flags;
}

void CharacterController::ApplyRootMotion(AnimatorMoveData& move, float deltaTime, float gravityY)
{
    // A disabled controller leaves the handled flag as it came.
    if (!GetEnabled())
        return;
    m_VerticalSpeed += deltaTime * gravityY;
    const float weight = std::clamp(move.gravityWeight, 0.0f, 1.0f);
    Vector3f delta = move.deltaPosition;
    // The weight blends the fall with the animation's own vertical motion. With a step of 0.02,
    // speed -5, weight 0.25 and an animated 0.04, y becomes -0.1 * 0.25 + 0.04 * 0.75 = 0.005.
    delta.y = deltaTime * m_VerticalSpeed * weight + delta.y * (1.0f - weight);
    Move(delta);
    if (Transform* transform = GetTransformPtr())
        transform->SetRotation(move.rotation);
    move.handled = true;
}

bool CharacterController::SimpleMove(const Vector3f& speed, float deltaTime, float gravityY)
{
    if (!CheckFinite(speed, "SimpleMove"))
        return IsGrounded();
    // The speed restarts at 0 on the ground, yet one step of gravity is added below, so the
    // capsule keeps pressing down and finds the floor again. With gravity -9.81 and a step of 0.02
    // that is a speed of -0.196 and a displacement of about -0.004.
    m_VerticalSpeed = IsGrounded() ? 0.0f : m_VerticalSpeed;
    m_VerticalSpeed += gravityY * deltaTime;
    Move(Vector3f(speed.x * deltaTime, m_VerticalSpeed * deltaTime, speed.z * deltaTime));
    return IsGrounded();
}

// ---- fields ----

void CharacterController::SetRadius(float radius)
{
    if (!CheckFinite(radius, "radius"))
        return;
    m_Radius = radius;
    ResizeKitController();
}

void CharacterController::SetHeight(float height)
{
    if (!CheckFinite(height, "height"))
        return;
    m_Height = height;
    ResizeKitController();
}

// Stored for the next Create, which turns it into a cosine; a live controller is not told here.
void CharacterController::SetSlopeLimit(float degrees)
{
    if (CheckFinite(degrees, "slopeLimit"))
        m_SlopeLimit = degrees;
}

void CharacterController::SetStepOffset(float offset)
{
    if (!CheckFinite(offset, "stepOffset"))
        return;
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(std::max(offset, 0.0f));
}

void CharacterController::SetSkinWidth(float width)
{
    if (CheckFinite(width, "skinWidth"))
        m_SkinWidth = width;
}

// Move reads the field on each call, so a change counts from the next move.
void CharacterController::SetMinMoveDistance(float distance)
{
    if (CheckFinite(distance, "minMoveDistance"))
        m_MinMoveDistance = distance;
}

void CharacterController::SetCenter(const Vector3f& center)
{
    if (!CheckFinite(center, "center"))
        return;
    m_Center = center;
    // The capsule moves and the transform stays where it is; unlike an outside position change,
    // this keeps the vertical speed.
    if (m_Controller != nullptr)
        m_Controller->setPosition(ToExtended(CenterInWorld()));
}

// ---- transfer ----

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // The chain starts at Component, not Collider, so no fields of the collider level are added
    // here.
    Component::Transfer(transfer);
    transfer.Transfer(m_Height, "m_Height", kEditableFieldFlags);
    transfer.Transfer(m_Radius, "m_Radius", kEditableFieldFlags);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kEditableFieldFlags);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kEditableFieldFlags);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kEditableFieldFlags);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    TransferVector3(transfer, m_Center, "m_Center");
}

void CharacterController::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void CharacterController::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // One bad number replaces all six: a nan height also turns a stored radius of 0.5 back into
    // 0.3. The centre is judged separately.
    if (!FiniteFields(m_Height, m_Radius, m_SlopeLimit, m_StepOffset, m_SkinWidth, m_MinMoveDistance))
    {
        WarningStringObject("CharacterController: a stored size or limit is infinity or nan; the defaults are used.",
                            GetInstanceID());
        ResetSizesAndLimits();
    }
    if (!IsFiniteVector(m_Center))
    {
        WarningStringObject("CharacterController: the stored center is infinity or nan; (0, 0, 0) is used.",
                            GetInstanceID());
        m_Center = Vector3f(0, 0, 0);
    }
}

void CharacterController::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void CharacterController::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "CharacterController", this, kNoFieldFlags);
    transfer.SetVersion(2);
    // Using the same Transfer as reading and writing keeps the described layout equal to the
    // stored one.
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace charactercontroller_detail
{
void RegisterClass()
{
    // The parent has to be known before a class that names it is registered.
    RegisterBaseClassIfMissing(kColliderClassID);
    Object::RegisterClass(kCharacterControllerClassID, kColliderClassID, "CharacterController",
                          sizeof(CharacterController), ProduceObject<CharacterController>, false);
}
}

void RegisterCharacterControllerClass()
{
    RegisterClassCallbacks(kCharacterControllerClassID, charactercontroller_detail::RegisterClass,
                           CharacterController::InitializeClass, nullptr, nullptr);
}
