/*
 * Draws the camera's lights into one light buffer, testing them against the depth and stencil the
 * base pass left in the camera target. RenderLightBuffer publishes the scene textures and camera
 * values, then sends the lights one by one through RenderLightToBuffer, which sets the light's
 * shader values, renders its shadow and draws its shape. The helpers share a LightingRun, whose
 * light buffer is taken when the first light is drawn. The base pass must have run before, because
 * the draws compare its stencil marks. Device matrices and the wireframe mode are put back at the
 * end.
 */
#include "Runtime/RenderLoop/LightPrepassLighting.h"

#include <cmath>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/ForwardLightSet.h"
#include "Runtime/RenderLoop/HiddenMaterial.h"
#include "Runtime/RenderLoop/ImageFilters.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowKeywords.h"
#include "Runtime/RenderLoop/ShadowMapRenderer.h"
#include "Runtime/RenderLoop/ShadowScreenBlur.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace lightprepasslighting_detail
{
// Stencil bits the base pass writes: the object is drawn by the pre-pass, takes real-time light
// from baked lights, lies beyond the shadow distance; bit 4 marks the inside of a light volume.
constexpr int kStencilPrepassObject = 0x80;
constexpr int kStencilBakedLit = 0x40;
// The base pass writes with mask 0xEF, which leaves this bit out, so marking a volume and zeroing
// it again cannot disturb the object bits.
constexpr int kStencilVolume = 0x10;
constexpr int kBindKeepDepth = 4;

// The value that stands for no light: black in the HDR buffer, white in the other.
// SetLightBufferGlobals falls back to the same two colours when there is no buffer, so the two
// places must agree.
ColorRGBA ClearColorFor(bool hdr)
{
    return hdr ? ColorRGBA(0, 0, 0, 0) : ColorRGBA(1, 1, 1, 1);
}

// Binds the light buffer's colour with the camera target's depth and stencil.
void BindWithTargetDepth(RenderTexture* texture, RenderTexture* target)
{
    // The light buffer is taken without a depth buffer of its own, so the target's depth surface
    // is bound beside it; otherwise the lights would have no scene depth or stencil marks to test.
    // The target's colour surface is fetched but not bound.
    RenderSurfaceHandle color = texture->GetColorSurface(), targetColor = nullptr, depth = nullptr;
    GetRenderTargetSurfaces(target, targetColor, depth);
    RenderTexture* textures[1] = {texture};
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, kBindKeepDepth);
}

// A size of -1 asks for a camera-size buffer. Returns null when there is no pool or the pool has
// no texture to give; otherwise the caller holds the buffer until it goes back to the pool.
RenderTexture* TakeLightBuffer(int size, bool hdr)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    const int format = hdr ? kRTFormatDefaultHDR : kRTFormatARGB32;
    RenderTexture* buffer = pool->Get(size, size, 0, format, 0, kRTReadWriteLinear, 1);
    if (buffer == nullptr)
        return nullptr;
    buffer->SetFilterMode(0);
    buffer->ApplySettings();
    if (!buffer->IsCreated())
        buffer->Create();
    return buffer;
}

// State the helpers share during one RenderLightBuffer call. The view and projection are those
// found on the device at the start; quads, shadow maps and the shadow collection replace them
// there, and these copies put them back.
struct LightingRun
{
    const PrepassLightingInput* input = nullptr;
    GfxDevice* device = nullptr;
    Material* material = nullptr;
    RenderTexture* lightBuffer = nullptr;
    Matrix4x4f view, projection;
    // The camera's shadow cull data, which each light's shadow map may change.
    ShadowCullData shadowCull;
    DeviceStencilState* disabledStencil = nullptr;
};

// Layer bits of the lights' excluded layers that have a stencil bit.
int ExcludedLayerBits(const LayerStencilMap* layers, uint32_t cullingMask)
{
    if (cullingMask == 0xFFFFFFFFu || layers == nullptr)
        return 0;
    int bits = 0;
    // A layer without a stencil bit (-1) adds nothing. If a light leaves out layer 8 and the map
    // gives that layer bit 3, the result is 8, and the light's stencil test then demands that this
    // bit be zero.
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && layers->bits[layer] >= 0)
            bits |= 1 << layers->bits[layer];
    return bits;
}

