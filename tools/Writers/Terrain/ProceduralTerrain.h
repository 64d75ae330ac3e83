#pragma once
// Procedural terrain content, worked out without the engine so that tests can
// compare the engine's results with it and the scene compiler can write it:
// heightmaps of 16 x 2^levels + 1 samples a side (flat, a ramp along x, or
// flat with one raised sample) with their patch errors and per-patch height
// ranges, alpha maps of weights with a painted square, and one-colour images.

#include <cstdint>
#include <string>
#include <vector>

namespace proceduralterrain
{
enum class HeightShape
{
    kFlat,   // every sample `low`
    kRamp,   // `low` at x = 0 rising linearly to `high` at the far x edge
    kBump,   // `low` everywhere but sample (bumpX, bumpY), which is `high`
};

struct HeightmapSpec
{
    int levels = 1;
    HeightShape shape = HeightShape::kFlat;
    int16_t low = 0;
    int16_t high = 0;
    int bumpX = 0;
    int bumpY = 0;
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

// The stored fields of a heightmap.
struct HeightmapData
{
    int levels = 0;
    int resolution = 0;  // width = height
    std::vector<int16_t> heights;  // sample (x, y) at x * resolution + y
    std::vector<float> errors;
    std::vector<float> minMax;
    float scale[3] = {1.0f, 1.0f, 1.0f};
};

int ResolutionForLevels(int levels);
std::vector<int16_t> MakeHeights(const HeightmapSpec& spec);
// The heights with their patch errors and height ranges, as the stored form keeps them.
HeightmapData MakeHeightmap(const HeightmapSpec& spec);

// One weight byte per channel and texel, RGBA, row after row (t = row x resolution + column):
// `base` everywhere, `square` inside columns [x0, x1) and rows [y0, y1).
struct AlphaMapSpec
{
    int resolution = 16;
    uint8_t base[4] = {255, 0, 0, 0};
    uint8_t square[4] = {0, 255, 0, 0};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
std::vector<uint8_t> MakeAlphaMapRGBA(const AlphaMapSpec& spec);

// A width x height image of one RGBA colour, in RGBA byte order (or ARGB with argb set).
std::vector<uint8_t> MakeSolidImage(int width, int height, const uint8_t rgba[4], bool argb);

// The fixed-function and program shaders of the terrain tests and the demo, by shader name:
// "Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" (with "SplatCount" 4 and its
// "AddPassShader" and "BaseMapShader" dependencies), "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
// "Hidden/TerrainEngine/BillboardTree", the three detail shaders and "Test/Tree Flat Color" with
// "_Color" and "_Cutoff" and a "BillboardShader" dependency. All unlit, so frames can be worked out
// by hand. Empty for other names.
std::string TerrainShaderText(const std::string& name);
std::vector<std::string> TerrainShaderNames();
}  // namespace proceduralterrain
