// The software texture decoders with a format, a size and block bytes from the
// fuzzer. The block data is exactly as long as the level's image size and the
// destination exactly as large as the uploads make it, so a read or write past
// either is caught.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Textures/Image/TextureDecompression.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
const int kFormats[] = { 10, 11, 12, 30, 31, 32, 33, 34, 35, 36, 41, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59 };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    const int width = 1 + data[1] % 40;
    const int height = 1 + data[2] % 40;
    data += 3;
    size -= 3;
    const size_t levelSize = ComputeTextureImageSize(width, height, format);
    if (levelSize == 0)
        return 0;
    std::vector<uint8_t> level(levelSize, 0);
    std::memcpy(level.data(), data, size < levelSize ? size : levelSize);
    const int paddedWidth = width < 4 ? 4 : width, paddedHeight = height < 4 ? 4 : height;
    std::vector<uint8_t> pixels(size_t(paddedWidth) * size_t(paddedHeight) * 4);
    DecompressImage(format, width, height, level.data(), paddedWidth, paddedHeight, pixels.data());
    return 0;
}
