#pragma once
// A wheel shape: a ray cast along the shape's -y axis from its centre that
// carries a suspension spring and a tire friction model, on the actor of a
// body. Slip, the tire function curves and the wheel flags act as the
// backend's wheel model decides; the values pass through unchanged.

#include <cstdint>

#include "Platform/Physics3D/JointDesc.h"
#include "Platform/Physics3D/ShapeDesc.h"

namespace physics3d
{
// A tire force curve: rising to the extremum, falling to the asymptote.
struct TireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
    // Finite values.
    bool isValid() const;
};

// Wheel flags.
enum WheelShapeFlag
{
    kWheelAxisContactNormal = 1,
    kWheelInputLateralSlipVelocity = 2,
    kWheelInputLongitudalSlipVelocity = 4,
};

struct WheelShapeDesc : ShapeDesc
{
    WheelShapeDesc() : ShapeDesc(kShapeWheel) {}
    float radius = 1.0f;
    float suspensionTravel = 1.0f;
    SpringDesc suspension;
    TireFunctionDesc longitudalTireForceFunction;
    TireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    // Radius and travel above 0, a valid spring and curves, finite torques.
    bool isValid() const override;
};

class WheelShape
{
public:
    virtual ~WheelShape() = default;
    virtual void setSuspensionTravel(float travel) = 0;
    virtual float getSuspensionTravel() const = 0;
    virtual void setSuspension(const SpringDesc& spring) = 0;
    virtual SpringDesc getSuspension() const = 0;
    virtual void setLongitudalTireForceFunction(const TireFunctionDesc& function) = 0;
    virtual TireFunctionDesc getLongitudalTireForceFunction() const = 0;
    virtual void setLateralTireForceFunction(const TireFunctionDesc& function) = 0;
    virtual TireFunctionDesc getLateralTireForceFunction() const = 0;
    virtual void setInverseWheelMass(float inverseMass) = 0;
    virtual float getInverseWheelMass() const = 0;
};
}
