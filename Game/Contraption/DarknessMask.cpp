/*
 * Covers a rectangle around this object with dark quads and leaves holes where the scene's lights
 * reach. Rebuild first makes the size fields usable, then gathers the lights into litAreas and
 * litSources, then turns those lists into quads on one reused mesh. The point queries IsDark and
 * DarknessAt read the same lists and size fields, so they answer for the lights as they stood at
 * the last Rebuild. LateUpdate compares the stored light positions with the current ones and
 * starts a new Rebuild when they differ.
 */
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
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

MANAGED_REGISTER(Game::DarknessMask, Game::kGameImage, "", "DarknessMask")
{
    MANAGED_FIELD(params);
    MANAGED_FIELD(halfWidth);
    MANAGED_FIELD(halfHeight);
    MANAGED_FIELD(cellSize);
    MANAGED_FIELD(softEdge);
    MANAGED_FIELD(rebuildCount).Private().NotSerialized();
    MANAGED_FIELD(mesh).Private().NotSerialized();
    MANAGED_NATIVE_FIELD(litAreas);
    MANAGED_NATIVE_FIELD(litSources);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(IsDark);
    MANAGED_METHOD(DarknessAt);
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
    // A params.x that is not finite counts as 0, so that it cannot spoil the radius of every
    // light. With a size of 3 and an extra of 0.5 the radius is 3 * 0.5 + 0.5 = 2.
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
        // Both lists grow together and only here, after all the tests. AnyLightMoved relies on
        // index i meaning the same light in each.
        litAreas.push_back({at.x, at.y, radius});
        litSources.push_back(setup);
    }
}

// Watches position and destruction only. A change of size, of params or of which lights are
// switched on shows at the next Rebuild.
bool DarknessMask::AnyLightMoved()
{
    for (size_t i = 0; i < litSources.size(); ++i)
    {
        // A light destroyed since the last rebuild leaves its hole behind.
        if (!litSources[i])
            return true;
        const Vector3 at = litSources[i]->get_transform()->get_position();
        // Exact comparison is enough because the stored values are plain copies of an earlier
        // position. A coordinate that has become NaN also compares unequal, and the rebuild that
        // follows drops that light from the lists.
        if (at.x != litAreas[i].x || at.y != litAreas[i].y)
            return true;
    }
    return false;
}

void DarknessMask::LateUpdate()
{
    // Nothing is built until Rebuild has been called once from elsewhere; from then on the mask
    // keeps itself up to date.
    if (rebuildCount > 0 && AnyLightMoved())
        Rebuild();
}

bool DarknessMask::IsLit(float x, float y) const
{
    for (const LitArea& area : litAreas)
    {
        const float dx = x - area.x;
        const float dy = y - area.y;
        // Squared distances save the root. The comparison is strict, so a point exactly on the rim
        // is dark, as it is in MarkLitCells and Shade.
        if (dx * dx + dy * dy < area.radius * area.radius)
            return true;
    }
    return false;
}

// Gives the hard-cell answer even when softEdge is set; DarknessAt is the one that follows the
// fade.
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
    // Snaps the point to the centre of its cell. With left at -24 and cells of 0.25, x = 0.1 gives
    // 24.1 / 0.25 = 96.4, so column 96, whose centre is -24 + 96.5 * 0.25 = 0.125.
    const float cx = left + (std::floor((x - left) / cell) + 0.5f) * cell;
    const float cy = bottom + (std::floor((y - bottom) / cell) + 0.5f) * cell;
    return !IsLit(cx, cy);
}

// Takes the lowest darkness over all areas, so overlapping lights do not add up: the strongest one
// at the point decides. With no lit area the result is 1.
float DarknessMask::Shade(float x, float y) const
{
    const float soft = softEdge > 0 && std::isfinite(softEdge) ? softEdge : 0.0f;
    float darkness = 1.0f;
    for (const LitArea& area : litAreas)
    {
        const float distance = std::hypot(x - area.x, y - area.y);
        // Handled apart because the fade below divides by soft. The test is the same strict one as
        // in IsLit.
        if (soft == 0)
        {
            if (distance < area.radius)
                return 0.0f;
            continue;
        }
        // t runs from 0 at the inner end of the fade to 1 at the rim, and the next line smooths
        // it. With radius 2 and soft 0.5, distance 1.6 gives t = 0.2 and a darkness of 0.04 * 2.6
        // = 0.104. If soft exceeds the radius, even the centre keeps some darkness: radius 1 and
        // soft 2 give t = 0.5 there.
        const float t = std::clamp((distance - (area.radius - soft)) / soft, 0.0f, 1.0f);
        darkness = std::min(darkness, t * t * (3 - 2 * t));
    }
    return darkness;
}

