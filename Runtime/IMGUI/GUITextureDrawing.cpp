/*
 * Builds and draws textured GUI rectangles and keeps the materials they are drawn with.
 * DrawGUITexture picks a material, has BuildGUITextureGeometry fill vertices and indices, and
 * passes them to DrawGUITextureGeometry, which copies them into the dynamic buffer and draws them
 * for each material pass. The built-in materials are made on demand and remembered by instance ID;
 * the default one and the two clip ones can be replaced through the override functions.
 */
#include "Runtime/IMGUI/GUITextureDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Objects/CachedInstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/VertexData/VertexFormat.h"

namespace guitexture_detail
{
// These channels must match GUIQuadVertex, since its bytes are copied into the buffer as they are:
// 12 for the position, 4 for the colour and 8 for the texture coordinate.
constexpr uint32_t kQuadChannels = kPositionChannelMask | kColorChannelMask | kTexCoord0ChannelMask;
constexpr int kMaterialHideFlags = 13;
CachedInstanceID g_DefaultMaterial;

float PixelEdge(float value)
{
    return std::floor(value + 0.5f);
}
}

using namespace guitexture_detail;

void BuildGUITextureGeometry(const Rectf& r, const Rectf& source, const GUITextureBorders& borders,
                             int32_t imageWidth, int32_t imageHeight, ColorRGBA32 color,
                             std::vector<GUIQuadVertex>& vertices, std::vector<uint16_t>& indices)
{
    // Edges are rounded instead of the size, so neighbouring rectangles with a common edge leave
    // no gap between them.
    const float x0 = PixelEdge(r.x), x1 = PixelEdge(r.x + r.width);
    const float y0 = PixelEdge(r.y), y1 = PixelEdge(r.y + r.height);
    const float uMin = source.x, vMin = source.y, uMax = uMin + source.width, vMax = vMin + source.height;
    vertices.clear();
    indices.clear();
    // A single border that is not zero is enough to take the grid path.
    if (!borders.Any())
    {
        // Screen y grows downwards while v grows upwards, so the bottom edge y1 takes vMin and the
        // top edge y0 takes vMax.
        vertices = {{Vector3f(x0, y1, 0), color, Vector2f(uMin, vMin)},
                    {Vector3f(x1, y1, 0), color, Vector2f(uMax, vMin)},
                    {Vector3f(x0, y0, 0), color, Vector2f(uMin, vMax)},
                    {Vector3f(x1, y0, 0), color, Vector2f(uMax, vMax)}};
        // Both triangles wind the same way as those of AppendNineSliceIndices: lower left, upper
        // left, lower right first.
        indices = {0, 2, 1, 1, 2, 3};
        return;
    }
    // An image size of 0 is taken as 1 to avoid dividing by zero.
    const float w = imageWidth != 0 ? static_cast<float>(imageWidth) : 1.0f;
    const float h = imageHeight != 0 ? static_cast<float>(imageHeight) : 1.0f;
    // Rows run from the bottom of the screen rectangle to its top. For y from 0 to 100, a bottom
    // border of 10 and a 40 texel high image shown whole, the first two rows lie at y 100 and 90
    // with v 0 and 0.25.
    const float ys[4] = {y1, y1 - borders.bottom, y0 + borders.top, y0};
    const float vs[4] = {vMin, vMin + borders.bottom / h, vMax - borders.top / h, vMax};
    const float xs[4] = {x0, x0 + borders.left, x1 - borders.right, x1};
    const float us[4] = {uMin, uMin + borders.left / w, uMax - borders.right / w, uMax};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices.push_back({Vector3f(xs[column], ys[row], 0), color, Vector2f(us[column], vs[row])});
    AppendNineSliceIndices(indices);
}

void AppendNineSliceIndices(std::vector<uint16_t>& indices)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The lower left corner of a cell; the fourth column and row start no cell. The last
            // cell has v = 10 and gives 10, 14, 11, 11, 14, 15. Indices are appended, so a caller
            // that reuses its vector clears it first.
            const uint16_t v = static_cast<uint16_t>(4 * row + column);
            for (uint16_t index : {v, uint16_t(v + 4), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + 4), uint16_t(v + 5)})
                indices.push_back(index);
        }
}

// Made once from the named built-in shader and kept; null while that shader is missing.
Material* GetBuiltinGUIMaterial(const char* shaderName, CachedInstanceID& materialID)
{
    // The slot holds an ID instead of a pointer, so when it no longer resolves to a material a new
    // one is made. The shader name is not compared with what the slot holds, so each shader needs
    // a slot of its own.
    if (Material* material = PPtr<Material>(materialID.Get()).Get())
        return material;
    Shader* shader = GetBuiltinResource<Shader>(shaderName);
    // The slot is left alone here, so the next call looks for the shader again.
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kMaterialHideFlags);
    materialID.Set(material != nullptr ? material->GetInstanceID() : 0);
    return material;
}

Material* GetDefaultGUITextureMaterial()
{
    return GetBuiltinGUIMaterial("Internal-GUITexture.shader", g_DefaultMaterial);
}

void OverrideDefaultGUITextureMaterial(Material* material)
{
    // The override shares its slot with the material made from the shader, so clearing it is
    // enough to have the built-in one made on next use.
    g_DefaultMaterial.Set(material != nullptr ? material->GetInstanceID() : 0);
}

namespace
{
// Unlike the default material's override, these have slots apart from the built-in clip materials,
// which therefore survive an override and come back when it is cleared.
CachedInstanceID g_ClipMaterialOverride;
CachedInstanceID g_ClipTextMaterialOverride;

// The clip materials cut by the clip texture: without it bound they would sample their property's
// default texture, whose grey halves every control's alpha.
Material* WithClipTexture(Material* material)
{
    // Set on every fetch, so the material carries the clip texture that is current at that moment.
    // Fetch the material again for a draw instead of holding on to it.
    if (material != nullptr)
        material->SetTexture(Tintforge::GetPropertyID("_GUIClipTexture"), GetGUIClipTexture());
    return material;
}
}

