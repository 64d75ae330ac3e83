#pragma once
// ShapeGeometry: the plane-aware vector operations of the shape mesh builders. A plane value
// other than XY, XZ and YZ contains nothing and has no normals.
#include "Game/Utility/ShapePlane.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ShapeGeometry final : public managed::Object
{
    MANAGED_CLASS(ShapeGeometry, managed::Object)
public:
    using Vector3 = ZelvoEngine::Vector3;

    // Strictly inside: points on an edge or a corner are outside.
    static bool IsPointInTriangle(ShapePlane plane, Vector3 p, Vector3 a, Vector3 b, Vector3 c);
    // Unit normals of a direction within the plane (for XY, a quarter turn anticlockwise).
    static Vector3 PlaneNormal(ShapePlane plane, Vector3 v);
    static Vector3 PlaneSide(ShapePlane plane, Vector3 v);
    static Vector3 PerpendicularXZ(Vector3 v);
};
}  // namespace Game
