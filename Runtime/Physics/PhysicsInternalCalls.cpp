/*
 * Binds the script-side physics classes to the native components. RegisterAll pairs each script
 * method's full name with a plain function that takes wrappers, pointers to structs and simple
 * values. Component bindings resolve their wrapper through Self, which raises a script exception
 * when there is no matching native object, and then forward to a method of the component. The
 * Physics queries go to the manager instead, and their native results are converted into records
 * and arrays that scripts can read.
 */
#include "Runtime/Physics/PhysicsInternalCalls.h"

#include <cmath>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptingPhysicsRecords.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"

namespace physicsinternalcalls_detail
{
using managed::Object;
using managed::Ref;
using WrapperRef = Ref<managed::Object>;

// Shorter directions give no hit.
constexpr float kMinimumDirectionLength = 1e-5f;

// `this` (or the explicit body of an INTERNAL_CALL_): the native component of
// the expected class; NullReferenceException when there is none.
template <class T>
T& Self(Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    // The exact class first: it spares the class table on the common path.
    if (object == nullptr || (object->GetClassID() != T::kClassID && !object->IsDerivedFrom(T::kClassID)))
        RaiseNullReferenceException();
    // The raise above must not return, or a null pointer would be dereferenced here. A
    // MeshCollider passed to Self<Collider> fails the exact comparison, passes IsDerivedFrom and
    // so may be cast to its base.
    return *static_cast<T*>(object);
}

// Inside this namespace plain Object means the script wrapper, so the native engine class has to
// be written ::Object.
WrapperRef Wrap(::Object* object)
{
    return WrapperRef(ObjectToScriptingWrapper(object));
}

// Works from the instance ID and does not resolve the reference here. An ID of 0, an unset
// reference, gives an empty Ref, which scripts see as null.
template <class T>
WrapperRef Wrap(PPtr<T> reference)
{
    return reference.GetInstanceID() != 0 ? WrapperRef(InstanceIDToScriptingWrapper(reference.GetInstanceID()))
                                          : WrapperRef();
}

// Shared by the ray, capsule and all-hits queries, so a member added to the hit record needs to be
// filled in just this one place.
void CopyHit(const RaycastHit& from, ScriptingRaycastHit& to)
{
    to.point = from.point;
    to.normal = from.normal;
    to.faceID = from.faceID;
    to.distance = from.distance;
    to.uv = from.uv;
    // The one member that changes form: the native hit refers to a collider, while the script
    // record holds its wrapper.
    to.collider = Wrap(from.collider);
}

// ---- Physics ----

bool Physics_Internal_Raycast(Vector3f* origin, Vector3f* direction, ScriptingRaycastHit* hit, float distance,
                              int32_t layerMask)
{
    // Cleared before any early return, so a miss never leaves the collider of a previous query in
    // the record. The other members keep their old contents on a miss.
    hit->collider = nullptr;
    float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The negated comparison refuses a NaN length along with a short one. It also guards the
    // division below: a direction of (0, 0, 0) returns false and is never divided by its length.
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return false;
    RaycastHit found;
    // Normalising makes the distance count in world units and not in multiples of the given
    // direction: (0, 0, 5) with a distance of 10 is cast along (0, 0, 1) for 10 units. The signed
    // mask is reinterpreted bit for bit, so -1 selects all 32 layers.
    if (!manager->Raycast(::Ray(*origin, *direction / length), found, distance, static_cast<uint32_t>(layerMask)))
        return false;
    CopyHit(found, *hit);
    return true;
}

// Takes the same steps as the ray query, with a swept capsule in place of a ray. On a miss just
// the collider of the record has been written.
bool Physics_Internal_CapsuleCast(Vector3f* point1, Vector3f* point2, float radius, Vector3f* direction,
                                  ScriptingRaycastHit* hit, float distance, int32_t layerMask)
{
    hit->collider = nullptr;
    float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return false;
    RaycastHit found;
    // Only the direction is normalised. Both points and the radius go to the manager exactly as
    // the script gave them.
    if (!manager->CapsuleCast(*point1, *point2, radius, *direction / length, found, distance,
                              static_cast<uint32_t>(layerMask)))
        return false;
    CopyHit(found, *hit);
    return true;
}

// Makes the array that the all-hits query returns. It is also called with a count of 0, so that
// scripts receive an empty array and not null.
Ref<managed::ArrayBase> NewHitArray(int count)
{
    // Without the script class there is no element type to build an array from, so this raises an
    // exception even when the count is 0.
    managed::Class* hitClass = GetCommonScriptingClasses().raycastHit;
    if (hitClass == nullptr)
        RaiseNullReferenceExceptionFormat("The script class RaycastHit is not loaded");
    // The elements are whole records stored inline, so the element size is that of the struct and
    // not of a pointer. Code that fills the array has to step by the same size.
    return CreateScriptingArray(hitClass, sizeof(ScriptingRaycastHit), count);
}

Ref<managed::ArrayBase> Physics_RaycastAll(Vector3f* origin, Vector3f* direction, float distance, int32_t layerMask)
{
    float length = Magnitude(*direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // An unusable direction or a missing manager looks the same to the script as a ray that hits
    // nothing.
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return NewHitArray(0);
    // Copied first: making wrappers must not run into the manager's next query.
    std::vector<RaycastHit> hits =
        manager->RaycastAll(::Ray(*origin, *direction / length), distance, static_cast<uint32_t>(layerMask));
    // Sized to the exact number of hits, so each index in the loop below is valid. With no hits
    // the loop does not run and the empty array is returned.
    Ref<managed::ArrayBase> array = NewHitArray(static_cast<int>(hits.size()));
    // Each record is written straight into its array slot. The size given for the slot address
    // must equal the one used in NewHitArray, or records after the first would land at wrong
    // offsets.
    for (size_t i = 0; i < hits.size(); ++i)
        CopyHit(hits[i], *static_cast<ScriptingRaycastHit*>(
                             ScriptingArrayElementPtr(array.Get(), static_cast<int>(i), sizeof(ScriptingRaycastHit))));
    return array;
}

Ref<managed::ArrayBase> Physics_OverlapSphere(Vector3f* position, float radius, int32_t layerMask)
{
    std::vector<Collider*> colliders;
    // Without a manager the list stays empty and the code below still runs, so the script receives
    // an array of length 0.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        colliders = manager->OverlapSphere(*position, radius, static_cast<uint32_t>(layerMask));
    // The element type is the script class of Collider itself, which lets one array hold wrappers
    // of different collider shapes.
    managed::Class* colliderClass = GetMonoManager().GetScriptingClassForClassID(kColliderClassID);
    if (colliderClass == nullptr)
        RaiseNullReferenceExceptionFormat("The script class Collider is not loaded");
    // Each element is a reference to a wrapper, so a slot is one pointer wide, unlike the inline
    // records of the hit array.
    Ref<managed::ArrayBase> array =
        CreateScriptingArray(colliderClass, sizeof(void*), static_cast<int>(colliders.size()));
    // Slots follow the order of the manager's result, and every native collider is turned into its
    // wrapper as it is stored.
    for (size_t i = 0; i < colliders.size(); ++i)
        ScriptingArraySetObject(array.Get(), static_cast<int>(i), ObjectToScriptingWrapper(colliders[i]));
    return array;
}

bool Physics_CheckSphere(Vector3f* position, float radius, int32_t layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The && stops at a missing manager, so the query is not attempted and the answer is false, as
    // for an empty sphere.
    return manager != nullptr && manager->CheckSphere(*position, radius, static_cast<uint32_t>(layerMask));
}

void Physics_IgnoreCollision(Object* collider1, Object* collider2, bool ignore)
{
    // Both wrappers are resolved before the manager is looked up, so an unusable argument raises
    // an exception even when there is no manager to act on the pair.
    Collider& first = Self<Collider>(collider1);
    Collider& second = Self<Collider>(collider2);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->IgnoreCollision(first, second, ignore);
}

// ---- Rigidbody ----

void Rigidbody_get_velocity(Object* self, Vector3f* value) { *value = Self<Rigidbody>(self).GetVelocity(); }
// Structs cross the script boundary by pointer: a setter reads the caller's variable and a getter
// writes to it. The pointer must therefore be valid for the length of the call.
void Rigidbody_set_velocity(Object* self, Vector3f* value) { Self<Rigidbody>(self).SetVelocity(*value); }
// Simple values are returned directly, without the out pointer that the vector getters use.
float Rigidbody_get_drag(Object* self) { return Self<Rigidbody>(self).GetDrag(); }
void Rigidbody_set_drag(Object* self, float value) { Self<Rigidbody>(self).SetDrag(value); }
void Rigidbody_set_angularDrag(Object* self, float value) { Self<Rigidbody>(self).SetAngularDrag(value); }
float Rigidbody_get_mass(Object* self) { return Self<Rigidbody>(self).GetMass(); }
void Rigidbody_set_mass(Object* self, float value) { Self<Rigidbody>(self).SetMass(value); }
void Rigidbody_set_useGravity(Object* self, bool value) { Self<Rigidbody>(self).SetUseGravity(value); }
bool Rigidbody_get_isKinematic(Object* self) { return Self<Rigidbody>(self).IsKinematic(); }
void Rigidbody_set_isKinematic(Object* self, bool value) { Self<Rigidbody>(self).SetIsKinematic(value); }
// The constraint bits travel as a plain 32-bit integer in both directions, and this layer neither
// masks nor checks them.
int32_t Rigidbody_get_constraints(Object* self) { return Self<Rigidbody>(self).GetConstraints(); }
void Rigidbody_set_constraints(Object* self, int32_t value) { Self<Rigidbody>(self).SetConstraints(value); }
void Rigidbody_set_collisionDetectionMode(Object* self, int32_t value)
{
    // The script's enum arrives as its integer value. Whether that value is a known mode is left
    // to the Rigidbody.
    Self<Rigidbody>(self).SetCollisionDetectionMode(value);
}
// The mode is an integer handed on unchanged, a convention shared with the torque and
// force-at-position bindings.
void Rigidbody_AddForce(Object* self, Vector3f* force, int32_t mode) { Self<Rigidbody>(self).AddForce(*force, mode); }
void Rigidbody_AddTorque(Object* self, Vector3f* torque, int32_t mode)
{
    Self<Rigidbody>(self).AddTorque(*torque, mode);
}
void Rigidbody_AddForceAtPosition(Object* self, Vector3f* force, Vector3f* position, int32_t mode)
{
    // Force comes first and position second. Both are vectors, so exchanging them would compile
    // and simply push the body in the wrong way.
    Self<Rigidbody>(self).AddForceAtPosition(*force, *position, mode);
}
// Unlike the property getters for vectors, this returns the struct by value, so the script
// declaration has to expect a returned struct and not an extra out parameter.
Vector3f Rigidbody_GetPointVelocity(Object* self, Vector3f* point)
{
    return Self<Rigidbody>(self).GetPointVelocity(*point);
}
void Rigidbody_set_detectCollisions(Object* self, bool value) { Self<Rigidbody>(self).SetDetectCollisions(value); }
// If Self raises, the assignment is not reached and the caller's variable keeps its contents.
void Rigidbody_get_position(Object* self, Vector3f* value) { *value = Self<Rigidbody>(self).GetPosition(); }
void Rigidbody_set_position(Object* self, Vector3f* value) { Self<Rigidbody>(self).SetPosition(*value); }
void Rigidbody_set_interpolation(Object* self, int32_t value)
{
    // The cast keeps the low eight bits: 2 stays 2, but 256 would become 0. Values are expected to
    // lie between 0 and 255.
    Self<Rigidbody>(self).SetInterpolation(static_cast<uint8_t>(value));
}
void Rigidbody_Sleep(Object* self) { Self<Rigidbody>(self).Sleep(); }
void Rigidbody_WakeUp(Object* self) { Self<Rigidbody>(self).WakeUp(); }
int32_t Rigidbody_get_solverIterationCount(Object* self) { return Self<Rigidbody>(self).GetSolverIterationCount(); }
void Rigidbody_set_solverIterationCount(Object* self, int32_t value)
{
    // The count is handed on as given; no limit is applied at this level.
    Self<Rigidbody>(self).SetSolverIterationCount(value);
}

// ---- Joint ----

using Zelvo::Joint;

// The joint hands out its native body, and Wrap turns it into the object a script can hold.
WrapperRef Joint_get_connectedBody(Object* self) { return Wrap(Self<Joint>(self).GetConnectedBody()); }
void Joint_set_connectedBody(Object* self, Object* body)
{
    // The joint must resolve through Self, but of the body just the instance ID is taken and put
    // in a typed reference. The body is therefore not looked up or checked for its class at this
    // point.
    Self<Joint>(self).SetConnectedBody(PPtr<Rigidbody>(ScriptingWrapperToInstanceID(body)));
}
void Joint_get_axis(Object* self, Vector3f* value) { *value = Self<Joint>(self).GetAxis(); }
// The axis is forwarded at whatever length the script gave it; nothing is normalised here.
void Joint_set_axis(Object* self, Vector3f* value) { Self<Joint>(self).SetAxis(*value); }
void Joint_get_anchor(Object* self, Vector3f* value) { *value = Self<Joint>(self).GetAnchor(); }
void Joint_set_anchor(Object* self, Vector3f* value) { Self<Joint>(self).SetAnchor(*value); }
// The connected anchor is a property of its own, with the same vector type as the anchor, so
// calling the wrong one of the two joint methods would still compile.
void Joint_get_connectedAnchor(Object* self, Vector3f* value) { *value = Self<Joint>(self).GetConnectedAnchor(); }
void Joint_set_connectedAnchor(Object* self, Vector3f* value) { Self<Joint>(self).SetConnectedAnchor(*value); }
bool Joint_get_autoConfigureConnectedAnchor(Object* self)
{
    return Self<Joint>(self).GetAutoConfigureConnectedAnchor();
}
void Joint_set_autoConfigureConnectedAnchor(Object* self, bool value)
{
    Self<Joint>(self).SetAutoConfigureConnectedAnchor(value);
}
float Joint_get_breakForce(Object* self) { return Self<Joint>(self).GetBreakForce(); }
// No range is imposed here, so an infinite or a negative value reaches the joint as it is. The
// same goes for the torque below.
void Joint_set_breakForce(Object* self, float value) { Self<Joint>(self).SetBreakForce(value); }
float Joint_get_breakTorque(Object* self) { return Self<Joint>(self).GetBreakTorque(); }
void Joint_set_breakTorque(Object* self, float value) { Self<Joint>(self).SetBreakTorque(value); }
bool Joint_get_enableCollision(Object* self) { return Self<Joint>(self).GetEnableCollision(); }
void Joint_set_enableCollision(Object* self, bool value) { Self<Joint>(self).SetEnableCollision(value); }

// ---- HingeJoint ----

void HingeJoint_get_motor(Object* self, JointMotor* value) { *value = Self<HingeJoint>(self).GetMotor(); }
// The pointer refers to the script's own struct, so JointMotor must have the same members in the
// same order as that struct. The whole value is replaced at once: to change one member, a script
// reads the motor, edits it and writes it back.
void HingeJoint_set_motor(Object* self, JointMotor* value) { Self<HingeJoint>(self).SetMotor(*value); }
void HingeJoint_get_limits(Object* self, JointLimits* value) { *value = Self<HingeJoint>(self).GetLimits(); }
void HingeJoint_set_limits(Object* self, JointLimits* value) { Self<HingeJoint>(self).SetLimits(*value); }
// A hinge's spring is a JointSpring struct, while SpringJoint below uses a single float under the
// same property name.
void HingeJoint_get_spring(Object* self, JointSpring* value) { *value = Self<HingeJoint>(self).GetSpring(); }
void HingeJoint_set_spring(Object* self, JointSpring* value) { Self<HingeJoint>(self).SetSpring(*value); }
// The use flags have bindings of their own beside the motor, limits and spring structs, so a
// script sets a struct and its flag in two separate calls.
bool HingeJoint_get_useMotor(Object* self) { return Self<HingeJoint>(self).GetUseMotor(); }
void HingeJoint_set_useMotor(Object* self, bool value) { Self<HingeJoint>(self).SetUseMotor(value); }
bool HingeJoint_get_useLimits(Object* self) { return Self<HingeJoint>(self).GetUseLimits(); }
void HingeJoint_set_useLimits(Object* self, bool value) { Self<HingeJoint>(self).SetUseLimits(value); }
bool HingeJoint_get_useSpring(Object* self) { return Self<HingeJoint>(self).GetUseSpring(); }
void HingeJoint_set_useSpring(Object* self, bool value) { Self<HingeJoint>(self).SetUseSpring(value); }
float HingeJoint_get_angle(Object* self) { return Self<HingeJoint>(self).GetAngle(); }

// ---- SpringJoint ----

void SpringJoint_set_spring(Object* self, float value) { Self<SpringJoint>(self).SetSpring(value); }
float SpringJoint_get_damper(Object* self) { return Self<SpringJoint>(self).GetDamper(); }
void SpringJoint_set_damper(Object* self, float value) { Self<SpringJoint>(self).SetDamper(value); }
float SpringJoint_get_minDistance(Object* self) { return Self<SpringJoint>(self).GetMinDistance(); }
// The minimum and maximum distances arrive in separate calls, and this layer does not compare them
// with each other.
void SpringJoint_set_minDistance(Object* self, float value) { Self<SpringJoint>(self).SetMinDistance(value); }
float SpringJoint_get_maxDistance(Object* self) { return Self<SpringJoint>(self).GetMaxDistance(); }
void SpringJoint_set_maxDistance(Object* self, float value) { Self<SpringJoint>(self).SetMaxDistance(value); }

// ---- ConfigurableJoint ----

void ConfigurableJoint_set_xMotion(Object* self, int32_t value) { Self<ConfigurableJoint>(self).SetXMotion(value); }
// Each axis has its own binding with an identical signature. The value is the integer of the
// script's enum and is not tested before the joint receives it.
void ConfigurableJoint_set_yMotion(Object* self, int32_t value) { Self<ConfigurableJoint>(self).SetYMotion(value); }
void ConfigurableJoint_set_zMotion(Object* self, int32_t value) { Self<ConfigurableJoint>(self).SetZMotion(value); }
// The angular motions follow the same pattern as the linear ones, one function for each axis, and
// differ just in the joint method they reach.
void ConfigurableJoint_set_angularXMotion(Object* self, int32_t value)
{
    Self<ConfigurableJoint>(self).SetAngularXMotion(value);
}
void ConfigurableJoint_set_angularYMotion(Object* self, int32_t value)
{
    Self<ConfigurableJoint>(self).SetAngularYMotion(value);
}
void ConfigurableJoint_set_angularZMotion(Object* self, int32_t value)
{
    Self<ConfigurableJoint>(self).SetAngularZMotion(value);
}
// The script receives a copy of the limit. Editing that copy changes nothing on the joint until it
// is passed back through the setter.
void ConfigurableJoint_get_linearLimit(Object* self, SoftJointLimit* value)
{
    *value = Self<ConfigurableJoint>(self).GetLinearLimit();
}
void ConfigurableJoint_set_linearLimit(Object* self, SoftJointLimit* value)
{
    Self<ConfigurableJoint>(self).SetLinearLimit(*value);
}
// Uses the same struct type as the linear limit, so the compiler would not notice if the two joint
// methods were exchanged.
void ConfigurableJoint_get_angularZLimit(Object* self, SoftJointLimit* value)
{
    *value = Self<ConfigurableJoint>(self).GetAngularZLimit();
}
void ConfigurableJoint_set_angularZLimit(Object* self, SoftJointLimit* value)
{
    Self<ConfigurableJoint>(self).SetAngularZLimit(*value);
}
void ConfigurableJoint_set_targetPosition(Object* self, Vector3f* value)
{
    Self<ConfigurableJoint>(self).SetTargetPosition(*value);
}
// Drives are read and written as complete JointDrive values, one axis at a time, so changing the x
// drive here does not involve the y drive's binding.
void ConfigurableJoint_get_xDrive(Object* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetXDrive(); }
void ConfigurableJoint_set_xDrive(Object* self, JointDrive* value) { Self<ConfigurableJoint>(self).SetXDrive(*value); }
void ConfigurableJoint_get_yDrive(Object* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetYDrive(); }
void ConfigurableJoint_set_yDrive(Object* self, JointDrive* value) { Self<ConfigurableJoint>(self).SetYDrive(*value); }
void ConfigurableJoint_set_projectionMode(Object* self, int32_t value)
{
    Self<ConfigurableJoint>(self).SetProjectionMode(value);
}
void ConfigurableJoint_set_projectionDistance(Object* self, float value)
{
    Self<ConfigurableJoint>(self).SetProjectionDistance(value);
}
void ConfigurableJoint_set_configuredInWorldSpace(Object* self, bool value)
{
    Self<ConfigurableJoint>(self).SetConfiguredInWorldSpace(value);
}

// ---- Collider ----

bool Collider_get_enabled(Object* self) { return Self<Collider>(self).GetEnabled(); }
// Self<Collider> accepts derived classes, so this one binding also serves a MeshCollider and needs
// no counterpart for each shape.
void Collider_set_enabled(Object* self, bool value) { Self<Collider>(self).SetEnabled(value); }
WrapperRef Collider_get_attachedRigidbody(Object* self) { return Wrap(Self<Collider>(self).GetRigidbody()); }
bool Collider_get_isTrigger(Object* self) { return Self<Collider>(self).GetIsTrigger(); }
void Collider_set_isTrigger(Object* self, bool value) { Self<Collider>(self).SetIsTrigger(value); }
// The wrapper stands for the material object the collider already refers to; this binding makes no
// copy of the material.
WrapperRef Collider_get_sharedMaterial(Object* self) { return Wrap(Self<Collider>(self).GetMaterial()); }
void Collider_set_sharedMaterial(Object* self, Object* material)
{
    // The collider is given a reference by instance ID. The kit material behind it may not exist
    // yet, because PhysicMaterial creates it when its index is first requested.
    Self<Collider>(self).SetMaterial(PPtr<PhysicMaterial>(ScriptingWrapperToInstanceID(material)));
}
void Collider_get_bounds(Object* self, AABB* value) { *value = Self<Collider>(self).GetBounds(); }

// ---- Collider shapes ----

void BoxCollider_get_center(Object* self, Vector3f* value) { *value = Self<BoxCollider>(self).GetCenter(); }
// Centers, sizes and radii are forwarded exactly as given, including zero or negative numbers; any
// limits are up to the collider classes.
void BoxCollider_set_center(Object* self, Vector3f* value) { Self<BoxCollider>(self).SetCenter(*value); }
void BoxCollider_get_size(Object* self, Vector3f* value) { *value = Self<BoxCollider>(self).GetSize(); }
void BoxCollider_set_size(Object* self, Vector3f* value) { Self<BoxCollider>(self).SetSize(*value); }
void SphereCollider_get_center(Object* self, Vector3f* value) { *value = Self<SphereCollider>(self).GetCenter(); }
void SphereCollider_set_center(Object* self, Vector3f* value) { Self<SphereCollider>(self).SetCenter(*value); }
float SphereCollider_get_radius(Object* self) { return Self<SphereCollider>(self).GetRadius(); }
void SphereCollider_set_radius(Object* self, float value) { Self<SphereCollider>(self).SetRadius(value); }
WrapperRef MeshCollider_get_sharedMesh(Object* self) { return Wrap(Self<MeshCollider>(self).GetSharedMesh()); }
void MeshCollider_set_sharedMesh(Object* self, Object* mesh)
{
    // A mesh other than the one in use can make the collider build its shape again straight away,
    // which may include cooking. This assignment can therefore cost far more than the plain
    // setters around it.
    Self<MeshCollider>(self).SetSharedMesh(PPtr<Mesh>(ScriptingWrapperToInstanceID(mesh)));
}
int32_t CharacterController_Move(Object* self, Vector3f* motion)
{
    // The conversion fixes the result at 32 bits for the script side, whatever type the
    // controller's Move returns.
    return int32_t(Self<CharacterController>(self).Move(*motion));
}
bool CharacterController_SimpleMove(Object* self, Vector3f* speed)
{
    // Neither value comes from the script: the controller takes the frame time and the gravity as
    // arguments, so this binding collects them from their managers.
    TimeManager* time = GetTimeManager();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Just the vertical part of gravity is passed: with a gravity of (3, -9.81, 0) the controller
    // receives -9.81 and the sideways 3 is left out. A missing manager turns its value into 0 and
    // the call still goes ahead.
    return Self<CharacterController>(self).SimpleMove(*speed, time != nullptr ? time->GetDeltaTime() : 0.0f,
                                                      manager != nullptr ? manager->GetGravity().y : 0.0f);
}
bool CharacterController_get_isGrounded(Object* self) { return Self<CharacterController>(self).IsGrounded(); }
float CharacterController_get_radius(Object* self) { return Self<CharacterController>(self).GetRadius(); }
// Radius and height are changed by independent calls, and nothing at this level relates one to the
// other.
void CharacterController_set_radius(Object* self, float value) { Self<CharacterController>(self).SetRadius(value); }
float CharacterController_get_height(Object* self) { return Self<CharacterController>(self).GetHeight(); }
void CharacterController_set_height(Object* self, float value) { Self<CharacterController>(self).SetHeight(value); }
float CharacterController_get_slopeLimit(Object* self) { return Self<CharacterController>(self).GetSlopeLimit(); }
void CharacterController_set_slopeLimit(Object* self, float value) { Self<CharacterController>(self).SetSlopeLimit(value); }
float CharacterController_get_stepOffset(Object* self) { return Self<CharacterController>(self).GetStepOffset(); }
void CharacterController_set_stepOffset(Object* self, float value) { Self<CharacterController>(self).SetStepOffset(value); }
void CharacterController_get_center(Object* self, Vector3f* value) { *value = Self<CharacterController>(self).GetCenter(); }
void CharacterController_set_center(Object* self, Vector3f* value) { Self<CharacterController>(self).SetCenter(*value); }

// The capsule has its own center binding because each shape class stores and exposes its center
// itself; Collider's bindings here do not offer one.
void CapsuleCollider_get_center(Object* self, Vector3f* value) { *value = Self<CapsuleCollider>(self).GetCenter(); }
void CapsuleCollider_set_center(Object* self, Vector3f* value) { Self<CapsuleCollider>(self).SetCenter(*value); }
float CapsuleCollider_get_radius(Object* self) { return Self<CapsuleCollider>(self).GetRadius(); }
void CapsuleCollider_set_radius(Object* self, float value) { Self<CapsuleCollider>(self).SetRadius(value); }
float CapsuleCollider_get_height(Object* self) { return Self<CapsuleCollider>(self).GetHeight(); }
void CapsuleCollider_set_height(Object* self, float value) { Self<CapsuleCollider>(self).SetHeight(value); }
int32_t CapsuleCollider_get_direction(Object* self) { return Self<CapsuleCollider>(self).GetDirection(); }
// The direction is a plain integer that is passed on without a range test.
void CapsuleCollider_set_direction(Object* self, int32_t value) { Self<CapsuleCollider>(self).SetDirection(value); }
// The names follow a pattern. Property calls that pass a struct by pointer start with
// INTERNAL_get_ or INTERNAL_set_, while those with simple values or wrappers use plain get_ or
// set_. Most other methods carry INTERNAL_CALL_. When a property changes from a simple value to a
// struct, its name here and its script declaration have to change together.
void RegisterAll()
{
    // The string has to equal the full name of the script method, and the function's parameters
    // have to match the declaration in order and type. A misspelt name still compiles.
    RegisterInternalCall("ZelvoEngine.Physics::INTERNAL_CALL_Internal_Raycast", &Physics_Internal_Raycast);
    RegisterInternalCall("ZelvoEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast", &Physics_Internal_CapsuleCast);
    RegisterInternalCall("ZelvoEngine.Physics::INTERNAL_CALL_RaycastAll", &Physics_RaycastAll);
    RegisterInternalCall("ZelvoEngine.Physics::INTERNAL_CALL_OverlapSphere", &Physics_OverlapSphere);
    RegisterInternalCall("ZelvoEngine.Physics::INTERNAL_CALL_CheckSphere", &Physics_CheckSphere);
    // Has no INTERNAL_CALL_ prefix: it takes two wrappers and a flag, and no struct by pointer.
    RegisterInternalCall("ZelvoEngine.Physics::IgnoreCollision", &Physics_IgnoreCollision);

    // Velocity and position are vectors and take the INTERNAL_ form, whereas drag, mass and the
    // flags keep their plain property names.
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_get_velocity", &Rigidbody_get_velocity);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_set_velocity", &Rigidbody_set_velocity);
    RegisterInternalCall("ZelvoEngine.Rigidbody::get_drag", &Rigidbody_get_drag);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_drag", &Rigidbody_set_drag);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_angularDrag", &Rigidbody_set_angularDrag);
    RegisterInternalCall("ZelvoEngine.Rigidbody::get_mass", &Rigidbody_get_mass);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_mass", &Rigidbody_set_mass);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_useGravity", &Rigidbody_set_useGravity);
    RegisterInternalCall("ZelvoEngine.Rigidbody::get_isKinematic", &Rigidbody_get_isKinematic);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_isKinematic", &Rigidbody_set_isKinematic);
    RegisterInternalCall("ZelvoEngine.Rigidbody::get_constraints", &Rigidbody_get_constraints);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_constraints", &Rigidbody_set_constraints);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_collisionDetectionMode", &Rigidbody_set_collisionDetectionMode);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_CALL_AddForce", &Rigidbody_AddForce);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_CALL_AddTorque", &Rigidbody_AddTorque);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition", &Rigidbody_AddForceAtPosition);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_CALL_GetPointVelocity", &Rigidbody_GetPointVelocity);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_detectCollisions", &Rigidbody_set_detectCollisions);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_get_position", &Rigidbody_get_position);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_set_position", &Rigidbody_set_position);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_interpolation", &Rigidbody_set_interpolation);
    // Sleep and WakeUp carry the INTERNAL_CALL_ prefix although they pass no struct. The prefix is
    // part of the registered name, so it cannot be dropped on this side alone.
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_CALL_Sleep", &Rigidbody_Sleep);
    RegisterInternalCall("ZelvoEngine.Rigidbody::INTERNAL_CALL_WakeUp", &Rigidbody_WakeUp);
    RegisterInternalCall("ZelvoEngine.Rigidbody::get_solverIterationCount", &Rigidbody_get_solverIterationCount);
    RegisterInternalCall("ZelvoEngine.Rigidbody::set_solverIterationCount", &Rigidbody_set_solverIterationCount);

    // The connected body crosses as a wrapper and so uses the plain form, while the axis and the
    // anchors below are structs.
    RegisterInternalCall("ZelvoEngine.Joint::get_connectedBody", &Joint_get_connectedBody);
    RegisterInternalCall("ZelvoEngine.Joint::set_connectedBody", &Joint_set_connectedBody);
    RegisterInternalCall("ZelvoEngine.Joint::INTERNAL_get_axis", &Joint_get_axis);
    RegisterInternalCall("ZelvoEngine.Joint::INTERNAL_set_axis", &Joint_set_axis);
    RegisterInternalCall("ZelvoEngine.Joint::INTERNAL_get_anchor", &Joint_get_anchor);
    RegisterInternalCall("ZelvoEngine.Joint::INTERNAL_set_anchor", &Joint_set_anchor);
    RegisterInternalCall("ZelvoEngine.Joint::INTERNAL_get_connectedAnchor", &Joint_get_connectedAnchor);
    RegisterInternalCall("ZelvoEngine.Joint::INTERNAL_set_connectedAnchor", &Joint_set_connectedAnchor);
    RegisterInternalCall("ZelvoEngine.Joint::get_autoConfigureConnectedAnchor", &Joint_get_autoConfigureConnectedAnchor);
    RegisterInternalCall("ZelvoEngine.Joint::set_autoConfigureConnectedAnchor", &Joint_set_autoConfigureConnectedAnchor);
    RegisterInternalCall("ZelvoEngine.Joint::get_breakForce", &Joint_get_breakForce);
    RegisterInternalCall("ZelvoEngine.Joint::set_breakForce", &Joint_set_breakForce);
    RegisterInternalCall("ZelvoEngine.Joint::get_breakTorque", &Joint_get_breakTorque);
    RegisterInternalCall("ZelvoEngine.Joint::set_breakTorque", &Joint_set_breakTorque);
    RegisterInternalCall("ZelvoEngine.Joint::get_enableCollision", &Joint_get_enableCollision);
    RegisterInternalCall("ZelvoEngine.Joint::set_enableCollision", &Joint_set_enableCollision);

    // Motor, limits and spring are structs and use the INTERNAL_ form. The use flags and the angle
    // are simple values.
    RegisterInternalCall("ZelvoEngine.HingeJoint::INTERNAL_get_motor", &HingeJoint_get_motor);
    RegisterInternalCall("ZelvoEngine.HingeJoint::INTERNAL_set_motor", &HingeJoint_set_motor);
    RegisterInternalCall("ZelvoEngine.HingeJoint::INTERNAL_get_limits", &HingeJoint_get_limits);
    RegisterInternalCall("ZelvoEngine.HingeJoint::INTERNAL_set_limits", &HingeJoint_set_limits);
    RegisterInternalCall("ZelvoEngine.HingeJoint::INTERNAL_get_spring", &HingeJoint_get_spring);
    RegisterInternalCall("ZelvoEngine.HingeJoint::INTERNAL_set_spring", &HingeJoint_set_spring);
    RegisterInternalCall("ZelvoEngine.HingeJoint::get_useMotor", &HingeJoint_get_useMotor);
    RegisterInternalCall("ZelvoEngine.HingeJoint::set_useMotor", &HingeJoint_set_useMotor);
    RegisterInternalCall("ZelvoEngine.HingeJoint::get_useLimits", &HingeJoint_get_useLimits);
    RegisterInternalCall("ZelvoEngine.HingeJoint::set_useLimits", &HingeJoint_set_useLimits);
    RegisterInternalCall("ZelvoEngine.HingeJoint::get_useSpring", &HingeJoint_get_useSpring);
    RegisterInternalCall("ZelvoEngine.HingeJoint::set_useSpring", &HingeJoint_set_useSpring);
    RegisterInternalCall("ZelvoEngine.HingeJoint::get_angle", &HingeJoint_get_angle);

    // The spring is a float in this class, hence the plain set_spring beside the hinge's
    // INTERNAL_set_spring.
    RegisterInternalCall("ZelvoEngine.SpringJoint::set_spring", &SpringJoint_set_spring);
    RegisterInternalCall("ZelvoEngine.SpringJoint::get_damper", &SpringJoint_get_damper);
    RegisterInternalCall("ZelvoEngine.SpringJoint::set_damper", &SpringJoint_set_damper);
    RegisterInternalCall("ZelvoEngine.SpringJoint::get_minDistance", &SpringJoint_get_minDistance);
    RegisterInternalCall("ZelvoEngine.SpringJoint::set_minDistance", &SpringJoint_set_minDistance);
    RegisterInternalCall("ZelvoEngine.SpringJoint::get_maxDistance", &SpringJoint_get_maxDistance);
    RegisterInternalCall("ZelvoEngine.SpringJoint::set_maxDistance", &SpringJoint_set_maxDistance);

    // The six motion setters share one signature, so a name paired with the wrong axis would
    // compile and register without complaint. Keep each name beside the function of the same axis.
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_xMotion", &ConfigurableJoint_set_xMotion);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_yMotion", &ConfigurableJoint_set_yMotion);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_zMotion", &ConfigurableJoint_set_zMotion);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_angularXMotion", &ConfigurableJoint_set_angularXMotion);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_angularYMotion", &ConfigurableJoint_set_angularYMotion);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_angularZMotion", &ConfigurableJoint_set_angularZMotion);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_get_linearLimit", &ConfigurableJoint_get_linearLimit);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_set_linearLimit", &ConfigurableJoint_set_linearLimit);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_get_angularZLimit",
                         &ConfigurableJoint_get_angularZLimit);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_set_angularZLimit",
                         &ConfigurableJoint_set_angularZLimit);
    // The drives need the same care as the motions, since the x and y functions can be exchanged
    // without a type error.
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_get_xDrive", &ConfigurableJoint_get_xDrive);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_set_xDrive", &ConfigurableJoint_set_xDrive);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_get_yDrive", &ConfigurableJoint_get_yDrive);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_set_yDrive", &ConfigurableJoint_set_yDrive);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_projectionMode", &ConfigurableJoint_set_projectionMode);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_projectionDistance",
                         &ConfigurableJoint_set_projectionDistance);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::INTERNAL_set_targetPosition",
                         &ConfigurableJoint_set_targetPosition);
    RegisterInternalCall("ZelvoEngine.ConfigurableJoint::set_configuredInWorldSpace",
                         &ConfigurableJoint_set_configuredInWorldSpace);

    // Members common to all colliders are registered once, under the script class Collider, and
    // are not repeated for the single shapes.
    RegisterInternalCall("ZelvoEngine.Collider::get_enabled", &Collider_get_enabled);
    RegisterInternalCall("ZelvoEngine.Collider::set_enabled", &Collider_set_enabled);
    RegisterInternalCall("ZelvoEngine.Collider::get_attachedRigidbody", &Collider_get_attachedRigidbody);
    RegisterInternalCall("ZelvoEngine.Collider::get_isTrigger", &Collider_get_isTrigger);
    RegisterInternalCall("ZelvoEngine.Collider::set_isTrigger", &Collider_set_isTrigger);
    RegisterInternalCall("ZelvoEngine.Collider::get_sharedMaterial", &Collider_get_sharedMaterial);
    RegisterInternalCall("ZelvoEngine.Collider::set_sharedMaterial", &Collider_set_sharedMaterial);
    RegisterInternalCall("ZelvoEngine.Collider::INTERNAL_get_bounds", &Collider_get_bounds);

    // The center entries are repeated for each shape because every one of them leads to a
    // different native class, and Self checks for exactly that class or one derived from it.
    RegisterInternalCall("ZelvoEngine.BoxCollider::INTERNAL_get_center", &BoxCollider_get_center);
    RegisterInternalCall("ZelvoEngine.BoxCollider::INTERNAL_set_center", &BoxCollider_set_center);
    RegisterInternalCall("ZelvoEngine.BoxCollider::INTERNAL_get_size", &BoxCollider_get_size);
    RegisterInternalCall("ZelvoEngine.BoxCollider::INTERNAL_set_size", &BoxCollider_set_size);
    RegisterInternalCall("ZelvoEngine.SphereCollider::INTERNAL_get_center", &SphereCollider_get_center);
    RegisterInternalCall("ZelvoEngine.SphereCollider::INTERNAL_set_center", &SphereCollider_set_center);
    RegisterInternalCall("ZelvoEngine.SphereCollider::get_radius", &SphereCollider_get_radius);
    RegisterInternalCall("ZelvoEngine.SphereCollider::set_radius", &SphereCollider_set_radius);
    // The mesh is passed as a wrapper, so both entries use the plain form, in contrast to the
    // vector properties around them.
    RegisterInternalCall("ZelvoEngine.MeshCollider::get_sharedMesh", &MeshCollider_get_sharedMesh);
    RegisterInternalCall("ZelvoEngine.MeshCollider::set_sharedMesh", &MeshCollider_set_sharedMesh);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::INTERNAL_get_center", &CapsuleCollider_get_center);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::INTERNAL_set_center", &CapsuleCollider_set_center);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::get_radius", &CapsuleCollider_get_radius);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::set_radius", &CapsuleCollider_set_radius);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::get_height", &CapsuleCollider_get_height);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::set_height", &CapsuleCollider_set_height);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::get_direction", &CapsuleCollider_get_direction);
    RegisterInternalCall("ZelvoEngine.CapsuleCollider::set_direction", &CapsuleCollider_set_direction);
    // Both movement calls take their vector by pointer, so the script declarations have to pass it
    // by reference.
    RegisterInternalCall("ZelvoEngine.CharacterController::INTERNAL_CALL_Move", &CharacterController_Move);
    RegisterInternalCall("ZelvoEngine.CharacterController::INTERNAL_CALL_SimpleMove", &CharacterController_SimpleMove);
    RegisterInternalCall("ZelvoEngine.CharacterController::get_isGrounded", &CharacterController_get_isGrounded);
    RegisterInternalCall("ZelvoEngine.CharacterController::get_radius", &CharacterController_get_radius);
    RegisterInternalCall("ZelvoEngine.CharacterController::set_radius", &CharacterController_set_radius);
    RegisterInternalCall("ZelvoEngine.CharacterController::get_height", &CharacterController_get_height);
    RegisterInternalCall("ZelvoEngine.CharacterController::set_height", &CharacterController_set_height);
    RegisterInternalCall("ZelvoEngine.CharacterController::get_slopeLimit", &CharacterController_get_slopeLimit);
    RegisterInternalCall("ZelvoEngine.CharacterController::set_slopeLimit", &CharacterController_set_slopeLimit);
    RegisterInternalCall("ZelvoEngine.CharacterController::get_stepOffset", &CharacterController_get_stepOffset);
    RegisterInternalCall("ZelvoEngine.CharacterController::set_stepOffset", &CharacterController_set_stepOffset);
    RegisterInternalCall("ZelvoEngine.CharacterController::INTERNAL_get_center", &CharacterController_get_center);
    RegisterInternalCall("ZelvoEngine.CharacterController::INTERNAL_set_center", &CharacterController_set_center);
}
}  // namespace physicsinternalcalls_detail

// The way in for the module's internal-call callback, which runs it before installing the script
// collision hook. The bindings themselves stay inside the detail namespace.
void RegisterPhysicsInternalCalls()
{
    physicsinternalcalls_detail::RegisterAll();
}
