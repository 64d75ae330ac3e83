/*
 * Turns the script-facing 3D queries into engine calls. The Raycast overloads all end in
 * Internal_Raycast and both sphere casts in Internal_CapsuleCast, with missing arguments filled in
 * on the way: infinite distance and the default layer mask. Those two functions convert vectors to
 * engine form and let the engine write the hit straight into the caller's RaycastHit, which is why
 * the two hit layouts must agree. RaycastAll, OverlapSphere, CheckSphere and IgnoreCollision reach
 * the engine through calls of their own.
 */
#include "ScriptApi/Physics/Physics.h"

#include <cmath>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Physics/ScriptingPhysicsRecords.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Core/Collider.h"

// AsEngineHit relies on this match. If a field moved in one struct alone, the engine would write
// over the wrong members, the collider reference among them.
static_assert(sizeof(ZelvoEngine::RaycastHit) == sizeof(ScriptingRaycastHit) &&
              offsetof(ZelvoEngine::RaycastHit, m_FaceID) == offsetof(ScriptingRaycastHit, faceID) &&
              offsetof(ZelvoEngine::RaycastHit, m_UV) == offsetof(ScriptingRaycastHit, uv) &&
              offsetof(ZelvoEngine::RaycastHit, m_Collider) == offsetof(ScriptingRaycastHit, collider),
              "the engine fills script hits in place");

namespace physics_calls
{
using ArrayResult = managed::Ref<managed::ArrayBase>;
// The string names the engine entry with its managed signature, while the template argument gives
// the C++ one. The two must agree argument by argument, since the compiler can't compare them; a
// managed "&" parameter is a pointer here.
const InternalCall<bool(Vector3f*, Vector3f*, ScriptingRaycastHit*, float, int32_t)> s_InternalRaycast(
    "ZelvoEngine.Physics::INTERNAL_CALL_Internal_Raycast(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&,"
    "ZelvoEngine.RaycastHit&,System.Single,System.Int32)");
// Order matters: both end points come first, then the radius, then the direction. Three of these
// are Vector3f pointers, so swapping them would still compile.
const InternalCall<bool(Vector3f*, Vector3f*, float, Vector3f*, ScriptingRaycastHit*, float, int32_t)>
    s_InternalCapsuleCast("ZelvoEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast(ZelvoEngine.Vector3&,"
                          "ZelvoEngine.Vector3&,System.Single,ZelvoEngine.Vector3&,ZelvoEngine.RaycastHit&,"
                          "System.Single,System.Int32)");
// The array comes back untyped, and the caller casts it to its element type.
const InternalCall<ArrayResult(Vector3f*, Vector3f*, float, int32_t)> s_RaycastAll(
    "ZelvoEngine.Physics::INTERNAL_CALL_RaycastAll(ZelvoEngine.Vector3&,ZelvoEngine.Vector3&,System.Single,"
    "System.Int32)");
const InternalCall<ArrayResult(Vector3f*, float, int32_t)> s_OverlapSphere(
    "ZelvoEngine.Physics::INTERNAL_CALL_OverlapSphere(ZelvoEngine.Vector3&,System.Single,System.Int32)");
const InternalCall<bool(Vector3f*, float, int32_t)> s_CheckSphere(
    "ZelvoEngine.Physics::INTERNAL_CALL_CheckSphere(ZelvoEngine.Vector3&,System.Single,System.Int32)");
const InternalCall<void(managed::Object*, managed::Object*, bool)> s_IgnoreCollision(
    "ZelvoEngine.Physics::IgnoreCollision(ZelvoEngine.Collider,ZelvoEngine.Collider,System.Boolean)");

// Reinterprets the caller's record without copying, so what the engine writes is at once visible
// in hit. The pointer is valid as long as the caller's record is.
ScriptingRaycastHit* AsEngineHit(ZelvoEngine::RaycastHit& hit)
{
    return reinterpret_cast<ScriptingRaycastHit*>(&hit);
}

using namespace ZelvoEngine;
using RaycastFull = bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t);
using RaycastDistance = bool (*)(Vector3, Vector3, RaycastHit&, float);
using RaycastPlain = bool (*)(Vector3, Vector3, RaycastHit&);
using RayFull = bool (*)(ZelvoEngine::Ray, RaycastHit&, float, int32_t);
using RayDistance = bool (*)(ZelvoEngine::Ray, RaycastHit&, float);
using RayPlain = bool (*)(ZelvoEngine::Ray, RaycastHit&);
using AllByVectors = managed::Ref<managed::Array<RaycastHit>> (*)(Vector3, Vector3, float, int32_t);
using AllByRay = managed::Ref<managed::Array<RaycastHit>> (*)(ZelvoEngine::Ray, float, int32_t);
using SpherePlain = bool (*)(Vector3, float, Vector3, RaycastHit&);
using SphereFull = bool (*)(Vector3, float, Vector3, RaycastHit&, float, int32_t);
using IgnoreFull = void (*)(managed::Ref<Collider>, managed::Ref<Collider>, bool);
using IgnorePlain = void (*)(managed::Ref<Collider>, managed::Ref<Collider>);
}  // namespace physics_calls

