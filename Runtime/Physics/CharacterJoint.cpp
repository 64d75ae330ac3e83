/*
 * Translates the component's axes, twist limits and swing limits into the kit's D6 joint
 * description. Create fills a whole description and loads it, while ApplyFrames and
 * SetEnableCollision read the live joint's description back, change their part and load it again.
 * CalculateWorldFrame builds the joint's axes and, as a side effect, records the frame rotation
 * that Create uses for the drive target. After a read, values that are not finite give way to
 * defaults before anything reaches the kit.
 */
#include "Runtime/Physics/CharacterJoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/JointConversions.h"
#include "Runtime/Physics/JointValueTransfer.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace characterjoint_detail
{
// Sets just the angle; bounciness, spring and damper keep the defaults of SoftJointLimit.
SoftJointLimit Limit(float degrees)
{
    SoftJointLimit limit;
    limit.limit = degrees;
    return limit;
}

JointDrive DefaultRotationDrive()
{
    JointDrive drive;
    drive.mode = 0;
    drive.positionSpring = 50.0f;
    drive.positionDamper = 5.0f;
    drive.maximumForce = 20.0f;
    return drive;
}
}

using namespace characterjoint_detail;

CharacterJoint::CharacterJoint(MemoryLabel label)
    : Zelvo::Joint(label), m_SwingAxis(0, 1, 0), m_LowTwistLimit(Limit(-20.0f)), m_HighTwistLimit(Limit(70.0f)),
      m_Swing1Limit(Limit(40.0f)), m_Swing2Limit(Limit(0.0f)), m_RotationDrive(DefaultRotationDrive()),
      m_TargetAngularVelocity(0, 0, 0)
{
}

void CharacterJoint::Reset()
{
    Zelvo::Joint::Reset();
    // These four angles also stand in the constructor and in TransferRead's defaults; the three
    // places must agree.
    m_LowTwistLimit = Limit(-20.0f);
    m_HighTwistLimit = Limit(70.0f);
    m_Swing1Limit = Limit(40.0f);
    m_Swing2Limit = Limit(0.0f);
    m_RotationDrive = DefaultRotationDrive();
}

void CharacterJoint::CheckConsistency()
{
    Zelvo::Joint::CheckConsistency();
    // A low limit of -200 becomes -180 and a swing of -10 becomes 0. Low and high are not put in
    // order here; Create does that on the description.
    for (SoftJointLimit* twist : {&m_LowTwistLimit, &m_HighTwistLimit})
        twist->limit = std::clamp(twist->limit, -180.0f, 180.0f);
    for (SoftJointLimit* swing : {&m_Swing1Limit, &m_Swing2Limit})
        swing->limit = std::clamp(swing->limit, 0.0f, 180.0f);
}

void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    // A nearly zero axis has no direction to normalise, so the x axis stands in.
    Vector3f a = GetAxis();
    if (SqrMagnitude(a) < kDegenerateLength)
        a = Vector3f(1, 0, 0);
    Vector3f s = m_SwingAxis;
    // Afterwards the two are unit length and perpendicular, so their cross product below is a unit
    // vector too and the matrix is a pure rotation.
    OrthoNormalize(a, s);
    Transform* transform = GetTransformPtr();
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    anchor = transform != nullptr ? transform->TransformPoint(GetAnchor()) : GetAnchor();
    axis = RotateVectorByQuat(rotation, a);
    normal = RotateVectorByQuat(rotation, s);
    const Vector3f third = Cross(axis, normal);
    const Matrix3x3f frame(axis.x, axis.y, axis.z, normal.x, normal.y, normal.z, third.x, third.y, third.z);
    // Taking out the body's rotation leaves the frame relative to the body. For an unrotated body
    // with axis (1, 0, 0) and swing axis (0, 1, 0) the third axis is (0, 0, 1) and the result is
    // the identity.
    m_JointFrameRotation = NormalizeSafe(MatrixToQuaternion(frame)) * Inverse(rotation);
}

void CharacterJoint::SetLimitedAngularMotions(physics3d::D6JointDesc& desc) const
{
    // Repeated after each saveToDesc, so the three angular motions go back as limited whatever was
    // read.
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = physics3d::kD6MotionLimited;
}

