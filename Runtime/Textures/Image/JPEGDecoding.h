#pragma once
// JPEG decoding from memory (libjpeg) into RGB24 pixels, rows bottom-up: the
// file's top row becomes the last row. Grey images are replicated into the
// three channels; images of 2 or 4 components (CMYK) are refused. A file cut
// short ends as if its end-of-image marker had been read, so the rows the file
// lacks hold the library's end-of-data fill.

#include <cstddef>
#include <cstdint>

class ImageDecodeDestination;

bool DecodeJPEG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination);

struct jpeg_decompress_struct;

// Points the decompressor's source at the bytes (nothing is copied). The source
// manager lives in the decompressor's permanent pool, made once per decompressor.
void InitJPEGMemorySource(jpeg_decompress_struct* info, const uint8_t* bytes, size_t size);
