#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/JointConversions.h"
#include "Runtime/Physics/JointValueTransfer.h"
#include "Runtime/Physics/PhysicsConstants.h"

#include <cmath>
#include <utility>

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Platform/Physics3D/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace configurablejoint_detail
{
bool IsFiniteLimit(const SoftJointLimit& limit)
{
    return std::isfinite(limit.limit) && std::isfinite(limit.bounciness) && std::isfinite(limit.spring) &&
           std::isfinite(limit.damper);
}

// An unlimited force may be stored as +infinity; the kit's "no limit" is the largest float.
bool IsUsableDrive(const JointDrive& drive)
{
    return std::isfinite(drive.positionSpring) && std::isfinite(drive.positionDamper) &&
           !std::isnan(drive.maximumForce) && drive.maximumForce != -INFINITY;
}

}

using namespace configurablejoint_detail;

ConfigurableJoint::ConfigurableJoint(MemoryLabel label)
    : Zelvo::Joint(label), m_SecondaryAxis(0, 1, 0), m_XMotion(kFree), m_YMotion(kFree), m_ZMotion(kFree),
      m_AngularXMotion(kFree), m_AngularYMotion(kFree), m_AngularZMotion(kFree), m_RotationDriveMode(0),
      m_ProjectionMode(0), m_ProjectionDistance(0.1f), m_ProjectionAngle(5.0f), m_ConfiguredInWorldSpace(false),
      m_SwapBodies(false)
{
}

void ConfigurableJoint::Reset()
{
    Zelvo::Joint::Reset();
    m_SecondaryAxis = Vector3f(0, 1, 0);
    m_XMotion = m_YMotion = m_ZMotion = kFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_XDrive = m_YDrive = m_ZDrive = m_AngularXDrive = m_AngularYZDrive = m_SlerpDrive = JointDrive();
    m_TargetRotation = Quaternionf::identity();
    m_RotationDriveMode = 0;
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
}

// ---- the kit description ----

void ConfigurableJoint::SetupD6Desc(physics3d::D6JointDesc& desc) const
{
    desc.xMotion = m_XMotion;
    desc.yMotion = m_YMotion;
    desc.zMotion = m_ZMotion;
    desc.twistMotion = m_AngularXMotion;
    desc.swing1Motion = m_AngularYMotion;
    desc.swing2Motion = m_AngularZMotion;
    desc.linearLimit = ToKitLinearLimit(m_LinearLimit);
    desc.swing1Limit = ToKitAngularLimit(m_AngularYLimit);
    desc.swing2Limit = ToKitAngularLimit(m_AngularZLimit);
    desc.twistLimit.low = ToKitAngularLimit(m_LowAngularXLimit);
    desc.twistLimit.high = ToKitAngularLimit(m_HighAngularXLimit);
    if (desc.twistLimit.low.value > desc.twistLimit.high.value)
        std::swap(desc.twistLimit.low, desc.twistLimit.high);
    desc.xDrive = ToKitDrive(m_XDrive);
    desc.yDrive = ToKitDrive(m_YDrive);
    desc.zDrive = ToKitDrive(m_ZDrive);
    desc.twistDrive = ToKitDrive(m_AngularXDrive);
    desc.swingDrive = ToKitDrive(m_AngularYZDrive);
    desc.slerpDrive = ToKitDrive(m_SlerpDrive);
    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = ToKit(m_TargetRotation);
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = ToKitAngle(m_ProjectionAngle);
    desc.flags = m_RotationDriveMode != 0 ? uint32_t(physics3d::kD6SlerpDrive) : 0u;
}

void ConfigurableJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    Vector3f a = GetAxis();
    if (SqrMagnitude(a) < kDegenerateLength)
        a = Vector3f(1, 0, 0);
    Vector3f s = m_SecondaryAxis;
    OrthoNormalize(a, s);
    Transform* transform = GetTransformPtr();
    anchor = transform != nullptr ? transform->TransformPoint(GetAnchor()) : GetAnchor();
    if (m_ConfiguredInWorldSpace || transform == nullptr)
    {
        axis = a;
        normal = s;
        return;
    }
    Quaternionf rotation = transform->GetRotation();
    axis = RotateVectorByQuat(rotation, a);
    normal = RotateVectorByQuat(rotation, s);
}

void ConfigurableJoint::Create()
{
    if (GetPhysicsScene() == nullptr)
        return;
    physics3d::D6JointDesc desc;
    if (m_KitJoint != nullptr && m_KitJoint->getState() == physics3d::kJointSimulating)
        m_KitJoint->saveToDesc(desc);
    SetupD6Desc(desc);
    // The own end is computed straight into its kit index (OwnEndIndex), so
    // swapped bodies need no exchange and read-back frames are never exchanged twice.
    SetupCommonDesc(desc, OwnEndIndex());
    LoadOrCreateKitJoint(desc);
}

void ConfigurableJoint::ApplyFrames(int flags)
{
    physics3d::D6JointDesc desc;
    ReloadFrames(desc, flags);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    if (!CheckFinite(axis, "secondaryAxis"))
        return;
    m_SecondaryAxis = axis;
    ApplyFrames(kAxesAndNormals);
}

void ConfigurableJoint::SetEnableCollision(bool enable)
{
    physics3d::D6JointDesc desc;
    ReloadCollisionFlag(desc, enable);
    Zelvo::Joint::SetEnableCollision(enable);
}

void ConfigurableJoint::ApplySettings()
{
    if (m_KitJoint == nullptr || m_KitJoint->getState() == physics3d::kJointBroken)
        return;
    physics3d::D6JointDesc desc;
    m_KitJoint->saveToDesc(desc);
    SetupD6Desc(desc);
    if (!m_KitJoint->loadFromDesc(desc))
        ReportKitRefusal(false);
}

