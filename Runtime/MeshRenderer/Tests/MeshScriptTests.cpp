// Mesh, CombineInstance and BoneWeight as script code uses them: arrays built and read back, the
// submesh rules, the readability refusals with their messages, merges and their refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Objects/DestroyObject.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/BoneWeight.h"
#include "ScriptApi/Rendering/CombineInstance.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
using ZelvoEngine::BoneWeight;
using ZelvoEngine::Bounds;
using ZelvoEngine::Color;
using ZelvoEngine::CombineInstance;
using ZelvoEngine::FromEngine;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using ZelvoEngine::Vector4;
using MeshRef = managed::Ref<ZelvoEngine::Mesh>;

// T can't be deduced from a braced list, so such callers name it, as in ArrayOf<int32_t>({0, 2,
// 1}). An empty vector gives an array of length zero, not a null reference.
template <class T>
managed::Ref<managed::Array<T>> ArrayOf(const std::vector<T>& values)
{
    auto array = managed::Array<T>::New(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[int32_t(i)] = values[i];
    return array;
}

// A null array comes back as an empty vector, so a check made through this helper can't tell null
// from empty.
template <class T>
std::vector<T> VectorOf(const managed::Ref<managed::Array<T>>& array)
{
    return array ? std::vector<T>(array->begin(), array->end()) : std::vector<T>();
}

// Components are compared exactly, with no tolerance, so expected values must be ones that floats
// hold without rounding, such as 0.5 or 2.5. A NaN component makes the result false even against
// itself.
bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

::Mesh& Native(const MeshRef& mesh) { return *static_cast<::Mesh*>(::Object::IDToPointer(mesh->GetInstanceID())); }

// A unit cube: eight corners, twelve triangles, one submesh.
MeshRef MakeCube(const char* name)
{
    MeshRef cube = managed::New<ZelvoEngine::Mesh>();
    std::vector<Vector3> corners;
    // Each bit of i picks the sign of one axis: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
    // (binary 101) is therefore (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // The vertices go in before the triangles because indices are checked against the vertices
    // present; an index of 99 on this cube is refused.
    cube->set_vertices(ArrayOf(corners));
    // Two triangles for each of the six faces make 36 indices, the number behind the 72 expected
    // after merging two cubes.
    cube->set_triangles(ArrayOf<int32_t>({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}));
    // The name is set on the engine object, and the refusal messages quote it, so tests that look
    // for such a message pass their own name.
    Native(cube).SetName(name);
    return cube;
}

// Fixture that keeps each mesh registered in m_Made until the test ends, then destroys the engine
// objects behind them. A mesh made without Make() has to be added to m_Made by hand.
class MeshScriptTest : public ::testing::Test
{
protected:
    MeshScriptTest() { meshrenderertests::StartOnce(); }
    // This body runs before any member is destroyed, so m_Log is still capturing while the meshes
    // go.
    ~MeshScriptTest() override
    {
        for (MeshRef& mesh : m_Made)
            if (mesh)
                DestroySingleObject(&Native(mesh));
    }

    MeshRef Make(const char* name = "Made")
    {
        m_Made.push_back(MakeCube(name));
        return m_Made.back();
    }

    std::vector<MeshRef> m_Made;
    LogMessageCapture m_Log;
};

TEST_F(MeshScriptTest, AMeshBuiltFromScriptReadsBackItsArraysInFreshCopies)
{
    MeshRef mesh = managed::New<ZelvoEngine::Mesh>();
    // Built directly and not through Make(), so it is registered here for the clean-up.
    m_Made.push_back(mesh);
    const std::vector<Vector3> positions = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const std::vector<Vector2> uvs = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
    mesh->set_vertices(ArrayOf(positions));
    mesh->set_uv(ArrayOf(uvs));
    mesh->set_colors(ArrayOf(std::vector<Color>(3, Color(1, 0, 0, 1))));
    mesh->set_normals(ArrayOf(std::vector<Vector3>(3, Vector3(0, 0, -1))));
    mesh->set_triangles(ArrayOf<int32_t>({0, 2, 1}));

    auto first = mesh->get_vertices();
    auto second = mesh->get_vertices();
    // Two reads give two separate array objects; the write into the first one below must show
    // neither in the mesh nor in a later read.
    EXPECT_NE(first.Get(), second.Get());
    ASSERT_EQ(first->GetLength(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameVector((*first)[i], positions[size_t(i)]) && SameVector((*second)[i], positions[size_t(i)]));
    (*first)[0] = Vector3(9, 9, 9);
    EXPECT_TRUE(SameVector((*mesh->get_vertices())[0], Vector3(0, 0, 0))) << "a read array is a copy";
    EXPECT_EQ(VectorOf(mesh->get_uv()), uvs);
    EXPECT_EQ(VectorOf(mesh->get_triangles()), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(mesh->get_vertexCount(), 3);
    EXPECT_TRUE(Native(mesh).IsAvailable(kVertexChannelColor));
    EXPECT_TRUE(Native(mesh).IsAvailable(kVertexChannelNormal));
    // The test never asks for a recalculation, so the setters have kept the box up to date:
    // corners (0,0,0) and (1,1,0) give the centre (0.5, 0.5, 0).
    const Bounds bounds = mesh->get_bounds();
    EXPECT_TRUE(SameVector(bounds.center, Vector3(0.5f, 0.5f, 0)));
    // Clear() drops the vertices but not the channels, so the colour channel is still reported
    // with a vertex count of 0.
    mesh->Clear();
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    EXPECT_TRUE(Native(mesh).IsAvailable(kVertexChannelColor)) << "Clear() keeps the vertex layout";
}

TEST_F(MeshScriptTest, SubmeshRulesAndTheirMessages)
{
    MeshRef mesh = Make();
    // Assigning the whole triangle list afterwards folds the three submeshes back into one.
    mesh->set_subMeshCount(3);
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2}));
    EXPECT_EQ(Native(mesh).GetSubMeshCount(), 1);

    // With one submesh only index 0 is valid. SetTriangles() refuses index 1 and does not grow the
    // count to make room for it.
    mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 1);
    EXPECT_TRUE(m_Log.Contains("Failed setting triangles. Submesh index is out of bounds."));
    EXPECT_EQ(Native(mesh).GetSubMeshCount(), 1);

    // A negative count is refused and leaves the three indices in place, whereas zero is a legal
    // count that removes all triangles.
    mesh->set_subMeshCount(-1);
    EXPECT_TRUE(m_Log.Contains("subMeshCount can't be set to negative value"));
    EXPECT_EQ(VectorOf(mesh->get_triangles()).size(), 3u);
    mesh->set_subMeshCount(0);
    EXPECT_TRUE(VectorOf(mesh->get_triangles()).empty());

    // Bad input is refused by the engine with a message, never a crash.
    m_Log.Clear();
    // Four bad inputs follow: an index beyond the eight vertices, the largest int32 as an index, a
    // list that is no multiple of three, and two uvs for eight vertices.
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 99}));
    mesh->SetTriangles(ArrayOf<int32_t>({0, 1, std::numeric_limits<int32_t>::max()}), 0);
    mesh->set_triangles(ArrayOf<int32_t>({0, 1}));
    mesh->set_uv(ArrayOf(std::vector<Vector2>(2)));
    // A lower bound, because one refused call may log more than one message.
    EXPECT_GE(m_Log.Count(), 4u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and huge coordinates are accepted as vertices. Squaring 1e38 overflows a float to
    // infinity, so the recalculations below have to get through non-finite values; only the vertex
    // count is checked afterwards.
    mesh->set_vertices(ArrayOf(std::vector<Vector3>{Vector3(nan, 0, 0), Vector3(1e38f, -1e38f, 0), Vector3(0, 0, 0)}));
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->Optimize();
    EXPECT_EQ(mesh->get_vertexCount(), 3);
}

