#pragma once
// Software decoding of ASTC images (formats 48 to 59, two-dimensional LDR
// blocks of 4x4 to 12x12) into RGBA pixels through the ASTC codec library.

#include <cstddef>
#include <cstdint>

// The block side of an ASTC texture format, 0 for other formats.
int GetASTCBlockSize(int format);

// Decodes width x height pixels into rows destinationWidth x 4 bytes apart; the
// formats without alpha come out opaque. False for another format or a failed decode.
bool DecodeASTCImage(int format, const uint8_t* source, size_t sourceBytes, int width, int height,
                     uint8_t* destination, int destinationWidth);
