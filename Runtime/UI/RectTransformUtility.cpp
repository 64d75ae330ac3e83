/*
 * Hit-tests rect transforms against screen points and rays, and moves points and rects onto a
 * canvas's pixel grid. Hit tests build the four world corners and then either intersect a camera
 * ray with two triangles or measure a flat distance to the quad. Pixel adjustment gathers
 * matrices, scale, grid origin and parent offset once in a Snapping, then passes each point
 * through Snap. If PrepareSnapping returns false, the caller hands its input back unchanged and
 * must not use the Snapping.
 */
#include "Runtime/UI/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/ComponentTransform.h"
#include "Runtime/UI/RectTransform.h"

namespace recttransformutility_detail
{
// Corners run round the rect: (x, y), then up, across and down. Both callers rely on neighbours in
// the array sharing an edge.
void WorldCorners(RectTransform& rect, Vector3f corners[4])
{
    Rectf r = rect.GetRect();
    corners[0] = rect.TransformPoint(Vector3f(r.x, r.y, 0.0f));
    corners[1] = rect.TransformPoint(Vector3f(r.x, r.y + r.height, 0.0f));
    corners[2] = rect.TransformPoint(Vector3f(r.x + r.width, r.y + r.height, 0.0f));
    corners[3] = rect.TransformPoint(Vector3f(r.x + r.width, r.y, 0.0f));
}

struct Snapping
{
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    float scale = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    Vector3f offset;
};

// False when nothing is snapped.
bool PrepareSnapping(Transform* element, Canvas* canvas, Snapping& out)
{
    // Snap divides by the scale, so a zero scale has to be refused here.
    if (canvas == nullptr || element == nullptr || canvas->GetRenderMode() == Canvas::kWorldSpace)
        return false;
    out.scale = canvas->GetScaleFactor();
    RectTransform* canvasRect = canvas->GetRectTransform();
    if (out.scale == 0.0f || canvasRect == nullptr)
        return false;
    // Element space goes to world space and then into the canvas's local space; the inverse brings
    // the snapped point back.
    MultiplyMatrices4x4(canvasRect->GetWorldToLocalMatrix(), element->GetLocalToWorldMatrix(), out.toCanvas);
    out.toCanvas.Invert(out.fromCanvas);
    Rectf r = canvasRect->GetRect();
    out.originX = r.x;
    out.originY = r.y;
    out.offset = RectTransformUtility::GetParentRoundingOffset(*element, canvasRect, out.scale);
    return true;
}

// With scale 1, origin -50.5 and no offset, a canvas x of 10.2 gives floor(61.2) = 61 and lands on
// 10.5, a whole number of pixels from the origin.
Vector2f Snap(const Snapping& s, float x, float y)
{
    Vector3f q;
    if (!s.toCanvas.PerspectiveMultiplyPoint3(Vector3f(x + s.offset.x, y + s.offset.y, s.offset.z), q))
        q = Vector3f(0, 0, 0);
    q.x = (s.originX + std::floor(s.scale * q.x - s.originX + 0.5f)) / s.scale;
    q.y = (s.originY + std::floor(s.scale * q.y - s.originY + 0.5f)) / s.scale;
    Vector3f back;
    if (!s.fromCanvas.PerspectiveMultiplyPoint3(q, back))
        return Vector2f(0, 0);
    return Vector2f(back.x, back.y);
}
}

using namespace recttransformutility_detail;

float RectTransformUtility::PointDistanceToSegment(const Vector3f& point, const Vector3f& start, const Vector3f& end)
{
    Vector3f segment = end - start;
    float lengthSquared = Dot(segment, segment);
    if (lengthSquared == 0.0f)
        return Magnitude(point - start);
    // Clamping keeps the nearest point on the segment. From (0, 0) to (10, 0), the point (13, 4)
    // gives 1.3, becomes 1 and measures 5 to the end.
    float t = std::clamp(Dot(point - start, segment) / lengthSquared, 0.0f, 1.0f);
    return Magnitude(point - (start + segment * t));
}

float RectTransformUtility::PointDistanceToQuad(const Vector3f corners[4], float x, float y)
{
    bool inside = false;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& a = corners[i];
        const Vector3f& b = corners[(i + 3) % 4];
        // A horizontal edge fails the first comparison, so the division never sees equal y values.
        if ((y < a.y) != (y < b.y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    Vector3f point(x, y, 0.0f);
    float nearest = PointDistanceToSegment(point, corners[0], corners[3]);
    for (int i = 1; i < 4; ++i)
        nearest = std::min(nearest, PointDistanceToSegment(point, corners[i], corners[i - 1]));
    return nearest;
}

bool RectTransformUtility::RectangleContainsRay(RectTransform& rect, const Ray& ray)
{
    Vector3f c[4];
    WorldCorners(rect, c);
    // The two triangles share the diagonal from corner 0 to corner 2 and together cover the rect.
    return IntersectRayTriangle(ray, c[0], c[1], c[2]) || IntersectRayTriangle(ray, c[0], c[2], c[3]);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint,
                                                        Camera* camera)
{
    if (rect == nullptr)
        return true;
    if (camera != nullptr)
        return RectangleContainsRay(*rect, camera->ScreenPointToRay(screenPoint));
    Vector3f corners[4];
    WorldCorners(*rect, corners);
    // Corners are projected on the xy plane: z plays no part.
    for (Vector3f& corner : corners)
        corner.z = 0.0f;
    // The exact comparison works because an inside point returns a literal 0.
    return PointDistanceToQuad(corners, screenPoint.x, screenPoint.y) == 0.0f;
}

Vector3f RectTransformUtility::GetParentRoundingOffset(Transform& transform, Transform* stop, float scale)
{
    Vector3f offset(0, 0, 0);
    for (Transform* a = transform.GetParent(); a != nullptr && a != stop; a = a->GetParent())
    {
        float x = a->GetLocalPosition().x * scale;
        float y = a->GetLocalPosition().y * scale;
        // Adding 0.4999 sends an exact half down: 2.5 becomes 2. A local x of 10.3 at scale 2 is
        // 20.6, rounds to 21 and contributes 0.4, or 0.2 after the division.
        offset.x += std::floor(x + 0.4999f) - x;
        offset.y += std::floor(y + 0.4999f) - y;
    }
    return offset / scale;
}

Vector2f RectTransformUtility::PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
{
    Snapping snapping;
    if (!PrepareSnapping(element, canvas, snapping))
        return point;
    return Snap(snapping, point.x, point.y);
}

Rectf RectTransformUtility::PixelAdjustRect(RectTransform* rect, Canvas* canvas)
{
    if (rect == nullptr)
        return Rectf();
    Rectf r = rect->GetRect();
    Snapping snapping;
    if (!PrepareSnapping(rect, canvas, snapping))
        return r;
    // Each edge is snapped on its own, so the size may change. On a whole-pixel grid at scale 1,
    // edges at 0.4 and 10.7 go to 0 and 11, and the width grows from 10.3 to 11.
    Vector2f left = Snap(snapping, r.x, r.y + r.height * 0.5f);
    Vector2f bottom = Snap(snapping, r.x + r.width * 0.5f, r.y);
    Vector2f right = Snap(snapping, r.x + r.width, r.y + r.height * 0.5f);
    Vector2f top = Snap(snapping, r.x + r.width * 0.5f, r.y + r.height);
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
