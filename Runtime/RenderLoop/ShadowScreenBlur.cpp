/*
 * Blurs a screen-space shadow texture by drawing one quad into a temporary target with a hidden
 * blur material. BlurScreenShadows first obtains everything that can be missing (device, pool,
 * material, target) and returns the source untouched by the pool if one is. After that it sets the
 * kernel offsets, draws, restores the matrices and wireframe state it changed, and swaps
 * ownership: the source is released and the caller holds the target.
 */
#include "Runtime/RenderLoop/ShadowScreenBlur.h"

#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/RenderLoop/HiddenMaterial.h"
#include "Runtime/RenderLoop/ShadowKeywords.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

namespace shadowscreenblur_detail
{
int32_t g_BlurMaterial = 0;
int32_t g_RotatedBlurMaterial = 0;

// The rotated blur when its shader runs here (with a smaller radius), else the plain one.
Material* ChooseBlurMaterial(float& softness)
{
    Material* rotated =
        FindOrCreateHiddenMaterial(g_RotatedBlurMaterial, "Hidden/Shadow-ScreenBlurRotated", "Shadow-ScreenBlurRotated.shader");
    if (rotated != nullptr && rotated->GetShader() != nullptr && rotated->GetShader()->IsSupported())
    {
        // Changes the caller's variable, so the material has to be chosen before the blur offsets
        // are computed: a softness of 5 becomes 4.
        softness *= 0.8f;
        return rotated;
    }
    // May be null, which the caller checks; softness is left unchanged on this path.
    return FindOrCreateHiddenMaterial(g_BlurMaterial, "Hidden/Shadow-ScreenBlur", "Shadow-ScreenBlur.shader");
}

// Positions and texture coordinates both run from 0 to 1, so the quad relies on the full-screen
// projection loaded by the caller.
void DrawFullScreenQuad(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateTexCoordAll(0, 0, 0);
    device.ImmediateVertex(0, 0, 0);
    device.ImmediateTexCoordAll(1, 0, 0);
    device.ImmediateVertex(1, 0, 0);
    device.ImmediateTexCoordAll(1, 1, 0);
    device.ImmediateVertex(1, 1, 0);
    device.ImmediateTexCoordAll(0, 1, 0);
    device.ImmediateVertex(0, 1, 0);
    device.ImmediateEnd();
}
}  // namespace shadowscreenblur_detail

using namespace shadowscreenblur_detail;

RenderTexture* BlurScreenShadows(RenderTexture& source, float farDistance, float softness, float softnessFade)
{
    GfxDevice* device = GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (device == nullptr || pool == nullptr)
        return &source;
    // A far distance of zero or less turns both distance factors into 0 and avoids a division by
    // zero. With a far distance of 100 and a fade of 1 they are 0.002 and 0.04.
    const float inverseFar = farDistance > 0.0f ? 1.0f / farDistance : 0.0f;
    Tintforge::GetGlobalProperties().SetVector(Tintforge::GetPropertyID("zelvo_ShadowBlurParams"),
                                               Vector4f(0.2f * inverseFar, 4.0f * inverseFar * softnessFade, 0, 0));
    source.SetFilterMode(0);
    Material* material = ChooseBlurMaterial(softness);
    if (material == nullptr)
        return &source;
    RenderTexture* target = pool->Get(-1, -1, 0, 0, 0, kRTReadWriteLinear, 1);
    if (target == nullptr)
        return &source;
    constexpr uint32_t kBlurTargetFlags = 12;
    RenderTexture::SetActive(target, 0, -1, kBlurTargetFlags);
    // In wireframe mode only the quad's edges would be drawn, so the mode is switched off for the
    // pass and put back before returning.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);

    int width = 0, height = 0;
    if (CameraManager* cameras = GetCameraManager())
    {
        width = cameras->GetViewport().width;
        height = cameras->GetViewport().height;
    }
    Vector4f offsets[8];
    ComputeShadowBlurOffsets(softness, width, height, source.GetTexelSizeX(), source.GetTexelSizeY(), offsets);
    for (int k = 0; k < 8; ++k)
    {
        // The eight offsets go to _BlurOffsets0 up to _BlurOffsets7, with a colour serving as a
        // four-component vector.
        const std::string name = "_BlurOffsets" + std::to_string(k);
        material->SetColor(Tintforge::GetPropertyID(name.c_str()),
                           ColorRGBA(offsets[k].x, offsets[k].y, offsets[k].z, offsets[k].w));
    }
    material->SetTexture(Tintforge::GetPropertyID("_MainTex"), &source);

    // Must be read before LoadFullScreenOrtho replaces the matrices; the camera's own are set
    // again after the draw.
    const Matrix4x4f world = device->GetWorldMatrix(), view = device->GetViewMatrix(),
                     projection = device->GetProjectionMatrix();
    device->Clear(kClearColor, ColorRGBA(1, 0, 1, 0), 1.0f, 0);
    LoadFullScreenOrtho(0, *device, -1.0f, 100.0f);
    if (material->SetPass(0) != nullptr)
        DrawFullScreenQuad(*device);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);

    // Only now may the pool reuse the source, since the draw above samples it. The caller must not
    // use or release it again, and the new target is still the active one.
    pool->Release(&source);
    device->SetWireframe(wireframe);
    return target;
}
