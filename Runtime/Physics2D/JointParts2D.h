#pragma once
// The small records the 2D joint kinds store: a motor, angle limits,
// translation limits and a wheel's suspension, each a node of its own in the
// type tree and its floats in order in the stream.

#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Settings/TransferRecord.h"

struct JointMotor2D
{
    float motorSpeed = 0.0f;           // degrees per second (a slider's too)
    float maximumMotorForce = 10000.0f; // torque, or force for a slider

    // Speed within ±1000000, force within [0, 1000000].
    void Clamp()
    {
        motorSpeed = ClampStoredValue(motorSpeed, -1000000.0f, 1000000.0f, 0.0f);
        maximumMotorForce = ClampStoredValue(maximumMotorForce, 0.0f, 1000000.0f, 10000.0f);
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer, const char* name)
    {
        BeginTransferRecord(transfer, name, "JointMotor2D", this);
        transfer.Transfer(motorSpeed, "m_MotorSpeed");
        transfer.Transfer(maximumMotorForce, "m_MaximumMotorForce");
        EndTransferRecord(transfer);
    }
};

struct JointAngleLimits2D
{
    float lowerAngle = 0.0f; // degrees
    float upperAngle = 359.0f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer, const char* name)
    {
        BeginTransferRecord(transfer, name, "JointAngleLimit2D", this);
        transfer.Transfer(lowerAngle, "m_LowerAngle");
        transfer.Transfer(upperAngle, "m_UpperAngle");
        EndTransferRecord(transfer);
    }
};

struct JointTranslationLimits2D
{
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer, const char* name)
    {
        BeginTransferRecord(transfer, name, "JointTranslationLimits2D", this);
        transfer.Transfer(lowerTranslation, "m_LowerTranslation");
        transfer.Transfer(upperTranslation, "m_UpperTranslation");
        EndTransferRecord(transfer);
    }
};

struct JointSuspension2D
{
    float dampingRatio = 0.7f;
    float frequency = 2.0f; // hertz
    float angle = 90.0f;    // the axis in degrees, in body A's frame

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer, const char* name)
    {
        BeginTransferRecord(transfer, name, "JointSuspension2D", this);
        SetTransferVersion(transfer, 2);
        transfer.Transfer(dampingRatio, "m_DampingRatio");
        transfer.Transfer(frequency, "m_Frequency");
        transfer.Transfer(angle, "m_Angle");
        EndTransferRecord(transfer);
    }
};

// A pair of limits in order: swapped when the lower exceeds the upper.
inline void OrderLimits(float& lower, float& upper)
{
    if (lower > upper)
    {
        const float swapped = lower;
        lower = upper;
        upper = swapped;
    }
}
