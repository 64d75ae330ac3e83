#pragma once
// TerrainGeometry: the segment and polygon tests of the terrain and its editing code. The polygon
// tests hold for any simple polygon, convex or not.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class TerrainGeometry final : public managed::Object
{
    MANAGED_CLASS(TerrainGeometry, managed::Object)
public:
    using Vector2 = ZelvoEngine::Vector2;
    using Polygon = managed::Array<Vector2>;

    // The intersection of segments a-b and c-d in p; false with p = (0, 0) for parallel segments.
    // A segment that is axis-aligned accepts a point up to 0.01 outside its bounding box.
    static bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p);
    static bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    // The intersection of the lines a-b and c-d in p; true when it lies forward along b - a.
    static bool RayHitsLine(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p);
    // Strictly inside (points on an edge are outside).
    static bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c);
    // Whether a-b crosses an edge of the closed polygon. IndexOutOfRangeException for no vertex.
    static bool PolygonCrossesSegment(const managed::Ref<Polygon>& polygon, Vector2 a, Vector2 b);
    // Whether p lies inside or on the closed polygon, whichever its winding.
    static bool IsInsideConvex(const managed::Ref<Polygon>& polygon, Vector2 p);
    static bool LineIntersection(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& p);
    static float Cross(float a, float b, float c, float d) { return a * d - b * c; }
};
}  // namespace Game
