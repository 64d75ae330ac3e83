// Combining meshes: vertices of every valid input appended (transformed or not), triangles in one
// submesh or one per input, the winding turned under mirroring, skin and bind poses appended, and
// each refusal with the target left as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Mesh/Tests/MeshTestSupport.h"

namespace
{
using meshtests::RegisterClassesOnce;

// A unit cube of 24 vertices (four per face, with the face's normal) and 36 indices.
Mesh* MakeCube(const char* name, bool withNormals = true)
{
    // The cube is built face by face, +x, -x, +y, -y, +z, -z, with four vertices of its own per
    // face. A vertex number therefore tells its face: 0 to 3 lie on +x, 4 to 7 on -x, 20 to 23 on
    // -z. Tests below depend on this order when they pick single vertices.
    Mesh* mesh = CreateMeshObject();
    mesh->SetName(name);
    std::vector<Vector3f> positions, normals;
    std::vector<int32_t> indices;
    const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f})
        {
            const Vector3f n = axes[axis] * sign;
            // u and v are half the next two axes in cyclic order, so the corners are n/2 with u
            // and v added or taken away. For the +x face the first corner is (0.5, -0.5, -0.5),
            // and its x of 0.5 is what the mirroring test looks at.
            const Vector3f u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            const int32_t first = int32_t(positions.size());
            for (const Vector3f& corner : {n * 0.5f - u - v, n * 0.5f + u - v, n * 0.5f + u + v, n * 0.5f - u + v})
            {
                positions.push_back(corner);
                normals.push_back(n);
            }
            // The two triangles of a face share corners 0 and 2. The last face starts at vertex
            // 20, so the index list ends with 20, 22, 23, and 23 is the highest index of a cube.
            for (int32_t i : {0, 1, 2, 0, 2, 3})
                indices.push_back(first + i);
        }
    mesh->SetVertices(positions.data(), positions.size());
    if (withNormals)
        mesh->SetNormals(normals.data(), normals.size());
    mesh->SetTrianglesInt32(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    return mesh;
}

std::vector<uint32_t> Triangles(const Mesh& mesh, int submesh)
{
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles, submesh);
    return triangles;
}

class MeshCombinerTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterClassesOnce(); }
    void TearDown() override
    {
        // Destruction happens here and not in the tests, so a test that leaves early on a failed
        // ASSERT still frees its meshes. A mesh must be given to Keep once, since a second entry
        // would be destroyed again.
        for (Mesh* mesh : meshes)
            DestroySingleObject(mesh);
    }
    Mesh* Keep(Mesh* mesh)
    {
        meshes.push_back(mesh);
        return mesh;
    }
    CombineInstance Instance(Mesh* mesh, const Matrix4x4f& transform = Matrix4x4f(), int submesh = 0)
    {
        CombineInstance instance;
        instance.mesh = mesh;
        instance.transform = transform;
        instance.subMeshIndex = submesh;
        return instance;
    }

    std::vector<Mesh*> meshes;
    LogMessageCapture log;
};

TEST_F(MeshCombinerTest, TwoCubesMergeIntoOneSubmeshOrKeepOneEach)
{
    Mesh* cube = Keep(MakeCube("Cube"));
    Mesh* target = Keep(MakeCube("Target"));
    const std::vector<uint32_t> single = Triangles(*cube, 0);
    for (bool merge : {true, false})
    {
        // The target starts as a cube of 24 vertices, and in the second pass holds the result of
        // the first. A count of 48 instead of 72 or 96 shows that combining replaces the old
        // content.
        CombineMeshes({Instance(cube), Instance(cube)}, *target, merge, true);
        EXPECT_EQ(target->GetVertexCount(), 48u);
        ASSERT_EQ(target->GetSubMeshCount(), merge ? 1 : 2);
        // The second cube's vertices follow the 24 of the first, so its indices are raised by 24:
        // its first index 0 becomes 24 and its last, 23, becomes 47.
        std::vector<uint32_t> expected = single;
        for (uint32_t index : single)
            expected.push_back(index + 24);
        if (merge)
            EXPECT_EQ(Triangles(*target, 0), expected);
        else
        {
            EXPECT_EQ(Triangles(*target, 0), single);
            // Unmerged submeshes still index the shared vertex list, so the second one holds the
            // raised indices, the latter 36 entries of the merged list, and not a copy of the
            // cube's own.
            EXPECT_EQ(Triangles(*target, 1), std::vector<uint32_t>(expected.begin() + 36, expected.end()));
        }
    }
}

