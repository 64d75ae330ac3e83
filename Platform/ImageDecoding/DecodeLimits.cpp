/*
 * Judges the size an image header names and answers with the reason for refusing it, or an empty
 * string. The range test has to come first, because it bounds the product that the later tests
 * use.
 */
#include "Platform/ImageDecoding/DecodeLimits.h"

namespace imagedecoding
{
std::string CheckDecodeSize(const char* kind, unsigned long long width, unsigned long long height,
                            const DecodeLimits& limits, size_t fileSize, unsigned long long pixelsPerByte)
{
    const std::string image = std::string(kind) + " image of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels";
    if (width == 0 || height == 0 || width > limits.maxSide || height > limits.maxSide)
        return image + " is out of range (sides of 1 to " + std::to_string(limits.maxSide) + " pixels)";
    // Both sides are at most the largest side now, which is far below 2^32: no overflow.
    const unsigned long long pixels = width * height;
    if (pixels > limits.maxPixels)
        return image + " is larger than the largest image allowed (" + std::to_string(limits.maxPixels) + " pixels)";
    // Dividing avoids the overflow that fileSize * pixelsPerByte could have. It rounds down: 1000
    // pixels at 300 per byte need 3 bytes here, not 4. pixelsPerByte must not be 0.
    if (pixels / pixelsPerByte > fileSize)
        return image + " cannot be held in a file of " + std::to_string(fileSize) + " bytes";
    return std::string();
}
}  // namespace imagedecoding
