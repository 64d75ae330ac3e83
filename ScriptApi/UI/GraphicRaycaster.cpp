/*
 * Turns one pointer position into hits on the graphics of this raycaster's canvas. The
 * list-filling Raycast rejects a pointer outside the view, measures how far away the nearest
 * blocking collider is, and lets the static overload collect the candidates in depth order. It
 * then drops graphics that are reversed, behind the ray's origin or blocked, and appends the rest
 * as results. The sorted list is shared by all raycasters while the candidate list belongs to the
 * instance; both are cleared on entry and refilled, so a nested call would disturb the outer one.
 */
#include "ScriptApi/UI/GraphicRaycaster.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Physics/Collider2D.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/RaycastHit2D.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GraphicRegistry.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"

namespace graphicraycaster_detail
{
using ZelvoEngine::UI::Graphic;

// Deepest first.
int32_t CompareDepth(managed::Ref<Graphic> g1, managed::Ref<Graphic> g2)
{
    // Depths 7 and 3 give -1, which puts 7 first. Comparing instead of subtracting cannot
    // overflow, and equal depths give 0.
    const int32_t a = g1->get_depth(), b = g2->get_depth();
    return b < a ? -1 : (b > a ? 1 : 0);
}

// The delegate is built on first use and kept, so a raycast does not allocate one for each sort.
const managed::Ref<managed::Comparison<managed::Ref<Graphic>>>& DepthComparison()
{
    static const managed::Ref<managed::Comparison<managed::Ref<Graphic>>> s_Comparison =
        managed::Comparison<managed::Ref<Graphic>>::FromFunction(&CompareDepth);
    return s_Comparison;
}
}  // namespace graphicraycaster_detail

namespace ZelvoEngine::UI
{
MANAGED_ENUM(BlockingObjects, kEngineImage, "ZelvoEngine.UI", "BlockingObjects")
MANAGED_ENUM_NAMES(BlockingObjects, {"None", BlockingObjects::None}, {"TwoD", BlockingObjects::TwoD},
                   {"ThreeD", BlockingObjects::ThreeD}, {"All", BlockingObjects::All})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::GraphicRaycaster, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "GraphicRaycaster")
{
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::Canvas>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Graphic Raycaster")));
    MANAGED_FIELD(m_IgnoreReversedGraphics).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_BlockingObjects).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_BlockingMask).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    // The canvas and the 2D hit buffer are caches filled on demand, and the results are scratch
    // space, so none of them belongs in saved data.
    MANAGED_FIELD(m_Canvas).Private().NotSerialized();
    MANAGED_FIELD(m_RaycastResults).Private().NotSerialized();
    MANAGED_FIELD(m_BlockingHits2D).Private().NotSerialized();
    MANAGED_STATIC_FIELD(s_SortedGraphics).Private();
    MANAGED_METHOD(get_sortOrderPriority).Virtual();
    MANAGED_METHOD(get_renderOrderPriority).Virtual();
    MANAGED_METHOD(get_eventCamera).Virtual();
    // The name is overloaded, so the member pointer type picks the instance method; a static
    // overload would not match it.
    MANAGED_METHOD_OVERLOAD(Raycast, void (Self::*)(managed::Ref<ZelvoEngine::UI::PointerEventData>,
                                                    managed::Ref<managed::List<ZelvoEngine::UI::RaycastResult>>))
        .Virtual();
    MANAGED_METHOD(get_ignoreReversedGraphics);
    MANAGED_METHOD(set_ignoreReversedGraphics);
    MANAGED_METHOD(get_blockingObjects);
    MANAGED_METHOD(set_blockingObjects);
    MANAGED_METHOD(get_canvas);
}

