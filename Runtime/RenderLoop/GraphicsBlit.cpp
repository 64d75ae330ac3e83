/*
 * Draws a textured quad over the whole render target with a given material. Blit opens a frame if
 * none is running, binds the destination, hands the source to the material and draws the quad once
 * per requested pass. BlitWithCopyMaterial does the same with a shared copy material, which
 * GetBlitCopyMaterial creates on demand and finds again by its instance ID.
 */
#include "Runtime/RenderLoop/GraphicsBlit.h"

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/GfxMatricesScope.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ImageFilters.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/RenderTexture.h"

namespace graphicsblit_detail
{
constexpr int kHiddenAndDontSave = 13;
constexpr int kLightmapFormatScaled = 6;
// Kept as an instance ID and not as a pointer, so a material destroyed in the meantime resolves to
// null and is created anew.
int32_t g_CopyMaterial = 0;

// Ends a frame that the blit began itself, however it leaves.
class FrameScope
{
public:
    // A blit made inside a running frame finds m_Began false and leaves that frame for its owner
    // to end.
    explicit FrameScope(GfxDevice& device) : m_Device(device), m_Began(!device.IsInsideFrame())
    {
        if (m_Began)
            m_Device.BeginFrame();
    }
    ~FrameScope()
    {
        if (m_Began)
            m_Device.EndFrame();
    }
    // A copy would end the same frame a second time.
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Began;
};

void BindDestination(RenderTexture* destination)
{
    // The active texture has to be read before the new surfaces are bound, because its sample
    // count decides whether a resolve is requested.
    RenderTexture* active = GetActiveRenderTexture();
    const bool multisampled = active != nullptr && active->GetAntiAliasing() > 1;
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetRenderTargetSurfaces(destination, color, depth);
    RenderTexture* textures[1] = {destination};
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, multisampled ? kRTResolveBoundTextures : 0);
    // Conversion on write is only on in linear colour space, for the back buffer (null) or a
    // texture that has sRGB read and write.
    const bool srgb = IsLinearColorSpace() && (destination == nullptr || destination->GetSRGBReadWrite());
    if (GfxDevice* device = GetGfxDevice())
        device->SetSRGBWrite(srgb);
}

void DrawQuad(GfxDevice& device, float u, float v, bool flipped)
{
    // a is the v coordinate at the quad's lower edge and b the one at its upper edge. With v = 1
    // an upright source gets 0 and 1, a flipped one 1 and 0.
    const float a = flipped ? v : 0.0f;
    const float b = flipped ? 0.0f : v;
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1, 1, 1, 1);
    device.ImmediateTexCoordAll(0, a, 0);
    device.ImmediateVertex(0, 0, 0.1f);
    device.ImmediateTexCoordAll(0, b, 0);
    device.ImmediateVertex(0, 1, 0.1f);
    device.ImmediateTexCoordAll(u, b, 0);
    device.ImmediateVertex(1, 1, 0.1f);
    device.ImmediateTexCoordAll(u, a, 0);
    device.ImmediateVertex(1, 0, 0.1f);
    device.ImmediateEnd();
}
}  // namespace graphicsblit_detail

using namespace graphicsblit_detail;

void Graphics::Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    FrameScope frame(*device);
    RenderTexture* active = GetActiveRenderTexture();
    if (setTarget || (active != nullptr && active->GetAntiAliasing() > 1))
        BindDestination(destination);

    bool flipped = false;
    float u = 1.0f, v = 1.0f;
    if (source != nullptr)
    {
        // Looked up at each use: names get new IDs when the engine starts again in this process.
        const FastPropertyName mainTex = Tintforge::GetPropertyID("_MainTex");
        if (material.HasProperty(mainTex))
            material.SetTexture(mainTex, source);
        // A negative texel height marks a source stored upside down.
        flipped = source->GetTexelSizeY() < 0.0f;
        if (source->GetLightmapFormat() == kLightmapFormatScaled && source->GetGLWidth() > 0 &&
            source->GetGLHeight() > 0)
        {
            // Only part of such a texture holds the image, so the coordinates stop at its edge:
            // 600 used texels in a width of 1024 give u = 0.586. The size checks above prevent a
            // division by zero.
            u = static_cast<float>(source->GetDataWidth()) / static_cast<float>(source->GetGLWidth());
            v = static_cast<float>(source->GetDataHeight()) / static_cast<float>(source->GetGLHeight());
        }
    }

    const int passCount = material.GetPassCount();
    // The target binding and the material's texture are already changed at this point, and an
    // invalid pass only prevents the drawing.
    if (pass < -1 || pass >= passCount)
    {
        ErrorString("Invalid pass number for Graphics.Blit");
        return;
    }
    GfxMatricesScope matrices(*device);
    // The depth range of -1 to 100 encloses the quad, which DrawQuad places at 0.1.
    LoadFullScreenOrtho(0, *device, -1.0f, 100.0f);
    // For a material with three passes, -1 runs passes 0 to 2, and 1 runs pass 1 alone.
    const int first = pass == -1 ? 0 : pass;
    const int last = pass == -1 ? passCount : pass + 1;
    for (int i = first; i < last; ++i)
        if (material.SetPass(i, 0) != nullptr)
            DrawQuad(*device, u, v, flipped);
}

// Tries the kept material first, then the shader by name, then the built-in resource.
Material* GetBlitCopyMaterial()
{
    if (Material* kept = CastResolvedObject<Material>(ResolveInstanceID(g_CopyMaterial)))
        return kept;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader("Hidden/BlitCopy");
    if (shader == nullptr)
        shader = GetBuiltinResource<Shader>("Internal-BlitCopy.shader");
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kHiddenAndDontSave);
    // After a failed creation the ID is 0, so the next call tries again.
    g_CopyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void BlitWithCopyMaterial(Texture* source, RenderTexture* destination)
{
    if (Material* material = GetBlitCopyMaterial())
        Graphics::Blit(source, destination, *material, -1, true);
}
