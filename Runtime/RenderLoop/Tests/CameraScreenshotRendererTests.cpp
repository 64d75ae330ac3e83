// What a supersized screenshot does to cameras and textures: a camera's view
// and an explicit projection that the restore takes back, and the textures'
// mip-map bias.

#include "Runtime/Camera/Camera.h"
#include "Runtime/RenderLoop/CameraScreenshotRenderer.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Textures/Texture2D.h"

using namespace renderlooptest;

namespace
{
// The camera's own scale is read back rather than written as a number, so the test holds for
// whatever field of view Reset() leaves.
TEST_F(ForwardRenderLoopTest, AShiftedCameraReturnsToItsOwnProjectionOnRestore)
{
    Object* object = Object::CreateByClassID(kCameraClassID, 0, kMemDefault, kCreateObjectDefault);
    Camera& camera = *static_cast<Camera*>(object);
    camera.Reset();
    CameraScreenshotRenderer screenshots;
    ScreenshotCameraView view;
    ASSERT_TRUE(screenshots.GetCameraView(camera.GetInstanceID(), view));
    // Copied out before the explicit projection is set, because from then on the camera reports
    // the shifted matrix.
    const float ownScale = view.projection.Get(0, 0);
    Matrix4x4f shifted = view.projection;
    shifted.Get(0, 0) = ownScale * 2.0f;
    screenshots.SetCameraProjection(camera.GetInstanceID(), shifted);
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(0, 0), ownScale * 2.0f);
    // The full rectangle changes nothing here; what counts is that the same call drops the
    // explicit projection, so the scale falls from twice ownScale back to ownScale.
    screenshots.RestoreNormalizedViewportRect(camera.GetInstanceID(), Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(0, 0), ownScale);
    EXPECT_FALSE(screenshots.GetCameraView(0, view)) << "no camera of that ID";
    DestroySingleObject(object);
}

TEST_F(ForwardRenderLoopTest, TexturesAreListedWithTheirMipMapBiasAndTakeANewOne)
{
    Object* object = Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault);
    CameraScreenshotRenderer screenshots;
    // A bias of -1.5 is exact in binary, so the comparison below needs no tolerance.
    screenshots.SetTextureMipMapBias(object->GetInstanceID(), -1.5f);
    std::vector<ScreenshotTextureBias> textures;
    screenshots.GetLiveTextures(textures);
    // The list may also hold textures this test did not make, so the entry is searched for by
    // instance ID and neither its place nor the list's length is checked.
    bool found = false;
    for (const ScreenshotTextureBias& texture : textures)
        if (texture.instanceID == object->GetInstanceID())
        {
            found = true;
            EXPECT_EQ(texture.mipMapBias, -1.5f);
        }
    EXPECT_TRUE(found);
    DestroySingleObject(object);
}
}  // namespace