namespace ZelvoEngine::UI
{
using namespace graphicraycaster_detail;

// Created during static initialisation, so the static Raycast uses it without a null check. It
// keeps its references to the last graphics found until the next call clears it.
managed::Ref<GraphicRaycaster::GraphicList> GraphicRaycaster::s_SortedGraphics = managed::New<GraphicRaycaster::GraphicList>();

GraphicRaycaster::GraphicRaycaster() : m_RaycastResults(managed::New<GraphicList>()) {}

// Tests for a live canvas, not just a non-null one, so a destroyed canvas is looked up again. The
// lookup can come back empty, which Raycast checks before going on.
managed::Ref<Canvas> GraphicRaycaster::get_canvas()
{
    if (!m_Canvas.IsAlive())
        m_Canvas = GetComponent<Canvas>();
    return m_Canvas;
}

// Only render mode 0, the mode for which get_eventCamera gives no camera, reports a real order.
// The others answer with the smallest integer and so rank below any other value.
int32_t GraphicRaycaster::get_sortOrderPriority()
{
    managed::Ref<Canvas> canvas = get_canvas();
    return canvas->get_renderMode() == 0 ? canvas->get_sortingOrder() : INT32_MIN;
}

int32_t GraphicRaycaster::get_renderOrderPriority()
{
    managed::Ref<Canvas> canvas = get_canvas();
    return canvas->get_renderMode() == 0 ? canvas->get_renderOrder() : INT32_MIN;
}

// Mode 0 has no camera, and mode 1 without a live one is handled the same way. Any other mode
// falls back to the main camera. A null answer makes Raycast work in screen pixels and skip
// blocking and distances.
managed::Ref<Camera> GraphicRaycaster::get_eventCamera()
{
    managed::Ref<Canvas> canvas = get_canvas();
    const int32_t mode = canvas->get_renderMode();
    if (mode == 0)
        return nullptr;
    managed::Ref<Camera> camera = canvas->get_worldCamera();
    if (mode == 1 && !camera.IsAlive())
        return nullptr;
    return camera.IsAlive() ? camera : Camera::get_main();
}

// Appends to results without clearing them, so emptying the list is up to the caller.
void GraphicRaycaster::Raycast(managed::Ref<Canvas> canvas, managed::Ref<Camera> eventCamera, Vector2 pointerPosition,
                               managed::Ref<GraphicList> results)
{
    managed::Ref<GraphicRegistry::GraphicSet> graphics = GraphicRegistry::GetGraphicsForCanvas(canvas);
    s_SortedGraphics->Clear();
    for (int32_t i = 0; i < graphics->get_Count(); ++i)
    {
        managed::Ref<Graphic> graphic = graphics->get_Item(i);
        // A graphic that the canvas has not placed has no depth to sort by.
        if (graphic->get_depth() == -1)
            continue;
        // The rectangle test comes before the graphic's own Raycast, so raycast filters are asked
        // only about points inside the rectangle.
        if (!RectTransformUtility::RectangleContainsScreenPoint(graphic->get_rectTransform(), pointerPosition, eventCamera))
            continue;
        if (!graphic->Raycast(pointerPosition, eventCamera))
            continue;
        s_SortedGraphics->Add(graphic);
    }
    // Sorting happens in the shared list before copying, so entries already in results keep their
    // places.
    s_SortedGraphics->Sort(DepthComparison());
    for (int32_t i = 0; i < s_SortedGraphics->get_Count(); ++i)
        results->Add(s_SortedGraphics->get_Item(i));
}

float GraphicRaycaster::BlockingDistance(const Ray& ray, float length)
{
    // Starts at the largest float so that a miss leaves it there and any hit is nearer.
    float nearest = FLT_MAX;
    if (m_BlockingObjects == BlockingObjects::ThreeD || m_BlockingObjects == BlockingObjects::All)
    {
        RaycastHit hit;
        // The hit is read only when the cast reports one.
        if (Physics::Raycast(ray, hit, length, m_BlockingMask))
            nearest = hit.get_distance();
    }
    if (m_BlockingObjects == BlockingObjects::TwoD || m_BlockingObjects == BlockingObjects::All)
    {
        // The camera's ray meets the 2D colliders on their own planes: a cast in the xy plane
        // would follow the ray's sideways drift only and find nothing straight ahead. The
        // fraction is of the cast length, so it scales back to a distance along the ray.
        if (m_BlockingHits2D.IsNull())
            m_BlockingHits2D = managed::Array<RaycastHit2D>::New(1);
        // The one-element array is reused between casts, so the count must be tested first or an
        // earlier hit would be read. With a length of 1000, a 2D fraction of 0.25 gives 250, which
        // wins over a 3D hit at 300.
        if (Physics2D::GetRayIntersectionNonAlloc(ray, m_BlockingHits2D, length, m_BlockingMask) > 0)
            nearest = std::min(nearest, length * (*m_BlockingHits2D)[0].get_fraction());
    }
    return nearest;
}

void GraphicRaycaster::Raycast(managed::Ref<PointerEventData> eventData, managed::Ref<managed::List<RaycastResult>> resultAppendList)
{
    managed::Ref<Canvas> canvas = get_canvas();
    if (!canvas.IsAlive())
        return;
    managed::Ref<Camera> camera = get_eventCamera();
    const Vector2 position = eventData->position;

    Vector2 viewport;
    if (!camera.IsAlive())
    {
        // A pixel position is scaled to the 0 to 1 range: (960, 540) on a 1920 by 1080 screen
        // becomes (0.5, 0.5).
        viewport = Vector2(position.x / float(Screen::get_width()), position.y / float(Screen::get_height()));
    }
    else
    {
        const Vector3 v = camera->ScreenToViewportPoint(Vector3(position.x, position.y, 0));
        viewport = Vector2(v.x, v.y);
    }
    // Positions exactly on an edge, at 0 or 1, still count as inside.
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
        return;

    // Keeps this value when blocking is not measured, and then no finite distance reaches it in
    // the test below.
    float hitDistance = FLT_MAX;
    // Filled only with a live camera; the distance calculation below reads it under the same
    // condition.
    Ray ray;
    if (camera.IsAlive())
        ray = camera->ScreenPointToRay(Vector3(position.x, position.y, 0));

    const int32_t mode = canvas->get_renderMode();
    // Blocking needs a camera for its cast length; without one it is skipped.
    if (mode != 0 && m_BlockingObjects != BlockingObjects::None && camera.IsAlive())
        hitDistance = BlockingDistance(ray, camera->get_farClipPlane() - camera->get_nearClipPlane());

    // The static overload only appends, so the candidates of the previous event must go first.
    m_RaycastResults->Clear();
    Raycast(canvas, camera, position, m_RaycastResults);

    for (int32_t i = 0; i < m_RaycastResults->get_Count(); ++i)
    {
        managed::Ref<Graphic> graphic = m_RaycastResults->get_Item(i);
        managed::Ref<GameObject> gameObject = graphic->get_gameObject();
        if (m_IgnoreReversedGraphics)
        {
            // Compares the directions in which the graphic and the viewer face. A graphic turned
            // by 180 degrees about its vertical axis gives -1 against an unrotated camera and is
            // dropped; one seen exactly edge-on gives 0 and is dropped too. Without a camera the
            // viewer looks along +z.
            const Vector3 forward = gameObject->get_transform()->get_rotation() * Vector3(0, 0, 1);
            const Vector3 viewer = camera.IsAlive() ? camera->get_transform()->get_rotation() * Vector3(0, 0, 1) : Vector3(0, 0, 1);
            if (!(Vector3::Dot(viewer, forward) > 0))
                continue;
        }
        // Stays 0 in mode 0 or without a camera, where there is no ray to measure along.
        float distance = 0;
        if (camera.IsAlive() && mode != 0)
        {
            managed::Ref<Transform> transform = graphic->get_transform();
            const Vector3 normal = transform->get_forward();
            // Intersects the ray with the graphic's plane: the offset to the plane along its
            // normal, divided by the ray's progress along that normal. A plane 10 units straight
            // ahead gives 10, and a negative value means it lies behind the origin.
            distance = Vector3::Dot(normal, transform->get_position() - ray.get_origin()) / Vector3::Dot(normal, ray.get_direction());
            if (distance < 0)
                continue;
        }
        // A graphic at exactly the blocker's distance counts as blocked.
        if (distance >= hitDistance)
            continue;
        RaycastResult result;
        result.gameObject = gameObject;
        result.module = managed::Ref<BaseRaycaster>(this);
        result.distance = distance;
        // The index is the list's length before adding, so it carries on from results already
        // there: with three present, the first one added here gets 3.
        result.index = float(resultAppendList->get_Count());
        result.depth = graphic->get_depth();
        result.sortingLayer = canvas->get_cachedSortingLayerValue();
        result.sortingOrder = canvas->get_sortingOrder();
        result.screenPosition = position;
        resultAppendList->Add(result);
    }
}
}  // namespace ZelvoEngine::UI
