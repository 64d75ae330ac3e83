#include "Game/Contraption/DarknessMask.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

MANAGED_REGISTER(Game::DarknessMask, Game::kGameImage, "", "DarknessMask")
{
    MANAGED_FIELD(params);
    MANAGED_FIELD(halfWidth);
    MANAGED_FIELD(halfHeight);
    MANAGED_FIELD(cellSize);
    MANAGED_FIELD(rebuildCount).Private().NotSerialized();
    MANAGED_FIELD(mesh).Private().NotSerialized();
    MANAGED_NATIVE_FIELD(litAreas);
    MANAGED_NATIVE_FIELD(litSources);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(IsDark);
    MANAGED_METHOD(get_LitAreaCount);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void DarknessMask::GatherLitAreas()
{
    litAreas.clear();
    litSources.clear();
    const float extra = std::isfinite(params.x) ? params.x : 0.0f;
    Ref<managed::Array<Ref<ColliderSetup>>> found = ZelvoEngine::Object::FindObjectsOfType<ColliderSetup>();
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
    {
        Ref<ColliderSetup> setup = (*found)[i];
        if (!setup || !setup->IsActive())
            continue;
        const float radius = setup->size * 0.5f + extra;
        // A light of no size or of a size that is not a number lights nothing.
        if (!(radius > 0) || !std::isfinite(radius))
            continue;
        const Vector3 at = setup->get_transform()->get_position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
            continue;
        litAreas.push_back({at.x, at.y, radius});
        litSources.push_back(setup);
    }
}

bool DarknessMask::AnyLightMoved()
{
    for (size_t i = 0; i < litSources.size(); ++i)
    {
        // A light destroyed since the last rebuild leaves its hole behind.
        if (!litSources[i])
            return true;
        const Vector3 at = litSources[i]->get_transform()->get_position();
        if (at.x != litAreas[i].x || at.y != litAreas[i].y)
            return true;
    }
    return false;
}

void DarknessMask::LateUpdate()
{
    if (rebuildCount > 0 && AnyLightMoved())
        Rebuild();
}

bool DarknessMask::IsLit(float x, float y) const
{
    for (const LitArea& area : litAreas)
    {
        const float dx = x - area.x;
        const float dy = y - area.y;
        if (dx * dx + dy * dy < area.radius * area.radius)
            return true;
    }
    return false;
}

bool DarknessMask::IsDark(float x, float y) const
{
    Ref<ZelvoEngine::Transform> transform = const_cast<DarknessMask*>(this)->get_transform();
    const Vector3 at = transform->get_position();
    if (std::fabs(x - at.x) > halfWidth || std::fabs(y - at.y) > halfHeight)
        return false;
    // The cell the point lies in decides, as in the mesh.
    const float cell = cellSize;
    const float left = at.x - halfWidth;
    const float bottom = at.y - halfHeight;
    const float cx = left + (std::floor((x - left) / cell) + 0.5f) * cell;
    const float cy = bottom + (std::floor((y - bottom) / cell) + 0.5f) * cell;
    return !IsLit(cx, cy);
}

void DarknessMask::Rebuild()
{
    if (!(cellSize > 0) || !std::isfinite(cellSize) || !(halfWidth > 0) || !(halfHeight > 0) || !std::isfinite(halfWidth) ||
        !std::isfinite(halfHeight))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8("darkness mask has no usable size; the defaults are used"));
        cellSize = kDefaultCellSize;
        halfWidth = 24.0f;
        halfHeight = 16.0f;
    }
    cellSize = std::max(cellSize, 2.0f * std::max(halfWidth, halfHeight) / kMaxCellsPerSide);
    GatherLitAreas();
    BuildMesh();
    ++rebuildCount;
}

