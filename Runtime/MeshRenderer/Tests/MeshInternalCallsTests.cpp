// The script members of Mesh and MeshFilter through their internal calls,
// declared as a script-level class declares them: readable checks with their
// messages, array conversion and the sub-mesh count check.

#include <gtest/gtest.h>

#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/Tests/MeshRendererTestStart.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
using ArrayRef = managed::Ref<managed::ArrayBase>;

// The strings name the script members with their full parameter types, and the C++ signature
// beside each must match what the member takes and returns. The first argument is the script-side
// wrapper, not the native Mesh. Getters return a counted reference, while setters take a raw array
// pointer that the caller keeps alive.
const InternalCall<ArrayRef(managed::Object*)> s_GetVertices("ZelvoEngine.Mesh::get_vertices()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetVertices(
    "ZelvoEngine.Mesh::set_vertices(ZelvoEngine.Vector3[])");
const InternalCall<ArrayRef(managed::Object*)> s_GetTriangles("ZelvoEngine.Mesh::get_triangles()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetTriangles(
    "ZelvoEngine.Mesh::set_triangles(System.Int32[])");
const InternalCall<void(managed::Object*, int32_t)> s_SetSubMeshCount(
    "ZelvoEngine.Mesh::set_subMeshCount(System.Int32)");
const InternalCall<int32_t(managed::Object*)> s_GetVertexCount("ZelvoEngine.Mesh::get_vertexCount()");

class MeshInternalCallsTest : public ::testing::Test
{
protected:
    MeshInternalCallsTest()
    {
        // Start-up comes first: the mesh needs its class registered, and the wrapper needs the
        // scripting engine running.
        meshrenderertests::StartOnce();
        mesh = CreateMeshObject();
        wrapper = ObjectToScriptingWrapper(mesh);
    }
    ~MeshInternalCallsTest() override { DestroySingleObject(mesh); }

    // Builds a script array holding a copy of the values. The element size passed at creation and
    // at each access has to be the same, or elements would land at the wrong offsets. The caller
    // must hold the returned reference while using its raw pointer.
    ArrayRef Vectors(const std::vector<Vector3f>& values)
    {
        ArrayRef array = CreateScriptingArray(GetCommonScriptingClasses().vector3, sizeof(Vector3f), int(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            *static_cast<Vector3f*>(ScriptingArrayElementPtr(array.Get(), int(i), sizeof(Vector3f))) = values[i];
        return array;
    }

    Mesh* mesh = nullptr;
    managed::Object* wrapper = nullptr;
    LogMessageCapture log;
};

TEST_F(MeshInternalCallsTest, ArraysCrossAndUnreadableMeshesAreRefusedByName)
{
    ASSERT_NE(wrapper, nullptr);
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    // The temporary array reference lives until the end of the full expression, so the pointer
    // from Get stays valid during the call.
    s_SetVertices(wrapper, Vectors(positions).Get());
    EXPECT_EQ(s_GetVertexCount(wrapper), 3);
    ArrayRef read = s_GetVertices(wrapper);
    ASSERT_EQ(ScriptingArrayLength(read.Get()), 3);
    EXPECT_EQ(*static_cast<Vector3f*>(ScriptingArrayElementPtr(read.Get(), 2, sizeof(Vector3f))), Vector3f(0, 1, 0));

    // set_triangles leaves exactly one submesh with the new triangles.
    mesh->SetSubMeshCount(3, false);
    ArrayRef indices = CreateScriptingArray(GetCommonScriptingClasses().int32, sizeof(int32_t), 3);
    // Writes 2, 1, 0, all within the three vertices set above.
    for (int i = 0; i < 3; ++i)
        *static_cast<int32_t*>(ScriptingArrayElementPtr(indices.Get(), i, sizeof(int32_t))) = 2 - i;
    s_SetTriangles(wrapper, indices.Get());
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(ScriptingArrayLength(s_GetTriangles(wrapper).Get()), 3);

    // A negative count is refused with a logged message, and the submesh count stays at one.
    s_SetSubMeshCount(wrapper, -1);
    EXPECT_TRUE(log.Contains("subMeshCount can't be set to negative value"));
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);

    // The name is set because the refusal messages quote it.
    mesh->SetName("Locked");
    mesh->SetIsReadable(false);
    // Clearing here ensures that the messages matched below come from calls made after the mesh
    // was locked.
    log.Clear();
    EXPECT_EQ(ScriptingArrayLength(s_GetVertices(wrapper).Get()), 0);
    EXPECT_TRUE(log.Contains("Not allowed to access vertices on mesh 'Locked'"));
    // The write is ignored: the mesh keeps its three vertices instead of taking the single new
    // one. The count is read from the native mesh, so it does not pass through a script call.
    s_SetVertices(wrapper, Vectors({Vector3f(5, 5, 5)}).Get());
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(ScriptingArrayLength(s_GetTriangles(wrapper).Get()), 0);
    EXPECT_TRUE(log.Contains("Not allowed to access triangles on mesh 'Locked'"));
}
}
