#include "ScriptApi/Physics/ScriptApiPhysics.h"

#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/CapsuleCollider.h"
#include "ScriptApi/Physics/CharacterJoint.h"
#include "ScriptApi/Physics/Collider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"
#include "ScriptApi/Physics/ContactPoint.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/HingeJoint.h"
#include "ScriptApi/Physics/Joint.h"
#include "ScriptApi/Physics/JointValues.h"
#include "ScriptApi/Physics/Mesh.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Physics/PhysicMaterial.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/PhysicsEnums.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/SpringJoint.h"
#include "ScriptApi/Physics/TerrainCollider.h"
#include "ScriptApi/Physics/TerrainData.h"

const std::vector<managed::Class*>& RegisterScriptApiPhysicsClasses()
{
    using namespace ZelvoEngine;
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ForceMode>(),
        managed::ClassOf<RigidbodyConstraints>(),
        managed::ClassOf<CollisionDetectionMode>(),
        managed::ClassOf<RigidbodyInterpolation>(),
        managed::ClassOf<ConfigurableJointMotion>(),
        managed::ClassOf<JointProjectionMode>(),
        managed::ClassOf<RaycastHit>(),
        managed::ClassOf<ContactPoint>(),
        Collision::StaticClass(),
        Physics::StaticClass(),
        Rigidbody::StaticClass(),
        Collider::StaticClass(),
        BoxCollider::StaticClass(),
        SphereCollider::StaticClass(),
        CapsuleCollider::StaticClass(),
        MeshCollider::StaticClass(),
        TerrainCollider::StaticClass(),
        PhysicMaterial::StaticClass(),
        Mesh::StaticClass(),
        TerrainData::StaticClass(),
        managed::ClassOf<JointMotor>(),
        managed::ClassOf<JointSpring>(),
        managed::ClassOf<JointLimits>(),
        managed::ClassOf<SoftJointLimit>(),
        managed::ClassOf<JointDrive>(),
        Joint::StaticClass(),
        HingeJoint::StaticClass(),
        SpringJoint::StaticClass(),
        ConfigurableJoint::StaticClass(),
        FixedJoint::StaticClass(),
        CharacterJoint::StaticClass(),
    };
    return s_Classes;
}
