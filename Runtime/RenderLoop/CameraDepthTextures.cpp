/*
 * Draws the visible entries of a camera again with replacement shaders to fill its depth and
 * depth-normals textures. RenderCameraDepthTextures sets the soft particle keyword, works out
 * which textures are needed and calls RenderDepthTexture for each. The textures come from the
 * temporary pool and stay in the caller's CameraDepthTextures until the next drawing replaces them
 * or ReleaseCameraDepthTextures hands them back.
 */
#include "Runtime/RenderLoop/CameraDepthTextures.h"

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/ReplacementShaderRendering.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

namespace cameradepthtextures_detail
{
// The built-in resource is tried only if the name lookup finds nothing. A shader that is found but
// not supported gives null, with no second attempt.
Shader* FindSupportedShader(const char* name, const char* resourceName)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    if (shader == nullptr)
        shader = GetBuiltinResource<Shader>(resourceName);
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

// Takes the pointer by reference and clears it even when there is no pool, so a slot cannot be
// released twice.
void ReleaseSlot(RenderTexture*& slot)
{
    if (slot != nullptr)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(slot);
    slot = nullptr;
}

// Returns true only when the texture was drawn and published. If the shader, device or pool is
// missing, the slot keeps what it held.
bool RenderDepthTexture(Camera& camera, const CameraCullOutput& output, RenderTexture*& slot, int format,
                        Shader* shader, const ColorRGBA& clearColor, const char* property)
{
    GfxDevice* device = GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (shader == nullptr || device == nullptr || pool == nullptr)
        return false;
    // The slot owns one texture at most, so the old one goes back before the pointer is
    // overwritten.
    ReleaseSlot(slot);
    // The camera's pixel size, with a depth buffer, linear, no anti-aliasing.
    slot = pool->Get(-1, -1, 1, format, 0, kRTReadWriteLinear, 1);
    if (slot == nullptr)
        return false;
    slot->SetFilterMode(0);
    slot->ApplySettings();
    if (!RenderTexture::SetActive(slot, 0, -1, 0))
    {
        ReleaseSlot(slot);
        return false;
    }
    device->SetViewport(0, 0, slot->GetDataWidth(), slot->GetDataHeight());
    device->Clear(kClearAll, clearColor, 1.0f, 0);
    device->SetProjectionMatrix(camera.GetProjectionMatrix());
    device->SetViewMatrix(camera.GetWorldToCameraMatrix());
    // The depth-normals shader scales view depth by the far plane.
    const float farClip = camera.GetFar();
    // Near 0.3 and far 1000 give (1, 0.3, 1000, 0.001).
    SetBuiltinVector(*device, "_ProjectionParams", Vector4f(1.0f, camera.GetNear(), farClip, 1.0f / farClip));
    RenderEntriesWithReplacementShader(camera.GetWorldToCameraMatrix(), output.visibleEntries.data(),
                                       output.visibleEntries.size(), *shader, "RenderType");
    device->SetNormalizationBackface(0, false);
    // Published last, so a failure above leaves the global property as it was.
    slot->SetGlobalProperty(Tintforge::GetPropertyID(property));
    return true;
}
}  // namespace cameradepthtextures_detail

using namespace cameradepthtextures_detail;

Shader* GetCameraDepthTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthTexture", "Camera-DepthTexture.shader");
}

Shader* GetCameraDepthNormalsTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthNormalTexture", "Camera-DepthNormalTexture.shader");
}

// Only the pre-pass path changes the request: depth-normals is removed, and depth is dropped if
// the device has a stencil with its depth texture, otherwise forced on. A request for both thus
// becomes 0 or depth alone; a request for nothing can become depth.
unsigned CalculateCameraDepthTextureMode(unsigned requestedMode, int renderingPath)
{
    if (renderingPath != kRenderPathPrePass)
        return requestedMode;
    unsigned mode = requestedMode & ~unsigned(Camera::kDepthTextureDepthNormals);
    if (GetDeviceCaps().hasStencilWithDepthTexture)
        return mode & ~unsigned(Camera::kDepthTextureDepth);
    return mode | Camera::kDepthTextureDepth;
}

bool RenderCameraDepthTextures(Camera& camera, const CameraCullOutput& output, CameraDepthTextures& textures)
{
    const int softParticles = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    // Global keywords outlast this call, so the one left by an earlier camera is cleared first.
    GetGlobalShaderKeywords().Disable(softParticles);
    QualitySettings* quality = GetQualitySettings();
    const bool soft = quality != nullptr && quality->GetCurrent().softParticles;
    const int path = camera.CalculateRenderingPath();
    // On the pre-pass path the keyword does not depend on the mode, which may be 0 and end the
    // function below. Other paths get it only once a depth texture is wanted.
    if (soft && path == kRenderPathPrePass)
        GetGlobalShaderKeywords().Enable(softParticles);

    const unsigned mode = CalculateCameraDepthTextureMode(camera.GetDepthTextureMode(), path);
    const DeviceCaps& caps = GetDeviceCaps();
    if (mode == 0 || !RenderTexture::IsEnabled() || caps.shaderLevel < 20 ||
        !caps.renderTargetFormatSupported[kRTFormatDepth])
        return false;
    const bool depth = (mode & Camera::kDepthTextureDepth) != 0;
    if (depth && soft)
        GetGlobalShaderKeywords().Enable(softParticles);
    if (!camera.IsValidToRender())
        return false;

    bool drawn = false;
    // The calls stand on the right of |=, which does not short-circuit, so both textures are
    // attempted and one success is enough for true.
    if (depth)
        drawn |= RenderDepthTexture(camera, output, textures.depth, kRTFormatDepth, GetCameraDepthTextureShader(),
                                    ColorRGBA(1, 1, 1, 1), "_CameraDepthTexture");
    if (mode & Camera::kDepthTextureDepthNormals)
        drawn |= RenderDepthTexture(camera, output, textures.depthNormals, kRTFormatARGB32,
                                    GetCameraDepthNormalsTextureShader(), ColorRGBA(0.5f, 0.5f, 1, 1),
                                    "_CameraDepthNormalsTexture");
    return drawn;
}

void ReleaseCameraDepthTextures(CameraDepthTextures& textures)
{
    ReleaseSlot(textures.depth);
    ReleaseSlot(textures.depthNormals);
}
