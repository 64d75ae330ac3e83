/*
 * Publishes a light's shadow state to shaders in two ways. The keyword functions switch global
 * shader keywords, so a change lasts until the next call writes it again, and they share one
 * cached set of keyword indices. The value functions are independent of them:
 * SetCascadeShaderParams writes built-in values on the device, while the fade and blur functions
 * only fill vectors their caller passes in. Device capabilities and the current quality level
 * decide what is supported and which variant is chosen.
 */
#include "Runtime/RenderLoop/ShadowKeywords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace shadowkeywords_detail
{
struct ShadowKeywordIndices
{
    int off = GetShaderKeywordIndex("SHADOWS_OFF");
    int depth = GetShaderKeywordIndex("SHADOWS_DEPTH");
    int screen = GetShaderKeywordIndex("SHADOWS_SCREEN");
    int cube = GetShaderKeywordIndex("SHADOWS_CUBE");
    int soft = GetShaderKeywordIndex("SHADOWS_SOFT");
    int splitSpheres = GetShaderKeywordIndex("SHADOWS_SPLIT_SPHERES");
    int native = GetShaderKeywordIndex("SHADOWS_NATIVE");
};

// The function-local static delays the name lookups until the first call and then keeps the same
// indices for the life of the process.
const ShadowKeywordIndices& Keywords()
{
    static const ShadowKeywordIndices indices;
    return indices;
}

void SetKeyword(int index, bool on)
{
    if (on)
        GetGlobalShaderKeywords().Enable(index);
    else
        GetGlobalShaderKeywords().Disable(index);
}

// Both components of each offset lie within -1 to 1, so after scaling no sample moves further than
// the scale, in texels, along either axis.
const float kBlurKernel[8][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f},  {0.940856f, 0.726248f},  {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f}, {0.9541f, -0.130284f},   {-0.455428f, 0.317178f},
};

}  // namespace shadowkeywords_detail

using namespace shadowkeywords_detail;

void SetShadowsOffKeywords()
{
    const ShadowKeywordIndices& k = Keywords();
    SetKeyword(k.off, true);
    for (int index : {k.depth, k.screen, k.cube, k.soft, k.splitSpheres, k.native})
        SetKeyword(index, false);
}

// Each of the seven keywords is written on every path, so nothing is left over from the light set
// up before. Exactly one of screen, cube and depth ends up on. Shadow type 0 does not turn
// "SHADOWS_OFF" on here; that is the job of SetShadowsOffKeywords.
void SetShadowKeywords(int lightType, int shadowType, bool screen, bool softAllowed)
{
    const ShadowKeywordIndices& k = Keywords();
    const DeviceCaps& caps = GetDeviceCaps();
    QualitySettings* quality = GetQualitySettings();
    const bool stableFit = quality != nullptr && quality->GetCurrent().shadowProjection == 1;
    SetKeyword(k.off, false);
    // Cleared up front because the cube branch never writes it; without this a point light would
    // inherit the value of the previous light.
    SetKeyword(k.native, false);
    SetKeyword(k.soft, shadowType == 2 && softAllowed);
    SetKeyword(k.splitSpheres, lightType == 1 && shadowType != 0 && stableFit);
    // Tested before the light type: a point light whose shadows come from a screen texture gets
    // "SHADOWS_SCREEN", not "SHADOWS_CUBE".
    if (screen)
    {
        SetKeyword(k.screen, true);
        SetKeyword(k.depth, false);
        SetKeyword(k.cube, false);
        // The device's screen-space collector flag.
        SetKeyword(k.native, caps.hasNativeShadowMaps && !caps.renderLoopFlagA);
    }
    else if (lightType == 2)
    {
        SetKeyword(k.cube, true);
        SetKeyword(k.depth, false);
        SetKeyword(k.screen, false);
    }
    else
    {
        SetKeyword(k.depth, true);
        SetKeyword(k.cube, false);
        SetKeyword(k.screen, false);
        SetKeyword(k.native, caps.hasNativeShadowMaps);
    }
}

bool IsShadowRenderingSupported()
{
    const DeviceCaps& caps = GetDeviceCaps();
    // All conditions must hold together, so a device without cube map rendering counts as
    // unsupported even for directional and spot shadows.
    return caps.shaderLevel >= 20 && caps.hasRenderTextures && caps.renderTargetFormatSupported[kRTFormatDepth] &&
           caps.hasRenderToCubemap && caps.npotRenderTextureSupport != 0;
}