TEST_F(MeshCombinerTest, AMirroringTransformReversesItsTriangles)
{
    Mesh* cube = Keep(MakeCube("Cube"));
    Mesh* target = Keep(CreateMeshObject());
    Matrix4x4f mirror;
    // Negating a single axis gives the matrix a negative determinant, which is what turns front
    // faces into back faces.
    mirror.SetScale(Vector3f(-1, 1, 1));
    std::vector<uint32_t> reversed = Triangles(*cube, 0);
    // The whole list is reversed, not each triangle in place, so the order of the triangles turns
    // round as well. The last triangle 20, 22, 23 comes out first, as 23, 22, 20.
    std::reverse(reversed.begin(), reversed.end());
    for (bool useMatrices : {true, false})
    {
        CombineMeshes({Instance(cube, mirror)}, *target, true, useMatrices);
        EXPECT_EQ(Triangles(*target, 0), reversed) << "whether or not the matrices are used";
        std::vector<Vector3f> positions;
        target->GetVertices(positions);
        // Vertex 0 has x = 0.5 in the cube. It moves to -0.5 when the matrices are applied and
        // stays put otherwise, while the winding is expected to turn in both cases.
        EXPECT_EQ(positions[0].x, useMatrices ? -0.5f : 0.5f);
    }
}

TEST_F(MeshCombinerTest, NormalsAreRenormalisedOnlyUnderNonUniformScale)
{
    Mesh* cube = Keep(MakeCube("Cube"));
    Mesh* target = Keep(CreateMeshObject());
    Matrix4x4f uniform, stretched;
    uniform.SetScale(Vector3f(2, 2, 2));
    stretched.SetScale(Vector3f(1, 2, 1));
    // Unit length either way: divided by the scale, or renormalised.
    for (const Matrix4x4f* transform : {&uniform, &stretched})
    {
        CombineMeshes({Instance(cube, *transform)}, *target, true, true);
        const VertexData& data = target->GetVertexData();
        const StrideIterator it = data.MakeChannelIterator(kVertexChannelNormal);
        for (uint32_t v = 0; v < target->GetVertexCount(); ++v)
        {
            Vector3f n;
            // Normals are reached through the channel's start and stride, because they may lie
            // interleaved with other channels. The copy avoids reading a Vector3f through a byte
            // pointer.
            std::memcpy(&n, it.pointer + size_t(v) * size_t(it.stride), sizeof n);
            EXPECT_NEAR(Magnitude(n), 1.0f, 1e-5f) << v;
        }
    }
    // The stretch goes through the inverse transpose: (1, 1, 0) / sqrt 2 under a y stretch of 2
    // leans towards x.
    Mesh* slanted = Keep(CreateMeshObject());
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const float s = 1.0f / std::sqrt(2.0f);
    const Vector3f tilted[3] = {{s, s, 0}, {s, s, 0}, {s, s, 0}};
    // The cube's normals lie along the axes, where a y stretch changes length but not direction.
    // This triangle's normal leans between two axes, so a wrong matrix shows up as a wrong
    // direction.
    slanted->SetVertices(positions, 3);
    slanted->SetNormals(tilted, 3);
    const int32_t triangle[3] = {0, 1, 2};
    slanted->SetTrianglesInt32(triangle, 3, 0, kPrimitiveTriangles);
    CombineMeshes({Instance(slanted, stretched)}, *target, true, true);
    const StrideIterator it = target->GetVertexData().MakeChannelIterator(kVertexChannelNormal);
    Vector3f n;
    std::memcpy(&n, it.pointer, sizeof n);
    // The inverse transpose of the scale (1, 2, 1) is (1, 0.5, 1), which takes (s, s, 0) to the
    // direction of (1, 0.5, 0), about (0.894, 0.447) at unit length. The plain matrix would give
    // (0.447, 0.894), also of unit length, so a length check could not tell them apart.
    const Vector3f expected = Vector3f(1, 0.5f, 0) / Magnitude(Vector3f(1, 0.5f, 0));
    EXPECT_NEAR(n.x, expected.x, 1e-5f);
    EXPECT_NEAR(n.y, expected.y, 1e-5f);
}

