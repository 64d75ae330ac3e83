/*
 * Brings the module's classes into the class registry by calling one registration function per
 * class in a fixed order.
 */
#include "Runtime/Physics/PhysicsClasses.h"

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"

// In the module's order; the terrain registers its own collider.
void RegisterPhysicsClasses()
{
    RegisterRigidbodyClass();
    RegisterPhysicsManagerClass();
    // Placed ahead of the mesh collider, which derives from it, and ahead of the other collider
    // shapes.
    RegisterColliderClass();
    // The general joint comes before the hinge, fixed, character, spring and configurable joints.
    RegisterJointClass();
    RegisterHingeJointClass();
    RegisterMeshColliderClass();
    RegisterBoxColliderClass();
    RegisterConstantForceClass();
    // PhysicMaterial's parent is NamedObject, which is not in this list; its own registration
    // function adds that base if it is missing.
    RegisterPhysicMaterialClass();
    RegisterSphereColliderClass();
    RegisterCapsuleColliderClass();
    RegisterFixedJointClass();
    RegisterRaycastColliderClass();
    RegisterCharacterJointClass();
    RegisterCharacterControllerClass();
    RegisterSpringJointClass();
    RegisterConfigurableJointClass();
    RegisterWheelColliderClass();
    RegisterClothClass();
    RegisterInteractiveClothClass();
    RegisterSkinnedClothClass();
}