// The camera-space point seen at a viewport position at the given distance along the view.
Vector3f ViewportToCameraSpace(const Matrix4x4f& projection, float x, float y, float distance)
{
    const float ndcX = 2.0f * x - 1.0f, ndcY = 2.0f * y - 1.0f;
    // An element of 1 here means an orthographic projection, where the distance does not change x
    // and y. In the perspective case they grow with it: with a first element of 1 and no offset, x
    // = 0.75 gives 0.5 in device coordinates and, at distance 10, a camera-space x of 5.
    if (projection.Get(3, 3) == 1.0f)
        return Vector3f((ndcX - projection.Get(0, 3)) / projection.Get(0, 0),
                        (ndcY - projection.Get(1, 3)) / projection.Get(1, 1), -distance);
    return Vector3f((ndcX + projection.Get(0, 2)) * distance / projection.Get(0, 0),
                    (ndcY + projection.Get(1, 2)) * distance / projection.Get(1, 1), -distance);
}

// Draws the light's screen rectangle under a 0 to 1 orthographic projection, so viewport positions
// serve directly as vertices. The perspective projection is still needed for the corner points,
// which is why they come from run.projection and not from the device.
void DrawLightQuad(LightingRun& run, const ActiveLight& light)
{
    GfxDevice& device = *run.device;
    const Rectf& r = light.screenRect;
    const float distance = run.input->camera->GetNear() * 1.001f;
    Matrix4x4f ortho;
    ortho.SetOrtho(0, 1, 0, 1, 0, run.input->camera->GetFar());
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(identity);
    const float corners[4][2] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        const Vector3f point = ViewportToCameraSpace(run.projection, corner[0], corner[1], distance);
        // The normal slot carries no surface normal but the camera-space point seen at the corner,
        // just beyond the near plane.
        device.ImmediateNormal(point.x, point.y, point.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
    device.SetProjectionMatrix(run.projection);
    device.SetViewMatrix(run.view);
}

// A light without a mesh name becomes a quad. A named mesh that cannot be loaded, or whose pass
// did not apply, draws nothing. The channels argument serves just for that null test; the mesh is
// fed through GetLightVolumeChannels.
void DrawLightShape(LightingRun& run, const ActiveLight& light, const VertexChannelBinding* channels)
{
    const char* meshName = GetLightVolumeMeshName(light);
    Mesh* mesh = meshName != nullptr ? GetBuiltinResource<Mesh>(meshName) : nullptr;
    if (mesh == nullptr || channels == nullptr)
    {
        if (meshName == nullptr)
            DrawLightQuad(run, light);
        return;
    }
    const Light& source = *light.light;
    Matrix4x4f world;
    if (source.type == kLightPoint)
    {
        world.SetScale(Vector3f(source.range, source.range, source.range));
        world.Get(0, 3) = source.position.x;
        world.Get(1, 3) = source.position.y;
        world.Get(2, 3) = source.position.z;
    }
    else
    {
        // The light's matrix without scale: the inverse of its world-to-light rotation and translation.
        Matrix4x4f lightToWorld;
        source.worldToLight.InvertAffine(lightToWorld);
        // Dividing the range by the cotangent multiplies it by the tangent of half the spot angle,
        // the half-width of the cone at its far end. A 90 degree spot with range 10 has cotangent
        // 1 and is scaled by 10 on all axes; at 60 degrees the width scale is about 5.77.
        const float cotangent = 1.0f / std::tan(source.spotAngle * 0.5f * 3.14159265358979f / 180.0f);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(source.range / cotangent, source.range / cotangent, source.range));
        // The scale must act first, in the light's own space, before the light is turned and moved
        // into the world.
        world = lightToWorld * scale;
    }
    DrawMeshWithMatrix(GetLightVolumeChannels(run.device->GetRenderer()), *mesh, world, -1, 1);
}

// Gives front and back faces the same functions and operations, so which faces are drawn is
// decided by the cull mode alone.
DeviceStencilState* MakeStencil(GfxDevice& device, int readMask, int writeMask, int compare, int passOp, int failOp,
                                int depthFailOp)
{
    GfxStencilState state;
    state.stencilEnable = 1;
    state.readMask = static_cast<uint8_t>(readMask);
    state.writeMask = static_cast<uint8_t>(writeMask);
    state.stencilFuncFront = state.stencilFuncBack = static_cast<uint8_t>(compare);
    state.stencilPassOpFront = state.stencilPassOpBack = static_cast<uint8_t>(passOp);
    state.stencilFailOpFront = state.stencilFailOpBack = static_cast<uint8_t>(failOp);
    state.stencilZFailOpFront = state.stencilZFailOpBack = static_cast<uint8_t>(depthFailOp);
    return device.CreateStencilState(state);
}

