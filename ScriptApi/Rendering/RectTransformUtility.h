#pragma once
// ZelvoEngine.RectTransformUtility: conversions between screen points, world points and points in
// a rect transform's rectangle, pixel snapping, and mirroring or swapping a layout's axes. Without a
// camera, screen and world coordinates coincide (screen-space canvases).
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Math/Ray.h"

namespace ZelvoEngine
{
class Camera;
class Canvas;

class RectTransformUtility final : public managed::Object
{
    MANAGED_CLASS(RectTransformUtility, managed::Object)
public:
    // Reserved working storage.
    static managed::Ref<managed::Array<Vector3>> cornerScratch;

    // True without a rect transform; a point on the edge is inside.
    static bool RectangleContainsScreenPoint(managed::Ref<RectTransform> rect, Vector2 screenPoint, managed::Ref<Camera> camera);
    static bool INTERNAL_CALL_RectangleContainsScreenPoint(managed::Ref<RectTransform> rect, Vector2& screenPoint,
                                                           managed::Ref<Camera> camera);
    static Vector2 PixelAdjustPoint(Vector2 point, managed::Ref<Transform> elementTransform, managed::Ref<Canvas> canvas);
    static void INTERNAL_CALL_PixelAdjustPoint(Vector2& point, managed::Ref<Transform> elementTransform,
                                               managed::Ref<Canvas> canvas, Vector2& output);
    // The zero rectangle without a rect transform.
    static Rect PixelAdjustRect(managed::Ref<RectTransform> rectTransform, managed::Ref<Canvas> canvas);

    static bool ScreenToWorldPointOnRect(managed::Ref<RectTransform> rect, Vector2 screenPoint, managed::Ref<Camera> camera,
                                         Vector3& worldPoint);
    static bool ScreenToLocalPointInRect(managed::Ref<RectTransform> rect, Vector2 screenPoint, managed::Ref<Camera> camera,
                                         Vector2& localPoint);
    static Ray RayFromScreenPoint(managed::Ref<Camera> camera, Vector2 screenPoint);
    // Children first when recursive (always mirrored whole); keepPositioning mirrors only the pivot.
    static void MirrorLayoutOnAxis(managed::Ref<RectTransform> rect, int32_t axis, bool keepPositioning, bool recursive);
    static void SwapLayoutAxes(managed::Ref<RectTransform> rect, bool keepPositioning, bool recursive);
    static Vector2 SwapXY(Vector2 v);
};
}  // namespace ZelvoEngine
