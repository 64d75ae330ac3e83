#pragma once
// The geometric tests the tile library shares, with their tolerances. Positions are y-up;
// polygons are convex arrays of positions in order, edge j running from point j to point j + 1.
// Most tests work on the x-z plane.

#include <cstdint>

// The point of triangle abc nearest to p (3D).
void closestPointOnTriangle(float* out, const float* p, const float* a, const float* b, const float* c);

// Clips the segment p0-p1 by a convex polygon on x-z. True when it crosses the polygon; the
// fractions and edges (-1 for none) hold the values reached when it returned.
bool clipSegmentByPolygon2D(const float* p0, const float* p1, const float* vertices, int count, float& entry,
                            float& exit, int& entryEdge, int& exitEdge);

// Squared x-z distance from p to segment a-b, and the fraction t along a->b (0 for a
// zero-length segment).
float pointSegmentDistanceSq2D(const float* p, const float* a, const float* b, float& t);

// Whether p lies over triangle abc on x-z (within 0.0001 in barycentric terms), with the height.
bool heightOverTriangle(const float* p, const float* a, const float* b, const float* c, float& height);

// Points on an edge count as inside; an empty polygon holds every point.
bool isInsideConvexPolygon2D(const float* p, const float* vertices, int count);

// The crossing-number inside test, and every edge's squared distance and fraction.
bool polygonEdgeDistances2D(const float* p, const float* vertices, int count, float* distancesSq, float* fractions);

// Separating axes on x-z; polygons that only touch do not overlap.
bool convexPolygonsOverlap2D(const float* a, int countA, const float* b, int countB);

void projectPolygonOnAxis(const float* axis, const float* vertices, int count, float& minimum, float& maximum);

// A convex polygon of at most six points with each edge's axis and its own extent along it, for
// testing one polygon against many: the same answers as convexPolygonsOverlap2D.
struct dtConvexOutline2D
{
    float vertices[6 * 3];
    int count;
    float axes[6 * 3];
    float minimum[6];
    float maximum[6];
};

// Fills the axes and extents of an outline whose vertices and count are set (count 3 to 6).
void prepareConvexOutline2D(dtConvexOutline2D& outline);
bool convexOutlinesOverlap2D(const dtConvexOutline2D& a, const dtConvexOutline2D& b);

// The direction code of the tile beyond these bounds that holds p, or 255 inside them on x-z.
uint8_t neighbourDirectionOf(const float* p, const float* boundsMin, const float* boundsMax);
