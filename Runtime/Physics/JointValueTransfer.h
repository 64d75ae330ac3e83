/*
 * Lists the stored fields of each joint value type once, so that one template serves reading,
 * writing, remapping and type trees. Each function opens a named struct, passes its fields in
 * stored order and closes the struct again. The field names and their order are the data format,
 * so a change to either no longer matches data already stored.
 */
#pragma once
// The stored forms of the joint value types, in the four transfer kinds.

#include "Runtime/Physics/JointLimits.h"
#include "Runtime/Physics/PhysicsTransfer.h"

template <class TransferFunction>
void TransferSoftJointLimit(TransferFunction& transfer, SoftJointLimit& limit, const char* name)
{
    BeginStructTransfer(transfer, name, "SoftJointLimit", &limit);
    transfer.Transfer(limit.limit, "limit");
    transfer.Transfer(limit.bounciness, "bounciness");
    transfer.Transfer(limit.spring, "spring");
    transfer.Transfer(limit.damper, "damper");
    EndStructTransfer(transfer);
}

template <class TransferFunction>
void TransferJointDrive(TransferFunction& transfer, JointDrive& drive, const char* name)
{
    BeginStructTransfer(transfer, name, "JointDrive", &drive);
    // Set after the struct is opened and before its first field, so that the version goes with
    // JointDrive; the other types here set none.
    SetTransferVersion(transfer, 2);
    transfer.Transfer(drive.mode, "mode");
    transfer.Transfer(drive.positionSpring, "positionSpring");
    transfer.Transfer(drive.positionDamper, "positionDamper");
    transfer.Transfer(drive.maximumForce, "maximumForce");
    EndStructTransfer(transfer);
}

template <class TransferFunction>
void TransferJointSpring(TransferFunction& transfer, JointSpring& spring, const char* name)
{
    BeginStructTransfer(transfer, name, "JointSpring", &spring);
    transfer.Transfer(spring.spring, "spring");
    transfer.Transfer(spring.damper, "damper");
    transfer.Transfer(spring.targetPosition, "targetPosition");
    EndStructTransfer(transfer);
}

template <class TransferFunction>
void TransferJointMotor(TransferFunction& transfer, JointMotor& motor, const char* name)
{
    BeginStructTransfer(transfer, name, "JointMotor", &motor);
    transfer.Transfer(motor.targetVelocity, "targetVelocity");
    transfer.Transfer(motor.force, "force");
    // Passed as a 32-bit integer, not as a bool, so it takes four bytes in the stored data.
    transfer.Transfer(motor.freeSpin, "freeSpin");
    EndStructTransfer(transfer);
}

// The hardness values are not stored.
template <class TransferFunction>
void TransferJointLimits(TransferFunction& transfer, JointLimits& limits, const char* name)
{
    BeginStructTransfer(transfer, name, "JointLimits", &limits);
    transfer.Transfer(limits.min, "min");
    // Stored order differs from the declaration: both angles come first, then both bounces. A read
    // leaves minHardness and maxHardness at the values they had before.
    transfer.Transfer(limits.max, "max");
    transfer.Transfer(limits.minBounce, "minBounce");
    transfer.Transfer(limits.maxBounce, "maxBounce");
    EndStructTransfer(transfer);
}
