/*
 * Turns a traced contour into an outline that is ready to simplify, and measures the box it
 * occupies. Requests for a point's normal or corner kind are passed on to the free functions with
 * this outline's points.
 */
#include "Runtime/Sprites/OutlinePath.h"

#include "Runtime/Sprites/OutlineNormals.h"
#include "Runtime/Sprites/OutlineStraightening.h"

#include <cfloat>

OutlinePath::OutlinePath(const std::vector<OutlinePoint>& traced, int imageWidth_, int imageHeight_, int kind_, float area_, float offset)
    : points(traced)
    , imageWidth(imageWidth_)
    , imageHeight(imageHeight_)
    , kind(kind_)
    , area(area_)
{
    // The order matters: the bounds must include the offset, and the base copy must hold the moved
    // points that Simplify restarts from.
    StraightenOutline(points, offset);
    UpdateBounds();
    basePoints = points;
}

void OutlinePath::UpdateBounds()
{
    if (points.empty())
    {
        bounds = { float(imageWidth), float(imageHeight), FLT_MIN, FLT_MIN };
        return;
    }
    OutlineBounds b = { points[0].x, points[0].y, points[0].x, points[0].y };
    for (const OutlinePoint& p : points)
    {
        b.xMin = p.x < b.xMin ? p.x : b.xMin;
        b.yMin = p.y < b.yMin ? p.y : b.yMin;
        b.xMax = p.x > b.xMax ? p.x : b.xMax;
        b.yMax = p.y > b.yMax ? p.y : b.yMax;
    }
    // The offset can push points past the image: an x of -0.7 gives an xMin of 0.
    auto clampTo = [](float v, float size) { return v < 0.0f ? 0.0f : (v > size ? size : v); };
    bounds.xMin = clampTo(b.xMin, float(imageWidth));
    bounds.xMax = clampTo(b.xMax, float(imageWidth));
    bounds.yMin = clampTo(b.yMin, float(imageHeight));
    bounds.yMax = clampTo(b.yMax, float(imageHeight));
}

void OutlinePath::ComputeNormal(int i)
{
    ComputeOutlineNormal(points, i);
}

void OutlinePath::ComputeCornerKind(int i)
{
    ComputeOutlineCornerKind(points, i);
}
