/*
 * Computes gradient noise on a square lattice of unit cells. The point is split into a cell number
 * and an offset within the cell; the cell number, hashed through the permutation table, picks a
 * gradient for each of the four corners. Each gradient is evaluated at the offset from its own
 * corner, and the four results are blended with faded weights, first along x and then along y.
 * There is no mutable state, so equal inputs give equal results.
 */
#include "Runtime/ScriptingCalls/PerlinNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace perlinnoise_detail
{
// A fixed permutation of 0..255, repeated so that lookups of i + 1 need no wrap.
const uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The permutation twice over, so that index + 1 never needs a wrap.
int Permute(int index)
{
    // The mask wraps any index into the table, so 256 reads entry 0. Callers rely on this when
    // they pass sums such as cellX + 1 or a + 1, which can exceed 255.
    return kPermutation[index & 255];
}

// The slope is zero at t = 0 and t = 1, which hides the seams between cells. For t = 0.5 it gives
// 0.125 * (0.5 * -12 + 10) = 0.5.
float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The reference gradient with z = 0.
float Gradient(int hash, float x, float y)
{
    // The low four bits choose the gradient: h = 3 gives -x - y, h = 5 gives -x alone, and h = 14
    // gives y - x.
    const int h = hash & 15;
    const float first = h < 8 ? x : y;
    const float second = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0f);
    return ((h & 1) ? -first : first) + ((h & 2) ? -second : second);
}

// Truncation toward zero, saturating at the largest int (the input is never negative).
int32_t TruncateSaturating(float value)
{
    // As a float the limit rounds up to 2147483648, the first value that an int cannot hold. The
    // negated comparison also catches NaN, so the cast below sees only values in range.
    if (!(value < 2147483647.0f))
        return std::isnan(value) ? 0 : INT32_MAX;
    return static_cast<int32_t>(value);
}
}  // namespace perlinnoise_detail

using namespace perlinnoise_detail;

float PerlinNoise(float x, float y)
{
    // Dropping the sign mirrors the noise about both axes and lets truncation act as floor: 2.25
    // splits into cell 2 and offset 0.25.
    x = std::fabs(x);
    y = std::fabs(y);
    const int32_t xi = TruncateSaturating(x);
    const int32_t yi = TruncateSaturating(y);
    const float xf = x - static_cast<float>(xi);
    const float yf = y - static_cast<float>(yi);
    const float u = Fade(std::min(xf, 1.0f));
    const float v = Fade(std::min(yf, 1.0f));

    const int cellX = xi & 255;
    const int cellY = yi & 255;
    const int a = Permute(cellX) + cellY;
    const int b = Permute(cellX + 1) + cellY;
    // Corner offsets are measured from each corner, hence the -1 for the far ones. On a lattice
    // point the only corner with full weight has offset (0, 0), so the result is 0.
    const float c00 = Gradient(Permute(Permute(a)), xf, yf);
    const float c10 = Gradient(Permute(Permute(b)), xf - 1.0f, yf);
    const float c01 = Gradient(Permute(Permute(a + 1)), xf, yf - 1.0f);
    const float c11 = Gradient(Permute(Permute(b + 1)), xf - 1.0f, yf - 1.0f);
    return Lerp(v, Lerp(u, c00, c10), Lerp(u, c01, c11));
}
