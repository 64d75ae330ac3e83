/*
 * Divides the lights that reach one object among the ways a forward pass can apply them, and
 * writes the result to the device. BuildForwardLightSet ranks the lights by importance and deals
 * them out as main light, additive lights, up to four vertex lights, or spherical harmonics. The
 * set-up functions then turn that set into shader constants, textures and keywords, so the set has
 * to be built first. It keeps pointers into the light list, which must stay alive and unmoved
 * while the set is used.
 */
#include "Runtime/RenderLoop/ForwardLightSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/VertexLight.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture.h"

namespace forwardlightset_detail
{
// Twice the square root of pi, the inverse of a0 in SetSHConstants: an ambient of 0.2 is stored as
// about 0.709 and comes out as 0.2 again.
constexpr float kTwoSqrtPi = 3.5449078f;
// 16 pi / 17: the cosine lobe's projection onto the first SH bands.
constexpr float kLightToSH = 2.956793f;
// The positions and attenuations are packed one light per Vector4f component, so four is the most
// they can hold.
constexpr int kMaxVertexLights = 4;

struct SortedLight
{
    const ActiveLight* light;
    float importance;
};

float Luminance(const ColorRGBA& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Ranks a light by how bright it is at the object's centre. A directional light has no falloff,
// and one with shadows counts 16 times. The offset of 1000 puts important lights ahead of
// automatic ones and unimportant ones behind them, as long as the brightness values themselves
// stay well below it; FadeAt relies on the same gap.
float Importance(const ActiveLight& active, const Vector3f& objectCenter)
{
    const Light& light = *active.light;
    float importance = light.intensity * Luminance(light.color);
    if (light.type == kLightDirectional)
    {
        if (light.shadowType != kShadowNone)
            importance *= 16.0f;
    }
    else
        importance *= LightAttenuationAt(light, SqrMagnitude(objectCenter - light.position));
    if (light.renderMode == kLightRenderImportant)
        importance += 1000.0f;
    else if (light.renderMode == kLightRenderNotImportant)
        importance -= 1000.0f;
    return importance;
}

// Evaluates the nine basis functions of bands 0 to 2 for a unit direction. The order and the signs
// are a contract with SetSHConstants, which undoes the minus signs.
void SHBasis(const Vector3f& d, float basis[9])
{
    basis[0] = 0.2820948f;
    basis[1] = -0.48860252f * d.y;
    basis[2] = 0.48860252f * d.z;
    basis[3] = -0.48860252f * d.x;
    basis[4] = 1.0925485f * d.x * d.y;
    basis[5] = -1.0925485f * d.y * d.z;
    basis[6] = 0.9461747f * (d.z * d.z - 1.0f / 3.0f);
    basis[7] = -1.0925485f * d.x * d.z;
    basis[8] = 0.54627424f * (d.x * d.x - d.y * d.y);
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// The weight of light t between its neighbours in importance.
float FadeAt(const std::vector<SortedLight>& sorted, int t)
{
    const int n = static_cast<int>(sorted.size());
    // The first and the last light lack a neighbour to compare with and keep their full weight.
    if (t < 1 || t >= n - 1)
        return 1.0f;
    const float above = sorted[t - 1].importance, below = sorted[t + 1].importance;
    // A gap this wide means that the neighbours differ in render mode, not just in brightness, so
    // there is nothing to blend.
    if (above - below >= 1000.0f)
        return 1.0f;
    // The weight nears 0 as the light's importance nears that of the next one, so two lights can
    // trade places without a visible jump. For importances 1.0, 0.6 and 0.5 the middle light gets
    // 0.1 / 0.501, about 0.2. The 0.001 avoids dividing by 0 when all three are equal.
    return Clamp01((sorted[t].importance - below) / (above - below + 0.001f));
}


Vector4f LightColorInActiveSpace(const ColorRGBA& color)
{
    return ColorToActiveSpace(Vector4f(color.r, color.g, color.b, color.a));
}

// The light keywords have consecutive indices. All are turned off first, since the previous light
// may have left another one on.
void SetLightTypeKeyword(const Light& light)
{
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    for (int k = kLightKeywordSpot; k <= kLightKeywordPointCookie; ++k)
        keywords.Disable(k);
    keywords.Enable(light.keyword);
}

void SetLightColorAndTexture(GfxDevice& device, const Light& light, float fade)
{
    const ColorRGBA& c = light.finalColor;
    SetBuiltinVector(device, "_LightColor0", Vector4f(c.r * fade, c.g * fade, c.b * fade, c.a * fade));
    if (Texture* texture = CastResolvedObject<Texture>(ResolveInstanceID(light.lightTexture)))
        Tintforge::GetGlobalProperties().SetTexture(Tintforge::GetPropertyID("_LightTexture0"), texture);
}

void SetupLightMatrixAndColor(GfxDevice& device, const Light& light, float fade)
{
    Matrix4x4f matrix;
    ComputeLightMatrix(light, light.worldToLight, matrix);
    SetBuiltinMatrix(device, "_LightMatrix0", matrix);
    SetLightTypeKeyword(light);
    SetLightColorAndTexture(device, light, fade);
}

void SetupVertexLightConstants(GfxDevice& device, const ForwardLightSet& set)
{
    const int keyword = GetShaderKeywordIndex("VERTEXLIGHT_ON");
    // With the keyword off the constants are not written, and the old values stay on the device.
    if (set.vertexCount == 0)
    {
        GetGlobalShaderKeywords().Disable(keyword);
        return;
    }
    // One vector per coordinate, with light j in component j. Slots without a light stay black at
    // the origin with an attenuation of 1.
    Vector4f x(0, 0, 0, 0), y(0, 0, 0, 0), z(0, 0, 0, 0), attenuation(1, 1, 1, 1);
    const ActiveLight* const* vertexLights = set.GetVertexLights();
    for (int j = 0; j < kMaxVertexLights; ++j)
    {
        Vector4f color(0, 0, 0, 0);
        if (j < set.vertexCount)
        {
            const Light& light = *vertexLights[j]->light;
            // Works from the light's plain colour and intensity and converts to the active colour
            // space here, whereas the additive path uses finalColor.
            float weight = 2.0f * light.intensity;
            // The two weights exclude each other: a single vertex light takes the first one when
            // additiveFade is not 1, and vertexFade otherwise.
            if (j == 0 && set.additiveFade != 1.0f)
                weight *= 1.0f - set.additiveFade;
            else if (j == set.vertexCount - 1)
                weight *= set.vertexFade;
            const Vector4f c = LightColorInActiveSpace(light.color);
            color = Vector4f(c.x * weight, c.y * weight, c.z * weight, c.w);
            x[j] = light.position.x;
            y[j] = light.position.y;
            z[j] = light.position.z;
            attenuation[j] = LightAttenuationCoefficient(light.range);
        }
        // Written for all four slots, so that colours of an earlier object with more lights are
        // cleared. The four parameters must have consecutive indices.
        SetBuiltinVector(device, GetBuiltinVectorParamName(kBuiltinVectorLightColor0 + j), color);
    }
    SetBuiltinVector(device, "zelvo_4LightPosX0", x);
    SetBuiltinVector(device, "zelvo_4LightPosY0", y);
    SetBuiltinVector(device, "zelvo_4LightPosZ0", z);
    SetBuiltinVector(device, "zelvo_4LightAtten0", attenuation);
    GetGlobalShaderKeywords().Enable(keyword);
}
}  // namespace forwardlightset_detail

using namespace forwardlightset_detail;

// Falls from 1 at the light to 1 / 7.25 at half the range and 1 / 26 at the full range; it does
// not reach 0 there. The range must not be 0.
float LightAttenuationAt(const Light& light, float squaredDistance)
{
    return 1.0f / (1.0f + 25.0f * squaredDistance / (light.range * light.range));
}

float LightAttenuationCoefficient(float range)
{
    return 25.0f / (range * range);
}

// Adds one light to the nine coefficients per colour channel. The whole object gets a single
// direction and strength, taken at the centre of its bounds.
void AddLightToSH(const CulledRendererEntry& entry, const Light& light, float sh[9][3], float weight)
{
    Vector3f direction;
    float intensity = light.intensity;
    if (light.type == kLightDirectional)
        direction = light.GetDirectionToLight();
    else
    {
        const Vector3f toLight = light.position - entry.worldBounds.center;
        const float length = Magnitude(toLight);
        // With the light practically at the centre there is no direction; a zero vector avoids the
        // division and leaves the linear bands without a contribution.
        direction = length > 1e-5f ? toLight / length : Vector3f(0, 0, 0);
        // The local extents are brought to world scale; an inverse scale of 0 counts as 1.
        const Vector3f size = entry.localBounds.extents * (entry.inverseScale != 0.0f ? 1.0f / entry.inverseScale : 1.0f);
        const float sizeSquared = SqrMagnitude(size);
        const float rangeSquared = light.range * light.range;
        // An object larger than the light's range is lit only in part, so the light is weakened by
        // the ratio of the squares: size squared 400 and range 10 give 100 / 400 = 0.25.
        if (sizeSquared > rangeSquared)
            intensity *= rangeSquared / sizeSquared;
        // The distance counts as at least the object's size, so a light close to or inside a large
        // object does not flood all of it.
        intensity *= LightAttenuationAt(light, std::max(sizeSquared, SqrMagnitude(toLight)));
    }
    const Vector4f color = LightColorInActiveSpace(light.color);
    const float channels[3] = {color.x, color.y, color.z};
    float basis[9];
    SHBasis(direction, basis);
    for (int c = 0; c < 3; ++c)
    {
        const float k = 2.0f * weight * intensity * channels[c] * kLightToSH;
        for (int i = 0; i < 9; ++i)
            sh[i][c] += k * basis[i];
    }
}

// The entry must not be null, and the light indices must be valid for the list. Lights are dealt
// out from the most important down, so each limit that fills up pushes the weaker ones on to a
// cheaper kind.
void BuildForwardLightSet(const ActiveLightList& lights, const ForwardLightSetRequest& request, ForwardLightSet& out)
{
    // Clears what a reused set still holds; the harmonics below are summed up with +=, so old
    // values would add in.
    out = ForwardLightSet();
    const CulledRendererEntry& entry = *request.entry;
    int count = request.lightCount;
    // Only on-screen lights light pixel-lit objects.
    if (!request.vertexSubShader)
        for (int i = 0; i < count; ++i)
            if (!lights.lights[static_cast<size_t>(request.lightIndices[i])].onScreen)
            {
                // The list is cut here rather than filtered, so the indices must name all
                // on-screen lights before the first off-screen one.
                count = i;
                break;
            }
    std::vector<SortedLight> sorted;
    sorted.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const ActiveLight& active = lights.lights[static_cast<size_t>(request.lightIndices[i])];
        sorted.push_back(SortedLight{&active, Importance(active, entry.worldBounds.center)});
    }
    // The stable sort keeps lights of equal importance in the order of the request, so ties are
    // settled the same way for the same input.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SortedLight& a, const SortedLight& b) { return a.importance > b.importance; });

    if (request.vertexSubShader)
    {
        // A vertex-lit sub-shader gets only the ranked lights, at most eight and no more than the
        // device allows. Main light, harmonics and fades keep their defaults.
        out.vertexCount = std::min({count, 8, static_cast<int>(GetDeviceCaps().maxLights)});
        for (int i = 0; i < out.vertexCount; ++i)
            out.lights.push_back(sorted[static_cast<size_t>(i)].light);
        return;
    }

    const int layer = entry.renderer != nullptr ? entry.renderer->GetLayer() : 0;
    // A layer outside 0 to 31 would make the shift undefined; the mask of 0 matches no light's
    // culling mask.
    const uint32_t layerMask = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    const ActiveLight* first = lights.lights.empty() ? nullptr : &lights.lights[0];
    // The main light sits at index 0 of the list. hasMainLight is tested first, because the
    // pointer is null for an empty list.
    if (lights.hasMainLight && (first->cullingMask & layerMask) != 0 && !first->hasCookie)
        out.mainLight = first;

    // Ambient light is the same from all sides, so it goes into the constant band alone.
    out.sh[0][0] = request.ambient.r * kTwoSqrtPi;
    out.sh[0][1] = request.ambient.g * kTwoSqrtPi;
    out.sh[0][2] = request.ambient.b * kTwoSqrtPi;
    // The probe holds three channels per coefficient: the green part of coefficient 2 is at 2 * 3
    // + 1 = 7.
    if (request.probeSH != nullptr)
        for (int i = 0; i < 9; ++i)
            for (int c = 0; c < 3; ++c)
                out.sh[i][c] += request.probeSH[i * 3 + c];

    std::vector<const ActiveLight*> additive, vertex;
    int fadePosition = -1;
    const int n = static_cast<int>(sorted.size());
    for (int t = 0; t < n; ++t)
    {
        const ActiveLight& active = *sorted[static_cast<size_t>(t)].light;
        const Light& light = *active.light;
        const int mode = light.renderMode;
        const bool realtimeOnly = request.lightmapped && active.lightmapMode == 0;
        if (&active == first && out.mainLight != nullptr && !realtimeOnly)
            continue;
        // When the list's main light does not apply, the first directional light that qualifies
        // takes its place; by the sort order it is the most important of them.
        if (out.mainLight == nullptr && light.type == kLightDirectional && mode != kLightRenderNotImportant &&
            !active.hasCookie && !realtimeOnly)
        {
            out.mainLight = &active;
            continue;
        }
        // Important lights ignore the limit but still use it up, and the sort puts them first.
        // With a limit of 2 and three important lights, all three become additive and no automatic
        // light does.
        const bool pixelLit = mode == kLightRenderImportant ||
                              (mode == kLightRenderAuto && static_cast<int>(additive.size()) < request.pixelLightCount);
        if (pixelLit && !request.noPixelLights)
        {
            additive.push_back(&active);
            // Remembers the automatic light that took the last additive place. It is the one that
            // would drop out when another light overtakes it, so it is the one to fade.
            if (static_cast<int>(additive.size()) == request.pixelLightCount && mode != kLightRenderImportant)
                fadePosition = t;
            continue;
        }
        // A lightmapped object takes neither vertex nor harmonic lights; what was not pixel-lit
        // ends here.
        if (request.lightmapped)
            continue;
        // Vertex light slots hold positions, so directional lights go to the harmonics, as do
        // lights beyond the fourth slot.
        if (light.type == kLightDirectional || static_cast<int>(vertex.size()) >= kMaxVertexLights)
            AddLightToSH(entry, light, out.sh, 1.0f);
        else
            vertex.push_back(&active);
    }

    const int vertexBefore = static_cast<int>(vertex.size());
    bool insertionCapped = false;
    if (fadePosition >= 1)
    {
        // What the additive pass loses to the fade is given back in a cheaper form: at a fade of
        // 0.2, a directional light adds the other 0.8 to the harmonics.
        out.additiveFade = FadeAt(sorted, fadePosition);
        if (!request.lightmapped && out.additiveFade < 1.0f)
        {
            const ActiveLight& faded = *sorted[static_cast<size_t>(fadePosition)].light;
            if (faded.light->type == kLightDirectional)
                AddLightToSH(entry, *faded.light, out.sh, 1.0f - out.additiveFade);
            else
            {
                // Goes to the front, because SetupVertexLightConstants weights slot 0 by 1 -
                // additiveFade. If that makes five, the least important one at the end is dropped.
                vertex.insert(vertex.begin(), &faded);
                if (static_cast<int>(vertex.size()) > kMaxVertexLights)
                {
                    vertex.resize(kMaxVertexLights);
                    insertionCapped = true;
                }
            }
        }
    }
    if (!vertex.empty())
    {
        const int c = static_cast<int>(additive.size()) + vertexBefore - 1 - (insertionCapped ? 1 : 0);
        out.vertexFade = FadeAt(sorted, c);
    }
    out.additiveCount = static_cast<int>(additive.size());
    out.vertexCount = static_cast<int>(vertex.size());
    // Additive lights come first and vertex lights after them in one list; the two counts tell
    // where each part ends.
    out.lights = additive;
    out.lights.insert(out.lights.end(), vertex.begin(), vertex.end());
}

namespace forwardlightset_detail
{
// Indices of the seven harmonic constants. A name that is not a built-in vector gets -1, which
// SetVectorIfKnown skips.
struct SHVectorIndices
{
    SHVectorIndices()
    {
        const char* const shaNames[3] = {"zelvo_SHAr", "zelvo_SHAg", "zelvo_SHAb"};
        const char* const shbNames[3] = {"zelvo_SHBr", "zelvo_SHBg", "zelvo_SHBb"};
        for (int c = 0; c < 3; ++c)
        {
            if (!FindBuiltinVectorParam(shaNames[c], sha[c]))
                sha[c] = -1;
            if (!FindBuiltinVectorParam(shbNames[c], shb[c]))
                shb[c] = -1;
        }
        if (!FindBuiltinVectorParam("zelvo_SHC", shc))
            shc = -1;
    }
    int sha[3] = {-1, -1, -1};
    int shb[3] = {-1, -1, -1};
    int shc = -1;
};

void SetVectorIfKnown(BuiltinShaderParamValues& values, int index, const Vector4f& value)
{
    if (index >= 0)
        values.SetVectorParam(index, value);
}
}  // namespace forwardlightset_detail

// Repacks the nine coefficients so that a shader can evaluate them with a few dot products on the
// normal: SHA holds the linear and constant terms, SHB four quadratic ones, and SHC the one for x²
// - y².
void SetSHConstants(GfxDevice& device, const float sh[9][3])
{
    using namespace forwardlightset_detail;
    // The square root of pi, from which the normalisation factors of the bands are derived.
    const float r = 1.7724539f;
    const float a0 = 1.0f / (2.0f * r), a1 = std::sqrt(3.0f) / (3.0f * r), a2 = std::sqrt(15.0f) / (8.0f * r);
    const float a3 = std::sqrt(5.0f) / (16.0f * r), a4 = a2 / 2.0f;
    // Built-in indices never change: looked up once, since every pass set-up writes all seven.
    static const SHVectorIndices indices;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int c = 0; c < 3; ++c)
    {
        // Coefficients 3, 1 and 2 belong to x, y and z. The z² function has a constant part, 3z² -
        // 1, so its -1 is taken off in w while SHB carries the 3z².
        SetVectorIfKnown(values, indices.sha[c],
                         Vector4f(-a1 * sh[3][c], -a1 * sh[1][c], a1 * sh[2][c], a0 * sh[0][c] - a3 * sh[6][c]));
        SetVectorIfKnown(values, indices.shb[c],
                         Vector4f(a2 * sh[4][c], -a2 * sh[5][c], 3.0f * a3 * sh[6][c], -a2 * sh[7][c]));
    }
    SetVectorIfKnown(values, indices.shc, Vector4f(a4 * sh[8][0], a4 * sh[8][1], a4 * sh[8][2], 1.0f));
}

