/*
 * Holds the largest decoded size in one atomic shared by the whole process and joins it with the
 * fixed side limit on request. Relaxed ordering is enough because no other data is published
 * through the value.
 */
#include "Runtime/Textures/Image/ImageDecodeBudget.h"

#include <atomic>

namespace imagedecodebudget_detail
{
std::atomic<uint64_t> g_LargestPixels{uint64_t(8192) * 8192};
// The texture's own side limit.
constexpr unsigned long long kMaxSide = 10000;
}  // namespace imagedecodebudget_detail

using namespace imagedecodebudget_detail;

void SetLargestDecodedImagePixels(uint64_t pixels)
{
    g_LargestPixels.store(pixels, std::memory_order_relaxed);
}

uint64_t GetLargestDecodedImagePixels()
{
    return g_LargestPixels.load(std::memory_order_relaxed);
}

imagedecoding::DecodeLimits GetTextureDecodeLimits()
{
    return imagedecoding::DecodeLimits{kMaxSide, GetLargestDecodedImagePixels()};
}
