#pragma once
// How large an image from outside data may decode: an image file's header
// names any size, and the decoders allocate what it names before reading the
// pixels. A decode stays within the largest image setting, and within the
// pixels the file's bytes could hold at its format's densest coding.

#include <cstddef>
#include <cstdint>
#include <string>

// The largest image a decode may produce, in pixels (8192 x 8192 unless set).
void SetLargestDecodedImagePixels(uint64_t pixels);
uint64_t GetLargestDecodedImagePixels();

// Empty when an image of width x height pixels fits the budget for a file of fileSize bytes whose
// format holds at most pixelsPerByte pixels in a byte; else the reason, naming the format kind.
std::string CheckImageDecodeBudget(const char* kind, uint64_t width, uint64_t height, size_t fileSize,
                                   uint64_t pixelsPerByte);
