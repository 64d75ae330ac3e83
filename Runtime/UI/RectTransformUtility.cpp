#include "Runtime/UI/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/UI/RectTransform.h"

namespace recttransformutility_detail
{
void WorldCorners(RectTransform& rect, Vector3f corners[4])
{
    Rectf r = rect.GetRect();
    corners[0] = rect.TransformPoint(Vector3f(r.x, r.y, 0.0f));
    corners[1] = rect.TransformPoint(Vector3f(r.x, r.y + r.height, 0.0f));
    corners[2] = rect.TransformPoint(Vector3f(r.x + r.width, r.y + r.height, 0.0f));
    corners[3] = rect.TransformPoint(Vector3f(r.x + r.width, r.y, 0.0f));
}
}

using namespace recttransformutility_detail;

float RectTransformUtility::PointDistanceToSegment(const Vector3f& point, const Vector3f& start, const Vector3f& end)
{
    Vector3f segment = end - start;
    float lengthSquared = Dot(segment, segment);
    if (lengthSquared == 0.0f)
        return Magnitude(point - start);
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
    return PointDistanceToQuad(corners, screenPoint.x, screenPoint.y) == 0.0f;
}