Material* GetGUIClipMaterial()
{
    // The stored ID decides, not the resolved material: an override that no longer resolves gives
    // null and does not fall back to the built-in one.
    if (g_ClipMaterialOverride.Get() != 0)
        return WithClipTexture(PPtr<Material>(g_ClipMaterialOverride.Get()).Get());
    static CachedInstanceID s_Material;
    return WithClipTexture(GetBuiltinGUIMaterial("Internal-GUITextureClip.shader", s_Material));
}

Material* GetGUIClipTextMaterial()
{
    if (g_ClipTextMaterialOverride.Get() != 0)
        return WithClipTexture(PPtr<Material>(g_ClipTextMaterialOverride.Get()).Get());
    static CachedInstanceID s_Material;
    return WithClipTexture(GetBuiltinGUIMaterial("Internal-GUITextureClipText.shader", s_Material));
}

Material* GetGUIBlitMaterial()
{
    static CachedInstanceID s_Material;
    return GetBuiltinGUIMaterial("Internal-GUITextureBlit.shader", s_Material);
}

void OverrideGUIClipMaterials(Material* clip, Material* clipText)
{
    g_ClipMaterialOverride.Set(clip != nullptr ? clip->GetInstanceID() : 0);
    g_ClipTextMaterialOverride.Set(clipText != nullptr ? clipText->GetInstanceID() : 0);
}

namespace
{
// The share of a stored axis that the image covers at mip level m; 1 when the level is gone.
float PaddedAxisFactor(int imageSize, int storedSize, int m)
{
    // Both sizes are halved with rounding down, so the share can depend on the level: 5 of 8
    // texels is 0.625 at level 0, but 2 of 4 is 0.5 at level 1.
    const int stored = storedSize >> m;
    return stored < 1 ? 1.0f : static_cast<float>(imageSize >> m) / static_cast<float>(stored);
}

constexpr int kTextureDimension2D = 2;

// Clearing the lowest set bit leaves nothing for a power of two: 64 & 63 is 0, while 96 & 95 is
// 64. The first test is needed because 0 would pass the second.
bool IsPowerOfTwoSize(int size) { return size > 0 && (size & (size - 1)) == 0; }
}  // namespace

Vector2f GetGUITextureUVScale(const Texture& texture)
{
    Vector2f scale(texture.GetUVScaleX(), texture.GetUVScaleY());
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    const int storedWidth = texture.GetGLWidth();
    const int storedHeight = texture.GetGLHeight();
    const bool powerOfTwo = IsPowerOfTwoSize(width) && IsPowerOfTwoSize(height);
    const bool padded = storedWidth != width || storedHeight != height;
    // One side that is not a power of two is enough for the correction, provided the stored size
    // differs from the image size.
    if (texture.GetDimension() != kTextureDimension2D || powerOfTwo || !padded)
        return scale;
    // Without mipmaps there is just level 0, whatever the global limit says; a negative limit
    // counts as 0 too.
    const int m = texture.HasMipMap() ? std::max(0, Texture::GetMasterTextureLimit()) : 0;
    scale.x *= PaddedAxisFactor(width, storedWidth, m);
    scale.y *= PaddedAxisFactor(height, storedHeight, m);
    return scale;
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect,
                    const GUITextureBorders& borders, ColorRGBA32 color, Material* material)
{
    // Fetched even when the caller brings a material, so the first call already makes the default
    // one.
    Material* defaultMaterial = GetDefaultGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = defaultMaterial;
    std::vector<GUIQuadVertex> vertices;
    std::vector<uint16_t> indices;
    BuildGUITextureGeometry(screenRect, sourceRect, borders, texture->GetDataWidth(), texture->GetDataHeight(), color,
                            vertices, indices);
    DrawGUITextureGeometry(vertices, indices, *texture, material);
}

void DrawGUITextureGeometry(const std::vector<GUIQuadVertex>& vertices, const std::vector<uint16_t>& indices,
                            Texture& texture, Material* material)
{
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertexData = nullptr;
    void* indexData = nullptr;
    const uint32_t vertexCount = static_cast<uint32_t>(vertices.size());
    const uint32_t indexCount = static_cast<uint32_t>(indices.size());
    // If the buffer has no room to give, the draw is dropped without a message.
    if (!vbo.GetChunk(kQuadChannels, vertexCount, indexCount, 0, &vertexData, &indexData))
        return;
    std::memcpy(vertexData, vertices.data(), vertices.size() * sizeof(GUIQuadVertex));
    std::memcpy(indexData, indices.data(), indices.size() * sizeof(uint16_t));
    // The chunk is handed back once filled and before it is drawn; the counts say how much of it
    // was written.
    vbo.ReleaseChunk(vertexCount, indexCount);

    const FastPropertyName mainTex = Tintforge::GetPropertyID("_MainTex");
    // Texture and scale are set before SetPass applies the material. They stay on it afterwards,
    // so a shared material keeps the values of its latest draw.
    material->SetTexture(mainTex, &texture);
    material->SetTextureScale(mainTex, GetGUITextureUVScale(texture));
    const int passes = material->GetPassCount();
    // A pass that yields no channels is skipped and the others still draw, all from the same
    // chunk.
    for (int pass = 0; pass < passes; ++pass)
        if (const VertexChannelBinding* channels = material->SetPass(pass))
            vbo.DrawChunk(*channels);
}
