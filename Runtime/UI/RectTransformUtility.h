#pragma once
// Screen-point hit tests of rect transforms.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Camera;
class Canvas;
class RectTransform;
class Transform;
struct Rectf;
struct Ray;

namespace RectTransformUtility
{
// True for no rect transform. Without a camera the point is tested against the rect's world
// corners projected on the xy plane (edges count as inside); with one, the camera's ray through the
// point against the rect's two triangles.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, Camera* camera);
bool RectangleContainsRay(RectTransform& rect, const Ray& ray);
// 0 inside the quad (even-odd rule over its four edges), else the distance to its nearest edge.
float PointDistanceToQuad(const Vector3f corners[4], float x, float y);
// From the point to the segment; a zero-length segment measures to its start.
float PointDistanceToSegment(const Vector3f& point, const Vector3f& start, const Vector3f& end);

// Pixel snapping on screen-space canvases: the point (in the element's space) moved so that it
// lands on a pixel of the canvas; unchanged on world-space canvases and without a canvas.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
// The rect's edge midpoints snapped the same way; the zero rect without a rect transform.
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);
// Sum over the ancestors below the stop transform of each local position's distance to its
// rounded pixel, divided by the scale.
Vector3f GetParentRoundingOffset(Transform& transform, Transform* stop, float scale);
}
