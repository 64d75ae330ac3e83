#include "Platform/Media/YuvToBgra.h"

namespace media
{
namespace
{
// BT.601 in fixed point with 8 fractional bits.
struct Coefficients
{
    int lumaScale, lumaOffset;
    int redFromV, greenFromU, greenFromV, blueFromU;
};
constexpr Coefficients kVideoRange{298, 16, 409, 100, 208, 516};
constexpr Coefficients kFullRange{256, 0, 359, 88, 183, 454};

inline uint8_t Clamp(int value)
{
    return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
}

// One row; each chroma sample serves two pixels across.
void ConvertRow(const Coefficients& c, const uint8_t* luma, const uint8_t* u, const uint8_t* v, int width, uint8_t* out)
{
    for (int x = 0; x < width; ++x)
    {
        const int d = u[x >> 1] - 128, e = v[x >> 1] - 128;
        const int y = (luma[x] - c.lumaOffset) * c.lumaScale + 128;
        out[0] = Clamp((y + c.blueFromU * d) >> 8);
        out[1] = Clamp((y - c.greenFromU * d - c.greenFromV * e) >> 8);
        out[2] = Clamp((y + c.redFromV * e) >> 8);
        out[3] = 255;
        out += 4;
    }
}
}  // namespace

void ConvertToBgra(const DecodedPicture& picture, bool fullRange, uint8_t* topRow, std::ptrdiff_t rowBytes)
{
    const Coefficients& c = fullRange ? kFullRange : kVideoRange;
    for (int y = 0; y < picture.height; ++y)
    {
        const uint8_t* luma = picture.planes[0] + std::ptrdiff_t(y) * picture.strides[0];
        const std::ptrdiff_t chroma = std::ptrdiff_t(y >> 1) * picture.strides[1];
        ConvertRow(c, luma, picture.planes[1] + chroma, picture.planes[2] + chroma, picture.width, topRow + y * rowBytes);
    }
}
}  // namespace media
