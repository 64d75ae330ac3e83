/*
 * Works directly on the rectangle stored in the terrain: FitToNodes writes it and the other
 * methods read it, so the bounds should be fitted before corners or sides are asked for. Snapping
 * goes through SnapToSide, which projects a point onto each side in turn and asks the terrain's
 * IntersectsPath whether the way there is free. SnapStart and SnapEnd differ only in the segments
 * they have tested.
 */
#include "Game/Levels/TerrainBoundsHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/Terrain2D.h"

MANAGED_REGISTER(Game::TerrainBoundsHelper, Game::kGameImage, "", "TerrainBoundsHelper")
{
    builder.Sealed();
    MANAGED_FIELD(terrain).Private();
    MANAGED_METHOD(FitToNodes);
    MANAGED_METHOD(GetCorners);
    MANAGED_METHOD(ProjectToSide);
}

namespace Game
{
using ZelvoEngine::Rect;
using ZelvoEngine::Vector2;

TerrainBoundsHelper::TerrainBoundsHelper(managed::Ref<Terrain2D> terrain_) : terrain(std::move(terrain_)) {}

void TerrainBoundsHelper::FitToNodes()
{
    Rect& bounds = terrain->bounds;
    // Starting from the present edges is what keeps the bounds from shrinking: with x from 0 to 10
    // and nodes at -2 and 4, the result is -2 to 10. Without nodes the edges stay.
    float xMin = bounds.get_xMin(), xMax = bounds.get_xMax(), yMin = bounds.get_yMin(), yMax = bounds.get_yMax();
    for (const managed::Ref<TerrainNode>& node : *terrain->nodes)
    {
        xMin = node->x < xMin ? node->x : xMin;
        xMax = node->x > xMax ? node->x : xMax;
        yMin = node->y < yMin ? node->y : yMin;
        yMax = node->y > yMax ? node->y : yMax;
    }
    bounds = Rect::FromMinMax(xMin, yMin, xMax, yMax);
}

void TerrainBoundsHelper::Clamp(Vector2& point)
{
    const Rect& bounds = terrain->bounds;
    // std::clamp needs its lower limit not to exceed the upper one. The max ensures this for an
    // inverted rectangle, where the point then lands on the minimum.
    point.x = std::clamp(point.x, bounds.get_xMin(), std::max(bounds.get_xMin(), bounds.get_xMax()));
    point.y = std::clamp(point.y, bounds.get_yMin(), std::max(bounds.get_yMin(), bounds.get_yMax()));
}

managed::Ref<managed::Array<Vector2>> TerrainBoundsHelper::GetCorners()
{
    const Rect& b = terrain->bounds;
    // The repeated corner lets corners i and i + 1 span side i for all four sides, 3 and 4 being
    // the right one.
    managed::Ref<managed::Array<Vector2>> corners = managed::Array<Vector2>::New(5);
    (*corners)[0] = Vector2(b.get_xMax(), b.get_yMin());
    (*corners)[1] = Vector2(b.get_xMin(), b.get_yMin());
    (*corners)[2] = Vector2(b.get_xMin(), b.get_yMax());
    (*corners)[3] = Vector2(b.get_xMax(), b.get_yMax());
    (*corners)[4] = (*corners)[0];
    return corners;
}

// Only one coordinate changes, so a point beyond the rectangle's corners projects onto the side's
// extension.
Vector2 TerrainBoundsHelper::ProjectToSide(int32_t side, Vector2 point)
{
    const Rect& b = terrain->bounds;
    switch (side)
    {
    case 0: return Vector2(point.x, b.get_yMin());
    case 1: return Vector2(b.get_xMin(), point.y);
    case 2: return Vector2(point.x, b.get_yMax());
    case 3: return Vector2(b.get_xMax(), point.y);
    default: return Vector2(0, 0);
    }
}

int32_t TerrainBoundsHelper::SnapStart(Vector2& point)
{
    // Segment 0 starts at the first node itself and is left out; with five nodes, segments 1 to 3
    // are tested.
    return SnapToSide(point, 1, terrain->nodes->get_Count() - 2);
}

int32_t TerrainBoundsHelper::SnapEnd(Vector2& point)
{
    // Leaves out the last segment, count - 2, which ends at the snapped node; with five nodes, 0
    // to 2 are tested.
    return SnapToSide(point, 0, terrain->nodes->get_Count() - 3);
}

int32_t TerrainBoundsHelper::SnapToSide(Vector2& point, int32_t firstSegment, int32_t lastSegment)
{
    const Rect& b = terrain->bounds;
    // The order must match the side numbers that ProjectToSide takes.
    const float distances[4] = {std::fabs(b.get_yMin() - point.y), std::fabs(b.get_xMin() - point.x),
                                std::fabs(b.get_yMax() - point.y), std::fabs(b.get_xMax() - point.x)};
    float best = FLT_MAX;
    int32_t side = -1;
    for (int32_t candidate = 0; candidate < 4; ++candidate)
    {
        // Only a strictly nearer side is tried, so a tie keeps the lower number. With distances 4,
        // 1, 3, 6 and the left side blocked, side 0 is taken first, then side 2 replaces it.
        if (!(distances[candidate] < best))
            continue;
        const Vector2 projected = ProjectToSide(candidate, point);
        // IntersectsPath excludes its end, hence the + 1.
        if (!terrain->IntersectsPath(firstSegment, lastSegment + 1, point, projected))
        {
            best = distances[candidate];
            side = candidate;
        }
    }
    if (side < 0)
    {
        side = 0;
        for (int32_t candidate = 1; candidate < 4; ++candidate)
            if (distances[candidate] < distances[side])
                side = candidate;
    }
    point = ProjectToSide(side, point);
    return side;
}
}  // namespace Game
