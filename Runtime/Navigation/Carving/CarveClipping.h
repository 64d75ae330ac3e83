#pragma once
// The geometric steps of carving one polygon: clipping it by a hull's planes to find the hole,
// filling the polygon around the hole with triangles, and merging the triangles into convex
// pieces of at most six vertices.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

struct CarveHull;
struct CarvePlane;

inline constexpr int kMaxClipVertices = 32;
// A clipped vertex whose edge lies on a plane carries this bit with the plane's index.
inline constexpr uint8_t kPlaneTag = 0x80;

// A polygon while it is clipped; tags[i] names the edge that ends at vertex i.
struct ClipPolygon
{
    Vector3f points[kMaxClipVertices];
    uint8_t tags[kMaxClipVertices];
    int count = 0;
};

enum ClipResult
{
    kClipOutside,
    kClipInside,
    kClipClipped,
};

ClipResult ClipPolygonByPlane(ClipPolygon& polygon, const CarvePlane& plane, int planeIndex, float quantum);
// The part of the polygon inside the hull (empty when they do not meet).
void IntersectPolygonWithHull(const Vector3f* points, int count, const CarveHull& hull, float quantum, ClipPolygon& hole);

struct CarvePiece
{
    Vector3f points[6];
    int count = 0;
};

// Triangles covering the polygon minus the hole.
void FillAroundHole(const Vector3f* points, int count, const ClipPolygon& hole, const CarveHull& hull,
                    float quantum, std::vector<CarvePiece>& pieces);
bool MergeConvexPair(const CarvePiece& a, const CarvePiece& b, CarvePiece& merged);
void MergeConvexPieces(std::vector<CarvePiece>& pieces);
