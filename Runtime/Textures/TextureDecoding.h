#pragma once
// Software decoding of one compressed texture level into RGBA32 pixels, for
// reading compressed textures back (scaled copies, pixel access).

#include <cstdint>
#include <vector>

struct DecodedLevel
{
    // width x height x 4 bytes, rows without gaps; width and height are the level's
    // size raised to the format's block size.
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// False for formats without a software decoder (or levels it refuses).
bool DecodeCompressedLevel(int format, int width, int height, const uint8_t* source, DecodedLevel& out);
