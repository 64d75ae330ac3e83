/*
 * Turns the stored spring, damper and distance range into a kit distance joint. Create builds or
 * reloads the joint, and each setter stores its value and calls Apply, which edits a live joint
 * through a descriptor. Both use FillDistanceDesc, so the two paths can't drift apart. The fields
 * stay as the user set them; only the descriptor gets them in order.
 */
#include "Runtime/Physics/SpringJoint.h"

#include <algorithm>

#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/JointDesc.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

void SpringJoint::Reset()
{
    Zelvo::Joint::Reset();
    m_Spring = 2.0f;
    m_Damper = 0.2f;
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
}

void SpringJoint::FillDistanceDesc(physics3d::DistanceJointDesc& desc) const
{
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // A stored minimum of 3 and maximum of 0.5 reach the kit as the range 0.5 to 3. This also lets
    // a range be moved by two setter calls in either order.
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    // The flags are added with |=, so those already in a saved descriptor survive.
    desc.flags |= physics3d::kDistanceMaxEnabled | physics3d::kDistanceMinEnabled |
                  physics3d::kDistanceSpringEnabled;
}

void SpringJoint::Create()
{
    if (GetPhysicsScene() == nullptr)
        return;
    physics3d::DistanceJointDesc desc;
    // A simulating joint is saved first so that its other settings carry over; the stored fields
    // must be filled in afterwards, or the old values would win.
    if (m_KitJoint != nullptr && m_KitJoint->getState() == physics3d::kJointSimulating)
        m_KitJoint->saveToDesc(desc);
    FillDistanceDesc(desc);
    SetupCommonDesc(desc, 0);
    LoadOrCreateKitJoint(desc);
}

void SpringJoint::ApplyFrames(int flags)
{
    physics3d::DistanceJointDesc desc;
    ReloadFrames(desc, flags);
}

void SpringJoint::SetEnableCollision(bool enable)
{
    physics3d::DistanceJointDesc desc;
    ReloadCollisionFlag(desc, enable);
    Zelvo::Joint::SetEnableCollision(enable);
}

void SpringJoint::Apply()
{
    // Without a kit joint the value just stays in its field, and the next Create picks it up.
    if (m_KitJoint == nullptr)
        return;
    physics3d::DistanceJointDesc desc;
    m_KitJoint->saveToDesc(desc);
    FillDistanceDesc(desc);
    if (!m_KitJoint->loadFromDesc(desc))
        ReportKitRefusal(false);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    Apply();
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    Apply();
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    Apply();
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    Apply();
}

// The joint's shared fields are split around the four own ones. The order of these calls is the
// stored layout, so moving one changes the data format.
template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransferLeadingFields(transfer, kAnchorFields);
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_Damper, "m_Damper");
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    TransferTrailingFields(transfer);
}

void SpringJoint::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void SpringJoint::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    SanitizeLoadedFields();
}

void SpringJoint::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transfer(transfer);
}

void SpringJoint::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "SpringJoint", this, kNoFieldFlags);
    Transfer(transfer);
    transfer.EndTransfer();
}

namespace springjoint_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kJointClassID);
    Object::RegisterClass(kSpringJointClassID, kJointClassID, "SpringJoint", sizeof(SpringJoint),
                          ProduceObject<SpringJoint>, false);
}
}

void RegisterSpringJointClass()
{
    RegisterClassCallbacks(kSpringJointClassID, springjoint_detail::RegisterClass, nullptr, nullptr, nullptr);
}
