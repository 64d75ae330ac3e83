/*
 * Carries script calls to Physics2DManager and brings the answers back. The three query calls test
 * their pointers, let the manager fill native RaycastHit2D records, then pass these through
 * CopyToScripting into the layout scripts read. When the manager or an argument is missing they
 * report no hits instead of raising an exception, whereas the collider call raises a null
 * reference for a bad self. RegisterPhysics2DInternalCalls ties the functions to their script
 * names.
 */
#include "Runtime/Physics2D/Physics2DInternalCalls.h"

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptingRaycastHit2D.h"

namespace physics2dinternalcalls_detail
{
void CopyToScripting(const RaycastHit2D& hit, ScriptingRaycastHit2D& target)
{
    target.centroid = hit.centroid;
    target.point = hit.point;
    target.normal = hit.normal;
    target.distance = hit.distance;
    target.fraction = hit.fraction;
    // Scripts can't use the native pointer, so the collider goes over as its script wrapper.
    target.collider = managed::Ref<managed::Object>(ObjectToScriptingWrapper(hit.collider));
}

void Physics2D_INTERNAL_CALL_Internal_Raycast(Vector2f* origin, Vector2f* direction, float distance, int32_t layerMask,
                                              float minDepth, float maxDepth, ScriptingRaycastHit2D* hit)
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr || origin == nullptr || direction == nullptr || hit == nullptr)
        return;
    RaycastHit2D found;
    // The manager still gathers and sorts the hits along the ray; a capacity of 1 then keeps the
    // first. On a miss the caller's struct is left as it was.
    if (manager->Raycast(*origin, *direction, distance, layerMask, minDepth, maxDepth, &found, 1) > 0)
        CopyToScripting(found, *hit);
}

managed::Ref<managed::ArrayBase> Physics2D_INTERNAL_CALL_RaycastAll(Vector2f* origin, Vector2f* direction,
                                                                    float distance, int32_t layerMask, float minDepth,
                                                                    float maxDepth)
{
    std::vector<RaycastHit2D> hits;
    Physics2DManager* manager = GetPhysics2DManager();
    // If this is skipped, hits stays empty and an array of length zero is asked for below.
    if (manager != nullptr && origin != nullptr && direction != nullptr)
        manager->RaycastAll(*origin, *direction, distance, layerMask, minDepth, maxDepth, hits);
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(
        GetCommonScriptingClasses().raycastHit2D, sizeof(ScriptingRaycastHit2D), static_cast<int>(hits.size()));
    // Without an array there is nothing to fill, so the null reference is returned before an
    // element is addressed.
    if (array.IsNull())
        return array;
    for (size_t i = 0; i < hits.size(); ++i)
        CopyToScripting(hits[i], *static_cast<ScriptingRaycastHit2D*>(array->GetElementAddress(static_cast<int32_t>(i))));
    return array;
}

int32_t Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(::Ray* ray, managed::ArrayBase* results, float distance,
                                                           int32_t layerMask)
{
    Physics2DManager* manager = GetPhysics2DManager();
    // An array of another element would be overwritten out of its bounds.
    if (manager == nullptr || ray == nullptr || results == nullptr ||
        results->GetElementSize() != sizeof(ScriptingRaycastHit2D))
        return 0;
    const int capacity = results->GetLength();
    if (capacity <= 0)
        return 0;
    // The manager writes native records, whose layout differs from the script element, so they
    // land here first.
    std::vector<RaycastHit2D> hits(static_cast<size_t>(capacity));
    const int count = manager->GetRayIntersection(*ray, distance, layerMask, hits.data(), capacity);
    // Elements from count on keep their old contents: 3 hits in an array of 8 change elements 0 to
    // 2, and the script must go by the returned count.
    for (int i = 0; i < count; ++i)
        CopyToScripting(hits[static_cast<size_t>(i)], *static_cast<ScriptingRaycastHit2D*>(results->GetElementAddress(i)));
    return count;
}

managed::Ref<managed::Object> Collider2D_get_attachedRigidbody(managed::Object* self)
{
    Object* object = ScriptingWrapperToObject(self, kCollider2DClassID);
    // The class test has to come before the cast to Collider2D. The raise must not return, as
    // object is used right after it.
    if (object == nullptr || !object->IsDerivedFrom(kCollider2DClassID))
        RaiseNullReferenceException();
    Rigidbody2D* body = static_cast<Collider2D*>(object)->GetAttachedRigidbody();
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(body));
}
}

using namespace physics2dinternalcalls_detail;

void RegisterPhysics2DInternalCalls()
{
    // Mono finds the function by this text, class before the colons and method after, so it must
    // agree exactly with the script declaration.
    RegisterInternalCall("ZelvoEngine.Physics2D::INTERNAL_CALL_Internal_Raycast",
                         &Physics2D_INTERNAL_CALL_Internal_Raycast);
    RegisterInternalCall("ZelvoEngine.Physics2D::INTERNAL_CALL_RaycastAll", &Physics2D_INTERNAL_CALL_RaycastAll);
    RegisterInternalCall("ZelvoEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
                         &Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc);
    RegisterInternalCall("ZelvoEngine.Collider2D::get_attachedRigidbody", &Collider2D_get_attachedRigidbody);
}
