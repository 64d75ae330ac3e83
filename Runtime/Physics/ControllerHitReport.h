#pragma once
// The hit report every character controller hands to the kit: during a move
// it keeps one record per touched shape, when the controller's game object
// handles "OnControllerColliderHit"; the controller takes them afterwards.

#include <vector>

#include "Platform/Physics3D/Controller.h"
#include "Runtime/Math/Vector3f.h"

// A touched shape as "OnControllerColliderHit" carries it to engine receivers
// (the message's data points at it; script receivers get the script-level hit).
struct ControllerHitRecord
{
    int colliderInstanceID = 0;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

class ControllerHitReport : public physics3d::UserControllerHitReport
{
public:
    int onShapeHit(const physics3d::ControllerShapeHit& hit) override;
    int onControllersHit(const physics3d::ControllersHit& hit) override;
    // The records since the last call; the report is left empty.
    std::vector<ControllerHitRecord> TakeRecords();

private:
    std::vector<ControllerHitRecord> m_Records;
};

ControllerHitReport& GetControllerHitReport();
