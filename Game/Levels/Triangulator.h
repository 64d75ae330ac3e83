#pragma once
// Triangulator: ear clipping of a simple polygon into triangles. A polygon it cannot finish (one
// that crosses itself) yields the triangles found before its attempts ran out.
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class Triangulator final : public managed::Object
{
    MANAGED_CLASS(Triangulator, managed::Object)
public:
    using Vector2 = ZelvoEngine::Vector2;

    Triangulator() = default;
    // Keeps its own copy of the points.
    explicit Triangulator(const managed::Ref<managed::Array<Vector2>>& points_);

    // Indices into the points, three per triangle, counter-clockwise.
    managed::Ref<managed::List<int32_t>> Triangulate();
    // Positive for a counter-clockwise polygon.
    float Area();
    bool Snip(int32_t u, int32_t v, int32_t w, int32_t nv, const std::vector<int32_t>& order);
    // Points on an edge count as inside.
    static bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p);

    managed::Ref<managed::List<Vector2>> points;
};
}  // namespace Game
