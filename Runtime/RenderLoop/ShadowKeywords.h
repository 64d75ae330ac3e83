#pragma once
// The shader keywords and built-in values through which shaders read shadows:
// which shadow variant a pass uses, the fade towards the shadow distance, the
// cascades' matrices, splits and spheres, and the screen-space blur's offsets.

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"

class GfxDevice;

// "SHADOWS_OFF" on, the six other shadow keywords off.
void SetShadowsOffKeywords();
// Light type 1 directional, 2 point; shadow type 0 none, 1 hard, 2 soft; screen: the shadows come from
// a screen-space texture.
void SetShadowKeywords(int lightType, int shadowType, bool screen, bool softAllowed);
bool IsShadowRenderingSupported();
bool AreSoftShadowsEnabled();

// What the fade reads of the camera and the quality level.
struct ShadowFadeInput
{
    Vector3f cameraPosition;
    Vector3f cameraForward;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    float qualityShadowDistance = 0.0f;
    // 0 close fit, 1 stable fit.
    int shadowProjection = 0;
};
// "_LightShadowData" = (1 - strength, far / D, fade scale, fade offset) fading from 0.8 of the radius to
// the radius; "zelvo_ShadowFadeCenterAndType" = (centre, 1 with the stable-fit sphere). True with the sphere.
bool CalculateShadowFadeParams(const ShadowFadeInput& input, float strength, Vector4f& lightShadowData,
                               Vector4f& fadeCenterAndType);
// Matrices 1-3, split distances and spheres (centre, squared radius) into the built-in values.
void SetCascadeShaderParams(GfxDevice& device, const Matrix4x4f matrices[4], const float splitDistances[5],
                            const Vector4f splitSpheres[4]);
// The blur's radius scale for the viewport: its area against 640 x 480, clamped to [1, 2].
float GetShadowBlurScreenFactor(int viewportWidth, int viewportHeight);
// "_BlurOffsets0" ... "_BlurOffsets7": the fixed kernel scaled by softness x screen factor x texel size.
void ComputeShadowBlurOffsets(float softness, int viewportWidth, int viewportHeight, float texelWidth,
                              float texelHeight, Vector4f out[8]);