float DarknessMask::DarknessAt(float x, float y) const
{
    Ref<ZelvoEngine::Transform> transform = const_cast<DarknessMask*>(this)->get_transform();
    const Vector3 at = transform->get_position();
    if (std::fabs(x - at.x) > halfWidth || std::fabs(y - at.y) > halfHeight)
        return 0.0f;
    return Shade(x, y);
}

void DarknessMask::Rebuild()
{
    // The negated comparisons also catch NaN, which a plain "<= 0" would let through. One bad
    // value resets all three sizes, and it has to happen before anything divides by cellSize.
    if (!(cellSize > 0) || !std::isfinite(cellSize) || !(halfWidth > 0) || !(halfHeight > 0) || !std::isfinite(halfWidth) ||
        !std::isfinite(halfHeight))
    {
        ZelvoEngine::Debug::LogError(managed::String::FromUtf8("darkness mask has no usable size; the defaults are used"));
        cellSize = kDefaultCellSize;
        halfWidth = 24.0f;
        halfHeight = 16.0f;
    }
    // Limits the longer side to kMaxCellsPerSide cells. A half width of 512 needs cells of at
    // least 1024 / 2048 = 0.5, so 0.25 is raised to 0.5. The result is stored in the field, so
    // IsDark snaps to the same cells as the mesh.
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
    // Also tells whether the buffer has been cleared for this row. On a false return it still
    // holds the previous row's flags and must not be read.
    bool any = false;
    const int32_t columns = static_cast<int32_t>(lit.size());
    for (const LitArea& area : litAreas)
    {
        const float dy = cy - area.y;
        // Half the chord that the circle cuts from this row, squared. Radius 2 at dy = 1.2 gives 4
        // - 1.44 = 2.56, a reach of 1.6; zero or less means the row misses the area.
        const float reach2 = area.radius * area.radius - dy * dy;
        if (!(reach2 > 0))
            continue;
        const float reach = std::sqrt(reach2);
        // Clamped before the conversion: a light far outside the overlay must not overflow it.
        const float firstCell = std::floor((area.x - reach - left) / cellSize - 0.5f);
        // The 0.5 is there because column c has its centre at left + (c + 0.5) * cellSize.
        // Rounding outwards may take in a cell too many at either end, which the exact test in the
        // loop drops. A light 5 units from left with reach 1.6 and cells of 0.25 gives columns 13
        // to 26, of which 14 to 25 pass.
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

// The cells of the row between heights y0 and y1 that some lit area reaches into, for the soft edge.
bool DarknessMask::MarkTouchedCells(float y0, float y1, float left, std::vector<uint8_t>& touched) const
{
    bool any = false;
    const int32_t columns = static_cast<int32_t>(touched.size());
    for (const LitArea& area : litAreas)
    {
        // Distance from the light's centre to the nearest height of the row's band, 0 when the
        // centre lies within it. This gives the widest chord in the band, so no touched cell is
        // missed.
        const float dy = area.y < y0 ? y0 - area.y : area.y > y1 ? area.y - y1 : 0.0f;
        const float reach2 = area.radius * area.radius - dy * dy;
        if (!(reach2 > 0))
            continue;
        const float reach = std::sqrt(reach2);
        // No half-cell shift here, since whole cells count and not their centres. Marking too many
        // is harmless: BuildMesh shades the corners of every marked cell and sorts out the dark
        // ones.
        const float firstCell = std::floor((area.x - reach - left) / cellSize);
        const float lastCell = std::floor((area.x + reach - left) / cellSize);
        if (!(lastCell >= 0) || !(firstCell <= static_cast<float>(columns - 1)))
            continue;
        if (!any)
            std::fill(touched.begin(), touched.end(), 0);
        any = true;
        const int32_t first = static_cast<int32_t>(std::max(firstCell, 0.0f));
        const int32_t last = static_cast<int32_t>(std::min(lastCell, static_cast<float>(columns - 1)));
        std::fill(touched.begin() + first, touched.begin() + last + 1, 1);
    }
    return any;
}

void DarknessMask::BuildMesh()
{
    // Lights are compared in world space, so rows and columns are measured from this position,
    // while addQuad writes vertices relative to the object.
    const Vector3 at = get_transform()->get_position();
    // Rounded up so that the cells reach the far border. A half width of 1 with cells of 0.3 gives
    // 7 columns, and addQuad cuts the last one to 0.8 to 1.0.
    const int32_t columns = static_cast<int32_t>(std::ceil(2.0f * halfWidth / cellSize));
    const int32_t rows = static_cast<int32_t>(std::ceil(2.0f * halfHeight / cellSize));
    const bool soft = softEdge > 0 && std::isfinite(softEdge);
    // The dark runs of every row first, and with the soft edge the cells drawn one by one (their
    // corners' darkness counter-clockwise from the lower left), so that the mesh's arrays are made
    // once at their size.
    struct Run
    {
        int32_t row, first, end;
    };
    struct SoftCell
    {
        int32_t row, column;
        float corners[4];
    };
    std::vector<Run> runs;
    std::vector<SoftCell> softCells;
    runs.reserve(static_cast<size_t>(rows) + 4 * litAreas.size());
    // One flag per column, reused for every row. A set flag means that the cell stays out of the
    // dark runs.
    std::vector<uint8_t> lit(static_cast<size_t>(columns));
    const float left = at.x - halfWidth;
    for (int32_t row = 0; row < rows; ++row)
    {
        const float y0 = at.y - halfHeight + row * cellSize;
        const float cy = y0 + 0.5f * cellSize;
        if (!(soft ? MarkTouchedCells(y0, y0 + cellSize, left, lit) : MarkLitCells(cy, left, lit)))
        {
            if (columns > 0)
                runs.push_back({row, 0, columns});
            continue;
        }
        for (int32_t column = 0; soft && column < columns; ++column)
        {
            if (!lit[static_cast<size_t>(column)])
                continue;
            const float x0 = left + column * cellSize, x1 = x0 + cellSize, y1 = y0 + cellSize;
            // Ordered lower left, upper left, upper right, lower right, the same order in which
            // addQuad writes its vertices.
            const SoftCell cell{row, column, {Shade(x0, y0), Shade(x0, y1), Shade(x1, y1), Shade(x1, y0)}};
            const auto [least, most] = std::minmax_element(std::begin(cell.corners), std::end(cell.corners));
            // A cell dark at every corner joins its row's run; one lit at every corner is a hole.
            lit[static_cast<size_t>(column)] = *least < 1.0f;
            if (*least < 1.0f && *most > 0.0f)
                softCells.push_back(cell);
        }
        int32_t runStart = -1;
        // Goes one step past the last column, where dark is false, so that a run reaching the
        // right border is closed too. Flags 0 0 1 0 give the runs 0 to 2 and 3 to 4, the end being
        // exclusive.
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
    const int32_t quadCount = static_cast<int32_t>(runs.size() + softCells.size());
    Ref<managed::Array<Vector3>> vertexArray = managed::Array<Vector3>::New(4 * quadCount);
    Ref<managed::Array<int32_t>> triangleArray = managed::Array<int32_t>::New(6 * quadCount);
    // Stays empty with hard cells, so addQuad must not write colours unless soft is set.
    Ref<managed::Array<ZelvoEngine::Color>> colourArray = managed::Array<ZelvoEngine::Color>::New(soft ? 4 * quadCount : 0);
    Vector3* vertex = vertexArray->Data();
    int32_t* index = triangleArray->Data();
    ZelvoEngine::Color* colour = colourArray->Data();
    auto addQuad = [&](int32_t quad, int32_t row, int32_t first, int32_t end, const float (&darkness)[4]) {
        const float x0 = -halfWidth + first * cellSize;
        const float x1 = std::min(-halfWidth + end * cellSize, halfWidth);
        const float y0 = -halfHeight + row * cellSize;
        const float y1 = std::min(y0 + cellSize, halfHeight);
        const int32_t base = 4 * quad;
        vertex[base] = Vector3(x0, y0, 0);
        vertex[base + 1] = Vector3(x0, y1, 0);
        vertex[base + 2] = Vector3(x1, y1, 0);
        vertex[base + 3] = Vector3(x1, y0, 0);
        for (int32_t corner = 0; soft && corner < 4; ++corner)
            colour[base + corner] = ZelvoEngine::Color(1, 1, 1, darkness[corner]);
        // Two triangles sharing the diagonal from lower left to upper right, both wound the same
        // way.
        const int32_t corners[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(std::begin(corners), std::end(corners), index + 6 * quad);
    };
    constexpr float kDark[4] = {1, 1, 1, 1};
    int32_t quad = 0;
    for (const Run& run : runs)
        addQuad(quad++, run.row, run.first, run.end, kDark);
    for (const SoftCell& cell : softCells)
        addQuad(quad++, cell.row, cell.column, cell.column + 1, cell.corners);
    if (!mesh)
    {
        mesh = managed::New<ZelvoEngine::Mesh>();
        mesh->set_name(managed::String::FromUtf8(kMeshName));
    }
    // Cleared first so that the old triangles never index into a shorter vertex array. The
    // vertices have to be set before the triangles that refer to them.
    mesh->Clear();
    mesh->set_vertices(vertexArray);
    if (soft)
        mesh->set_colors(colourArray);
    mesh->set_triangles(triangleArray);
    // New vertices bring their bounds, and the triangles their own; only a mesh left without
    // vertices keeps the bounds it had unless told.
    if (quadCount == 0)
        mesh->RecalculateBounds();
    Ref<ZelvoEngine::MeshFilter> filter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!filter)
        filter = get_gameObject()->AddComponent<ZelvoEngine::MeshFilter>();
    filter->set_sharedMesh(mesh);
}
}  // namespace Game
