// Immediate drawing from script code: meshes drawn with the pass applied last, and blits with their
// pass rules and messages.
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Math/Matrix4x4f.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Tests/RenderingAssetsTest.h"
#include "TestSupport/ManagedExceptions.h"

namespace graphicsscripttests
{
using managed::Ref;
using ZelvoEngine::Graphics;
using ZelvoEngine::Vector3;

// Two passes let the blit test tell a draw of every pass from a draw of one. They also make 0 and
// 1 the valid indices.
const char* const kTwoPasses = R"(Shader "Test/Blit" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader { Pass { Color (1,0,0,1) } Pass { Color (0,1,0,1) } }
})";

class GraphicsScriptTest : public renderingassets::RenderingAssetsTest
{
protected:
    void SetUp() override
    {
        // The base fixture must come first, since the shader made next and the device and log the
        // tests read belong to it.
        RenderingAssetsTest::SetUp();
        MakeShader(kTwoPasses);
        material = ZelvoEngine::Material::Create(ZelvoEngine::Shader::Find(managed::String::FromUtf8("Test/Blit")));
        KeepID(material->GetInstanceID());
        mesh = managed::New<ZelvoEngine::Mesh>();
        KeepID(mesh->GetInstanceID());
        // New managed arrays are zeroed, so the slots not assigned here give vertex 0 at the
        // origin and index 0. Vertices are set before triangles because the indices refer to them.
        auto vertices = managed::Array<Vector3>::New(3);
        (*vertices)[1] = Vector3(1, 0, 0);
        (*vertices)[2] = Vector3(0, 1, 0);
        mesh->set_vertices(vertices);
        auto triangles = managed::Array<int32_t>::New(3);
        (*triangles)[1] = 1;
        (*triangles)[2] = 2;
        mesh->set_triangles(triangles);
    }

    // The count covers the recorded device calls since device.calls was last cleared.
    size_t Count(const char* name) const { return device.CallsNamed(name).size(); }

    Ref<ZelvoEngine::Material> material;
    Ref<ZelvoEngine::Mesh> mesh;
};

TEST_F(GraphicsScriptTest, AMeshIsDrawnOnlyAfterAPassWasApplied)
{
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(3, 4, 5));
    // Every shader of earlier tests is gone, so no applied pass is left.
    Graphics::DrawMeshNow(mesh, ZelvoEngine::FromEngine(moved));
    EXPECT_TRUE(log.Contains("DrawMesh requires material.SetPass before!"));

    ASSERT_TRUE(material->SetPass(0));
    // Recorded calls are dropped so that the search below sees those of the next draw and not
    // those of applying the pass.
    device.calls.clear();
    Graphics::DrawMeshNow(mesh, ZelvoEngine::FromEngine(moved));
    // The draw may set the world matrix more than once, so one close match among the calls is
    // enough.
    bool drewAtMatrix = false;
    for (const auto& call : device.CallsNamed("SetWorldMatrix"))
        drewAtMatrix = drewAtMatrix || call.matrix.CompareApproximately(moved, 1e-6f);
    EXPECT_TRUE(drewAtMatrix);

    // A matrix that is not finite never reaches the device.
    Matrix4x4f broken = moved;
    // A single NaN in the x translation is enough to stop the draw.
    broken.Get(0, 3) = std::numeric_limits<float>::quiet_NaN();
    device.calls.clear();
    Graphics::DrawMeshNow(mesh, ZelvoEngine::FromEngine(broken));
    EXPECT_EQ(Count("SetWorldMatrix"), 0u);
    // A pass is still applied here, so the exception comes from the null mesh.
    EXPECT_MANAGED_THROW(Graphics::DrawMeshNow({}, ZelvoEngine::FromEngine(moved)), managed::NullReferenceException);
}

TEST_F(GraphicsScriptTest, BlitsDrawEveryPassOrTheOneAskedFor)
{
    // A null material is logged and does not raise, and nothing is drawn.
    Graphics::Blit({}, {}, {});
    EXPECT_TRUE(log.Contains("Graphics.Blit: material is null"));
    EXPECT_EQ(Count("ImmediateBegin"), 0u);

    // With no pass given, each of the two passes begins one immediate draw.
    Graphics::Blit({}, {}, material);
    EXPECT_EQ(Count("ImmediateBegin"), 2u) << "every pass";
    device.calls.clear();
    Graphics::Blit({}, {}, material, 1);
    EXPECT_EQ(Count("ImmediateBegin"), 1u);

    device.calls.clear();
    // Index 2 is the first one past the end, and -2 is refused as well. Each logs its own message
    // and neither draws.
    Graphics::Blit({}, {}, material, 2);
    Graphics::Blit({}, {}, material, -2);
    EXPECT_EQ(log.CountContaining("Invalid pass number for Graphics.Blit"), 2u);
    EXPECT_EQ(Count("ImmediateBegin"), 0u);
}
}  // namespace graphicsscripttests
