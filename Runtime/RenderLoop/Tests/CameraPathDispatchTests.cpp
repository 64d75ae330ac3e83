// A camera's rendering path chooses the loop its render step runs: the same
// object draws its vertex-lit pass on the vertex-lit path and its forward base
// pass on the forward path.

#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"

using namespace renderlooptest;

namespace
{
class CameraPathDispatchTest : public FlareAndHaloTest
{
};

TEST_F(CameraPathDispatchTest, EachPathReachesItsOwnLoop)
{
    GetDeviceCaps().shaderLevel = 30;
    Material* material = MakeMaterialWithPasses(
        2000, " Pass { Tags { \"LightMode\" = \"ForwardBase\" } Lighting Off Color (0.1, 0, 0, 1) }"
              " Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting Off Color (0.3, 0, 0, 1) }");
    TestRenderer renderer(1, draws);
    renderer.materials = {material->GetInstanceID()};

    struct Case
    {
        int path;
        float red;
    };
    for (const Case& c : {Case{kRenderPathVertexLit, 0.3f}, Case{kRenderPathForward, 0.1f}})
    {
        camera->SetRenderingPath(c.path);
        CameraCullOutput culled;
        camera->Cull(culled);
        ASSERT_EQ(culled.sceneCullParameters.renderingPath, c.path);
        output.sceneCullParameters = culled.sceneCullParameters;
        output.visibleEntries.clear();
        AddEntry(renderer, Vector3f(0, 0, 5));
        draws.clear();
        RenderCamera(*camera, output, 0);
        ASSERT_EQ(draws.size(), 1u) << "path " << c.path;
        EXPECT_NEAR(draws[0].passRed, c.red, 1e-5f) << "path " << c.path;
    }
}
}  // namespace
