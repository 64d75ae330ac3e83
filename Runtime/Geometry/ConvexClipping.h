#pragma once
// Clipping of convex polygon sets by planes, for light hulls and screen-space bounds.
// Polygon sets store their points one polygon after another with a byte count per polygon.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

class Matrix4x4f;
struct MinMaxAABB;
struct Plane;

// Keeps the side with signed distance ≥ 0. outPoints needs room for 2 × pointCount points and
// crossingPoints for pointCount more after crossingCount; crossings found are appended there.
// False (outCount 0) when nothing is left or pointCount ≤ 2.
bool ClipPolygonByPlane(int pointCount, const Vector3f* points, const Plane& plane, int& outCount, Vector3f* outPoints,
                        int& crossingCount, Vector3f* crossingPoints);

// Clips each polygon by the plane, projects the surviving points through matrix (perspective divide)
// into bounds, then limits the bounds' x and y to [−1, 1].
void ClipPolygonsAndProjectBounds(const Vector3f* points, const uint8_t* vertexCounts, int polygonCount, const Plane& plane,
                                  const Matrix4x4f& matrix, MinMaxAABB& bounds);

// The frustum clipped to the box; each surviving point is appended followed by the point where a
// ray from it against direction leaves the box.
void ClipFrustumToBoxAndExtrude(const Vector3f frustumPoints[8], const Vector3f& direction, const MinMaxAABB& box,
                                std::vector<Vector3f>& outPoints);
