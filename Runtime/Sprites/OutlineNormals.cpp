/*
 * Works out, for one point of a closed outline, the direction it is pushed in and whether it
 * bulges or dents, reading just its two neighbours. Both functions write into points[i] but leave
 * positions alone, so the points can be visited in any order.
 */
#include "Runtime/Sprites/OutlineNormals.h"

#include <cmath>

namespace normals_detail
{
const float kDegenerateLength = 1e-5f;

// Unit normal of the edge from a to b, (0, 0) for a degenerate edge.
void EdgeNormal(const OutlinePoint& a, const OutlinePoint& b, float& nx, float& ny)
{
    // Edge (0, 0) to (2, 0) gives (0, -2), which is scaled to (0, -1).
    const float x = -(a.y - b.y), y = a.x - b.x;
    const float length = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    if (length <= kDegenerateLength)
    {
        nx = ny = 0.0f;
        return;
    }
    nx = x / length;
    ny = y / length;
}
}

void ComputeOutlineNormal(std::vector<OutlinePoint>& points, int i)
{
    using namespace normals_detail;
    const int n = int(points.size());
    if (n < 3)
        return;
    // Adding n keeps the index non-negative for i = 0.
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& n1 = points[(i + 1) % n];
    OutlinePoint& c = points[i];
    float e1x, e1y, e2x, e2y;
    EdgeNormal(p, c, e1x, e1y);
    EdgeNormal(c, n1, e2x, e2y);
    const float sx = e1x + e2x, sy = e1y + e2y;
    const float length = std::sqrt(sx * sx + sy * sy);
    // Opposite edge normals cancel where the outline doubles back on itself, and dividing by that
    // length would be meaningless.
    if (length <= kDegenerateLength)
    {
        c.normalX = c.normalY = 0.0f;
        return;
    }
    c.normalX = sx / length;
    c.normalY = sy / length;
}

void ComputeOutlineCornerKind(std::vector<OutlinePoint>& points, int i)
{
    const int n = int(points.size());
    if (n < 3)
        return;
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& nx = points[(i + 1) % n];
    OutlinePoint& c = points[i];
    // Twice the signed area of P, N, C. The square corner (0, 0), (1, 0), (1, 1) gives 1 * 0 - 1 *
    // 1 = -1, so it bulges and gets kind -1.
    const float t = (nx.x - p.x) * (c.y - p.y) - (nx.y - p.y) * (c.x - p.x);
    if (t > 0.0f)
        c.cornerKind = 1;
    else if (t < 0.0f)
        c.cornerKind = -1;
    else
        c.cornerKind = ((p.y == nx.y && nx.x < p.x) || (p.y != nx.y && p.y < nx.y)) ? 1 : -1;
}
