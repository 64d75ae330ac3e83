#include "tools/Writers/Terrain/ProceduralTerrain.h"

#include <algorithm>
#include <cmath>

namespace proceduralterrain
{
namespace
{
constexpr float kMaxHeightSample = 32766.0f;

struct Grid
{
    const HeightmapData& data;
    float At(int x, int y) const
    {
        x = std::clamp(x, 0, data.resolution - 1);
        y = std::clamp(y, 0, data.resolution - 1);
        return data.heights[size_t(x) * size_t(data.resolution) + size_t(y)] * data.scale[1] / kMaxHeightSample;
    }
};

// The largest difference between the samples a patch covers and the bilinear
// surface through the samples it draws.
float PatchError(const Grid& grid, int px, int py, int level)
{
    if (level == 0)
        return 0.0f;
    const int step = 1 << level;
    float error = 0.0f;
    for (int i = 0; i <= 16 * step; ++i)
        for (int j = 0; j <= 16 * step; ++j)
        {
            const float fa = float(i) / float(step), fb = float(j) / float(step);
            const int a0 = int(std::floor(fa)), b0 = int(std::floor(fb));
            const int a1 = std::min(a0 + 1, 16), b1 = std::min(b0 + 1, 16);
            const float ta = fa - float(a0), tb = fb - float(b0);
            auto coarse = [&](int a, int b) { return grid.At((16 * px + a) * step, (16 * py + b) * step); };
            const float surface = (1 - tb) * ((1 - ta) * coarse(a0, b0) + ta * coarse(a1, b0)) +
                                  tb * ((1 - ta) * coarse(a0, b1) + ta * coarse(a1, b1));
            error = std::max(error, std::fabs(grid.At(16 * px * step + i, 16 * py * step + j) - surface));
        }
    return error;
}
}  // namespace

int ResolutionForLevels(int levels)
{
    return (16 << levels) + 1;
}

std::vector<int16_t> MakeHeights(const HeightmapSpec& spec)
{
    const int size = ResolutionForLevels(spec.levels);
    std::vector<int16_t> heights(size_t(size) * size_t(size), spec.low);
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
        {
            int16_t& sample = heights[size_t(x) * size_t(size) + size_t(y)];
            if (spec.shape == HeightShape::kRamp)
                sample = int16_t(spec.low + (int(spec.high) - int(spec.low)) * x / (size - 1));
            else if (spec.shape == HeightShape::kBump && x == spec.bumpX && y == spec.bumpY)
                sample = spec.high;
        }
    return heights;
}

HeightmapData MakeHeightmap(const HeightmapSpec& spec)
{
    HeightmapData data;
    data.levels = spec.levels;
    data.resolution = ResolutionForLevels(spec.levels);
    data.heights = MakeHeights(spec);
    std::copy(spec.scale, spec.scale + 3, data.scale);
    const Grid grid{data};
    for (int level = 0; level <= spec.levels; ++level)
    {
        const int count = 1 << (spec.levels - level);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
            {
                data.errors.push_back(PatchError(grid, x, y, level));
                float low = grid.At(16 * x << level, 16 * y << level), high = low;
                for (int a = 0; a <= 16; ++a)
                    for (int b = 0; b <= 16; ++b)
                    {
                        const float h = grid.At((16 * x + a) << level, (16 * y + b) << level);
                        low = std::min(low, h);
                        high = std::max(high, h);
                    }
                data.minMax.push_back(low / data.scale[1]);
                data.minMax.push_back(high / data.scale[1]);
            }
    }
    return data;
}

std::vector<uint8_t> MakeAlphaMapRGBA(const AlphaMapSpec& spec)
{
    std::vector<uint8_t> bytes;
    for (int row = 0; row < spec.resolution; ++row)
        for (int column = 0; column < spec.resolution; ++column)
        {
            const bool inside = column >= spec.x0 && column < spec.x1 && row >= spec.y0 && row < spec.y1;
            const uint8_t* weights = inside ? spec.square : spec.base;
            bytes.insert(bytes.end(), weights, weights + 4);
        }
    return bytes;
}

std::vector<uint8_t> MakeSolidImage(int width, int height, const uint8_t rgba[4], bool argb)
{
    const uint8_t texel[4] = {argb ? rgba[3] : rgba[0], argb ? rgba[0] : rgba[1], argb ? rgba[1] : rgba[2],
                              argb ? rgba[2] : rgba[3]};
    std::vector<uint8_t> bytes;
    for (int i = 0; i < width * height; ++i)
        bytes.insert(bytes.end(), texel, texel + 4);
    return bytes;
}
}  // namespace proceduralterrain