void SetDepthAndCulling(GfxDevice& device, int cull, int depthFunc)
{
    GfxRasterState raster;
    raster.cullMode = cull;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthState depth;
    // Lights test the scene's depth but never write it, as the lights after them test the same
    // buffer.
    depth.depthWrite = 0;
    depth.depthFunc = static_cast<uint8_t>(depthFunc);
    device.SetDepthState(device.CreateDepthState(depth));
}

// Marks the light volume's inside (bit 4) where the scene lies within it, writing no colour.
void MarkLightVolume(LightingRun& run, const ActiveLight& light, int layerBits)
{
    GfxDevice& device = *run.device;
    // The pass is applied first, so that the blend, raster, depth and stencil states set below
    // replace whatever it brought.
    const VertexChannelBinding* channels = run.material->SetPass(0);
    GfxBlendState blend;
    blend.renderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    SetDepthAndCulling(device, kCullOff, kFuncLessEqual);
    // Both face sides are drawn and each face hidden behind the scene flips the bit. A scene point
    // inside the volume hides only the back face: one flip, marked. A point in front of the volume
    // hides both faces: two flips, back to zero. A point behind it hides none. With excluded
    // layers, pixels whose stencil equals the reference fail the compare and stay unmarked.
    device.SetStencilState(MakeStencil(device, 0xFF, kStencilVolume, layerBits != 0 ? kFuncNotEqual : kFuncAlways,
                                       kStencilOpKeep, kStencilOpKeep, kStencilOpInvert),
                           layerBits | 0xC0);
    DrawLightShape(run, light, channels);
    // Colour writes come back on here, or the light's own draw would leave the buffer untouched.
    blend.renderTargetWriteMask = kColorWriteAll;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
}

