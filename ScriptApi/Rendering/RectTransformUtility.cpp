/*
 * Converts screen points to points on a rect transform, snaps points and rectangles to pixels, and
 * mirrors or transposes layouts. Containment and pixel snapping are engine calls, with vectors
 * converted on the way in and out. The screen conversions are computed here as a chain: a ray from
 * the screen point, its hit on the rectangle's plane, then that hit in local space. The two layout
 * methods edit the transform through its properties and can walk down the hierarchy first.
 */
#include "ScriptApi/Rendering/RectTransformUtility.h"

#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Math/Plane.h"
#include "ScriptApi/Rendering/Canvas.h"

namespace
{
using Self = managed::Object*;
const InternalCall<bool(Self, Vector2f*, Self)> s_RectUtilityRectangleContainsScreenPoint(
    "ZelvoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(ZelvoEngine.RectTransform,"
    "ZelvoEngine.Vector2&,ZelvoEngine.Camera)");
const InternalCall<void(Vector2f*, Self, Self, Vector2f*)> s_RectUtilityPixelAdjustPoint(
    "ZelvoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(ZelvoEngine.Vector2&,ZelvoEngine.Transform,"
    "ZelvoEngine.Canvas,ZelvoEngine.Vector2&)");
const InternalCall<Rectf(Self, Self)> s_RectUtilityPixelAdjustRect(
    "ZelvoEngine.RectTransformUtility::PixelAdjustRect(ZelvoEngine.RectTransform,ZelvoEngine.Canvas)");

// Each rect-transform child in turn, reading the child count at every step.
template <class Visit>
void ForEachRectChild(ZelvoEngine::RectTransform& rect, Visit visit)
{
    for (int32_t i = 0; i < rect.get_childCount(); ++i)
    {
        // A child that is not a rect transform gives a reference that fails the IsAlive test below
        // and is skipped.
        managed::Ref<ZelvoEngine::RectTransform> child = managed::As<ZelvoEngine::RectTransform>(rect.GetChild(i));
        if (child.IsAlive())
            visit(child);
    }
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::RectTransformUtility, ZelvoEngine::kEngineImage, "ZelvoEngine", "RectTransformUtility")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(cornerScratch).Private();
    MANAGED_METHOD(RectangleContainsScreenPoint);
    MANAGED_METHOD(INTERNAL_CALL_RectangleContainsScreenPoint);
    MANAGED_METHOD(PixelAdjustPoint);
    MANAGED_METHOD(INTERNAL_CALL_PixelAdjustPoint);
    MANAGED_METHOD(PixelAdjustRect);
    MANAGED_METHOD(ScreenToWorldPointOnRect);
    MANAGED_METHOD(ScreenToLocalPointInRect);
    MANAGED_METHOD(RayFromScreenPoint);
    MANAGED_METHOD(MirrorLayoutOnAxis);
    MANAGED_METHOD(SwapLayoutAxes);
    MANAGED_METHOD(SwapXY);
}