// Overloaded names need a function pointer type to say which version is meant, hence the aliases
// above. A new overload needs both an alias and a line here, while names with a single version are
// registered directly.
MANAGED_REGISTER(ZelvoEngine::Physics, ZelvoEngine::kEngineImage, "ZelvoEngine", "Physics")
{
    using namespace physics_calls;
    builder.Sealed();
    MANAGED_METHOD_OVERLOAD(Raycast, RaycastFull);
    MANAGED_METHOD_OVERLOAD(Raycast, RaycastDistance);
    MANAGED_METHOD_OVERLOAD(Raycast, RaycastPlain);
    MANAGED_METHOD_OVERLOAD(Raycast, RayFull);
    MANAGED_METHOD_OVERLOAD(Raycast, RayDistance);
    MANAGED_METHOD_OVERLOAD(Raycast, RayPlain);
    MANAGED_METHOD_OVERLOAD(RaycastAll, AllByVectors);
    MANAGED_METHOD_OVERLOAD(RaycastAll, AllByRay);
    MANAGED_METHOD_OVERLOAD(SphereCast, SpherePlain);
    MANAGED_METHOD_OVERLOAD(SphereCast, SphereFull);
    MANAGED_METHOD(OverlapSphere);
    MANAGED_METHOD(CheckSphere);
    MANAGED_METHOD_OVERLOAD(IgnoreCollision, IgnoreFull);
    MANAGED_METHOD_OVERLOAD(IgnoreCollision, IgnorePlain);
    // The two internal functions are registered under their own names too, so their signatures are
    // part of what managed code can bind to.
    MANAGED_METHOD(Internal_Raycast);
    MANAGED_METHOD(Internal_CapsuleCast);
}

namespace ZelvoEngine
{
// The engine call takes vectors by address, so they are converted into locals that live until it
// returns. The result says whether something was hit; test it before reading hit.
bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float distance, int32_t layerMask)
{
    Vector3f engineOrigin = ToEngine(origin);
    Vector3f engineDirection = ToEngine(direction);
    return physics_calls::s_InternalRaycast(&engineOrigin, &engineDirection, physics_calls::AsEngineHit(hit),
                                            distance, layerMask);
}

