#pragma once
// JPEG decoding from memory (libjpeg) into RGB24 pixels, rows bottom-up: the
// file's top row becomes the last row. Grey images are replicated into the
// three channels; images of 2 or 4 components (CMYK) are refused, and so are
// images past the decode budget (ImageDecodeBudget.h) and files whose data ends
// before their end-of-image marker.

#include <cstddef>
#include <cstdint>
#include <string>

class ImageDecodeDestination;

// refusal, when given, receives why a JPEG file was refused (empty for bytes that are no JPEG).
bool DecodeJPEG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination,
                std::string* refusal = nullptr);

struct jpeg_decompress_struct;

// Points the decompressor's source at the bytes (nothing is copied); running out
// of them is a fatal error. The source manager lives in the decompressor's
// permanent pool, made once per decompressor.
void InitJPEGMemorySource(jpeg_decompress_struct* info, const uint8_t* bytes, size_t size);