TEST_F(MeshCombinerTest, MissingChannelsGetTheirDefaults)
{
    Mesh* coloured = Keep(MakeCube("Coloured"));
    std::vector<float> red(24 * 4);
    for (size_t i = 0; i < red.size(); i += 4)
        red[i] = 1, red[i + 3] = 1;
    coloured->SetColors(red.data(), 24);
    Mesh* bare = Keep(MakeCube("Bare", false));
    Mesh* target = Keep(CreateMeshObject());
    CombineMeshes({Instance(coloured), Instance(bare)}, *target, true, false);
    const VertexData& data = target->GetVertexData();
    const StrideIterator colors = data.MakeChannelIterator(kVertexChannelColor);
    const StrideIterator normals = data.MakeChannelIterator(kVertexChannelNormal);
    ASSERT_NE(colors.pointer, nullptr);
    ASSERT_NE(normals.pointer, nullptr);
    const uint8_t* first = colors.pointer;
    // Vertex 30 is vertex 6 of the second mesh, which follows the 24 vertices of the first. That
    // mesh has neither colours nor normals, so both values read at 30 are filled in by the
    // combine: opaque white and straight up.
    const uint8_t* second = colors.pointer + size_t(30) * size_t(colors.stride);
    EXPECT_EQ(std::vector<uint8_t>(first, first + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(second, second + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
    Vector3f up;
    std::memcpy(&up, normals.pointer + size_t(30) * size_t(normals.stride), sizeof up);
    // Vertex 6 lies on the cube's -x face, so (0, 1, 0) cannot be a normal worked out from the
    // geometry.
    EXPECT_EQ(up, Vector3f(0, 1, 0));
}

TEST_F(MeshCombinerTest, SkinnedInputsAppendBindPosesAndRaiseBoneIndices)
{
    Mesh* first = Keep(MakeCube("First"));
    Mesh* second = Keep(MakeCube("Second"));
    Mesh* target = Keep(CreateMeshObject());
    for (Mesh* mesh : {first, second})
    {
        // Different bone counts, 2 and 3, and different hashes, 7 and 9, make it visible which
        // input an entry of the combined lists came from and in what order they were appended.
        const size_t bones = mesh == first ? 2 : 3;
        std::vector<BoneInfluence> skin(24);
        for (size_t v = 0; v < skin.size(); ++v)
        {
            skin[v].weight[0] = 1;
            skin[v].boneIndex[0] = int32_t(v % bones);
        }
        mesh->SetBoneWeights(skin.data(), skin.size());
        std::vector<Matrix4x4f> poses(bones);
        mesh->SetBindposes(poses.data(), poses.size());
        mesh->GetBoneNameHashes().assign(bones, mesh == first ? 7u : 9u);
    }
    // The target's blend shapes are dropped, none are combined.
    target->GetBlendShapeDataForEditing().channels.resize(1);
    CombineMeshes({Instance(first), Instance(second)}, *target, true, false);
    EXPECT_EQ(target->GetBindPoses().size(), 5u);
    EXPECT_EQ(target->GetBoneNameHashes(), (std::vector<uint32_t>{7, 7, 9, 9, 9}));
    ASSERT_EQ(target->GetSkin().size(), 48u);
    EXPECT_EQ(target->GetSkin()[1].boneIndex[0], 1);
    // Vertex 2 of the second mesh uses its bone 2 % 3 = 2. The first mesh put 2 bind poses in
    // front, so the index becomes 4. Without the raise it would point at a pose of the wrong
    // position in the list of five.
    EXPECT_EQ(target->GetSkin()[24 + 2].boneIndex[0], 2 + 2);
    EXPECT_TRUE(target->GetBlendShapeData().channels.empty());
}

TEST_F(MeshCombinerTest, LeftOutInstancesWarnAndTheRestCombine)
{
    Mesh* cube = Keep(MakeCube("Cube"));
    Mesh* target = Keep(CreateMeshObject());
    CombineMeshes({Instance(cube), Instance(nullptr), Instance(cube, Matrix4x4f(), 5)}, *target, false, true);
    EXPECT_TRUE(log.Contains("Combine mesh instance 1 is null."));
    EXPECT_TRUE(log.Contains("Submesh index 5 is invalid for mesh Cube."));
    EXPECT_EQ(target->GetVertexCount(), 24u);
    // Left-out instances add no vertices but keep an empty submesh each, so with merging off
    // submesh i still belongs to instance i.
    ASSERT_EQ(target->GetSubMeshCount(), 3);
    EXPECT_EQ(Triangles(*target, 0).size(), 36u);
    EXPECT_TRUE(Triangles(*target, 1).empty());
    EXPECT_TRUE(Triangles(*target, 2).empty());
}

TEST_F(MeshCombinerTest, RefusalsLeaveTheTargetAsItWas)
{
    Mesh* cube = Keep(MakeCube("Cube"));
    Mesh* locked = Keep(MakeCube("Locked"));
    locked->SetIsReadable(false);
    Mesh* target = Keep(MakeCube("Target"));
    struct Case
    {
        std::vector<CombineInstance> instances;
        Mesh* into;
        std::string message;
    };
    std::vector<CombineInstance> tooMany(2731, Instance(cube)); // 2,731 x 24 = 65,544 vertices
    // Both possible targets start as cubes of 24 vertices and 36 indices, so the loop can check
    // every refusal against the same two numbers. The combine that succeeds has to come after the
    // loop, because it overwrites target.
    const std::vector<Case> cases = {
        {{Instance(cube)}, locked, "Cannot combine into mesh that does not allow access: Locked"},
        {{Instance(cube), Instance(locked)}, target, "Cannot combine mesh that does not allow access: Locked"},
        {{Instance(cube), Instance(target)}, target,
         "Cannot combine into a mesh that is also in the CombineInstances input: Target"},
        {tooMany, target, "Cannot combine 65544 vertices into mesh Target"},
    };
    for (const Case& c : cases)
    {
        // Clearing first makes sure that the message found belongs to this case and not to an
        // earlier one.
        log.Clear();
        CombineMeshes(c.instances, *c.into, true, true);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_EQ(c.into->GetVertexCount(), 24u) << c.message;
        EXPECT_EQ(Triangles(*c.into, 0).size(), 36u) << c.message;
    }
    // 2,730 cubes (65,520 vertices) still fit.
    tooMany.pop_back();
    CombineMeshes(tooMany, *target, true, true);
    EXPECT_EQ(target->GetVertexCount(), 65520u);
    // The last of the 2,730 cubes starts at vertex 65,520 - 24 = 65,496, and its last index is 23,
    // which gives 65,519, the last vertex of the mesh.
    EXPECT_EQ(Triangles(*target, 0).back(), 65520u - 24 + Triangles(*cube, 0).back());
}
}  // namespace