TEST_F(MeshScriptTest, AfterUploadingAsUnreadableEveryDataAccessRefusesByName)
{
    MeshRef mesh = Make("Locked");
    mesh->UploadMeshData(true);
    // Readability is lost for good: a later upload that passes false does not bring it back.
    mesh->UploadMeshData(false);
    EXPECT_FALSE(Native(mesh).IsReadable());
    // Cleared here so that the messages checked below can only come from the calls that follow.
    m_Log.Clear();
    // A refused getter returns an empty array and not null, so script code can still ask for its
    // length.
    EXPECT_EQ(mesh->get_vertices()->GetLength(), 0);
    EXPECT_EQ(mesh->get_uv()->GetLength(), 0);
    EXPECT_EQ(mesh->get_triangles()->GetLength(), 0);
    // The arrays have the mesh's own vertex count of 8, so it is readability and not a wrong size
    // that gets them refused.
    mesh->set_vertices(ArrayOf(std::vector<Vector3>(8)));
    mesh->set_normals(ArrayOf(std::vector<Vector3>(8)));
    mesh->set_uv(ArrayOf(std::vector<Vector2>(8)));
    mesh->set_colors(ArrayOf(std::vector<Color>(8)));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2}));
    mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 0);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    // Properties are reported as "access" and methods as "call" with their name. Normals are only
    // written above, so that message comes from the setter.
    for (const char* what : {"access vertices", "access normals", "access uv", "access colors", "access triangles",
                             "call SetTriangles()", "call RecalculateBounds()", "call RecalculateNormals()"})
        EXPECT_TRUE(m_Log.Contains(std::string("Not allowed to ") + what + " on mesh 'Locked'")) << what;
    // The vertex count can still be read from an unreadable mesh, which makes it usable as the
    // check here.
    EXPECT_EQ(mesh->get_vertexCount(), 8) << "nothing changed";
}

