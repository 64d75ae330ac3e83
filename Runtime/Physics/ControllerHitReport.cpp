#include "Runtime/Physics/ControllerHitReport.h"

#include "Platform/Physics3D/Shape.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/CharacterController.h"

int ControllerHitReport::onShapeHit(const physics3d::ControllerShapeHit& hit)
{
    auto* controller = hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->userData) : nullptr;
    GameObject* gameObject = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
        return physics3d::kControllerActionNone;
    auto* collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    ControllerHitRecord record;
    record.colliderInstanceID = collider != nullptr ? collider->GetInstanceID() : 0;
    record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
    record.normal = Vector3f(hit.worldNormal.x, hit.worldNormal.y, hit.worldNormal.z);
    record.moveDirection = Vector3f(hit.dir.x, hit.dir.y, hit.dir.z);
    record.moveLength = hit.length;
    m_Records.push_back(record);
    return physics3d::kControllerActionNone;
}

int ControllerHitReport::onControllersHit(const physics3d::ControllersHit&)
{
    return physics3d::kControllerActionNone;
}

std::vector<ControllerHitRecord> ControllerHitReport::TakeRecords()
{
    std::vector<ControllerHitRecord> records;
    records.swap(m_Records);
    return records;
}

ControllerHitReport& GetControllerHitReport()
{
    static ControllerHitReport report;
    return report;
}
