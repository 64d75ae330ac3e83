/*
 * Passes 2D ray queries from scripts to the engine. Both Raycast overloads meet in
 * Internal_Raycast, which has the engine fill a RaycastHit2D in place, while RaycastAll returns a
 * managed array and GetRayIntersectionNonAlloc fills one the caller supplies. Vectors, rays and
 * hits cross as reinterpreted pointers with no conversion, so the script and engine types must
 * keep the same memory layout.
 */
#include "ScriptApi/Physics/Physics2D.h"

#include <limits>

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics2D/ScriptingRaycastHit2D.h"

MANAGED_REGISTER(ZelvoEngine::Physics2D, kEngineAssemblyName, "ZelvoEngine", "Physics2D")
{
    builder.Sealed();
    // The function pointer types tell the two Raycast versions apart; the second adds the depth
    // range. Internal_Raycast is private and stays unregistered.
    MANAGED_METHOD_OVERLOAD(Raycast, ZelvoEngine::RaycastHit2D (*)(ZelvoEngine::Vector2, ZelvoEngine::Vector2, float, int32_t));
    MANAGED_METHOD_OVERLOAD(Raycast, ZelvoEngine::RaycastHit2D (*)(ZelvoEngine::Vector2, ZelvoEngine::Vector2, float, int32_t,
                                                                   float, float));
    MANAGED_METHOD(RaycastAll);
    MANAGED_METHOD(GetRayIntersectionNonAlloc);
}

namespace ZelvoEngine
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Returns nothing: the outcome is carried by the record behind the last pointer.
const InternalCall<void(Vector2f*, Vector2f*, float, int32_t, float, float, ScriptingRaycastHit2D*)> s_Raycast(
    "ZelvoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(ZelvoEngine.Vector2&,ZelvoEngine.Vector2&,System.Single,"
    "System.Int32,System.Single,System.Single,ZelvoEngine.RaycastHit2D&)");
const InternalCall<managed::Ref<managed::ArrayBase>(Vector2f*, Vector2f*, float, int32_t, float, float)> s_RaycastAll(
    "ZelvoEngine.Physics2D::INTERNAL_CALL_RaycastAll(ZelvoEngine.Vector2&,ZelvoEngine.Vector2&,System.Single,"
    "System.Int32,System.Single,System.Single)");
const InternalCall<int32_t(::Ray*, managed::ArrayBase*, float, int32_t)> s_GetRayIntersectionNonAlloc(
    "ZelvoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc(ZelvoEngine.Ray&,ZelvoEngine.RaycastHit2D[],"
    "System.Single,System.Int32)");

// Points at the script vector itself. The callers pass their own by-value parameters, so the
// address stays valid for the whole engine call and a write through it could not reach the
// script's variable.
Vector2f* EngineVector(Vector2& v)
{
    return reinterpret_cast<Vector2f*>(&v);
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    // A range from minus to plus infinity admits any depth, so no collider is dropped for its z
    // position.
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    // There is no success flag, so callers tell a hit from a miss by the collider: null means
    // nothing was hit.
    RaycastHit2D hit;
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& hit)
{
    s_Raycast(EngineVector(origin), EngineVector(direction), distance, layerMask, minDepth, maxDepth,
              reinterpret_cast<ScriptingRaycastHit2D*>(&hit));
}

// Takes no depth range and searches all depths, like the shorter Raycast.
managed::Ref<managed::Array<RaycastHit2D>> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                                 int32_t layerMask)
{
    managed::Ref<managed::ArrayBase> hits =
        s_RaycastAll(EngineVector(origin), EngineVector(direction), distance, layerMask, -kInfinity, kInfinity);
    return managed::As<managed::Array<RaycastHit2D>>(hits);
}

// Reuses the caller's array, so repeated queries need no new one. Read just the returned number of
// entries: if 3 comes back for an array of 8, entries 0 to 2 are this query's hits and the rest
// are not.
int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, managed::Ref<managed::Array<RaycastHit2D>> results,
                                              float distance, int32_t layerMask)
{
    // The leading :: picks the engine's Ray; inside this namespace plain Ray is the script type.
    return s_GetRayIntersectionNonAlloc(reinterpret_cast<::Ray*>(&ray), results.Get(), distance, layerMask);
}
}  // namespace ZelvoEngine