// The cells of the row at height cy whose centres lie inside a lit area: each area covers one span
// of the row, so the row costs one pass per area rather than a test per cell and area. A cell
// inside an area lies in that area's span, so testing it against the span's own area alone marks
// the same cells as IsLit. False when no cell of the row is lit.
bool DarknessMask::MarkLitCells(float cy, float left, std::vector<uint8_t>& lit) const
{
    bool any = false;
    const int32_t columns = static_cast<int32_t>(lit.size());
    for (const LitArea& area : litAreas)
    {
        const float dy = cy - area.y;
        const float reach2 = area.radius * area.radius - dy * dy;
        if (!(reach2 > 0))
            continue;
        const float reach = std::sqrt(reach2);
        // Clamped before the conversion: a light far outside the overlay must not overflow it.
        const float firstCell = std::floor((area.x - reach - left) / cellSize - 0.5f);
        const float lastCell = std::ceil((area.x + reach - left) / cellSize - 0.5f);
        if (!(lastCell >= 0) || !(firstCell <= static_cast<float>(columns - 1)))
            continue;
        if (!any)
            std::fill(lit.begin(), lit.end(), 0);
        any = true;
        const int32_t first = static_cast<int32_t>(std::max(firstCell, 0.0f));
        const int32_t last = static_cast<int32_t>(std::min(lastCell, static_cast<float>(columns - 1)));
        const float radius2 = area.radius * area.radius;
        for (int32_t column = first; column <= last; ++column)
        {
            const float dx = left + (column + 0.5f) * cellSize - area.x;
            if (dx * dx + dy * dy < radius2)
                lit[static_cast<size_t>(column)] = 1;
        }
    }
    return any;
}

void DarknessMask::BuildMesh()
{
    const Vector3 at = get_transform()->get_position();
    const int32_t columns = static_cast<int32_t>(std::ceil(2.0f * halfWidth / cellSize));
    const int32_t rows = static_cast<int32_t>(std::ceil(2.0f * halfHeight / cellSize));
    // The dark runs of every row first, so that the mesh's arrays are made once at their size.
    struct Run
    {
        int32_t row, first, end;
    };
    std::vector<Run> runs;
    runs.reserve(static_cast<size_t>(rows) + 4 * litAreas.size());
    std::vector<uint8_t> lit(static_cast<size_t>(columns));
    const float left = at.x - halfWidth;
    for (int32_t row = 0; row < rows; ++row)
    {
        const float cy = at.y - halfHeight + (row + 0.5f) * cellSize;
        if (!MarkLitCells(cy, left, lit))
        {
            if (columns > 0)
                runs.push_back({row, 0, columns});
            continue;
        }
        int32_t runStart = -1;
        for (int32_t column = 0; column <= columns; ++column)
        {
            const bool dark = column < columns && !lit[static_cast<size_t>(column)];
            if (dark && runStart < 0)
                runStart = column;
            else if (!dark && runStart >= 0)
            {
                runs.push_back({row, runStart, column});
                runStart = -1;
            }
        }
    }
    const int32_t runCount = static_cast<int32_t>(runs.size());
    Ref<managed::Array<Vector3>> vertexArray = managed::Array<Vector3>::New(4 * runCount);
    Ref<managed::Array<int32_t>> triangleArray = managed::Array<int32_t>::New(6 * runCount);
    Vector3* vertex = vertexArray->Data();
    int32_t* index = triangleArray->Data();
    for (int32_t i = 0; i < runCount; ++i)
    {
        const Run& run = runs[static_cast<size_t>(i)];
        const float x0 = -halfWidth + run.first * cellSize;
        const float x1 = std::min(-halfWidth + run.end * cellSize, halfWidth);
        const float y0 = -halfHeight + run.row * cellSize;
        const float y1 = std::min(y0 + cellSize, halfHeight);
        const int32_t base = 4 * i;
        vertex[base] = Vector3(x0, y0, 0);
        vertex[base + 1] = Vector3(x0, y1, 0);
        vertex[base + 2] = Vector3(x1, y1, 0);
        vertex[base + 3] = Vector3(x1, y0, 0);
        const int32_t corners[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(std::begin(corners), std::end(corners), index + 6 * i);
    }
    if (!mesh)
    {
        mesh = managed::New<ZelvoEngine::Mesh>();
        mesh->set_name(managed::String::FromUtf8(kMeshName));
    }
    mesh->Clear();
    mesh->set_vertices(vertexArray);
    mesh->set_triangles(triangleArray);
    // New vertices bring their bounds, and the triangles their own; only a mesh left without
    // vertices keeps the bounds it had unless told.
    if (runCount == 0)
        mesh->RecalculateBounds();
    Ref<ZelvoEngine::MeshFilter> filter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!filter)
        filter = get_gameObject()->AddComponent<ZelvoEngine::MeshFilter>();
    filter->set_sharedMesh(mesh);
}
}  // namespace Game
