#pragma once
// TerrainBoundsHelper: the terrain's bounding rectangle: growing it around the nodes, clamping,
// its corners and sides (0 bottom, 1 left, 2 top, 3 right), and snapping the line's ends to a side.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class Terrain2D;

class TerrainBoundsHelper final : public managed::Object
{
    MANAGED_CLASS(TerrainBoundsHelper, managed::Object)
public:
    using Vector2 = ZelvoEngine::Vector2;

    TerrainBoundsHelper() = default;
    explicit TerrainBoundsHelper(managed::Ref<Terrain2D> terrain_);

    // Grows the bounds to hold every node; never shrinks them.
    void FitToNodes();
    void Clamp(Vector2& point);
    // Bottom-right, bottom-left, top-left, top-right and bottom-right again.
    managed::Ref<managed::Array<Vector2>> GetCorners();
    // (0, 0) for a side outside 0 to 3.
    Vector2 ProjectToSide(int32_t side, Vector2 point);
    // Moves the first (last) node's point onto the side it reaches without crossing the line; the side.
    int32_t SnapStart(Vector2& point);
    int32_t SnapEnd(Vector2& point);
    // The nearest side whose projection crosses none of the node segments first to last; the
    // nearest side when every one does. The point moves onto it.
    int32_t SnapToSide(Vector2& point, int32_t firstSegment, int32_t lastSegment);

    managed::Ref<Terrain2D> terrain;
};
}  // namespace Game