namespace ZelvoEngine
{
managed::Ref<managed::Array<Vector3>> RectTransformUtility::cornerScratch = managed::Array<Vector3>::New(4);

bool RectTransformUtility::RectangleContainsScreenPoint(managed::Ref<RectTransform> rect, Vector2 screenPoint,
                                                        managed::Ref<Camera> camera)
{
    return INTERNAL_CALL_RectangleContainsScreenPoint(std::move(rect), screenPoint, std::move(camera));
}

bool RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(managed::Ref<RectTransform> rect, Vector2& screenPoint,
                                                                      managed::Ref<Camera> camera)
{
    // The engine gets a pointer to this converted copy, so the caller's screenPoint is not
    // touched.
    Vector2f point = ToEngine(screenPoint);
    return s_RectUtilityRectangleContainsScreenPoint(rect.Get(), &point, camera.Get());
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, managed::Ref<Transform> elementTransform, managed::Ref<Canvas> canvas)
{
    Vector2 output;
    INTERNAL_CALL_PixelAdjustPoint(point, std::move(elementTransform), std::move(canvas), output);
    return output;
}

void RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(Vector2& point, managed::Ref<Transform> elementTransform,
                                                          managed::Ref<Canvas> canvas, Vector2& output)
{
    Vector2f in = ToEngine(point);
    Vector2f out{};
    s_RectUtilityPixelAdjustPoint(&in, elementTransform.Get(), canvas.Get(), &out);
    output = FromEngine(out);
}

Rect RectTransformUtility::PixelAdjustRect(managed::Ref<RectTransform> rectTransform, managed::Ref<Canvas> canvas)
{
    return FromEngine(s_RectUtilityPixelAdjustRect(rectTransform.Get(), canvas.Get()));
}

// Intersects the ray with the plane through the rect's position, facing its local -z; rect must be
// a live transform. Without a camera, and with an unrotated rect at z 0, the point (30, 40) gives
// a ray from (30, 40, -100) along +z, which hits at distance 100, so worldPoint is (30, 40, 0).
// The rectangle's borders play no part, so a hit outside them also returns true.
bool RectTransformUtility::ScreenToWorldPointOnRect(managed::Ref<RectTransform> rect, Vector2 screenPoint,
                                                    managed::Ref<Camera> camera, Vector3& worldPoint)
{
    // Set before the test so that a miss leaves a defined zero point.
    worldPoint = Vector3(0, 0, 0);
    const Ray ray = RayFromScreenPoint(std::move(camera), screenPoint);
    const Plane plane(rect->get_rotation() * Vector3(0, 0, -1), rect->get_position());
    float distance = 0;
    if (!plane.Raycast(ray, distance))
        return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenToLocalPointInRect(managed::Ref<RectTransform> rect, Vector2 screenPoint,
                                                    managed::Ref<Camera> camera, Vector2& localPoint)
{
    localPoint = Vector2(0, 0);
    Vector3 worldPoint;
    // rect is copied here rather than moved, because it is needed again below for the change to
    // local space.
    if (!ScreenToWorldPointOnRect(rect, screenPoint, std::move(camera), worldPoint))
        return false;
    const Vector3 local = rect->InverseTransformPoint(worldPoint);
    // The hit lies on the rect's own plane, so its local z is zero apart from rounding and can be
    // dropped.
    localPoint = Vector2(local.x, local.y);
    return true;
}

Ray RectTransformUtility::RayFromScreenPoint(managed::Ref<Camera> camera, Vector2 screenPoint)
{
    // A destroyed camera is treated like no camera.
    if (camera.IsAlive())
        return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    // The ray starts at z -100 and runs along +z, so a surface at a lower z lies behind its start.
    return Ray(Vector3(screenPoint.x, screenPoint.y, -100), Vector3(0, 0, 1));
}

void RectTransformUtility::MirrorLayoutOnAxis(managed::Ref<RectTransform> rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (!rect.IsAlive())
        return;
    // Children get keepPositioning false whatever the caller passed, since their positions must
    // flip inside the mirrored parent.
    if (recursive)
        ForEachRectChild(*rect, [axis](const managed::Ref<RectTransform>& child) { MirrorLayoutOnAxis(child, axis, false, true); });

    Vector2 pivot = rect->get_pivot();
    pivot.set_Item(axis, 1.0f - pivot.get_Item(axis));
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;

    Vector2 position = rect->get_anchoredPosition();
    position.set_Item(axis, -position.get_Item(axis));
    rect->set_anchoredPosition(position);

    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    // Both old values are read before either is written. The new minimum comes from the old
    // maximum and the reverse, which keeps minimum at or below maximum.
    const float a = anchorMin.get_Item(axis), b = anchorMax.get_Item(axis);
    anchorMin.set_Item(axis, 1.0f - b);
    anchorMax.set_Item(axis, 1.0f - a);
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

// Transposes the layout by exchanging x and y; a size delta of (200, 50) becomes (50, 200). With
// keepPositioning the pivot and size still change, and only the anchored position and anchors
// stay.
void RectTransformUtility::SwapLayoutAxes(managed::Ref<RectTransform> rect, bool keepPositioning, bool recursive)
{
    if (!rect.IsAlive())
        return;
    if (recursive)
        ForEachRectChild(*rect, [](const managed::Ref<RectTransform>& child) { SwapLayoutAxes(child, false, true); });

    rect->set_pivot(SwapXY(rect->get_pivot()));
    rect->set_sizeDelta(SwapXY(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(SwapXY(rect->get_anchoredPosition()));
    rect->set_anchorMin(SwapXY(rect->get_anchorMin()));
    rect->set_anchorMax(SwapXY(rect->get_anchorMax()));
}

Vector2 RectTransformUtility::SwapXY(Vector2 v) { return Vector2(v.y, v.x); }
}  // namespace ZelvoEngine
