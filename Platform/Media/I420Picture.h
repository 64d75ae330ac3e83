#pragma once
// A decoded picture of another chroma layout or bit depth made 8-bit 4:2:0, as the presenter's
// shader takes it, in planes of its own: samples of more than 8 bits are rounded to the nearest of
// 8 bits' levels; then (libyuv's conversions) 4:2:2 and 4:4:4 colour is averaged over each block a
// 4:2:0 colour sample covers, and a picture without colour gets neutral colour.

#include <cstdint>
#include <vector>

#include "Platform/Media/DecodedPicture.h"

namespace media
{
// How a decoder's planes are laid out.
struct PlaneLayout
{
    // Bits a sample: 8, or up to 16 in two bytes (the machine's order).
    int bits = 8;
    // 1 for a picture without colour, else 3 (a fourth plane is left out).
    int planeCount = 3;
    // How many times the colour planes are halved across and down (1 and 1 for 4:2:0).
    int chromaShiftX = 1;
    int chromaShiftY = 1;
};

class I420Picture
{
public:
    // False for a layout it does not convert (a colour plane halved down but not across). The
    // picture stays valid until the next call.
    bool Convert(const uint8_t* const planes[3], const int strides[3], int width, int height, const PlaneLayout& layout,
                 DecodedPicture& picture);

private:
    // The planes' samples narrowed to 8 bits, and the 4:2:0 planes.
    std::vector<uint8_t> m_Narrowed[3];
    std::vector<uint8_t> m_Planes;
};
}  // namespace media