// The main directional light's map compared at every pixel's world position, rebuilt from the scene's
// depth, into a camera-size texture drawn with the target's depth and stencil.
RenderTexture* CollectScreenShadows(LightingRun& run, RenderTexture& map)
{
    static int32_t s_CollectMaterial = 0;
    Material* collect = FindOrCreateHiddenMaterial(s_CollectMaterial, "Hidden/Internal-PrePassCollectShadows",
                                                   "Internal-PrePassCollectShadows.shader");
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (collect == nullptr || pool == nullptr)
        return nullptr;
    RenderTexture* screen = pool->Get(-1, -1, 0, kRTFormatARGB32, 0, kRTReadWriteLinear, 1);
    if (screen == nullptr)
        return nullptr;
    if (!screen->IsCreated())
        screen->Create();
    GfxDevice& device = *run.device;
    BindWithTargetDepth(screen, run.input->target);
    // Clears colour alone; the depth and stencil bound here are the camera target's and are still
    // needed by the lights.
    device.Clear(kClearColor, ColorRGBA(1, 0, 1, 0), 1.0f, 0);
    LoadFullScreenOrtho(0, device, -1.0f, 100.0f);
    collect->SetTexture(Tintforge::GetPropertyID("_ShadowMapTexture"), &map);
    // If the pass does not apply, the texture is returned as cleared, not as null.
    if (collect->SetPass(0) != nullptr)
    {
        // Each corner carries the camera-space point of the far plane seen there.
        const float farClip = run.input->camera->GetFar();
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
        {
            const Vector3f ray = ViewportToCameraSpace(run.projection, corner[0], corner[1], farClip);
            device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
            device.ImmediateNormal(ray.x, ray.y, ray.z);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    return screen;
}

// Renders the light's shadow map and hands its result to the lighting material: the map itself for
// spot, point and area lights, the collected (and for soft shadows blurred) screen-space texture for
// a directional light. Null, with the shadows-off keywords, when the light draws no shadow.
RenderTexture* RenderLightShadows(LightingRun& run, const ActiveLight& active)
{
    const PrepassLightingInput& input = *run.input;
    const Light& light = *active.light;
    // Leaves before any device state but the keywords has changed, so the light buffer is still
    // bound and needs no rebinding on this path. Empty receiver bounds mean that no shadow could
    // be seen.
    if (!active.shadows || input.shadowCull == nullptr || input.scene == nullptr || input.qualityShadows == 0 ||
        input.receiverBounds.IsEmpty())
    {
        SetShadowsOffKeywords();
        return nullptr;
    }
    GfxDevice& device = *run.device;
    // Quality level 1 turns soft shadows into hard ones; a light without shadows keeps its own
    // type.
    const int shadowType = input.qualityShadows == 1 && light.shadowType != kShadowNone ? kShadowHard : light.shadowType;
    SetShadowKeywords(light.type, shadowType, false, input.softShadows);
    device.SetViewMatrix(run.view);
    // The stencil test of the light drawn before would otherwise also apply to the shadow map's
    // draws.
    device.SetStencilState(run.disabledStencil, 0);
    Matrix4x4f matrices[4];
    // May change run.shadowCull, so the split spheres and distances are read from it only after
    // this call.
    RenderTexture* shadow =
        RenderShadowMap(run.shadowCull, active, input.receiverBounds, *input.scene, input.cullingMask, matrices);
    if (shadow != nullptr)
    {
        // The first component is what remains of the light in full shadow: a strength of 0.8 gives
        // 0.2.
        SetBuiltinVector(device, "_LightShadowData", Vector4f(1.0f - light.shadowStrength, 0, 0, 0));
        SetBuiltinMatrix(device, "_World2Shadow", matrices[0]);
        if (light.type == kLightDirectional)
        {
            Vector4f spheres[4];
            for (int i = 0; i < 4; ++i)
                spheres[i] = Vector4f(run.shadowCull.splitSpheres[i][0], run.shadowCull.splitSpheres[i][1],
                                      run.shadowCull.splitSpheres[i][2], run.shadowCull.splitSpheres[i][3]);
            SetCascadeShaderParams(device, matrices, run.shadowCull.splitDistances, spheres);
            SetShadowKeywords(light.type, shadowType, true, input.softShadows);
            RenderTexture* screen = CollectScreenShadows(run, *shadow);
            // The cascade map has been read into the screen texture by now, so it goes back to the
            // pool and the screen texture takes its place as the result. That may be null, which
            // ends in the shadows-off branch below.
            GetTemporaryRenderTexturePool()->Release(shadow);
            shadow = screen;
            if (shadow != nullptr && shadowType == kShadowSoft && input.softShadows)
                shadow = BlurScreenShadows(*shadow, input.camera->GetFar(), light.shadowSoftness,
                                           light.shadowSoftnessFade);
        }
    }
    if (shadow != nullptr)
    {
        // Half a texel of the texture the lighting pass will read, used with four sign pairs as
        // sample offsets. For a width of 1024 the horizontal step is 0.5 / 1024, about 0.00049.
        const float u = 0.5f / float(shadow->GetDataWidth()), v = 0.5f / float(shadow->GetDataHeight());
        SetBuiltinVector(device, "_ShadowOffsets0", Vector4f(-u, -v, 0, 0));
        SetBuiltinVector(device, "_ShadowOffsets1", Vector4f(u, -v, 0, 0));
        SetBuiltinVector(device, "_ShadowOffsets2", Vector4f(-u, v, 0, 0));
        SetBuiltinVector(device, "_ShadowOffsets3", Vector4f(u, v, 0, 0));
        run.material->SetTexture(Tintforge::GetPropertyID("_ShadowMapTexture"), shadow);
    }
    else
        SetShadowsOffKeywords();
    // Rendering and collecting shadows bound other targets and matrices. The light buffer, view
    // and projection must be back before the light is drawn, whether or not a shadow came out.
    BindWithTargetDepth(run.lightBuffer, input.target);
    device.SetViewMatrix(run.view);
    device.SetProjectionMatrix(run.projection);
    SetDeviceClipPlanes(device);
    device.SetNormalizationBackface(0, false);
    return shadow;
}

void SetLightValues(LightingRun& run, const Light& light)
{
    GfxDevice& device = *run.device;
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    // The light keywords exclude one another, so the whole range is cleared before this light's
    // own is enabled.
    for (int k = kLightKeywordSpot; k <= kLightKeywordPointCookie; ++k)
        keywords.Disable(k);
    keywords.Enable(light.keyword);
    Vector4f color(light.color.r, light.color.g, light.color.b, light.color.a);
    // The conversion comes before the scaling, so the intensity acts on the linear colour and is
    // not bent by the gamma curve.
    if (run.input->linear)
        color = GammaToLinearSpaceRGB(color);
    const float scale = light.intensity * 2.0f;
    Tintforge::PropertySheet& globals = Tintforge::GetGlobalProperties();
    globals.SetVector(Tintforge::GetPropertyID("_LightColor"),
                      Vector4f(color.x * scale, color.y * scale, color.z * scale, color.w * scale));
    Matrix4x4f lightMatrix;
    ComputeLightMatrix(light, light.worldToLight, lightMatrix);
    SetBuiltinMatrix(device, "_LightMatrix0", lightMatrix);
    // A range of zero or less counts as 1, which keeps the inverse square below finite. A range of
    // 10 gives 0.01.
    const float range = light.range > 0.0f ? light.range : 1.0f;
    globals.SetVector(Tintforge::GetPropertyID("_LightPos"),
                      Vector4f(light.position.x, light.position.y, light.position.z, 1.0f / (range * range)));
    globals.SetVector(Tintforge::GetPropertyID("_LightDir"), Vector4f(light.forward.x, light.forward.y, light.forward.z, 0.0f));
    if (Texture* cookie = CastResolvedObject<Texture>(ResolveInstanceID(light.cookie)))
        run.material->SetTexture(Tintforge::GetPropertyID("_LightTexture0"), cookie);
    if (Texture2D* attenuation = GetAttenuationTexture())
        run.material->SetTexture(Tintforge::GetPropertyID("_LightTextureB0"), attenuation);
}

// The light's screen-space shadow texture when it is the main light (the caller keeps it), else null.
RenderTexture* RenderLightToBuffer(LightingRun& run, const ActiveLight& active, bool isMain)
{
    GfxDevice& device = *run.device;
    const PrepassLightingInput& input = *run.input;
    const Light& light = *active.light;
    // 0 stands for a light without baked lighting. An area light is treated as mode 2 whatever its
    // own setting.
    const int lightmapMode = light.type == kLightArea ? 2 : (light.actuallyLightmapped ? light.lightmappingMode : 0);
    // Taken and cleared once, by the first light that gets here; later lights add to it. If the
    // pool gives none, this light is dropped and the next one tries again.
    if (run.lightBuffer == nullptr)
    {
        run.lightBuffer = TakeLightBuffer(-1, input.hdr);
        if (run.lightBuffer == nullptr)
            return nullptr;
        BindWithTargetDepth(run.lightBuffer, input.target);
        device.Clear(kClearColor, ClearColorFor(input.hdr), 1.0f, 0);
    }
    SetLightValues(run, light);
    const bool asQuad = (active.intersectsNear && active.intersectsFar) || light.type == kLightDirectional;
    Tintforge::GetGlobalProperties().SetFloat(Tintforge::GetPropertyID("_LightAsQuad"), asQuad ? 1.0f : 0.0f);
    RenderTexture* shadow = RenderLightShadows(run, active);

    // Baked lights light again only the objects marked as taking real-time light from them.
    int passValues[2] = {0, 0};
    int passCount = 1;
    // Mode 1 without dual lightmaps needs one draw, for objects marked 0x40. Other baked modes
    // draw twice: first those objects, then, with value 0, the lightmapped ones.
    if (lightmapMode == 1 && !input.dualLightmaps)
        passValues[0] = kStencilBakedLit;
    else if (lightmapMode != 0)
    {
        passValues[0] = kStencilBakedLit;
        passCount = 2;
    }
    const bool local = light.type == kLightSpot || light.type == kLightPoint;
    // Counting flips needs both sides of the volume, so a shape cut by the near or far plane
    // cannot be marked. Baked modes are left out too; the light's draw zeroes the mark, and a
    // second draw would find none.
    const bool stencilVolume = !active.intersectsNear && !active.intersectsFar && lightmapMode == 0 && local;
    const int layerBits = ExcludedLayerBits(input.layers, active.cullingMask);
    if (stencilVolume)
        MarkLightVolume(run, active, layerBits);
    const Vector4f& fade = input.shadowFade;
    const bool hdrPass = run.material->GetPassCount() >= 2 && input.hdr;
    for (int i = 0; i < passCount; ++i)
    {
        // The first draw puts the fade's z and w into the shadow data, the second into the
        // lightmap fade, so real-time shadow and lightmap trade places between the two.
        const bool first = lightmapMode == 0 || i == 0;
        SetBuiltinVector(device, "zelvo_LightmapFade", Vector4f(fade.x, fade.y, first ? 0 : fade.z, first ? 0 : fade.w));
        SetBuiltinVector(device, "_LightShadowData",
                         Vector4f(1.0f - light.shadowStrength, fade.y, first ? fade.z : 0, first ? fade.w : 0));
        const VertexChannelBinding* channels = run.material->SetPass(hdrPass ? 1 : 0);
        // The masks choose the objects: 0x80 takes any pre-pass object, 0xC0 with reference 0xC0
        // those marked for real-time light, 0xE0 with reference 0x80 lightmapped ones within the
        // shadow distance. Excluded layer bits join the mask but not the reference, so they must
        // be zero.
        int readMask = (i != 0 && lightmapMode != 0) ? 0xE0 : (lightmapMode != 0 ? 0xC0 : kStencilPrepassObject);
        readMask |= layerBits;
        int reference = passValues[i] + kStencilPrepassObject;
        if (stencilVolume)
            device.SetStencilState(MakeStencil(device, readMask | kStencilVolume, kStencilVolume, kFuncEqual,
                                               kStencilOpZero, kStencilOpZero, kStencilOpZero),
                                   reference | kStencilVolume);
        else
            device.SetStencilState(
                MakeStencil(device, readMask, 0xFF, kFuncEqual, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep), reference);
        // When the near plane cuts the volume, its front faces may be clipped away. The back faces
        // are drawn instead, lighting pixels whose scene depth lies in front of them. Otherwise
        // the front faces light what lies behind them.
        if (active.intersectsNear && !active.intersectsFar && local)
            SetDepthAndCulling(device, kCullFront, kFuncGreater);
        else
            SetDepthAndCulling(device, kCullBack, kFuncLessEqual);
        DrawLightShape(run, active, channels);
    }
    // The draws that read this map are done. Only the main light's texture outlives the function,
    // held by the caller.
    if (shadow != nullptr && !isMain)
    {
        GetTemporaryRenderTexturePool()->Release(shadow);
        shadow = nullptr;
    }
    return shadow;
}
// What the lighting shader needs to rebuild world positions from the scene's depth.
void SetCameraValues(GfxDevice& device, Camera& camera)
{
    const float nearClip = camera.GetNear(), farClip = camera.GetFar();
    SetBuiltinVector(device, "_ProjectionParams", Vector4f(1.0f, nearClip, farClip, 1.0f / farClip));
    // These turn a depth d from 0 to 1 into a distance: with near 1 and far 100, x = -99 and y =
    // 100, so 1 / (x * d + y) gives 0.01 at the near plane and 1 at the far plane. Dividing both
    // by far yields camera units instead.
    const float x = 1.0f - farClip / nearClip, y = farClip / nearClip;
    SetBuiltinVector(device, "_ZBufferParams", Vector4f(x, y, x / farClip, y / farClip));
    SetBuiltinMatrix(device, "_CameraToWorld", camera.GetCameraToWorldMatrix());
    const Vector3f position = camera.GetPosition();
    SetBuiltinVector(device, "_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 1.0f));
}
}  // namespace lightprepasslighting_detail

using namespace lightprepasslighting_detail;

const char* GetLightVolumeMeshName(const ActiveLight& light)
{
    if (light.light == nullptr || (light.intersectsNear && light.intersectsFar))
        return nullptr;
    // A sphere taller than a quarter of the viewport gets the finer mesh; at exactly 0.25 the
    // coarse one is still used.
    if (light.light->type == kLightPoint)
        return light.screenRect.height > 0.25f ? "icosphere.fbx" : "icosahedron.fbx";
    if (light.light->type == kLightSpot)
        return "pyramid.fbx";
    return nullptr;
}

VertexChannelBinding GetLightVolumeChannels(int deviceRenderer)
{
    constexpr int kMetalNormalInput = 3;
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    if (deviceRenderer == kGfxRendererMetal)
        channels.Bind(kVertexChannelNormal, kMetalNormalInput);
    return channels;
}

RenderTexture* RenderLightBuffer(const PrepassLightingInput& input, const ActiveLightList* lights,
                                 RenderTexture** mainShadow)
{
    // Set before the early returns, so the caller never reads a stale pointer.
    if (mainShadow != nullptr)
        *mainShadow = nullptr;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || input.camera == nullptr)
        return nullptr;
    static int32_t s_LightingMaterial = 0;
    LightingRun run;
    run.input = &input;
    run.device = device;
    run.material =
        FindOrCreateHiddenMaterial(s_LightingMaterial, "Hidden/Internal-PrePassLighting", "Internal-PrePassLighting.shader");
    Tintforge::PropertySheet& globals = Tintforge::GetGlobalProperties();
    if (input.normals != nullptr)
    {
        if (input.depth != nullptr)
            input.depth->SetGlobalProperty(Tintforge::GetPropertyID("_CameraDepthTexture"));
        // The target's depth buffer is read as a texture where the device packs it with stencil.
        else if (GetDeviceCaps().hasStencilWithDepthTexture && input.target != nullptr)
            globals.SetTextureWithSize(Tintforge::GetPropertyID("_CameraDepthTexture"), input.target->GetDepthTextureID(),
                                       input.normals->GetDataWidth(), input.normals->GetDataHeight(),
                                       input.target->GetTexelSizeX(), input.target->GetTexelSizeY(), 1.0f, 1.0f);
        globals.SetTexture(Tintforge::GetPropertyID("_CameraNormalsTexture"), input.normals);
    }
    SetCameraValues(*device, *input.camera);
    const bool wireframe = device->GetWireframe();
    // Light shapes must fill their pixels even when the scene is shown as wireframe; the setting
    // is put back at the end.
    device->SetWireframe(false);
    device->SetNormalizationBackface(0, false);
    run.view = device->GetViewMatrix();
    run.projection = device->GetProjectionMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetWorldMatrix(identity);
    GfxStencilState disabled;
    run.disabledStencil = device->CreateStencilState(disabled);
    if (input.shadowCull != nullptr)
        run.shadowCull = *input.shadowCull;
    // Bounds of a single flat receiver still enclose it.
    PrepassLightingInput widened = input;
    // Empty bounds stay empty, because RenderLightShadows takes that as the sign to skip shadow
    // maps.
    if (!widened.receiverBounds.IsEmpty())
    {
        widened.receiverBounds.min -= Vector3f(0.01f, 0.01f, 0.01f);
        widened.receiverBounds.max += Vector3f(0.01f, 0.01f, 0.01f);
    }
    run.input = &widened;
    if (lights != nullptr && run.material != nullptr)
    {
        // Without a main light the index lies past the end, so the loop skips nothing and the
        // block after it does not run. The main light is drawn without the onScreen test.
        const size_t mainIndex = lights->hasMainLight ? 0 : lights->lights.size();
        for (size_t i = 0; i < lights->lights.size(); ++i)
            if (i != mainIndex && lights->lights[i].onScreen && lights->lights[i].light != nullptr)
                RenderLightToBuffer(run, lights->lights[i], false);
        if (mainIndex < lights->lights.size() && lights->lights[mainIndex].light != nullptr)
        {
            RenderTexture* shadow = RenderLightToBuffer(run, lights->lights[mainIndex], true);
            if (mainShadow != nullptr)
                *mainShadow = shadow;
            else if (shadow != nullptr)
                GetTemporaryRenderTexturePool()->Release(shadow);
        }
    }
    SetShadowsOffKeywords();
    const Vector4f& fade = input.shadowFade;
    // The two-draw lights changed this value, so it is set again for the passes that follow.
    SetBuiltinVector(*device, "zelvo_LightmapFade",
                     input.dualLightmaps ? fade : Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    device->SetStencilState(run.disabledStencil, 0);
    if (run.lightBuffer == nullptr)
    {
        // No light was drawn, or no buffer could be had. Since one colour fills it, a tiny texture
        // reads the same as a camera-size one.
        constexpr int kEmptyLightBufferSize = 16;
        run.lightBuffer = TakeLightBuffer(kEmptyLightBufferSize, false);
        if (run.lightBuffer != nullptr)
        {
            RenderTexture::SetActive(run.lightBuffer, 0, -1, 0);
            device->Clear(kClearColor, ClearColorFor(input.hdr), 1.0f, 0);
        }
    }
    device->SetWorldMatrix(savedWorld);
    device->SetViewMatrix(run.view);
    device->SetProjectionMatrix(run.projection);
    device->SetWireframe(wireframe);
    return run.lightBuffer;
}
