// A camera's rendering path chooses the loop its render step runs: the same
// object draws its vertex-lit pass on the vertex-lit path and its forward base
// pass on the forward path. And whatever the path, a camera clears only its own
// rectangle of the target: the clear runs inside a scissor of the camera's
// viewport, and the scissor is put back as it was afterwards.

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

namespace
{
class CameraClearTest : public FlareAndHaloTest
{
protected:
    // The names of the scissor and clear calls, with the rectangle of each scissor.
    std::vector<std::string> ScissorAndClearCalls() const
    {
        std::vector<std::string> names;
        for (const RecordingGfxDevice::Call& call : chunks.calls)
            if (call.name == "SetScissorRect")
                names.push_back("SetScissorRect(" + std::to_string(call.ints[0]) + "," + std::to_string(call.ints[1]) +
                                "," + std::to_string(call.ints[2]) + "," + std::to_string(call.ints[3]) + ")");
            else if (call.name == "DisableScissor" || call.name == "Clear")
                names.push_back(call.name);
        return names;
    }
};

TEST_F(CameraClearTest, TheClearStaysInsideTheViewportAndTheScissorIsRestored)
{
    camera->SetClearFlags(Camera::kClearSolidColor);
    chunks.SetViewport(25, 0, 75, 100);
    chunks.calls.clear();
    RenderCamera(*camera, output, 0);
    const std::vector<std::string> unscissored = {"SetScissorRect(25,0,75,100)", "Clear", "DisableScissor"};
    EXPECT_EQ(ScissorAndClearCalls(), unscissored);

    // A scissor set before the camera is set again after its clear.
    chunks.SetScissorRect(1, 2, 3, 4);
    chunks.calls.clear();
    camera->SetClearFlags(Camera::kClearDepthOnly);
    RenderCamera(*camera, output, 0);
    const std::vector<std::string> scissored = {"SetScissorRect(25,0,75,100)", "Clear", "SetScissorRect(1,2,3,4)"};
    EXPECT_EQ(ScissorAndClearCalls(), scissored);
    chunks.DisableScissor();

    // Nothing to clear: no scissor either.
    chunks.calls.clear();
    camera->SetClearFlags(Camera::kClearNothing);
    RenderCamera(*camera, output, 0);
    EXPECT_TRUE(ScissorAndClearCalls().empty());
}
}  // namespace