TEST_F(MeshScriptTest, CombiningTwoCubesAndTheRefusals)
{
    MeshRef left = Make("Left");
    MeshRef right = Make("Right");
    MeshRef target = Make("Target");
    Matrix4x4f moveLeft, moveRight;
    moveLeft.SetTranslate(Vector3f(-2, 0, 0));
    moveRight.SetTranslate(Vector3f(2, 0, 0));
    auto combine = managed::Array<CombineInstance>::New(2);
    (*combine)[0].set_mesh(left);
    (*combine)[0].set_transform(FromEngine(moveLeft));
    (*combine)[1].set_mesh(right);
    (*combine)[1].set_transform(FromEngine(moveRight));

    // By default the inputs merge into one submesh with their transforms applied: 8 + 8 vertices
    // and 36 + 36 indices. The cube that target held before is replaced, not added to.
    target->CombineMeshes(combine);
    EXPECT_EQ(target->get_vertexCount(), 16);
    EXPECT_EQ(Native(target).GetSubMeshCount(), 1);
    EXPECT_EQ(target->get_triangles()->GetLength(), 72);
    // The left cube spans x from -2.5 to -1.5 and the right one from 1.5 to 2.5, so the merged box
    // is centred on the origin with an x extent of 2.5.
    const Bounds merged = target->get_bounds();
    EXPECT_TRUE(SameVector(merged.center, Vector3(0, 0, 0)));
    EXPECT_TRUE(SameVector(merged.extents, Vector3(2.5f, 0.5f, 0.5f)));
    // The first false keeps one submesh per input, the second ignores the transforms, so both
    // cubes lie on top of each other at the origin.
    target->CombineMeshes(combine, false, false);
    EXPECT_EQ(Native(target).GetSubMeshCount(), 2);
    EXPECT_TRUE(SameVector(target->get_bounds().extents, Vector3(0.5f, 0.5f, 0.5f))) << "no transforms";

    // Left out with a message: a null mesh, a submesh the input lacks, an object that is no mesh.
    m_Log.Clear();
    // Element 1 stays as created and so names no mesh; element 3 gets an ID with no mesh behind
    // it. Both are reported with the same "is null" text.
    auto partly = managed::Array<CombineInstance>::New(4);
    (*partly)[0].set_mesh(left);
    (*partly)[2].set_mesh(right);
    (*partly)[2].m_SubMeshIndex = 3;
    (*partly)[3].m_MeshInstanceID = Native(left).GetInstanceID() + 1000000;
    target->CombineMeshes(partly);
    EXPECT_TRUE(m_Log.Contains("Combine mesh instance 1 is null."));
    EXPECT_TRUE(m_Log.Contains("Submesh index 3 is invalid for mesh Right."));
    EXPECT_TRUE(m_Log.Contains("Combine mesh instance 3 is null."));
    // Only element 0 contributes, so the target shrinks from 16 vertices to 8. Bad elements are
    // skipped without giving up the merge.
    EXPECT_EQ(target->get_vertexCount(), 8);

    // Refused whole, nothing changed: the target among the inputs, an unreadable input or target.
    m_Log.Clear();
    auto self = ArrayOf(std::vector<CombineInstance>(2));
    (*self)[0].set_mesh(left);
    (*self)[1].set_mesh(target);
    target->CombineMeshes(self);
    EXPECT_TRUE(m_Log.Contains("Cannot combine into a mesh that is also in the CombineInstances input: Target"));
    // The elements of combine refer to the mesh itself, so locking it now affects the array filled
    // earlier.
    right->UploadMeshData(true);
    target->CombineMeshes(combine);
    EXPECT_TRUE(m_Log.Contains("Cannot combine mesh that does not allow access: Right"));
    EXPECT_EQ(target->get_vertexCount(), 8);
    // Left is both the target and element 0 of partly here, yet the message expected is the one
    // about the unreadable target.
    left->UploadMeshData(true);
    left->CombineMeshes(partly);
    EXPECT_TRUE(m_Log.Contains("Cannot combine into mesh that does not allow access: Left"));
    // An empty array reference counts as a merge of nothing and is not refused, unlike the cases
    // above.
    target->CombineMeshes({});
    EXPECT_EQ(target->get_vertexCount(), 0) << "an empty merge empties the target";
}

