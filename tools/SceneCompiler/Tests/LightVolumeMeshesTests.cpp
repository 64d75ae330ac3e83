// The light volumes made in code: closed, wound alike, enclosing what they
// stand for, and written into the default resources at the built-in IDs.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "Runtime/Math/Vector3f.h"
#include "tools/SceneCompiler/LightVolumeMeshes.h"

namespace
{
Vector3f Point(const LightVolumeMesh& mesh, uint16_t index)
{
    return Vector3f(mesh.positions[index * 3u], mesh.positions[index * 3u + 1], mesh.positions[index * 3u + 2]);
}

// Every directed edge once and its reverse once: a closed surface wound one way.
bool IsClosedAndConsistent(const LightVolumeMesh& mesh)
{
    std::map<std::pair<uint16_t, uint16_t>, int> edges;
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{mesh.indices[i + size_t(k)], mesh.indices[i + size_t((k + 1) % 3)]}];
    for (const auto& edge : edges)
        if (edge.second != 1 || edges.count({edge.first.second, edge.first.first}) != 1)
            return false;
    return true;
}

// Signed distance of the origin-side test point to each face's plane, outward normals from the winding
// (clockwise seen from outside).
float SmallestFaceDistance(const LightVolumeMesh& mesh, const Vector3f& inside)
{
    float smallest = 1e30f;
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
    {
        const Vector3f a = Point(mesh, mesh.indices[i]), b = Point(mesh, mesh.indices[i + 1]),
                       c = Point(mesh, mesh.indices[i + 2]);
        const Vector3f outward = Normalize(Cross(c - a, b - a));
        smallest = std::fmin(smallest, Dot(outward, a - inside));
    }
    return smallest;
}

TEST(LightVolumeMeshes, TheSpheresAreClosedAndTouchTheUnitSphereFromOutside)
{
    struct Case
    {
        LightVolumeMesh mesh;
        size_t triangles;
        size_t vertices;
    };
    for (const Case& c : {Case{MakeIcosahedronMesh(), 20, 12}, Case{MakeIcosphereMesh(), 80, 42}})
    {
        EXPECT_EQ(c.mesh.indices.size(), c.triangles * 3);
        EXPECT_EQ(c.mesh.positions.size(), c.vertices * 3);
        EXPECT_TRUE(IsClosedAndConsistent(c.mesh));
        // Every face at least a unit from the centre, the nearest exactly: the volume holds the light's
        // whole range and no more than it must.
        EXPECT_NEAR(SmallestFaceDistance(c.mesh, Vector3f(0, 0, 0)), 1.0f, 1e-5f);
    }
    // The finer sphere hugs the range more closely.
    float farthestCoarse = 0, farthestFine = 0;
    const LightVolumeMesh coarse = MakeIcosahedronMesh(), fine = MakeIcosphereMesh();
    for (uint16_t i = 0; i < 12; ++i)
        farthestCoarse = std::fmax(farthestCoarse, Magnitude(Point(coarse, i)));
    for (uint16_t i = 0; i < 42; ++i)
        farthestFine = std::fmax(farthestFine, Magnitude(Point(fine, i)));
    EXPECT_LT(farthestFine, farthestCoarse);
}

TEST(LightVolumeMeshes, ThePyramidRunsFromItsApexToASquareBaseThatHoldsTheCone)
{
    const LightVolumeMesh pyramid = MakePyramidMesh();
    EXPECT_EQ(pyramid.indices.size(), 18u);
    EXPECT_TRUE(IsClosedAndConsistent(pyramid));
    EXPECT_EQ(Point(pyramid, 0), Vector3f(0, 0, 0));
    // A point of the cone of cotangent 1 at depth 0.9 (radius 0.89) is inside every face.
    EXPECT_GT(SmallestFaceDistance(pyramid, Vector3f(0.89f, 0, 0.9f)), 0.0f);
    EXPECT_GT(SmallestFaceDistance(pyramid, Vector3f(0, 0, 0.5f)), 0.0f);
    EXPECT_LT(SmallestFaceDistance(pyramid, Vector3f(0, 0, 1.1f)), 0.0f) << "beyond the base";
}
}  // namespace
