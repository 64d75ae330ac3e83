#include "Runtime/Textures/TextureDecoding.h"

#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/CompressedBlocks.h"
#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

bool DecodeCompressedLevel(int format, int width, int height, const uint8_t* source, DecodedLevel& out)
{
    if (width <= 0 || height <= 0 || source == nullptr)
        return false;
    // Raising a side to the block size keeps the number of blocks the level stores.
    const int alignment = GetTextureSizeAlignment(format);
    out.width = (width + alignment - 1) / alignment * alignment;
    out.height = (height + alignment - 1) / alignment * alignment;
    // The decoders read whole blocks; a level whose size rule stops short of them
    // (sides that are no multiple of the block) is decoded from a zero-padded copy.
    const size_t storedBytes = ComputeTextureImageSize(width, height, format);
    const size_t blockBytes = ComputeTextureImageSize(out.width, out.height, format);
    if (blockBytes == 0)
        return false;
    std::vector<uint8_t> wholeBlocks;
    if (blockBytes > storedBytes)
    {
        wholeBlocks.assign(blockBytes, 0);
        std::memcpy(wholeBlocks.data(), source, storedBytes);
        source = wholeBlocks.data();
    }
    out.pixels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    if (format == kTexFormatDXT1 || format == kTexFormatDXT5)
    {
        DecodeDXTImage(format, source, out.width, out.height, out.pixels.data());
        return true;
    }
    return DecompressImage(format, out.width, out.height, source, out.width, out.height, out.pixels.data());
}
