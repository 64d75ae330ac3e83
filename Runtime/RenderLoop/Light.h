#pragma once
// The light fields the render loops read. The light component itself is not
// part of this engine's class set: whatever owns a light keeps these current
// and adds it to the light registry while it is enabled.

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

enum LightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3,
};

enum LightRenderMode
{
    kLightRenderAuto = 0,
    kLightRenderImportant = 1,
    kLightRenderNotImportant = 2,
};

enum LightShadowType
{
    kShadowNone = 0,
    kShadowHard = 1,
    kShadowSoft = 2,
};

// The five built-in light-type keywords, by their keyword index.
enum LightKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};

struct Light
{
    // Logged with warnings about the light.
    int32_t instanceID = 0;
    Matrix4x4f worldToLight;
    Vector3f position;
    // World rotation applied to local (0, 0, 1).
    Vector3f forward = Vector3f(0, 0, 1);
    int shadowType = kShadowNone;
    // -1 takes the quality level's; 0 low to 3 very high.
    int shadowResolution = -1;
    float shadowBias = 0.05f;
    float shadowStrength = 1.0f;
    // The blur of soft screen-space shadows: its radius in texels and its fade with depth.
    float shadowSoftness = 4.0f;
    float shadowSoftnessFade = 1.0f;
    ColorRGBA color = ColorRGBA(1, 1, 1, 1);
    // Colour times intensity: what the shader constants get.
    ColorRGBA finalColor = ColorRGBA(1, 1, 1, 1);
    int32_t cookie = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    float cookieSize = 10.0f;
    int renderMode = kLightRenderAuto;
    int lightmappingMode = 0;
    int type = kLightPoint;
    bool actuallyLightmapped = false;
    int32_t lightTexture = 0;
    int keyword = kLightKeywordPoint;

    // Keeps the final colour and the world-to-light matrix in step with the other fields.
    void Refresh();
    // The world direction of local (0, 0, -1): where the light comes from.
    Vector3f GetDirectionToLight() const { return Vector3f(-forward.x, -forward.y, -forward.z); }
};
