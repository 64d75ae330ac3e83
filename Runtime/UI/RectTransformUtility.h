#pragma once
// Screen-point hit tests of rect transforms.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Camera;
class RectTransform;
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
}
