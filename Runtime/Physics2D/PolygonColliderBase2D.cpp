/*
 * Turns polygon paths into Box2D fixtures. Create finds the body and the matrix into its frame,
 * Decompose transforms, welds and snaps the paths, drops those without area, tessellates the rest
 * together and keeps the pieces that pass IsValidPolygon2D, and CreateFixtures receives them as a
 * list of shape pointers. The clean-up steps must come before the tessellator sees a contour,
 * because it can crash on nearly coincident or degenerate input. A path or piece that fails is
 * dropped by itself and the others go on.
 */
#include "Runtime/Physics2D/PolygonColliderBase2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Physics2D/Collider2DShapes.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Tess2/Tess2.h"
#include "Runtime/Textures/Polygon2D.h"

namespace polygoncolliderbase2d_detail
{
// A distance of 0.005 units, squared to spare the square root.
constexpr float kWeldDistanceSquared = 2.5e-5f;
// A million units from the origin, squared.
constexpr float kFarthestPointSquared = 1e12f;
// The same limit IsValidPolygon2D sets; it is also the number of index slots each tessellated
// element takes.
constexpr int kMaxPieceVertices = 8;
// The value libtess2 puts in the unused slots of an element with fewer vertices than the maximum.
constexpr TESSindex kUndefinedIndex = ~TESSindex(0);
// Twice the area over the squared extent below which a contour is a line in single precision.
constexpr double kCollinearAreaRatio = 1e-7;
constexpr int kSnapBits = 20;

// Lets a unique_ptr own the tessellator, so every early return in Decompose frees it.
struct TessellatorDeleter
{
    void operator()(TESStesselator* tessellator) const { tessDeleteTess(tessellator); }
};

// The path's points in the body's frame, each farther than the weld distance
// from the one kept before it; none when any point is not finite or very far out.
std::vector<Vector2f> TransformPath(const Polygon2D::Path& path, const Matrix4x4f& matrix)
{
    std::vector<Vector2f> kept;
    kept.reserve(path.size());
    for (const Vector2f& local : path)
    {
        const float x = matrix.Get(0, 0) * local.x + matrix.Get(0, 1) * local.y + matrix.Get(0, 3);
        const float y = matrix.Get(1, 0) * local.x + matrix.Get(1, 1) * local.y + matrix.Get(1, 3);
        const float z = matrix.Get(2, 0) * local.x + matrix.Get(2, 1) * local.y + matrix.Get(2, 3);
        // One bad point discards the whole path, since leaving out just that point would change
        // the outline. The empty result is later dropped by EnclosesArea.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || x * x + y * y + z * z > kFarthestPointSquared)
            return {};
        const Vector2f point(x, y);
        // Measured from the last point kept, not the last one visited, so a run of tiny steps
        // still advances: of points at 0, 0.004 and 0.008 the second is dropped and the third
        // stays.
        if (kept.empty() || SqrMagnitude(point - kept.back()) > kWeldDistanceSquared)
            kept.push_back(point);
    }
    return kept;
}

// The contours' points on a grid of 2^-20 of their joint extent (a power of
// two): the packaged tessellator crashes on points that nearly, but not
// quite, coincide, and on coordinates many orders of magnitude apart.
// Snapping makes near points equal, which it handles; consecutive equal
// points are merged.
void SnapContours(std::vector<std::vector<Vector2f>>& contours)
{
    float extent = 0.0f;
    for (const std::vector<Vector2f>& contour : contours)
        for (const Vector2f& point : contour)
            extent = std::max({extent, std::fabs(point.x), std::fabs(point.y)});
    // No points, or all of them at the origin: there is no extent to derive a grid from.
    if (!(extent > 0.0f))
        return;
    // An extent of 10 has the binary exponent 3, so the grid is 2^-17, about 0.0000076. All
    // contours share it, so that near points of different contours also become equal.
    const float grid = std::ldexp(1.0f, std::ilogb(extent) - kSnapBits);
    for (std::vector<Vector2f>& contour : contours)
    {
        std::vector<Vector2f> snapped;
        snapped.reserve(contour.size());
        for (const Vector2f& point : contour)
        {
            const Vector2f onGrid(std::round(point.x / grid) * grid, std::round(point.y / grid) * grid);
            if (snapped.empty() || onGrid != snapped.back())
                snapped.push_back(onGrid);
        }
        // Contours close implicitly, so a last point equal to the first would add an edge of zero
        // length.
        while (snapped.size() > 1 && snapped.front() == snapped.back())
            snapped.pop_back();
        contour.swap(snapped);
    }
}

// More than float noise of area for its extent: at least 3 points not all on one line.
bool EnclosesArea(const std::vector<Vector2f>& contour)
{
    if (contour.size() < 3)
        return false;
    // Shoelace sum in double, because the products of far-out single precision coordinates would
    // lose a small area in rounding.
    double twiceArea = 0.0, minX = contour[0].x, maxX = minX, minY = contour[0].y, maxY = minY;
    for (size_t i = 0; i < contour.size(); ++i)
    {
        const Vector2f& a = contour[i];
        const Vector2f& b = contour[i + 1 < contour.size() ? i + 1 : 0];
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
        minX = std::min<double>(minX, a.x);
        maxX = std::max<double>(maxX, a.x);
        minY = std::min<double>(minY, a.y);
        maxY = std::max<double>(maxY, a.y);
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    // The sign is ignored, so both orientations pass. With an extent of 10 twice the area must
    // exceed 0.00001; with an extent of zero nothing passes.
    return std::fabs(twiceArea) > kCollinearAreaRatio * extent * extent;
}
}

using namespace polygoncolliderbase2d_detail;

// Returns an empty list when the tessellator cannot be made, no contour encloses an area or the
// tessellation fails, so callers need to check only for emptiness.
std::vector<b2PolygonShape> PolygonColliderBase2D::Decompose(const Polygon2D& paths, const Matrix4x4f& matrix)
{
    std::vector<b2PolygonShape> pieces;
    std::unique_ptr<TESStesselator, TessellatorDeleter> tessellator(tessNewTess(nullptr));
    if (tessellator == nullptr)
        return pieces;
    std::vector<std::vector<Vector2f>> contours;
    for (int i = 0; i < paths.GetPathCount(); ++i)
        if (paths.GetPath(i).size() >= 3)
            contours.push_back(TransformPath(paths.GetPath(i), matrix));
    SnapContours(contours);
    bool anyContour = false;
    for (const std::vector<Vector2f>& contour : contours)
    {
        // A contour that encloses nothing changes no winding; the packaged
        // tessellator can crash on such degenerate contours.
        if (!EnclosesArea(contour))
            continue;
        tessAddContour(tessellator.get(), 2, contour.data(), sizeof(Vector2f), static_cast<int>(contour.size()));
        anyContour = true;
    }
    // All contours go through one tessellation, as the odd winding rule can cut holes only where
    // it sees them together.
    if (!anyContour ||
        tessTesselate(tessellator.get(), TESS_WINDING_ODD, TESS_POLYGONS, kMaxPieceVertices, 2, nullptr) != 1)
        return pieces;

    // These arrays belong to the tessellator and last only as long as it does; the pieces are
    // built from copies of the vertices.
    const TESSreal* vertices = tessGetVertices(tessellator.get());
    const TESSindex* elements = tessGetElements(tessellator.get());
    const int vertexCount = tessGetVertexCount(tessellator.get());
    const int elementCount = tessGetElementCount(tessellator.get());
    pieces.reserve(static_cast<size_t>(elementCount));
    for (int e = 0; e < elementCount; ++e)
    {
        // Elements have a fixed stride whatever their vertex count: element 2 starts at index 16
        // even when the first two are triangles.
        const TESSindex* polygon = elements + e * kMaxPieceVertices;
        Vector2f kept[kMaxPieceVertices];
        int keptCount = 0;
        for (int k = 0; k < kMaxPieceVertices && polygon[k] != kUndefinedIndex; ++k)
        {
            if (polygon[k] < 0 || polygon[k] >= vertexCount)
                break;
            const Vector2f vertex(vertices[2 * polygon[k]], vertices[2 * polygon[k] + 1]);
            // Welds once more, since the tessellator can add vertices where contours cross, close
            // to existing ones.
            if (keptCount == 0 || SqrMagnitude(vertex - kept[keptCount - 1]) > kWeldDistanceSquared)
                kept[keptCount++] = vertex;
        }
        if (keptCount < 3 || !IsValidPolygon2D(kept, keptCount))
            continue;
        pieces.emplace_back();
        SetPolygonShape2D(pieces.back(), kept, keptCount);
    }
    return pieces;
}

void PolygonColliderBase2D::Create(const Rigidbody2D* excluded)
{
    if (!IsGameObjectActive())
        return;
    const Polygon2D& paths = GetPaths();
    // The first path decides: with fewer than 3 points in it no fixture is made, whatever the
    // later paths hold.
    if (paths.GetPathCount() == 0 || paths.GetPath(0).size() < 3)
        return;
    Matrix4x4f matrix;
    // The matrix takes the collider's local points into the frame of the body returned here, so
    // the two belong together.
    b2Body* body = CalculateShapeMatrix(excluded, matrix);
    if (body == nullptr)
        return;
    const std::vector<b2PolygonShape> pieces = Decompose(paths, matrix);
    if (pieces.empty())
        return;
    std::vector<const b2Shape*> shapes;
    // The list points into pieces, which therefore may not grow or go away before CreateFixtures
    // returns. Box2D clones a shape into its fixture, so both can end with this call.
    shapes.reserve(pieces.size());
    for (const b2PolygonShape& piece : pieces)
        shapes.push_back(&piece);
    b2FixtureDef definition;
    CreateFixtures(definition, *body, &shapes);
}

namespace polygoncolliderbase2d_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kCollider2DClassID);
    // Registered without a producer, as the class is abstract: GetPaths has no body here.
    Object::RegisterClass(kPolygonColliderBase2DClassID, kCollider2DClassID, "PolygonColliderBase2D",
                          sizeof(PolygonColliderBase2D), nullptr, true);
}
}

void RegisterPolygonColliderBase2DClass()
{
    RegisterClassCallbacks(kPolygonColliderBase2DClassID, polygoncolliderbase2d_detail::RegisterClass, nullptr,
                           nullptr, nullptr);
}