void CharacterJoint::Create()
{
    if (GetPhysicsScene() == nullptr)
        return;
    physics3d::D6JointDesc desc;
    // A simulating joint supplies the starting description, so settings not written below carry
    // over; otherwise the description's defaults apply.
    if (m_KitJoint != nullptr && m_KitJoint->getState() == physics3d::kJointSimulating)
        m_KitJoint->saveToDesc(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = physics3d::kD6MotionLocked;
    SetLimitedAngularMotions(desc);
    desc.twistLimit.low = ToKitAngularLimit(m_LowTwistLimit);
    desc.twistLimit.high = ToKitAngularLimit(m_HighTwistLimit);
    // The setters accept a low limit above the high one, such as 30 and -10. The whole entries
    // trade places in the description, and the stored fields keep their order.
    if (desc.twistLimit.low.value > desc.twistLimit.high.value)
        std::swap(desc.twistLimit.low, desc.twistLimit.high);
    desc.swing1Limit = ToKitAngularLimit(m_Swing1Limit);
    desc.swing2Limit = ToKitAngularLimit(m_Swing2Limit);
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = ToKitDrive(m_RotationDrive);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.flags = physics3d::kD6SlerpDrive;
    SetupCommonDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
    if (m_KitJoint == nullptr)
        return;
    Transform* transform = GetTransformPtr();
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    // A quaternion of almost no length cannot be normalised, so the identity is used instead.
    m_TargetRotation = Magnitude(rotation) < kDegenerateLength ? Quaternionf::identity() : Normalize(rotation);
    const Quaternionf& frame = m_JointFrameRotation;
    // Multiplying by the frame and its inverse expresses the body's inverse rotation in the joint
    // frame. For an unrotated body the middle factor is the identity, the two frame factors
    // cancel, and the target is the identity.
    m_KitJoint->setDriveOrientation(ToKit(frame * Inverse(m_TargetRotation) * Inverse(frame)));
}

void CharacterJoint::ApplyFrames(int flags)
{
    if (!IsActiveJoint() || m_KitJoint == nullptr)
        return;
    // Starting from the live description changes the frames while limits and drives stay as they
    // were loaded.
    physics3d::D6JointDesc desc;
    m_KitJoint->saveToDesc(desc);
    SetLimitedAngularMotions(desc);
    CalculateLocalFrames(desc, flags);
    m_KitJoint->loadFromDesc(desc);
}

void CharacterJoint::SetEnableCollision(bool enable)
{
    if (m_KitJoint != nullptr)
    {
        // The live joint takes the change at once through its description; without one, the base
        // class call below is the whole effect.
        physics3d::D6JointDesc desc;
        m_KitJoint->saveToDesc(desc);
        SetLimitedAngularMotions(desc);
        if (enable)
            desc.jointFlags |= physics3d::kJointCollisionEnabled;
        else
            desc.jointFlags &= ~uint32_t(physics3d::kJointCollisionEnabled);
        m_KitJoint->loadFromDesc(desc);
    }
    Zelvo::Joint::SetEnableCollision(enable);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    if (!CheckFinite(axis, "swingAxis"))
        return;
    // Stored as given, without normalising; CalculateWorldFrame straightens a copy when it needs
    // the axis.
    m_SwingAxis = axis;
    ApplyFrames(kAxesAndNormals);
}

template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    // The joint fields shared with the base come in two parts, around this class's own. The order
    // is part of the stored layout.
    TransferLeadingFields(transfer);
    TransferVector3(transfer, m_SwingAxis, "m_SwingAxis");
    TransferSoftJointLimit(transfer, m_LowTwistLimit, "m_LowTwistLimit");
    TransferSoftJointLimit(transfer, m_HighTwistLimit, "m_HighTwistLimit");
    TransferSoftJointLimit(transfer, m_Swing1Limit, "m_Swing1Limit");
    TransferSoftJointLimit(transfer, m_Swing2Limit, "m_Swing2Limit");
    TransferTrailingFields(transfer);
}

void CharacterJoint::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void CharacterJoint::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    SanitizeLoadedFields();
    bool replaced = !IsFiniteVector(m_SwingAxis);
    if (replaced)
        m_SwingAxis = Vector3f(0, 1, 0);
    // The defaults and the pointers below must stay in the same order, since they are paired by
    // index.
    const SoftJointLimit defaults[4] = {Limit(-20.0f), Limit(70.0f), Limit(40.0f), Limit(0.0f)};
    SoftJointLimit* limits[4] = {&m_LowTwistLimit, &m_HighTwistLimit, &m_Swing1Limit, &m_Swing2Limit};
    // One bad part replaces the whole limit: a swing 1 limit of 30 with a nan spring becomes 40
    // with the default spring. The flag collects all cases, so one warning covers the object.
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(limits[i]->limit) || !std::isfinite(limits[i]->bounciness) ||
            !std::isfinite(limits[i]->spring) || !std::isfinite(limits[i]->damper))
        {
            *limits[i] = defaults[i];
            replaced = true;
        }
    if (replaced)
        WarningStringObject("CharacterJoint: a stored swing axis or limit that is infinity or nan is replaced by its "
                            "default.",
                            GetInstanceID());
}

void CharacterJoint::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void CharacterJoint::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "CharacterJoint", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace characterjoint_detail
{
void RegisterClass()
{
    // Registered first, because the next call names it as the parent.
    RegisterBaseClassIfMissing(kJointClassID);
    Object::RegisterClass(kCharacterJointClassID, kJointClassID, "CharacterJoint", sizeof(CharacterJoint),
                          ProduceObject<CharacterJoint>, false);
}
}

void RegisterCharacterJointClass()
{
    RegisterClassCallbacks(kCharacterJointClassID, characterjoint_detail::RegisterClass, nullptr, nullptr, nullptr);
}
