/*
 * Cuts a polygon into triangles by removing one ear at a time, a corner that turns left and whose
 * triangle holds no other remaining corner. Triangulate works on a shrinking list of point
 * indices, Snip tests one corner of that list, and InsideTriangle does the point test. The points
 * themselves stay unchanged, so the resulting indices fit their original order.
 */
#include "Game/Levels/Triangulator.h"

#include <vector>

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::Triangulator, Game::kGameImage, "", "Triangulator")
{
    MANAGED_FIELD(points).Private();
    MANAGED_METHOD(Triangulate);
    MANAGED_METHOD(Area);
    MANAGED_METHOD(InsideTriangle);
}

namespace Game
{
namespace
{
// The smallest normal float: corners flatter than this are no ears.
constexpr float kSmallestNormal = 1.1754944e-38f;
}  // namespace

Triangulator::Triangulator(const managed::Ref<managed::Array<Vector2>>& points_)
    : points(managed::New<managed::List<Vector2>>())
{
    for (const Vector2& point : *points_)
        points->Add(point);
}

managed::Ref<managed::List<int32_t>> Triangulator::Triangulate()
{
    managed::Ref<managed::List<int32_t>> indices = managed::New<managed::List<int32_t>>();
    const int32_t n = points->get_Count();
    if (n < 3)
        return indices;
    std::vector<int32_t> order(static_cast<size_t>(n));
    const bool counterClockwise = Area() > 0;
    // Snip accepts left turns only, so a clockwise polygon is walked backwards: four points give
    // 3, 2, 1, 0.
    for (int32_t i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = counterClockwise ? i : n - 1 - i;

    int32_t nv = n;
    // Two rounds without an ear end the search; each ear cut renews the allowance for the smaller
    // polygon.
    int32_t attempts = 2 * nv;
    for (int32_t v = nv - 1; nv >= 3;)
    {
        if (attempts-- <= 0)
            return indices;
        // Three neighbouring positions, wrapping to 0: with nv = 4 the first test takes 3, 0 and
        // 1. After the last position is erased v equals nv, which also wraps.
        int32_t u = v < nv ? v : 0;
        v = u + 1 < nv ? u + 1 : 0;
        const int32_t w = v + 1 < nv ? v + 1 : 0;
        if (Snip(u, v, w, nv, order))
        {
            indices->Add(order[static_cast<size_t>(u)]);
            indices->Add(order[static_cast<size_t>(v)]);
            indices->Add(order[static_cast<size_t>(w)]);
            // Only the tip leaves; u and w remain corners.
            order.erase(order.begin() + v);
            --nv;
            attempts = 2 * nv;
        }
    }
    return indices;
}

float Triangulator::Area()
{
    const int32_t n = points->get_Count();
    float area = 0;
    for (int32_t previous = n - 1, i = 0; i < n; previous = i++)
    {
        const Vector2 p = points->get_Item(previous);
        const Vector2 q = points->get_Item(i);
        // The unit square, counter-clockwise, sums to 2 and so has area 1.
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

bool Triangulator::Snip(int32_t u, int32_t v, int32_t w, int32_t nv, const std::vector<int32_t>& order)
{
    const Vector2 a = points->get_Item(order[static_cast<size_t>(u)]);
    const Vector2 b = points->get_Item(order[static_cast<size_t>(v)]);
    const Vector2 c = points->get_Item(order[static_cast<size_t>(w)]);
    // Twice the signed area of the corner: negative for a right turn, zero for a straight line.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < kSmallestNormal)
        return false;
    for (int32_t m = 0; m < nv; ++m)
    {
        if (m == u || m == v || m == w)
            continue;
        if (InsideTriangle(a, b, c, points->get_Item(order[static_cast<size_t>(m)])))
            return false;
    }
    return true;
}

bool Triangulator::InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p)
{
    // The point must lie left of or on all three edges, which means inside only for a
    // counter-clockwise triangle; Snip has checked that beforehand.
    return (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x) >= 0 &&
           (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x) >= 0 &&
           (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
}
}  // namespace Game
