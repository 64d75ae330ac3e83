#include "Runtime/Physics/PhysicsClasses.h"

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

void RegisterPhysicsClasses()
{
    RegisterRigidbodyClass();
    RegisterPhysicsManagerClass();
    RegisterColliderClass();
    RegisterJointClass();
    RegisterBoxColliderClass();
    RegisterConstantForceClass();
    RegisterPhysicMaterialClass();
    RegisterSphereColliderClass();
    RegisterCapsuleColliderClass();
    RegisterRaycastColliderClass();
    RegisterConfigurableJointClass();
}
