/*
 * Decides which pixels count as opaque and can grow that area. BuildOpaqueMask thresholds the
 * alpha bytes; DilateMask measures each pixel's distance to the opaque area and then switches on
 * those within reach.
 */
#include "Runtime/Sprites/OutlineGenerator.h"

#include <algorithm>

namespace outlinemask_detail
{
// City-block distance of every pixel to the nearest opaque one, in one forward
// and one backward pass over the rows.
std::vector<int> ManhattanDistanceTransform(const std::vector<uint8_t>& mask, int width, int height)
{
    std::vector<int> distance(size_t(width) * size_t(height));
    // Larger than any distance between two pixels, which is at most width + height - 2, yet adding
    // 1 to it does not overflow as it would with the largest int.
    const int far = width + height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            if (mask[i])
            {
                distance[i] = 0;
                continue;
            }
            int d = far;
            if (y > 0)
                d = std::min(d, distance[i - width] + 1);
            if (x > 0)
                d = std::min(d, distance[i - 1] + 1);
            distance[i] = d;
        }
    // The first pass sees only opaque pixels above or to the left. For the row 0 0 1 0 0 it gives
    // 6 6 0 1 2, and this pass completes it to 2 1 0 1 2.
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x)
        {
            const size_t i = size_t(y) * width + x;
            if (y + 1 < height)
                distance[i] = std::min(distance[i], distance[i + width] + 1);
            if (x + 1 < width)
                distance[i] = std::min(distance[i], distance[i + 1] + 1);
        }
    return distance;
}
}

std::vector<uint8_t> BuildOpaqueMask(const uint8_t* pixels, int width, int height, int alphaTolerance)
{
    std::vector<uint8_t> mask(size_t(width) * size_t(height));
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = pixels[i * 4 + 3] > alphaTolerance ? 1 : 0;
    return mask;
}

void DilateMask(std::vector<uint8_t>& mask, int width, int height, int extrusion)
{
    if (width == 0 || height == 0)
        return;
    const std::vector<int> distance = outlinemask_detail::ManhattanDistanceTransform(mask, width, height);
    // Distances come from the mask as it was, so newly set pixels do not spread further. A
    // negative extrusion changes nothing.
    for (size_t i = 0; i < mask.size(); ++i)
        if (distance[i] <= extrusion)
            mask[i] = 1;
}
