// A camera's render draws the scene's halos with its opaque items and, after its scene, the
// flares while the first flare layer of its game object is enabled.

#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/FlareAsset.h"
#include "Runtime/RenderLoop/FlareManager.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

using namespace renderlooptest;

namespace
{
// Renders one halo and one flare twice, first with the camera's flare layer enabled and then
// disabled, and tells the two apart by the draws of the device's vertex buffer. The draw count
// adds up over both frames, while the vertex count is that of the latest draw. The test makes the
// halo manager, texture and flare asset itself and destroys them at its end.
class CameraFlaresAndHalosTest : public FlareAndHaloTest
{
};

TEST_F(CameraFlaresAndHalosTest, ACameraDrawsTheHalosAndItsFlaresWhileItsFlareLayerIsEnabled)
{
    SetFrameStep(0.5);
    auto* halos = static_cast<HaloManager*>(CreateManagerFromCode(kHaloManagerClassID));
    halos->AwakeFromLoad(kCreatedAwakeFromLoad);
    halos->UpdateHalo(halos->AddHalo(), ColorRGBA32(255, 255, 255, 255), 1, Vector3f(0, 0, 5), 1.0f);

    auto* texture = static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    auto* asset = NewObjectOfClass<FlareAsset>(kMemBaseObject);
    Object::AllocateInstanceID(asset);
    asset->texture = texture->GetInstanceID();
    // Each element becomes one quad, so three elements give 3 x 4 = 12 vertices.
    asset->elements.resize(3);
    auto* layer = static_cast<Behaviour*>(AddComponent(camera->GetGameObject(), kFlareLayerClassID, nullptr, nullptr));
    const int flare = GetFlareManager().AddFlare();
    GetFlareManager().UpdateFlare(flare, asset->GetInstanceID(), Vector3f(0, 0, 10), false, ColorRGBA(1, 1, 1, 1), 1,
                                  6, 1, 3);

    // Hides the fixture's member of the same name; both renders use this one cull result.
    CameraCullOutput output;
    camera->Cull(output);
    RenderCamera(*camera, output, 0);
    ASSERT_EQ(chunks.vbo.draws, 2);
    // The flares come last: three quads of the one flare.
    EXPECT_EQ(chunks.vbo.releasedVertices, 12u);

    layer->SetEnabled(false);
    RenderCamera(*camera, output, 0);
    // Only the halo is drawn now, so the total goes from 2 to 3 and the latest draw holds the
    // halo's 21 vertices.
    EXPECT_EQ(chunks.vbo.draws, 3);
    EXPECT_EQ(chunks.vbo.releasedVertices, 21u);

    // The flare goes before the asset it names, and the asset before its texture.
    GetFlareManager().DeleteFlare(flare);
    DestroySingleObject(halos);
    DestroySingleObject(asset);
    DestroySingleObject(texture);
}
}  // namespace
