/*
 * Collects the class handles of the 3D and 2D physics classes into one list and opens the engine
 * assembly with them in place. The list is built on the first call and the same vector is returned
 * afterwards. The opening function runs the registration and installs the 2D collision hook before
 * it asks the core for the assembly image, so a caller needs just that one call.
 */
#include "ScriptApi/Physics/ScriptApiPhysics.h"

#include "ScriptApi/Core/ScriptApiCore.h"
#include "ScriptApi/Physics/Collision2D.h"

#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/CapsuleCollider.h"
#include "ScriptApi/Physics/CharacterController.h"
#include "ScriptApi/Physics/CharacterJoint.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"
#include "ScriptApi/Physics/ContactPoint.h"
#include "ScriptApi/Physics/ControllerColliderHit.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Physics/Joint.h"
#include "ScriptApi/Physics/JointValues.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Core/PhysicMaterial.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2DScriptClasses.h"
#include "ScriptApi/Core/PhysicsEnums.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/SpringJoint.h"
#include "ScriptApi/Physics/TerrainCollider.h"
#include "ScriptApi/Physics/TerrainData.h"

namespace
{
// The handle comes from managed::ClassOf for the hit, contact and joint value records, and from
// StaticClass for the rest. The list is kept by hand: a new 3D class is returned to callers once
// it is added here.
std::vector<managed::Class*> PhysicsClasses3D()
{
    return {
        managed::ClassOf<ZelvoEngine::RaycastHit>(),
        managed::ClassOf<ZelvoEngine::ContactPoint>(),
        ZelvoEngine::Collision::StaticClass(),
        ZelvoEngine::Physics::StaticClass(),
        ZelvoEngine::BoxCollider::StaticClass(),
        ZelvoEngine::SphereCollider::StaticClass(),
        ZelvoEngine::CapsuleCollider::StaticClass(),
        ZelvoEngine::CharacterController::StaticClass(),
        ZelvoEngine::ControllerColliderHit::StaticClass(),
        ZelvoEngine::MeshCollider::StaticClass(),
        ZelvoEngine::TerrainCollider::StaticClass(),
        ZelvoEngine::TerrainData::StaticClass(),
        managed::ClassOf<ZelvoEngine::JointMotor>(),
        managed::ClassOf<ZelvoEngine::JointSpring>(),
        managed::ClassOf<ZelvoEngine::JointLimits>(),
        managed::ClassOf<ZelvoEngine::SoftJointLimit>(),
        managed::ClassOf<ZelvoEngine::JointDrive>(),
        ZelvoEngine::Joint::StaticClass(),
        ZelvoEngine::HingeJoint::StaticClass(),
        ZelvoEngine::SpringJoint::StaticClass(),
        ZelvoEngine::ConfigurableJoint::StaticClass(),
        ZelvoEngine::FixedJoint::StaticClass(),
        ZelvoEngine::CharacterJoint::StaticClass(),
    };
}
}  // namespace

const std::vector<managed::Class*>& RegisterScriptApiPhysicsClasses()
{
    // The lambda runs once, on the first call, so the returned reference stays valid and later
    // calls do no work.
    static const std::vector<managed::Class*> s_Classes = [] {
        std::vector<managed::Class*> classes = PhysicsClasses3D();
        const std::vector<managed::Class*>& classes2D = RegisterPhysics2DScriptClasses();
        // The 2D classes are copied behind the 3D ones, because their own function keeps its list
        // as const.
        classes.insert(classes.end(), classes2D.begin(), classes2D.end());
        return classes;
    }();
    return s_Classes;
}

managed::Image* OpenEngineAssemblyWithPhysics()
{
    // Called for its effect; the returned list is not needed here.
    RegisterScriptApiPhysicsClasses();
    // Installed before the image is handed out, so that whoever receives the image already has the
    // hook in place.
    ZelvoEngine::InstallCollision2DMessageHook();
    return OpenEngineAssembly();
}
