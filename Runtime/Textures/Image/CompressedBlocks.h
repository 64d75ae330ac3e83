#pragma once
// Copying and decoding the 4 x 4 blocks of DXT1 (8 bytes) and DXT5 (16 bytes) images.

#include <cstdint>

// Copies every block of the source into the destination image of the same format,
// starting at the destination pointer, row of blocks by row of blocks. The last
// argument is reserved and must be 0.
void CopyCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, int reserved);

// The same for a DXT1 source into a DXT5 destination: each block gets an opaque alpha block.
void CopyDXT1BlocksAsDXT5(const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight);

// Decodes a DXT1 or DXT5 image into 4-byte RGBA pixels (width x height, rows without gaps).
void DecodeDXTImage(int format, const uint8_t* blocks, int width, int height, uint8_t* rgba);
