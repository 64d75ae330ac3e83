#pragma once
// How one object is lit on the forward path: the main directional light of the
// base pass, the lights that get an additive pass each, up to four lights
// evaluated per vertex in the base pass, and spherical harmonics (SH) that carry
// the ambient colour and every remaining light. The set-up functions turn a set
// into built-in shader values and keywords on the device.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"

class GfxDevice;
struct ActiveLight;
struct ActiveLightList;
struct CulledRendererEntry;
struct Light;

struct ForwardLightSet
{
    // Nine coefficients, each as R, G, B.
    float sh[9][3] = {};
    const ActiveLight* mainLight = nullptr;
    int additiveCount = 0;
    int vertexCount = 0;
    // Weights of the last additive and the last vertex light (1 = full).
    float additiveFade = 1.0f;
    float vertexFade = 1.0f;
    // Additive lights first, then vertex lights.
    std::vector<const ActiveLight*> lights;

    const ActiveLight* const* GetVertexLights() const { return lights.data() + additiveCount; }
};

struct ForwardLightSetRequest
{
    const CulledRendererEntry* entry = nullptr;
    // Indices into the active lights.
    const int32_t* lightIndices = nullptr;
    int lightCount = 0;
    bool lightmapped = false;
    bool dualLightmaps = false;
    // The subshader is vertex-lit: every light is a vertex light.
    bool vertexSubShader = false;
    int pixelLightCount = 4;
    // The subshader has no additive pass.
    bool noPixelLights = false;
    // In the project's colour space.
    ColorRGBA ambient;
    // The light probes' 27 coefficients at the object, added to its SH; null when it uses none.
    const float* probeSH = nullptr;
};

void BuildForwardLightSet(const ActiveLightList& lights, const ForwardLightSetRequest& request, ForwardLightSet& out);
// Adds a light's contribution, times weight, to the SH of the entry.
void AddLightToSH(const CulledRendererEntry& entry, const Light& light, float sh[9][3], float weight);

float LightAttenuationAt(const Light& light, float squaredDistance);
float LightAttenuationCoefficient(float range);

// "zelvo_SHAr" ... "zelvo_SHC" from the nine coefficients.
void SetSHConstants(GfxDevice& device, const float sh[9][3]);
// The base pass: SH, the vertex lights' four-light constants and the main light.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightSet& set);
// One additive pass's light.
void SetupForwardAddLight(GfxDevice& device, const ActiveLight& light, float fade);
// The device's fixed-function lights for a vertex-lit pass, up to its maximum.
void SetupVertexLights(GfxDevice& device, int count, const ActiveLight* const* lights);
// The light matrix of the light's kind; other kinds leave out unchanged.
void ComputeLightMatrix(const Light& light, const Matrix4x4f& worldToLight, Matrix4x4f& out);
