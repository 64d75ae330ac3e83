#pragma once
// GridQuad: a fixed 2 x 2 unit quad textured with a block of cells of a square grid laid over the
// texture (gridSize cells a side), inset by half a texel.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class GridQuad : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GridQuad, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kMaxGridSize = 1024;

    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t cellsWide = 1;
    int32_t cellsHigh = 1;
    int32_t gridSize = 8;
    bool built = false;
    managed::Ref<ZelvoEngine::Mesh> mesh;

    void Start();
    managed::Ref<ZelvoEngine::Mesh> GetMesh() const { return mesh; }
    void SetUVs(managed::Ref<managed::Array<ZelvoEngine::Vector2>> coordinates);

    void BuildQuad(managed::Ref<ZelvoEngine::MeshFilter> filter);
    void SetCells(int32_t x, int32_t y, int32_t wide, int32_t high);
};
}  // namespace Game