TEST_F(MeshScriptTest, ACombineInstanceOfANullOrDestroyedMeshHasIDZero)
{
    CombineInstance instance;
    MeshRef mesh = Make();
    instance.set_mesh(mesh);
    // The struct holds the mesh's instance ID, not a reference to the mesh.
    EXPECT_EQ(instance.m_MeshInstanceID, Native(mesh).GetInstanceID());
    instance.set_mesh({});
    EXPECT_EQ(instance.m_MeshInstanceID, 0);
    instance.set_mesh(mesh);
    DestroySingleObject(&Native(mesh));
    // The ID stored before the destruction is replaced: set_mesh() finds no living engine object
    // behind the reference and writes 0.
    instance.set_mesh(mesh);
    EXPECT_EQ(instance.m_MeshInstanceID, 0);
}

TEST(BoneWeightTest, EqualityWithinTheVectorToleranceButEqualsExactly)
{
    BoneWeight a;
    a.set_weight0(0.5f);
    a.set_weight1(0.5f);
    a.set_boneIndex1(3);
    BoneWeight b = a;
    // The step of 1e-6 is large enough to give a different float but lies within the tolerance of
    // ==. Equals() on a boxed value compares exactly and sees the difference.
    b.set_weight1(0.5f + 1e-6f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(managed::Box(b).Get()));
    EXPECT_TRUE(a.Equals(managed::Box(a).Get()));
    EXPECT_FALSE(a.Equals(nullptr));
    // A boxed value of another type is unequal even though it carries the same numbers.
    EXPECT_FALSE(a.Equals(managed::Box(Vector4(0.5f, 0.5f, 0, 0)).Get()));
    b = a;
    // Indices get no tolerance, and a changed index counts even though this test gives that bone
    // no weight.
    b.set_boneIndex2(1);
    EXPECT_TRUE(a != b);
    // The hash mixes indices and weight bit patterns with the documented shifts.
    BoneWeight c;
    // Just one index and one weight are set, so two terms remain: 1 << 2 is 4, and 0x3f800000 is
    // the bit pattern of 1.0f.
    c.set_boneIndex1(1);
    c.set_weight0(1.0f);
    EXPECT_EQ(c.GetHashCode(), (1 << 2) ^ (0x3f800000 << 5));
}
}  // namespace
