// A camera clears only its own rectangle of the target: the clear runs inside a scissor of the
// camera's viewport, and the scissor is put back as it was afterwards.

#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"

using namespace renderlooptest;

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
