/*
 * Builds a cone zone as a band of triangles between a straight row of vertices and an arc that
 * bulges past the cone's tip, with a wider copy for the outline. Rebuild first settles the meshes
 * and settings, then fills the shared index list, derives the edges and the cap circle, and has
 * BandVertices place the points. The cone opens along +y from the origin. capCentre is passed
 * through the member, so it must be set before BandVertices runs.
 */
#include "Game/Utility/ZoneConeMesh.h"

#include <cmath>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::ZoneConeMesh, Game::kGameImage, "", "ZoneConeMesh")
{
    MANAGED_FIELD(angle);
    MANAGED_FIELD(height);
    MANAGED_FIELD(capCentre).NotSerialized();
    MANAGED_FIELD(builtAngle).Private();
    MANAGED_FIELD(builtHeight).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Rebuild).Virtual();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Mathf;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDiagonal = 0.70710677f;
// The widest cone the cap construction can close (the cap centre runs off at 180 degrees).
constexpr float kMinAngle = 0.1f;
constexpr float kMaxAngle = 179.0f;
constexpr float kLargestLength = 1.0e6f;
}  // namespace

void ZoneConeMesh::Start() { Rebuild(); }

void ZoneConeMesh::CheckSettings()
{
    radius = CheckSetting(radius, 0.0f, kLargestLength, 1.0f, "radius", this);
    angle = CheckSetting(angle, kMinAngle, kMaxAngle, 90.0f, "angle", this);
    height = CheckSetting(height, 0.0f, kLargestLength, 1.0f, "height", this);
    outlineWidth = CheckSetting(outlineWidth, 0.0f, kLargestLength, 0.3f, "outlineWidth", this);
    segmentCount = CheckSetting(segmentCount, kMinSegments, kMaxConeSegments, "segmentCount", this);
}

Ref<ZoneConeMesh::Vertices> ZoneConeMesh::BandVertices(int32_t n, float halfAngle, Vector3 left, Vector3 right,
                                                       float capRadius) const
{
    Ref<Vertices> band = Vertices::New(2 * n);
    Vector3* points = band->Data();
    const Vector3 across = right - left;
    const float spacing = across.get_magnitude() / static_cast<float>(n - 1);
    const Vector3 direction = across.get_normalized();
    // The last point is set directly, so rounding in the spacing cannot move it off the right
    // edge; the arc's ends are treated alike.
    points[n - 1] = right;
    for (int32_t m = 0; m < n - 1; ++m)
        points[m] = left + direction * (static_cast<float>(m) * spacing);
    // Arc angles from the right tangent point (-a) over the top to the left one (a + pi).
    std::vector<float> arc(static_cast<size_t>(n));
    arc[0] = -halfAngle;
    const float arcStep = (2.0f * halfAngle + kHalfTurn) / static_cast<float>(n - 1);
    for (int32_t m = 1; m < n - 1; ++m)
        arc[static_cast<size_t>(m)] = arc[0] + static_cast<float>(m) * arcStep;
    arc[static_cast<size_t>(n - 1)] = halfAngle + kHalfTurn;
    for (int32_t i = 0; i < n; ++i)
    {
        // The arc is read backwards so that both rows run from left to right. With n = 3 and a
        // half angle of 45 degrees the angles are -45, 90 and 225, and the points come out at 225,
        // 90 and -45.
        const float t = arc[static_cast<size_t>(n - 1 - i)];
        points[n + i] = Vector3(capCentre.x + capRadius * Mathf::Cos(t), capCentre.y + capRadius * Mathf::Sin(t), 0);
    }
    return band;
}

void ZoneConeMesh::Rebuild()
{
    if (outlineObject && !outlineMesh)
        outlineMesh = MeshOf(outlineObject);
    if (!FindMesh())
        return;
    // Comes before the comparison, so that corrected values are compared with the built ones.
    CheckSettings();
    if (mesh->get_vertexCount() == 2 * segmentCount && radius == builtRadius && angle == builtAngle &&
        height == builtHeight)
        return;
    // The two rows meet the band's middle at one vertex each: an odd count per row.
    if (segmentCount % 2 == 0)
        segmentCount += 1;
    const int32_t n = segmentCount;
    mesh->Clear();

    // Two rows of n vertices give 2(n - 1) triangles. For n = 3 they are (0,3,1) and (1,5,2) from
    // the first loop, then (3,4,1) and (4,5,1) from the second, so both halves meet at inner
    // vertex 1.
    triangles = Indices::New(6 * n - 6);
    int32_t* index = triangles->Data();
    for (int32_t k = 0; k < n - 1; ++k)
    {
        const int32_t e = k >= n / 2 ? 1 : 0;
        index[3 * k] = k;
        index[3 * k + 1] = n + k + e;
        index[3 * k + 2] = k + 1;
    }
    int32_t* second = index + 3 * (n - 1);
    for (int32_t i = 0; i < n - 1; ++i)
    {
        second[3 * i] = n + i;
        second[3 * i + 1] = n + i + 1;
        second[3 * i + 2] = i < n / 2 ? i + 1 : i;
    }

    const float a = angle * kDegreesToRadians * 0.5f;
    const Vector3 tangentLeft(radius * Mathf::Cos(a + kQuarterTurn), radius * Mathf::Sin(a + kQuarterTurn), 0);
    const Vector3 tangentRight(radius * Mathf::Cos(kQuarterTurn - a), radius * Mathf::Sin(kQuarterTurn - a), 0);
    // Dividing by the cosine puts both edge ends at y = height: at 90 degrees and height 1 the
    // edge is 1.414 long and ends at (-1,1) and (1,1).
    const float edgeLength = height / Mathf::Cos(a);
    const Vector3 left = tangentLeft.get_normalized() * edgeLength;
    const Vector3 right = tangentRight.get_normalized() * edgeLength;
    // The cap circle passes through both tangent points; its centre lies on the cone's axis.
    const Vector3 middle = (tangentLeft + tangentRight) * 0.5f;
    const float halfChord = (tangentRight - middle).get_magnitude();
    // With radius 1 and an angle of 90 degrees, halfChord and rise are both 0.707, the centre is
    // (0, 1.414) and capRadius is 1. The angle limits keep the tangent and the sine here away from
    // zero.
    const float rise = halfChord / Mathf::Tan(kQuarterTurn - a);
    capCentre = Vector3(middle.x, rise + middle.y, 0);
    const float capRadius = rise / Mathf::Sin(a);

    vertices = BandVertices(n, a, left, right, capRadius);
    uvs = PlanarUvs(vertices);
    if (outlineObject && outlineMesh)
    {
        const float w = outlineWidth;
        const Vector3 outerLeft(left.x - w * kDiagonal, left.y - w * kDiagonal, 0);
        const Vector3 outerRight(right.x + w * kDiagonal, right.y - w * kDiagonal, 0);
        outlineVertices = BandVertices(n, a, outerLeft, outerRight, capRadius + w);
        outerRadius = capRadius + w;
        outlineMesh->Clear();
        // The outline has the same vertex count and order as the fill, so it can share its uvs and
        // triangles.
        Apply(outlineMesh, outlineVertices, uvs, triangles);
    }
    Apply(mesh, vertices, uvs, triangles);
    builtRadius = radius;
    builtAngle = angle;
    builtHeight = height;
}
}  // namespace Game
