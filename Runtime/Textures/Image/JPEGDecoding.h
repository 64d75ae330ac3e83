#pragma once
// JPEG decoding from memory into RGB24 pixels, rows bottom-up: the file's top
// row becomes the last row. The file is read by the program's one JPEG reader
// (Platform/ImageDecoding): grey images are replicated into the three
// channels; images of 2 or 4 components (CMYK) are refused, and so are images
// past the decode limits (ImageDecodeBudget.h) and files whose data ends before
// their end-of-image marker.

#include <cstddef>
#include <cstdint>
#include <string>

class ImageDecodeDestination;

// False, leaving refusal alone, for bytes that are no JPEG file; false with why in refusal (when
// given) for a JPEG file that does not decode.
bool DecodeJPEG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination,
                std::string* refusal = nullptr);
