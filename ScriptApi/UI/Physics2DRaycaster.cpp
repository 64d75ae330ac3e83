/*
 * Casts the pointer's ray against 2D colliders and appends the hits to the caller's list, leaving
 * the results already there. The base class supplies the ray, its length and the layer mask. The
 * sorting values come from a sprite renderer when the object has one.
 */
#include "ScriptApi/UI/Physics2DRaycaster.h"

#include "ScriptApi/UI/EventSystem.h"

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/RaycastHit2D.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"

MANAGED_REGISTER(ZelvoEngine::UI::Physics2DRaycaster, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Physics2DRaycaster")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Physics 2D Raycaster")));
    MANAGED_METHOD(Raycast).Virtual();
}

namespace ZelvoEngine::UI {

using managed::Ref;

void Physics2DRaycaster::Raycast(Ref<PointerEventData> eventData, Ref<managed::List<RaycastResult>> resultAppendList)
{
    Ray ray;
    float length = 0;
    // Once this succeeds a live event camera exists, which the unchecked read of the eye position
    // below relies on.
    if (!ComputeRay(eventData, ray, length)) return;

    const Vector3 origin = ray.get_origin();
    const Vector3 direction = ray.get_direction();
    // Only x and y reach the 2D cast. A ray that runs straight along z is left with the direction
    // (0, 0).
    Ref<managed::Array<RaycastHit2D>> hits =
        Physics2D::RaycastAll(Vector2(origin.x, origin.y), Vector2(direction.x, direction.y), length, get_finalEventMask());
    if (hits.IsNull()) return;
    const Vector3 eye = get_eventCamera()->get_transform()->get_position();

    for (const RaycastHit2D& hit : *hits) {
        Ref<Collider2D> collider = hit.get_collider();
        Ref<Transform> hitTransform = hit.get_transform();
        if (!collider.IsAlive() || !hitTransform.IsAlive()) continue;
        Ref<GameObject> gameObject = collider->get_gameObject();
        Ref<SpriteRenderer> renderer = gameObject->GetComponent<SpriteRenderer>();

        RaycastResult result;
        result.gameObject = gameObject;
        result.module = Ref<BaseRaycaster>(this);
        // Measured in 3D to the object's own position, not to the hit point, so its z still
        // counts: an eye at (0, 0, -10) and an object at (0, 0, 5) give 15.
        result.distance = Vector3::Distance(eye, hitTransform->get_position());
        result.worldPosition = Vector3(hit.get_point().x, hit.get_point().y, 0);
        result.worldNormal = Vector3(hit.get_normal().x, hit.get_normal().y, 0);
        result.screenPosition = eventData->position;
        // Read before the Add, so with three results already in the list the first hit gets 3 and
        // the next 4.
        result.index = static_cast<float>(resultAppendList->get_Count());
        // The renderer is optional; without one the sorting fields keep the defaults of
        // RaycastResult.
        if (renderer.IsAlive()) {
            result.sortingLayer = renderer->get_sortingLayerID();
            result.sortingOrder = renderer->get_sortingOrder();
        }
        resultAppendList->Add(result);
    }
}

}  // namespace ZelvoEngine::UI
