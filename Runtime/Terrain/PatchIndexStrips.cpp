// The triangles of a 17 x 17-vertex patch for each of the 16 stitch masks,
// and the single triangle strip each of them is drawn as. An edge whose mask
// bit is clear meets a patch one level coarser and uses only its even vertices.

#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"
#include "Runtime/Mesh/TriangleStrips.h"

namespace patchindexstrips_detail
{
constexpr int kLast = 16;

struct GridPoint
{
    int i, j;
};

// Maps the coordinates of the i = 0 / j = 0 corner onto another corner or edge.
struct Mirror
{
    bool flipI, flipJ;
    GridPoint operator()(int i, int j) const { return GridPoint{flipI ? kLast - i : i, flipJ ? kLast - j : j}; }
};

uint32_t Index(const GridPoint& p)
{
    return uint32_t(17 * p.i + p.j);
}

// Appends the triangle in the winding of (i, j), (i, j + 1), (i + 1, j + 1) (upward with x = i, z = j).
void AddTriangle(std::vector<uint32_t>& triangles, GridPoint a, GridPoint b, GridPoint c)
{
    const int cross = (b.j - a.j) * (c.i - a.i) - (b.i - a.i) * (c.j - a.j);
    if (cross < 0)
        std::swap(b, c);
    triangles.push_back(Index(a));
    triangles.push_back(Index(b));
    triangles.push_back(Index(c));
}

// The edge of bit 1 (i = 0), 2 (i = 16), 4 (j = 16) or 8 (j = 0): its point t along the edge,
// on the edge itself or on the row next to it.
GridPoint EdgePoint(int bit, int t, bool inner)
{
    const int across = inner ? 1 : 0;
    switch (bit)
    {
    case 1:
        return GridPoint{across, t};
    case 2:
        return GridPoint{kLast - across, t};
    case 4:
        return GridPoint{t, kLast - across};
    default:
        return GridPoint{t, across};
    }
}

// The three triangles between edge points k and k + 2 of a stitched edge, fanned around inner point k + 1.
void AddFan(std::vector<uint32_t>& triangles, int bit, int k)
{
    AddTriangle(triangles, EdgePoint(bit, k, true), EdgePoint(bit, k, false), EdgePoint(bit, k + 1, true));
    AddTriangle(triangles, EdgePoint(bit, k, false), EdgePoint(bit, k + 2, false), EdgePoint(bit, k + 1, true));
    AddTriangle(triangles, EdgePoint(bit, k + 2, false), EdgePoint(bit, k + 2, true), EdgePoint(bit, k + 1, true));
}

// A corner's 2 x 2 block where the strips and the interior leave it uncovered.
void AddCorner(std::vector<uint32_t>& triangles, int mask, int bitI, int bitJ, const Mirror& mirror)
{
    const bool stitchedI = (mask & bitI) == 0;  // the edge at i = 0 (mirrored)
    const bool stitchedJ = (mask & bitJ) == 0;  // the edge at j = 0 (mirrored)
    if (stitchedI && stitchedJ)
    {
        AddTriangle(triangles, mirror(1, 1), mirror(0, 2), mirror(1, 2));
        AddTriangle(triangles, mirror(2, 0), mirror(1, 1), mirror(2, 1));
        AddTriangle(triangles, mirror(1, 1), mirror(0, 0), mirror(0, 2));
        AddTriangle(triangles, mirror(1, 1), mirror(2, 0), mirror(0, 0));
    }
    else if (stitchedI)
        AddFan(triangles, bitI, mirror.flipJ ? kLast - 2 : 0);
    else if (stitchedJ)
        AddFan(triangles, bitJ, mirror.flipI ? kLast - 2 : 0);
}

// Joins each triangle to the strip with degenerate triangles, keeping its winding.
void AppendToStrip(std::vector<uint32_t>& strip, const uint32_t* triangle)
{
    if (!strip.empty())
    {
        strip.push_back(strip.back());
        strip.push_back(triangle[0]);
        if (strip.size() % 2 != 0)
            strip.push_back(triangle[0]);
    }
    strip.insert(strip.end(), triangle, triangle + 3);
}

struct StripTable
{
    std::vector<uint16_t> strips[16];
    bool built[16] = {};
};

StripTable& Table()
{
    static StripTable table;
    return table;
}
}  // namespace patchindexstrips_detail

using namespace patchindexstrips_detail;

void TerrainPatchRenderer::BuildPatchTriangles(int mask, std::vector<uint32_t>& triangles)
{
    triangles.clear();
    for (int bit : {1, 2, 4, 8})
        if ((mask & bit) == 0)
            for (int k = 2; k <= 12; k += 2)
                AddFan(triangles, bit, k);
    AddCorner(triangles, mask, 1, 4, Mirror{false, true});
    AddCorner(triangles, mask, 2, 4, Mirror{true, true});
    AddCorner(triangles, mask, 1, 8, Mirror{false, false});
    AddCorner(triangles, mask, 2, 8, Mirror{true, false});
    const int i0 = (mask & 1) == 0 ? 1 : 0;
    const int i1 = (mask & 2) == 0 ? 15 : 16;
    const int j0 = (mask & 8) == 0 ? 1 : 0;
    const int j1 = (mask & 4) == 0 ? 15 : 16;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
        {
            AddTriangle(triangles, GridPoint{i, j}, GridPoint{i, j + 1}, GridPoint{i + 1, j + 1});
            AddTriangle(triangles, GridPoint{i, j}, GridPoint{i + 1, j + 1}, GridPoint{i + 1, j});
        }
}

void TerrainPatchRenderer::GetPatchIndexStrip(int mask, const uint16_t*& indices, int& count)
{
    mask &= 15;
    StripTable& table = Table();
    if (!table.built[mask])
    {
        table.built[mask] = true;
        std::vector<uint32_t> triangles, strip;
        BuildPatchTriangles(mask, triangles);
        // The strip builder makes the shortest strip when the list forms one; otherwise the
        // triangles are joined one by one, so that every mask draws.
        if (!BuildSingleStrip(triangles.data(), int(triangles.size()), strip))
        {
            strip.clear();
            for (size_t t = 0; t + 2 < triangles.size(); t += 3)
                AppendToStrip(strip, &triangles[t]);
        }
        if (strip.empty())
            ErrorString(FormatString("Terrain patches of stitch mask %d could not be made a triangle strip", mask));
        table.strips[mask].assign(strip.begin(), strip.end());
    }
    indices = table.strips[mask].data();
    count = int(table.strips[mask].size());
}