bool AreSoftShadowsEnabled()
{
    // The device's soft-shadows-unsupported flag.
    if (GetDeviceCaps().shadowFlagA)
        return false;
    QualitySettings* quality = GetQualitySettings();
    return quality != nullptr && quality->GetCurrent().shadows >= 2 && quality->GetCurrent().shadowDistance > 0.0f;
}

bool CalculateShadowFadeParams(const ShadowFadeInput& input, float strength, Vector4f& lightShadowData,
                               Vector4f& fadeCenterAndType)
{
    float quality = input.qualityShadowDistance;
    // Negative or NaN distances fade everything out.
    if (!(quality >= 0.0f))
        quality = 0.0f;
    // With a NaN far clip, fmin returns the quality distance. A negative far clip stays negative
    // and takes the fade-everything branch below.
    const float distance = std::fmin(input.farClip, quality);
    // Centre and radius start as the camera position and the shadow distance, the values used
    // unless the sphere fit replaces them.
    Vector3f center = input.cameraPosition;
    float radius = distance;
    ShadowCameraInfo fit;
    fit.position = input.cameraPosition;
    fit.forward = input.cameraForward;
    fit.farClip = input.farClip;
    fit.fieldOfView = input.fieldOfView;
    fit.qualityShadowDistance = quality;
    fit.shadowProjection = input.shadowProjection;
    const bool sphere = CalculateStableFitSphere(fit, center, radius);
    lightShadowData.x = 1.0f - strength;
    if (radius > 0.0f && distance > 0.0f)
    {
        lightShadowData.y = input.farClip / distance;
        // The band is a fifth of the distance wide and ends at the radius. With distance and
        // radius 100 it starts at 80, the scale is 1 / 20 = 0.05 and the offset -80 x 0.05 = -4,
        // so scale x d + offset gives 0 at 80 and 1 at 100.
        const float start = radius - 0.2f * distance;
        lightShadowData.z = 1.0f / (radius - start);
        lightShadowData.w = -start * lightShadowData.z;
    }
    else
    {
        // A zero scale with an offset of 1 gives 1 at any distance, the fully faded end of the
        // ramp, and avoids dividing by zero.
        lightShadowData.y = std::numeric_limits<float>::infinity();
        lightShadowData.z = 0.0f;
        lightShadowData.w = 1.0f;
    }
    fadeCenterAndType = Vector4f(center.x, center.y, center.z, sphere ? 1.0f : 0.0f);
    return sphere;
}

void SetCascadeShaderParams(GfxDevice& device, const Matrix4x4f matrices[4], const float splitDistances[5],
                            const Vector4f splitSpheres[4])
{
    // Matrix 0 is not written here, so the caller has to supply it separately.
    SetBuiltinMatrix(device, "_World2Shadow1", matrices[1]);
    SetBuiltinMatrix(device, "_World2Shadow2", matrices[2]);
    SetBuiltinMatrix(device, "_World2Shadow3", matrices[3]);
    // Five distances bound four cascades: the far end of one is the near end of the next.
    // Distances 1, 10, 30, 60, 100 give near (1, 10, 30, 60) and far (10, 30, 60, 100).
    SetBuiltinVector(device, "_LightSplitsNear", Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetBuiltinVector(device, "_LightSplitsFar", Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    const char* const sphereNames[4] = {"zelvo_ShadowSplitSpheres0", "zelvo_ShadowSplitSpheres1",
                                        "zelvo_ShadowSplitSpheres2", "zelvo_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(device, sphereNames[i], splitSpheres[i]);
    SetBuiltinVector(device, "zelvo_ShadowSplitSqRadii",
              Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
}

float GetShadowBlurScreenFactor(int viewportWidth, int viewportHeight)
{
    // The float divisors avoid integer division. 800 x 600 gives 1.25 x 1.25 = 1.5625; 1280 x 960
    // gives 4 and is clamped to 2; 320 x 240 gives 0.25 and is raised to 1.
    const float factor = (viewportWidth / 640.0f) * (viewportHeight / 480.0f);
    return std::clamp(factor, 1.0f, 2.0f);
}

void ComputeShadowBlurOffsets(float softness, int viewportWidth, int viewportHeight, float texelWidth,
                              float texelHeight, Vector4f out[8])
{
    // With softness 4 at 800 x 600 the scale is 6.25 texels. Width and height are scaled by their
    // own texel size, so the pattern keeps its shape in texels on a texture that is not square.
    const float s = softness * GetShadowBlurScreenFactor(viewportWidth, viewportHeight);
    for (int k = 0; k < 8; ++k)
        out[k] = Vector4f(s * texelWidth * kBlurKernel[k][0], s * texelHeight * kBlurKernel[k][1], 0.0f, 0.0f);
}
