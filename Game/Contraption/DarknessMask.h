#pragma once
// DarknessMask: the darkness of a dark level, a flat overlay mesh over a rectangle around the mask
// object with round holes where the lit areas are. Every switched-on ColliderSetup of the scene is a
// lit area of half its size in radius (plus the first of the parameter pair); Rebuild gathers them
// and remakes the mesh. The overlay is made of row runs of square cells: a cell is dark unless its
// centre lies in a lit area. With a soft edge, the darkness fades in over the outer softEdge of each
// lit area instead: the cells there are drawn one by one, each corner as dark as DarknessAt says (the
// alpha of the mesh's vertex colours, for a material that blends by them), so a light shows round
// and soft rather than as a cross of cells. Once built, it is rebuilt at the end of every frame in
// which one of its lights has moved, so that the holes follow the parts that carry them.
#include <cstdint>
#include <vector>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Mesh;
}  // namespace ZelvoEngine

namespace Game
{
class ColliderSetup;

class DarknessMask : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DarknessMask, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kMeshName = "DarknessMask";
    static constexpr float kDefaultCellSize = 0.25f;
    // More cells than this across one side would only make a huge mesh.
    static constexpr int32_t kMaxCellsPerSide = 2048;

    // A lit area in world space.
    struct LitArea
    {
        float x = 0, y = 0, radius = 0;
    };

    ZelvoEngine::Vector2 params;
    float halfWidth = 24.0f;
    float halfHeight = 16.0f;
    float cellSize = kDefaultCellSize;
    // World units over which the darkness fades in at the rim of every lit area; 0 for hard cells.
    float softEdge = 0.0f;
    int32_t rebuildCount = 0;
    managed::Ref<ZelvoEngine::Mesh> mesh;
    // The lit areas of the last rebuild and the set-ups they came from, in the same order (native
    // state, not script fields).
    std::vector<LitArea> litAreas;
    std::vector<managed::Ref<ColliderSetup>> litSources;

    void Rebuild();
    void LateUpdate();
    // Whether the overlay covers this world point (outside the rectangle nothing is covered).
    bool IsDark(float x, float y) const;
    // How dark the overlay is at this world point with the soft edge: 0 within every lit area's
    // radius less the soft edge, rising smoothly to 1 at the radius and beyond.
    float DarknessAt(float x, float y) const;
    int32_t get_LitAreaCount() const { return static_cast<int32_t>(litAreas.size()); }

private:
    void GatherLitAreas();
    bool IsLit(float x, float y) const;
    float Shade(float x, float y) const;
    bool AnyLightMoved();
    bool MarkLitCells(float cy, float left, std::vector<uint8_t>& lit) const;
    bool MarkTouchedCells(float y0, float y1, float left, std::vector<uint8_t>& touched) const;
    void BuildMesh();
};
}  // namespace Game
