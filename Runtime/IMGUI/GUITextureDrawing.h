#pragma once
// Draws one textured, tinted rectangle in GUI pixels (y down), optionally as
// a nine-slice with fixed-size borders, through the device's dynamic vertex
// buffer with the current matrices, once per pass of the material.

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Material;
class Texture;

// 24 bytes: position, packed colour, one texture coordinate.
struct GUIQuadVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(GUIQuadVertex) == 24, "the dynamic buffer takes 24-byte vertices");

struct GUITextureBorders
{
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    bool Any() const { return left != 0 || right != 0 || top != 0 || bottom != 0; }
};

// The rectangle snapped to whole pixels: 4 vertices without borders, a 4 × 4 grid with any.
void BuildGUITextureGeometry(const Rectf& screenRect, const Rectf& sourceRect, const GUITextureBorders& borders,
                             int32_t imageWidth, int32_t imageHeight, ColorRGBA32 color,
                             std::vector<GUIQuadVertex>& vertices, std::vector<uint16_t>& indices);

// The 54 indices of a 4 × 4 vertex grid, rows one after another.
void AppendNineSliceIndices(std::vector<uint16_t>& indices);

// A null material draws with the default GUI texture material; a null texture is an error.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect,
                    const GUITextureBorders& borders, ColorRGBA32 color, Material* material);

// Draws built geometry once per pass of the material with the texture as "_MainTex"; no material
// draws nothing.
void DrawGUITextureGeometry(const std::vector<GUIQuadVertex>& vertices, const std::vector<uint16_t>& indices,
                            Texture& texture, Material* material);

// The texture's UV scale; for a non-power-of-two 2D texture the device stores padded, times the
// share of the stored size its image covers (at the global mip limit when it has mipmaps).
Vector2f GetGUITextureUVScale(const Texture& texture);

// Made from the built-in "Internal-GUITexture.shader" on first use; null while that shader is missing.
Material* GetDefaultGUITextureMaterial();
// Serves this material as the default one (tools and tests without the default resources file);
// null makes it again from the built-in shader on next use.
void OverrideDefaultGUITextureMaterial(Material* material);
// Style backgrounds and images, cut off by the GUI clip texture.
Material* GetGUIClipMaterial();
// Copies textures without blending.
Material* GetGUIBlitMaterial();
// Style text, cut off likewise, coloured by "_Color".
Material* GetGUIClipTextMaterial();
// Draws styles with these materials in place of the built-in ones (tools and tests without the
// default resources file); null restores the built-in one.
void OverrideGUIClipMaterials(Material* clip, Material* clipText);
