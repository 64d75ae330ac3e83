/*
 * Decodes ASTC images to 8-bit RGBA through astcenc. The format gives both the block size and an
 * index into a process-wide cache of codec contexts, and one mutex covers the lookup and the
 * decoding, so decodes run one at a time even for different block sizes. When the destination rows
 * are wider than the image, the pixels go through a tightly packed buffer first.
 */
#include "Runtime/Textures/Image/ASTCDecoder.h"

#include <astcenc.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/Textures/Image/TextureFormat.h"

namespace astc_detail
{
// Follows the order of the format constants, since a format's offset from its 4x4 entry is the
// index here and in the context cache.
const int kBlockSizes[6] = { 4, 5, 6, 8, 10, 12 };

// One decompress-only codec context per block size, made on first use; the
// codec decodes one image at a time per context.
class ContextCache
{
public:
    ~ContextCache()
    {
        for (astcenc_context* context : m_Contexts)
            if (context != nullptr)
                astcenc_context_free(context);
    }

    // The caller must hold the mutex, as the slot is tested and filled without further locking. A
    // failed creation leaves the slot null, so the next request tries again.
    astcenc_context* Get(int sizeIndex)
    {
        if (m_Contexts[sizeIndex] == nullptr)
        {
            astcenc_config config;
            const int side = kBlockSizes[sizeIndex];
            if (astcenc_config_init(ASTCENC_PRF_LDR, unsigned(side), unsigned(side), 1, ASTCENC_PRE_FASTEST,
                                    ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS)
                return nullptr;
            if (astcenc_context_alloc(&config, 1, &m_Contexts[sizeIndex]) != ASTCENC_SUCCESS)
                m_Contexts[sizeIndex] = nullptr;
        }
        return m_Contexts[sizeIndex];
    }

    std::mutex mutex;

private:
    astcenc_context* m_Contexts[6] = {};
};

ContextCache& Contexts()
{
    static ContextCache cache;
    return cache;
}
}

using namespace astc_detail;

int GetASTCBlockSize(int format)
{
    // The format three above the 4x4 one gives index 3, a block side of 8.
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGB_12x12)
        return kBlockSizes[format - kTexFormatASTC_RGB_4x4];
    if (format >= kTexFormatASTC_RGBA_4x4 && format <= kTexFormatASTC_RGBA_12x12)
        return kBlockSizes[format - kTexFormatASTC_RGBA_4x4];
    return 0;
}

bool DecodeASTCImage(int format, const uint8_t* source, size_t sourceBytes, int width, int height,
                     uint8_t* destination, int destinationWidth)
{
    const int side = GetASTCBlockSize(format);
    if (side == 0 || width <= 0 || height <= 0 || destinationWidth < width)
        return false;
    // A non-zero side has already limited the format to the two ASTC ranges, so one comparison
    // tells them apart. Opaque formats get alpha 1 through the swizzle.
    const bool opaque = format <= kTexFormatASTC_RGB_12x12;
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> packed;
    uint8_t* pixels = destination;
    // The codec is given no row pitch and writes rows back to back, so it can write straight to
    // the destination only when the widths match.
    if (destinationWidth != width)
    {
        packed.resize(rowBytes * size_t(height));
        pixels = packed.data();
    }

    void* slices[1] = { pixels };
    astcenc_image image;
    image.dim_x = unsigned(width);
    image.dim_y = unsigned(height);
    image.dim_z = 1;
    image.data_type = ASTCENC_TYPE_U8;
    image.data = slices;
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B,
                                      opaque ? ASTCENC_SWZ_1 : ASTCENC_SWZ_A };
    {
        ContextCache& cache = Contexts();
        std::lock_guard<std::mutex> lock(cache.mutex);
        astcenc_context* context = cache.Get(format - (opaque ? kTexFormatASTC_RGB_4x4 : kTexFormatASTC_RGBA_4x4));
        if (context == nullptr)
            return false;
        const astcenc_error error = astcenc_decompress_image(context, source, sourceBytes, &image, &swizzle, 0);
        // Runs before the error check, so that a failed decode also leaves the context ready for
        // its next image.
        astcenc_decompress_reset(context);
        if (error != ASTCENC_SUCCESS)
            return false;
    }
    // With width 6 and destination width 8, rows of 24 bytes are placed 32 bytes apart and the
    // last 8 bytes of each stay untouched.
    if (pixels != destination)
        for (int y = 0; y < height; ++y)
            std::memcpy(destination + size_t(y) * size_t(destinationWidth) * 4, pixels + size_t(y) * rowBytes, rowBytes);
    return true;
}
