/*
 * The point test drops the axis outside the chosen plane and works in two dimensions, while the
 * direction methods stay in three and use cross products with the plane's axis.
 */
#include "Game/Utility/ShapeGeometry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ShapeGeometry, Game::kGameImage, "", "ShapeGeometry")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(IsPointInTriangle);
    MANAGED_METHOD(PlaneNormal);
    MANAGED_METHOD(PlaneSide);
    MANAGED_METHOD(PerpendicularXZ);
}

namespace Game
{
using ZelvoEngine::Vector3;

namespace
{
struct PlanePoint
{
    float x, y;
};

// Returns false for an unknown plane value and leaves p unset, so callers must check the result
// before reading p.
bool InPlane(ShapePlane plane, Vector3 v, PlanePoint& p)
{
    switch (plane)
    {
    case ShapePlane::XY: p = {v.x, v.y}; return true;
    case ShapePlane::XZ: p = {v.x, v.z}; return true;
    case ShapePlane::YZ: p = {v.y, v.z}; return true;
    }
    return false;
}
}  // namespace

bool ShapeGeometry::IsPointInTriangle(ShapePlane plane, Vector3 point, Vector3 va, Vector3 vb, Vector3 vc)
{
    PlanePoint p, a, b, c;
    if (!InPlane(plane, point, p) || !InPlane(plane, va, a) || !InPlane(plane, vb, b) || !InPlane(plane, vc, c))
        return false;
    // s and t are the point's weights towards b and c, scaled by twice the triangle's signed area.
    // For a (0,0), b (4,0), c (0,4) and point (1,1), both are 4 and area is 16, so 8 < 16 means
    // inside; point (2,2) gives 16, which is on the edge and outside.
    float s = a.y * c.x - a.x * c.y + (c.y - a.y) * p.x + (a.x - c.x) * p.y;
    float t = a.x * b.y - a.y * b.x + (a.y - b.y) * p.x + (b.x - a.x) * p.y;
    if ((s < 0) != (t < 0))
        return false;
    float area = -b.y * c.x + a.y * (c.x - b.x) + a.x * (b.y - c.y) + b.x * c.y;
    // Corners in the opposite order make all three values negative; flipping them lets one test
    // serve both orders. A triangle of zero area contains no point.
    if (area < 0)
    {
        s = -s;
        t = -t;
        area = -area;
    }
    return s > 0 && t > 0 && s + t < area;
}

Vector3 ShapeGeometry::PlaneNormal(ShapePlane plane, Vector3 v)
{
    switch (plane)
    {
    case ShapePlane::XY: return Vector3(-v.y, v.x, 0).get_normalized();
    case ShapePlane::XZ: return Vector3::Cross(v, Vector3::get_up()).get_normalized();
    case ShapePlane::YZ: return Vector3::Cross(v, Vector3::get_right()).get_normalized();
    }
    return Vector3(0, 0, 0);
}

// The opposite of PlaneNormal in each plane: for XY, (1,0,0) gives (0,-1,0) here and (0,1,0)
// there.
Vector3 ShapeGeometry::PlaneSide(ShapePlane plane, Vector3 v)
{
    switch (plane)
    {
    case ShapePlane::XY: return Vector3::Cross(v, Vector3::get_forward()).get_normalized();
    case ShapePlane::XZ: return Vector3::Cross(v, Vector3::get_down()).get_normalized();
    case ShapePlane::YZ: return Vector3::Cross(v, Vector3::get_left()).get_normalized();
    }
    return Vector3(0, 0, 0);
}

// Gives the same direction as PlaneNormal for XZ, written out without the cross product.
Vector3 ShapeGeometry::PerpendicularXZ(Vector3 v) { return Vector3(-v.z, 0, v.x).get_normalized(); }
}  // namespace Game
