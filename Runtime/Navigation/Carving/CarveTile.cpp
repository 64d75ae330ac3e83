/*
 * Turns each obstacle box into a convex hull, cuts the hulls out of a copy of the tile's polygons,
 * and swaps the rebuilt block into the mesh. Hulls and polygons are both relative to the tile
 * centre, so they can be compared directly. The mesh is not touched until ReplaceTile, so each
 * earlier return leaves the tile as it was.
 */
#include "Runtime/Navigation/Carving/CarveTile.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Navigation/Carving/CarveHull.h"
#include "Runtime/Navigation/Carving/CarvePolyMesh.h"
#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavMeshTileBlock.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

namespace carvetile_detail
{
constexpr float kMinAxisLengthSq = 1e-8f;
// cos(10 degrees): an axis this close to a world axis needs no bevel planes along it.
constexpr float kBevelAlignment = 0.9848077f;

float SignOf(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// The offset that grows the box by r sideways and by h downward only.
Vector3f Growth(const Vector3f& n, float r, float h)
{
    // Picks the corner of the growth box that lies farthest along n. For n = (0.6, -0.8, 0) the
    // plane moves out by 0.6r + 0.8h. The sign chosen for a zero component does not matter, since
    // the plane offset multiplies it by zero.
    return Vector3f(r * SignOf(n.x), n.y < 0.0f ? -h : 0.0f, r * SignOf(n.z));
}

Vector3f TileCentre(const NavMeshTileHeader& header)
{
    return Vector3f((header.boundsMin[0] + header.boundsMax[0]) * 0.5f, (header.boundsMin[1] + header.boundsMax[1]) * 0.5f,
                    (header.boundsMin[2] + header.boundsMax[2]) * 0.5f);
}

// Puts the carved block in place of the tile; when the mesh refuses it, the tile it held goes
// back, so that agents keep a mesh to stand on.
void ReplaceTile(dtNavMesh& mesh, int tileIndex, uint8_t* block, int size)
{
    dtMeshTile* tile = mesh.tileAt(tileIndex);
    const dtPolyRef ref = mesh.tileRefOf(tile);
    const int oldFlags = tile->flags;
    // The old block has to outlive the erase, because it goes back if the new one is refused. The
    // owning flag is cleared for that, and oldFlags keeps it for the way back.
    tile->flags &= ~kTileOwnsData;
    uint8_t* oldData = nullptr;
    int oldSize = 0;
    mesh.eraseTile(ref, &oldData, &oldSize);
    const dtQueryStatus inserted = mesh.insertTile(block, size, kTileOwnsData, ref, nullptr);
    if (!dtStatusFailed(inserted))
    {
        // The old block is freed only if the mesh owned it; otherwise it still belongs to someone
        // else.
        if ((oldFlags & kTileOwnsData) != 0)
            navFree(oldData);
        return;
    }
    navFree(block);
    mesh.insertTile(oldData, oldSize, oldFlags, ref, nullptr);
    ErrorString(FormatString("NavMesh carving failed. The carved tile was refused (status 0x%x); the tile keeps its "
                             "uncarved form",
                             unsigned(inserted)));
}
}  // namespace carvetile_detail

using namespace carvetile_detail;

bool BuildCarveHull(const Matrix4x4f& shape, const Vector3f& halfExtents, const MinMaxAABB& worldBounds,
                    const Vector3f& tileCentre, float r, float h, CarveHull& hull)
{
    const Vector3f axes[3] = {shape.GetAxisX(), shape.GetAxisY(), shape.GetAxisZ()};
    // An axis shorter than 0.0001 gives no usable direction, and the division below needs a
    // length. The hull is left unchanged in that case.
    for (const Vector3f& axis : axes)
        if (SqrMagnitude(axis) < kMinAxisLengthSq)
            return false;
    const Vector3f t = Vector3f(shape[12], shape[13], shape[14]) - tileCentre;
    hull.planeCount = 0;
    Vector3f units[3];
    for (int k = 0; k < 3; ++k)
    {
        const Vector3f u = axes[k] / Magnitude(axes[k]);
        // The unnormalised axis carries the matrix scale: length 2 with half extent 0.5 puts the
        // face 1 away from the centre.
        const Vector3f v = axes[k] * halfExtents[k];
        units[k] = u;
        hull.AddPlane(-u, t - v + Growth(-u, r, h));
        hull.AddPlane(u, t + v + Growth(u, r, h));
    }
    const Vector3f lo = worldBounds.min - tileCentre, hi = worldBounds.max - tileCentre;
    const float growLow[3] = {r, h, r};
    const float growHigh[3] = {r, 0.0f, r};
    // Growing a rotated box pushes its sharp corners out too far. Turned 45 degrees about y, each
    // side face moves by 1.414r and the corner between two of them by 2r; planes on the grown
    // world bounds cut that back to r. Six faces and at most six of these fill the 12 planes of a
    // hull.
    for (int axis = 0; axis < 3; ++axis)
    {
        bool aligned = false;
        for (const Vector3f& u : units)
            aligned = aligned || std::fabs(u[axis]) > kBevelAlignment;
        if (aligned)
            continue;
        Vector3f normal(0, 0, 0), point(0, 0, 0);
        normal[axis] = -1.0f;
        point[axis] = lo[axis] - growLow[axis];
        hull.AddPlane(normal, point);
        normal[axis] = 1.0f;
        point[axis] = hi[axis] + growHigh[axis];
        hull.AddPlane(normal, point);
    }
    return true;
}

void CarveTile(int tileIndex, dtNavMesh& mesh, int obstacleCount, const Matrix4x4f* shapes,
               const Vector3f* halfExtents, const MinMaxAABB* worldBounds)
{
    if (obstacleCount <= 0 || tileIndex < 0 || tileIndex >= mesh.slotCount())
        return;
    const dtMeshTile& tile = *mesh.tileAt(tileIndex);
    if (tile.header == nullptr)
        return;
    const NavMeshTileHeader& header = *tile.header;
    const Vector3f centre = TileCentre(header);
    std::vector<CarveHull> hulls;
    hulls.reserve(size_t(obstacleCount));
    for (int i = 0; i < obstacleCount; ++i)
    {
        CarveHull hull;
        // A box with a degenerate axis is left out, and the other obstacles still carve.
        if (BuildCarveHull(shapes[i], halfExtents[i], worldBounds[i], centre, header.agentRadius, header.agentHeight, hull))
            hulls.push_back(hull);
    }
    const float width = header.boundsMax[0] - header.boundsMin[0];
    if (hulls.empty() || !(width > 0.0f))
        return;
    // A step close to the tile width / 16384, the reciprocal of an integer.
    float steps = std::trunc(16384.0f / width);
    // A width of 100 gives 163.84, cut to 163, so the quantum is 1/163. A width above 16384 would
    // give 0 steps and a division by zero.
    if (!(steps >= 1.0f))
        steps = 1.0f;
    CarvePolyMesh soup(1.0f / steps);
    soup.LoadTile(tile, centre);
    // Overflow is checked again after Carve, which can return true with polygons only partly
    // replaced.
    if (soup.Overflowed() || !soup.Carve(hulls.data(), int(hulls.size())) || soup.Overflowed())
        return;
    // With 10 polygon bits the limit is 1 << 10 = 1024. From 31 bits on the shift would not fit an
    // int.
    const int polygonLimit = mesh.polygonBits() < 31 ? (1 << mesh.polygonBits()) : 0x7FFFFFFF;
    if (int(soup.Polygons().size()) > polygonLimit)
    {
        ErrorString(FormatString("NavMesh carving failed. Too many polygons created (%i where maximum is %i)",
                                 int(soup.Polygons().size()), polygonLimit));
        return;
    }
    soup.CompactVertices();
    soup.BuildAdjacency();
    int size = 0;
    // Built while the source tile is still in the mesh, since its header and data are read here
    // and ReplaceTile erases it.
    uint8_t* block = BuildCarvedTileData(soup, tile, centre, size);
    if (block == nullptr)
        return;
    ReplaceTile(mesh, tileIndex, block, size);
}