// Prepares the base pass: harmonics, vertex lights and the main light at full weight.
void SetupForwardBaseLights(GfxDevice& device, const ForwardLightSet& set)
{
    SetSHConstants(device, set.sh);
    SetupVertexLightConstants(device, set);
    if (set.mainLight == nullptr)
    {
        // Only the colour is reset without a main light; direction, matrix and light keywords keep
        // their last values.
        SetBuiltinVector(device, "_LightColor0", Vector4f(0, 0, 0, 0));
        return;
    }
    const Light& light = *set.mainLight->light;
    const Vector3f direction = light.GetDirectionToLight();
    SetBuiltinVector(device, "_WorldSpaceLightPos0", Vector4f(direction.x, direction.y, direction.z, 0));
    SetupLightMatrixAndColor(device, light, 1.0f);
}

// Prepares one additive light. The w of the position tells the kinds apart: 0 marks a direction, 1
// a point in the world. The fade scales the colour only.
void SetupForwardAddLight(GfxDevice& device, const ActiveLight& active, float fade)
{
    const Light& light = *active.light;
    if (light.type == kLightDirectional)
    {
        const Vector3f direction = light.GetDirectionToLight();
        SetBuiltinVector(device, "_WorldSpaceLightPos0", Vector4f(direction.x, direction.y, direction.z, 0));
    }
    else
        SetBuiltinVector(device, "_WorldSpaceLightPos0", Vector4f(light.position.x, light.position.y, light.position.z, 1));
    SetupLightMatrixAndColor(device, light, fade);
}

