#pragma once
// ShapePointList: a chain of cubic Bezier segments through its points, sampled by t in [0, 1]
// with an equal share of t per segment whatever its length.
#include "Game/Utility/ShapePlane.h"
#include "Game/Utility/ShapePoint.h"
#include "Platform/Managed/List.h"

namespace Game
{
class ShapePointList final : public managed::Object
{
    MANAGED_CLASS(ShapePointList, managed::Object)
public:
    using Vector3 = ZelvoEngine::Vector3;

    void Construct();

    // 0 when the list is missing.
    int32_t Count();
    // Null when the list is missing or the index is outside it.
    managed::Ref<ShapePoint> Get(int32_t index);
    // A point whose handles are exact opposites.
    managed::Ref<ShapePoint> AddSmooth(Vector3 position, Vector3 handle);
    managed::Ref<ShapePoint> Add(Vector3 position, Vector3 outHandle, Vector3 inHandle);
    void RemoveAt(int32_t index);
    // Every vector of every point loses its component off the plane; another plane changes nothing.
    void Flatten(ShapePlane plane);
    Vector3 Evaluate(bool closed, float t);
    // The chain's point at t (clamped) plus offset; (0, 0, 0) without the offset for fewer than
    // two points. A closed chain's last segment runs from the last point back to the first.
    Vector3 Evaluate(bool closed, float t, Vector3 offset);

    managed::Ref<managed::List<managed::Ref<ShapePoint>>> points;
};
}  // namespace Game
