#pragma once
// How large an image from outside data may decode: a file's header names any
// size, and a decoder takes the memory for what it names before it reads a
// pixel. An image stays within a side and a pixel count, and within the pixels
// the file's bytes could hold at its format's densest coding.

#include <cstddef>
#include <string>

namespace imagedecoding
{
struct DecodeLimits
{
    unsigned long long maxSide = 0;
    unsigned long long maxPixels = 0;
};

// Empty when an image of width x height fits the limits and the pixels a file of fileSize bytes
// can hold at pixelsPerByte; else the reason, starting "<kind> image of W x H pixels".
std::string CheckDecodeSize(const char* kind, unsigned long long width, unsigned long long height,
                            const DecodeLimits& limits, size_t fileSize, unsigned long long pixelsPerByte);
}  // namespace imagedecoding
