#include "Runtime/Physics/FixedJoint.h"

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void FixedJoint::Create()
{
    if (GetPhysicsScene() == nullptr)
        return;
    physics3d::D6JointDesc desc;
    if (m_KitJoint != nullptr && m_KitJoint->getState() == physics3d::kJointSimulating)
        m_KitJoint->saveToDesc(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = physics3d::kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = physics3d::kD6MotionLocked;
    SetupCommonDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
}

void FixedJoint::ApplyFrames(int flags)
{
    physics3d::D6JointDesc desc;
    ReloadFrames(desc, flags);
}

void FixedJoint::SetEnableCollision(bool enable)
{
    physics3d::D6JointDesc desc;
    ReloadCollisionFlag(desc, enable);
    Zelvo::Joint::SetEnableCollision(enable);
}

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransferLeadingFields(transfer, kConnectedBodyOnly);
    TransferTrailingFields(transfer);
}

void FixedJoint::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void FixedJoint::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    SanitizeLoadedFields();
}

void FixedJoint::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void FixedJoint::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "FixedJoint", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace fixedjoint_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kJointClassID);
    Object::RegisterClass(kFixedJointClassID, kJointClassID, "FixedJoint", sizeof(FixedJoint),
                          ProduceObject<FixedJoint>, false);
}
}

void RegisterFixedJointClass()
{
    RegisterClassCallbacks(kFixedJointClassID, fixedjoint_detail::RegisterClass, nullptr, nullptr, nullptr);
}