void SetupVertexLights(GfxDevice& device, int count, const ActiveLight* const* lights)
{
    // A negative count becomes 0, and the device limit caps it; the final SetLightCount also
    // retires lights left from an earlier object.
    const int n = std::max(0, std::min(count, static_cast<int>(GetDeviceCaps().maxLights)));
    for (int i = 0; i < n; ++i)
    {
        const Light& light = *lights[i]->light;
        const float fade = lights[i]->fade;
        VertexLight record;
        record.type = light.type;
        record.range = light.range;
        // An angle of -1 stands for a light that is not a spot; only the spot branch replaces it.
        record.spotAngle = -1.0f;
        record.spotDirection = Vector3f(1, 0, 0);
        if (light.type == kLightDirectional)
            record.position = light.forward;
        else
        {
            record.position = light.position;
            record.quadraticAttenuation = LightAttenuationCoefficient(light.range);
            if (light.type == kLightSpot)
            {
                record.spotDirection = light.forward;
                record.spotAngle = light.spotAngle;
            }
        }
        const ColorRGBA& c = light.finalColor;
        // The fade leaves alpha alone, unlike in SetLightColorAndTexture.
        record.color = ColorRGBA(c.r * fade, c.g * fade, c.b * fade, c.a);
        device.SetLight(i, record);
    }
    device.SetLightCount(n);
}