// Sweeps a capsule, given by the centres of its two ends and a radius, along direction. Vectors
// and hit are handed over as in Internal_Raycast.
bool Physics::Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                                   float distance, int32_t layerMask)
{
    Vector3f enginePoint1 = ToEngine(point1);
    Vector3f enginePoint2 = ToEngine(point2);
    Vector3f engineDirection = ToEngine(direction);
    return physics_calls::s_InternalCapsuleCast(&enginePoint1, &enginePoint2, radius, &engineDirection,
                                                physics_calls::AsEngineHit(hit), distance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float distance, int32_t layerMask)
{
    return Internal_Raycast(origin, direction, hit, distance, layerMask);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float distance)
{
    // The default mask is -5, in binary all ones except bit 2 (-1 - 4 = -5), so layer 2 is left
    // out and the other 31 layers are searched.
    return Internal_Raycast(origin, direction, hit, distance, kDefaultRaycastLayers);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit)
{
    // INFINITY leaves the cast without a length limit; the mask still excludes layer 2.
    return Internal_Raycast(origin, direction, hit, INFINITY, kDefaultRaycastLayers);
}
bool Physics::Raycast(Ray ray, RaycastHit& hit, float distance, int32_t layerMask)
{
    // Splits the ray into origin and direction. The two shorter ray overloads come through here,
    // so this is the one place where a ray is unpacked for a single-hit cast.
    return Internal_Raycast(ray.get_origin(), ray.get_direction(), hit, distance, layerMask);
}
bool Physics::Raycast(Ray ray, RaycastHit& hit, float distance)
{
    // With a Ray first and four arguments, this picks the overload above, not the vector version
    // that also takes four.
    return Raycast(ray, hit, distance, kDefaultRaycastLayers);
}
bool Physics::Raycast(Ray ray, RaycastHit& hit)
{
    return Raycast(ray, hit, INFINITY, kDefaultRaycastLayers);
}

// Has no default distance or mask, so callers state both; pass kDefaultRaycastLayers to skip layer
// 2 as the short Raycast overloads do. The hits arrive in a managed array made on the engine side,
// not in a record of the caller's.
managed::Ref<managed::Array<RaycastHit>> Physics::RaycastAll(Vector3 origin, Vector3 direction, float distance,
                                                             int32_t layerMask)
{
    Vector3f engineOrigin = ToEngine(origin);
    Vector3f engineDirection = ToEngine(direction);
    return managed::Cast<managed::Array<RaycastHit>>(
        physics_calls::s_RaycastAll(&engineOrigin, &engineDirection, distance, layerMask));
}
managed::Ref<managed::Array<RaycastHit>> Physics::RaycastAll(Ray ray, float distance, int32_t layerMask)
{
    return RaycastAll(ray.get_origin(), ray.get_direction(), distance, layerMask);
}

// Passing origin as both ends gives a capsule of zero length, which is a sphere: origin (0, 1, 0)
// with radius 0.5 sweeps a ball of radius 0.5 starting at that point.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit)
{
    return Internal_CapsuleCast(origin, origin, radius, direction, hit, INFINITY, kDefaultRaycastLayers);
}
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float distance,
                         int32_t layerMask)
{
    return Internal_CapsuleCast(origin, origin, radius, direction, hit, distance, layerMask);
}

// Uses kAllLayers, which is -1 with all 32 bits set, so unlike the default casts it also reports
// colliders on layer 2.
managed::Ref<managed::Array<managed::Ref<Collider>>> Physics::OverlapSphere(Vector3 position, float radius)
{
    Vector3f enginePosition = ToEngine(position);
    return managed::Cast<managed::Array<managed::Ref<Collider>>>(
        physics_calls::s_OverlapSphere(&enginePosition, radius, kAllLayers));
}

// Answers yes or no without building an array, which suits callers that don't need the colliders.
// The mask has one bit per layer: 1 << 8, or 256, tests layer 8 alone.
bool Physics::CheckSphere(Vector3 position, float radius, int32_t layerMask)
{
    Vector3f enginePosition = ToEngine(position);
    return physics_calls::s_CheckSphere(&enginePosition, radius, layerMask);
}

// One call covers both directions of the switch: true makes the pair ignore each other, false lets
// them collide again.
void Physics::IgnoreCollision(managed::Ref<Collider> collider1, managed::Ref<Collider> collider2, bool ignore)
{
    physics_calls::s_IgnoreCollision(collider1.Get(), collider2.Get(), ignore);
}
// The short form means ignore; restoring collisions needs the overload with the flag.
void Physics::IgnoreCollision(managed::Ref<Collider> collider1, managed::Ref<Collider> collider2)
{
    IgnoreCollision(collider1, collider2, true);
}
}  // namespace ZelvoEngine
