#pragma once
// Writes small PNG and JPEG files in memory for tests and tools, with the image libraries
// themselves, so that decoders meet the files those libraries make.

#include <cstdint>
#include <vector>

namespace imagefiles {

struct PNGFileDescription
{
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    // A libpng colour type (0 grey, 2 RGB, 3 palette, 4 grey-alpha, 6 RGBA).
    int colorType = 6;
    bool interlaced = false;
    // Written as a gAMA chunk when above 0.
    double gamma = 0.0;
    // RGB triples of a palette image.
    std::vector<uint8_t> palette;
    // Alpha of the first palette entries, written as a tRNS chunk.
    std::vector<uint8_t> paletteAlpha;
    // Rows top first, packed as the file stores them (16-bit samples big-endian).
    std::vector<std::vector<uint8_t>> rows;
};

std::vector<uint8_t> WritePNGFile(const PNGFileDescription& description);

// 8-bit samples, top row first; components 1 (grey), 3 (RGB) or 4 (CMYK).
std::vector<uint8_t> WriteJPEGFile(int width, int height, int components, const std::vector<uint8_t>& samples,
                                   int quality = 95);

}
