#include "Runtime/Textures/Image/ImageDecodeBudget.h"

#include <atomic>

#include "Runtime/Core/StringUtility.h"

namespace imagedecodebudget_detail
{
std::atomic<uint64_t> g_LargestPixels{uint64_t(8192) * 8192};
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

std::string CheckImageDecodeBudget(const char* kind, uint64_t width, uint64_t height, size_t fileSize,
                                   uint64_t pixelsPerByte)
{
    // Both formats keep their sides below 2^31: the product does not overflow.
    const uint64_t pixels = width * height;
    const uint64_t largest = GetLargestDecodedImagePixels();
    if (pixels > largest)
        return FormatString("%s image of %llu x %llu pixels is larger than the largest image allowed (%llu pixels)",
                            kind, (unsigned long long)width, (unsigned long long)height, (unsigned long long)largest);
    if (pixels / pixelsPerByte > uint64_t(fileSize))
        return FormatString("%s image of %llu x %llu pixels cannot be held in a file of %llu bytes", kind,
                            (unsigned long long)width, (unsigned long long)height, (unsigned long long)fileSize);
    return std::string();
}
