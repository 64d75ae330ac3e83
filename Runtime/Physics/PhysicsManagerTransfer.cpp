// The stored form of PhysicsManager. Five fields are kept in the kit, not in
// the manager: written from the kit's parameters, read straight into them.

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsConstants.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace physicsmanagertransfer_detail
{
// The type name stored with the material reference; TransferWrite, TransferRead and
// TransferTypeTree share it so that the three cannot drift apart.
const char kMaterialTypeName[] = "PPtr<PhysicMaterial>";
}

using namespace physicsmanagertransfer_detail;

// The order of the calls is the stored layout. TransferRead and TransferTypeTree walk the same
// sequence, alignment included, so a field that is added, moved or dropped here must change in
// both of them too.
void PhysicsManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferVector3(transfer, m_Gravity, "m_Gravity");
    transfer.TransferPPtr(m_DefaultMaterial.GetInstanceID(), "m_DefaultMaterial", kMaterialTypeName);
    transfer.Transfer(GetBounceThreshold(), "m_BounceThreshold");
    transfer.Transfer(GetSleepVelocity(), "m_SleepVelocity");
    transfer.Transfer(GetSleepAngularVelocity(), "m_SleepAngularVelocity");
    transfer.Transfer(GetMaxAngularVelocity(), "m_MaxAngularVelocity");
    transfer.Transfer(GetMinPenetrationForPenalty(), "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.TransferVectorOfValues(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

void PhysicsManager::TransferRead(BinaryReadTransfer& transfer)
{
    Vector3f gravity;
    TransferVector3(transfer, gravity, "m_Gravity");
    // Gravity goes through its setter, unlike the solver count and the fields after it, which are
    // read straight into their members.
    SetGravity(gravity);
    int32_t material = 0;
    transfer.TransferPPtr(material, "m_DefaultMaterial", kMaterialTypeName);
    m_DefaultMaterial.SetInstanceID(material);

    // The five floats are read without names, so only their position tells them apart: values[0]
    // is the bounce threshold, values[4] the minimum penetration. They are consumed before the SDK
    // is looked at, because skipping them would make the solver count read the bytes of the bounce
    // threshold.
    float values[5] = {};
    for (float& value : values)
        transfer.Transfer(value);
    // Without an SDK the values are dropped, as the manager has no members to keep them in.
    if (GetPhysicsSDK() != nullptr)
    {
        SetBounceThreshold(values[0]);
        SetSleepVelocity(values[1]);
        SetSleepAngularVelocity(values[2]);
        SetMaxAngularVelocity(values[3]);
        SetMinPenetrationForPenalty(values[4]);
    }

    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    // A stored 0 becomes 1, and a count above the maximum becomes the maximum. Without an SDK the
    // number stays as it was read.
    if (GetPhysicsSDK() != nullptr && (m_SolverIterationCount < 1 || m_SolverIterationCount > kMaxSolverIterationCount))
    {
        // Logged before the clamp so that the message shows the stored count and not the corrected
        // one.
        WarningStringObject(FormatString("PhysicsManager: solver iteration count %d is out of range 1..%d and is "
                                         "clamped.",
                                         m_SolverIterationCount, kMaxSolverIterationCount),
                            GetInstanceID());
        m_SolverIterationCount = std::clamp(m_SolverIterationCount, 1, kMaxSolverIterationCount);
    }
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.TransferVectorOfValues(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

void PhysicsManager::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The ID passes through a local because RemapPPtr changes its argument in place and the result
    // has to be set back.
    int32_t material = m_DefaultMaterial.GetInstanceID();
    transfer.RemapPPtr(material);
    m_DefaultMaterial.SetInstanceID(material);
}

void PhysicsManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The five kit fields have no member to describe, so this one zero float stands in for each of
    // them and no SDK is needed here.
    float value = 0.0f;
    transfer.BeginTransfer("Base", "PhysicsManager", this, kNoFieldFlags);
    TransferVector3(transfer, m_Gravity, "m_Gravity");
    transfer.TransferPPtr(m_DefaultMaterial.GetInstanceID(), "m_DefaultMaterial", kMaterialTypeName);
    // These names must stand in the order in which TransferWrite writes the floats.
    for (const char* name : {"m_BounceThreshold", "m_SleepVelocity", "m_SleepAngularVelocity", "m_MaxAngularVelocity",
                             "m_MinPenetrationForPenalty"})
        transfer.Transfer(value, name);
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.TransferVectorOfValues(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    transfer.EndTransfer();
}
