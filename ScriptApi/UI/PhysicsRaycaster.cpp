/*
 * Casts the pointer's ray against 3D colliders, sorts the hits by distance and appends them to the
 * caller's list. Ray, mask and depth all start from get_eventCamera, so overriding it redirects
 * them together. ComputeRay must succeed before a cast, and Physics2DRaycaster goes through the
 * same step.
 */
#include "ScriptApi/UI/PhysicsRaycaster.h"

#include "ScriptApi/UI/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"

MANAGED_REGISTER(ZelvoEngine::UI::PhysicsRaycaster, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "PhysicsRaycaster")
{
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::Camera>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Physics Raycaster")));
    MANAGED_FIELD(m_EventCameraCache).Protected().NotSerialized();
    // Of the two fields only the mask is saved with the component; the camera is looked up again
    // when needed.
    MANAGED_FIELD(m_EventMask).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_eventCamera).Virtual();
    MANAGED_METHOD(get_depth).Virtual();
    MANAGED_METHOD(get_finalEventMask).Virtual();
    MANAGED_METHOD(get_eventMask);
    MANAGED_METHOD(set_eventMask);
    MANAGED_METHOD(Raycast).Virtual();
}

namespace ZelvoEngine::UI {

using managed::Ref;

Ref<Camera> PhysicsRaycaster::get_eventCamera()
{
    // While no live camera is cached the lookup runs on every call, so one added later is picked
    // up. The main camera is never cached here, so a change of main camera shows at the next call.
    if (!m_EventCameraCache.IsAlive()) m_EventCameraCache = GetComponent<Camera>();
    if (m_EventCameraCache.IsNull()) return Camera::get_main();
    return m_EventCameraCache;
}

int32_t PhysicsRaycaster::get_depth()
{
    Ref<Camera> camera = get_eventCamera();
    if (!camera.IsAlive()) return 0xFFFFFF;
    // The cast drops the fraction: a depth of 1.5 becomes 1, and -0.5 becomes 0.
    return static_cast<int32_t>(camera->get_depth());
}

int32_t PhysicsRaycaster::get_finalEventMask()
{
    Ref<Camera> camera = get_eventCamera();
    if (!camera.IsAlive()) return -1;
    // A layer must be in both masks: a culling mask of binary 0110 and an event mask of 0011 leave
    // 0010. The default event mask of -1 has every bit set and leaves the culling mask unchanged.
    return camera->get_cullingMask() & m_EventMask;
}

// Writes ray and length only when it returns true, so callers must not use them after false.
bool PhysicsRaycaster::ComputeRay(const Ref<PointerEventData>& eventData, Ray& ray, float& length)
{
    // A pointer at no number or at infinity lies nowhere on the screen: no hits.
    if (!std::isfinite(eventData->position.x) || !std::isfinite(eventData->position.y)) return false;
    Ref<Camera> camera = get_eventCamera();
    if (!camera.IsAlive()) return false;
    ray = camera->ScreenPointToRay(Vector3(eventData->position.x, eventData->position.y, 0));
    // A near plane at 0.3 and a far plane at 1000 give a length of 999.7.
    length = camera->get_farClipPlane() - camera->get_nearClipPlane();
    return true;
}

void PhysicsRaycaster::Raycast(Ref<PointerEventData> eventData, Ref<managed::List<RaycastResult>> resultAppendList)
{
    Ray ray;
    float length = 0;
    if (!ComputeRay(eventData, ray, length)) return;

    Ref<managed::Array<RaycastHit>> found = Physics::RaycastAll(ray, length, get_finalEventMask());
    std::vector<RaycastHit> hits;
    // Sorting works on a copy, so the array from the physics call keeps its order. A null array is
    // treated as no hits.
    if (!found.IsNull()) hits.assign(found->begin(), found->end());
    if (hits.size() >= 2)
        std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.get_distance() < b.get_distance(); });

    for (const RaycastHit& hit : hits) {
        Ref<Collider> collider = hit.get_collider();
        if (!collider.IsAlive()) continue;
        RaycastResult result;
        result.gameObject = collider->get_gameObject();
        result.module = Ref<BaseRaycaster>(this);
        result.distance = hit.get_distance();
        result.worldPosition = hit.get_point();
        result.worldNormal = hit.get_normal();
        result.screenPosition = eventData->position;
        // Taken after the sort, so among these hits a higher index never means a nearer one.
        result.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(result);
    }
}

}  // namespace ZelvoEngine::UI