// ---- setters ----

void ConfigurableJoint::SetAndApply(int& field, int value)
{
    field = value;
    ApplySettings();
}

void ConfigurableJoint::SetLimitAndApply(SoftJointLimit& field, const SoftJointLimit& value)
{
    if (!IsFiniteLimit(value))
    {
        LogRefusedValue("limit");
        return;
    }
    field = value;
    ApplySettings();
}

void ConfigurableJoint::SetDriveAndApply(JointDrive& field, const JointDrive& value)
{
    if (!IsUsableDrive(value))
    {
        LogRefusedValue("drive");
        return;
    }
    field = value;
    ApplySettings();
}

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    if (!CheckFinite(position, "targetPosition"))
        return;
    m_TargetPosition = position;
    if (m_KitJoint != nullptr)
        m_KitJoint->setDrivePosition(ToKit(position));
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    if (!CheckFinite(velocity, "targetVelocity"))
        return;
    m_TargetVelocity = velocity;
    ApplySettings();
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (!IsFiniteQuaternion(rotation))
    {
        LogRefusedValue("targetRotation");
        return;
    }
    m_TargetRotation = rotation;
    ApplySettings();
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    if (!CheckFinite(velocity, "targetAngularVelocity"))
        return;
    m_TargetAngularVelocity = velocity;
    ApplySettings();
}

void ConfigurableJoint::SetProjectionDistance(float distance)
{
    if (!CheckFinite(distance, "projectionDistance"))
        return;
    m_ProjectionDistance = distance;
    ApplySettings();
}

void ConfigurableJoint::SetProjectionAngle(float degrees)
{
    if (!CheckFinite(degrees, "projectionAngle"))
        return;
    m_ProjectionAngle = degrees;
    ApplySettings();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    m_ConfiguredInWorldSpace = worldSpace;
    ReleaseKitJoint();
    if (IsActiveJoint())
        Create();
}

// ---- transfer ----

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransferLeadingFields(transfer);
    TransferVector3(transfer, m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    TransferSoftJointLimit(transfer, m_LinearLimit, "m_LinearLimit");
    TransferSoftJointLimit(transfer, m_LowAngularXLimit, "m_LowAngularXLimit");
    TransferSoftJointLimit(transfer, m_HighAngularXLimit, "m_HighAngularXLimit");
    TransferSoftJointLimit(transfer, m_AngularYLimit, "m_AngularYLimit");
    TransferSoftJointLimit(transfer, m_AngularZLimit, "m_AngularZLimit");
    TransferVector3(transfer, m_TargetPosition, "m_TargetPosition");
    TransferVector3(transfer, m_TargetVelocity, "m_TargetVelocity");
    TransferJointDrive(transfer, m_XDrive, "m_XDrive");
    TransferJointDrive(transfer, m_YDrive, "m_YDrive");
    TransferJointDrive(transfer, m_ZDrive, "m_ZDrive");
    TransferQuaternion(transfer, m_TargetRotation, "m_TargetRotation");
    TransferVector3(transfer, m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    TransferJointDrive(transfer, m_AngularXDrive, "m_AngularXDrive");
    TransferJointDrive(transfer, m_AngularYZDrive, "m_AngularYZDrive");
    TransferJointDrive(transfer, m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferTrailingFields(transfer);
}

void ConfigurableJoint::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void ConfigurableJoint::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    SanitizeLoadedFields();
    SanitizeLoadedSettings();
}

void ConfigurableJoint::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void ConfigurableJoint::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ConfigurableJoint", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

void ConfigurableJoint::SanitizeLoadedSettings()
{
    bool replaced = false;
    for (SoftJointLimit* limit :
         {&m_LinearLimit, &m_LowAngularXLimit, &m_HighAngularXLimit, &m_AngularYLimit, &m_AngularZLimit})
        if (!IsFiniteLimit(*limit))
        {
            *limit = SoftJointLimit();
            replaced = true;
        }
    for (JointDrive* drive : {&m_XDrive, &m_YDrive, &m_ZDrive, &m_AngularXDrive, &m_AngularYZDrive, &m_SlerpDrive})
        if (!IsUsableDrive(*drive))
        {
            *drive = JointDrive();
            replaced = true;
        }
    for (Vector3f* vector : {&m_SecondaryAxis, &m_TargetPosition, &m_TargetVelocity, &m_TargetAngularVelocity})
        if (!IsFiniteVector(*vector))
        {
            *vector = vector == &m_SecondaryAxis ? Vector3f(0, 1, 0) : Vector3f(0, 0, 0);
            replaced = true;
        }
    if (!IsFiniteQuaternion(m_TargetRotation))
    {
        m_TargetRotation = Quaternionf::identity();
        replaced = true;
    }
    if (!std::isfinite(m_ProjectionDistance) || !std::isfinite(m_ProjectionAngle))
    {
        m_ProjectionDistance = 0.1f;
        m_ProjectionAngle = 5.0f;
        replaced = true;
    }
    if (replaced)
        WarningStringObject("ConfigurableJoint: stored limits, drives or targets that are infinity or nan are "
                            "replaced by their defaults.",
                            GetInstanceID());
}

namespace configurablejoint_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kJointClassID);
    Object::RegisterClass(kConfigurableJointClassID, kJointClassID, "ConfigurableJoint", sizeof(ConfigurableJoint),
                          ProduceObject<ConfigurableJoint>, false);
}
}

void RegisterConfigurableJointClass()
{
    RegisterClassCallbacks(kConfigurableJointClassID, configurablejoint_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}
