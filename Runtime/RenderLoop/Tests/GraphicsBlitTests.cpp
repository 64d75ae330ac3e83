// Full-screen blits: one quad per pass, the error for a pass out of range, and
// the v coordinates of a source that is not upright.

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/RenderLoop/GraphicsBlit.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Textures/RenderTexture.h"

using namespace renderlooptest;

namespace
{
// Checks Graphics::Blit by the immediate-mode calls that the fixture's null device records instead
// of drawing. QuadCount and TexCoordVs both read that one log, device.immediate, which grows from
// blit to blit, so a test clears it before it looks at the next blit.
class GraphicsBlitTest : public ForwardRenderLoopTest
{
protected:
    int QuadCount() const
    {
        int quads = 0;
        for (const NullGfxDevice::ImmediateCall& call : device.immediate)
            quads += call.kind == 'B' && call.mode == kPrimitiveQuads ? 1 : 0;
        return quads;
    }
    // The v of each texture coordinate, in order.
    std::vector<float> TexCoordVs() const
    {
        std::vector<float> vs;
        for (const NullGfxDevice::ImmediateCall& call : device.immediate)
            if (call.kind == 'T')
                vs.push_back(call.value.y);
        return vs;
    }
};

TEST_F(GraphicsBlitTest, PassMinusOneDrawsOncePerPassAndABadPassDrawsNothing)
{
    Material* material = MakeMaterial(2000, 2);
    // Pass -1 runs through the whole material: two passes, so two quads in the log.
    Graphics::Blit(nullptr, nullptr, *material, -1, false);
    EXPECT_EQ(QuadCount(), 2);

    device.immediate.clear();
    Graphics::Blit(nullptr, nullptr, *material, 1, false);
    EXPECT_EQ(QuadCount(), 1);

    device.immediate.clear();
    // The capture has to exist before the blit, because the message is logged during the call.
    // Pass 3 lies beyond the material's passes 0 and 1.
    LogMessageCapture log;
    Graphics::Blit(nullptr, nullptr, *material, 3, false);
    EXPECT_EQ(QuadCount(), 0);
    EXPECT_TRUE(log.Contains("Invalid pass number for Graphics.Blit"));
}

TEST_F(GraphicsBlitTest, ASourceThatIsNotUprightIsDrawnWithItsVSwapped)
{
    Material* material = MakeMaterial(2000);
    Object* object = Object::CreateByClassID(kRenderTextureClassID, 0, kMemTexture, kCreateObjectDefault);
    RenderTexture& source = *static_cast<RenderTexture*>(object);
    source.SetTexelSize(1.0f / 64, 1.0f / 64);
    Graphics::Blit(&source, nullptr, *material, 0, false);
    EXPECT_EQ(TexCoordVs(), (std::vector<float>{0, 1, 1, 0}));

    device.immediate.clear();
    // Only the sign of the vertical texel size changes, and that alone turns the v order from 0,
    // 1, 1, 0 into 1, 0, 0, 1.
    source.SetTexelSize(1.0f / 64, -1.0f / 64);
    Graphics::Blit(&source, nullptr, *material, 0, false);
    EXPECT_EQ(TexCoordVs(), (std::vector<float>{1, 0, 0, 1}));
    DestroySingleObject(object);
}
}  // namespace
