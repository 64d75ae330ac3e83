#pragma once
// Laying out compressed block images for upload and packing, and the DXT
// decoder that atlas packing uses to place DXT images in uncompressed atlases.

#include <cstdint>

// Copies the block rows of a compressed image to the start of the block rows
// of a wider and taller destination grid. With zeroFill the rest of each
// destination row and the block rows below are cleared; otherwise untouched.
void CopyCompressedBlocksPadded(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill);

// Rewrites DXT1 blocks as 16-byte blocks: 8 bytes of 0xFF (opaque alpha in
// both the DXT3 and the DXT5 layout), then the colour block. Destination
// block rows are 16 x blocks across destinationWidth apart.
void ExpandDXT1Blocks(const uint8_t* source, int width, int height, uint8_t* destination, int destinationWidth);

// Decodes a DXT1 or DXT5 image into 4-byte RGBA pixels (width x height, rows without gaps).
void DecodeDXTImage(int format, const uint8_t* blocks, int width, int height, uint8_t* rgba);