// Maps world positions to the light's texture space. Range and cookie size are divisors and must
// not be 0; for other light types out is left untouched.
void ComputeLightMatrix(const Light& light, const Matrix4x4f& worldToLight, Matrix4x4f& out)
{
    Matrix4x4f scale;
    switch (light.type)
    {
        case kLightPoint:
            // Scales so that a point at the light's range lies at length 1.
            scale.SetScale(Vector3f(1.0f / light.range, 1.0f / light.range, 1.0f / light.range));
            out = scale * worldToLight;
            return;
        case kLightDirectional:
        {
            Matrix4x4f translate;
            // Moves the light's axis to the middle of the cookie: with a cookie size of 10, a
            // point 5 units to the side gets 5 / 10 + 0.5 = 1, the texture's edge. The depth is
            // flattened to 0.
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0));
            scale.SetScale(Vector3f(1.0f / light.cookieSize, 1.0f / light.cookieSize, 0));
            out = translate * scale * worldToLight;
            return;
        }
        case kLightSpot:
        {
            const float tangent = std::tan(light.spotAngle * 0.5f * 3.14159265358979f / 180.0f);
            Matrix4x4f projection;
            projection.SetIdentity();
            // Makes w grow with depth, so that after the division the cone's edge lies at 0.5 from
            // the axis. At 90 degrees the tangent is 1 and w is 2z / range; on the edge x equals
            // z, so x / range divided by w gives 0.5.
            projection.Get(3, 2) = tangent > 0.0f ? 2.0f * tangent : 0.0f;
            projection.Get(3, 3) = 0.0f;
            scale.SetScale(Vector3f(1.0f / light.range, 1.0f / light.range, 1.0f / light.range));
            out = projection * scale * worldToLight;
            return;
        }
        default:
            return;
    }
}
