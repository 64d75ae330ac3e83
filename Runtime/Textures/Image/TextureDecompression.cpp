/*
 * Chooses the decoder for a compressed format and refuses, by returning false, input it cannot
 * decode whole. DecompressImage sends ASTC formats to their own decoder and all others to
 * DecompressTextureBlocks, which checks sizes before a decoder runs.
 */
#include "Runtime/Textures/Image/TextureDecompression.h"

#include "Runtime/Textures/Image/ASTCDecoder.h"
#include "Runtime/Textures/Image/ETCDecoder.h"
#include "Runtime/Textures/Image/PVRTCDecoder.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace decompression_detail
{
bool IsPowerOfTwo(int value)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 16 & 15 is 0, 12 & 11 is 8.
    return value > 0 && (value & (value - 1)) == 0;
}

// Whole 4 x 4 blocks fit in the bytes the level's size rule gives.
bool BlocksFitImageSize(int format, int width, int height, int blockBytes)
{
    // A 6 x 6 level has 2 x 2 blocks, 32 bytes at 8 per block. A smaller size rule would make the
    // decoder read past the source.
    const size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
    return blocks * size_t(blockBytes) <= ComputeTextureImageSize(width, height, format);
}
}

using namespace decompression_detail;

bool DecompressTextureBlocks(int format, int width, int height, const uint8_t* source, int destinationWidth,
                             int destinationHeight, uint8_t* destination)
{
    if (width <= 0 || height <= 0 || destinationWidth <= 0 || destinationHeight <= 0 || source == nullptr
        || destination == nullptr)
        return false;
    switch (format)
    {
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        // The PVRTC decoder is not given the destination height, so the whole image must fit; the
        // ETC2 decoders get both limits and may crop.
        if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || destinationWidth < width || destinationHeight < height)
            return false;
        // The last argument selects 2 bits per pixel and depends on both 2-bit formats being
        // numbered below the 4-bit ones.
        DecodePVRTCImage(destination, source, width, height, destinationWidth, format <= kTexFormatPVRTC_RGBA2);
        return true;
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        if (!BlocksFitImageSize(format, width, height, 8))
            return false;
        (format == kTexFormatETC2_RGB ? DecodeETC2RGBImage : DecodeETC2RGBA1Image)(
            destination, source, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatETC2_RGBA8:
        if (!BlocksFitImageSize(format, width, height, 16))
            return false;
        DecodeETC2RGBA8Image(destination, source, width, height, destinationWidth, destinationHeight);
        return true;
    default:
        return false;
    }
}

bool DecompressImage(int format, int width, int height, const uint8_t* source, int destinationWidth,
                     int destinationHeight, uint8_t* destination)
{
    if (GetASTCBlockSize(format) != 0)
    {
        // The height is checked here because only the destination width is passed on.
        if (source == nullptr || destination == nullptr || destinationHeight < height)
            return false;
        return DecodeASTCImage(format, source, ComputeTextureImageSize(width, height, format), width, height,
                               destination, destinationWidth);
    }
    return DecompressTextureBlocks(format, width, height, source, destinationWidth, destinationHeight, destination);
}
