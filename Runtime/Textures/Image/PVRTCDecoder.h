#pragma once
// Software decoding of PVRTC version 1 images (2 and 4 bits per pixel) into
// RGBA pixels. Each pixel blends the two colours of the four blocks around it,
// weighted by its block's modulation; blocks are stored in Morton order and the
// image wraps at its edges.

#include <cstdint>

// Width and height must be powers of two; the source holds
// max(width / blockWidth, 2) x max(height / 4, 2) blocks of 8 bytes. All
// width x height pixels are written, rows destinationWidth x 4 bytes apart.
void DecodePVRTCImage(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                      bool twoBitsPerPixel);
