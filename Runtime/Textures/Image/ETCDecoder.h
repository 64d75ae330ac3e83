#pragma once
// Software decoding of ETC1 and ETC2 colour blocks and of the EAC alpha block
// of ETC2 RGBA8, into RGBA pixels. Blocks are 64-bit values read most
// significant byte first.

#include <cstdint>

// One colour block into 16 RGB pixels (row-major, 3 bytes each) and, with
// punch-through, 16 alpha bytes (0 or 255).
void DecodeETCBlock(uint64_t block, uint8_t rgb[16 * 3], uint8_t* alpha, bool punchThrough);

// Whole images of ETC2 RGB8, RGB8 with punch-through alpha, and RGBA8. Blocks
// follow each other row by row; only pixels inside destinationWidth x
// destinationHeight are written, rows destinationWidth x 4 bytes apart.
void DecodeETC2RGBImage(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                        int destinationHeight);
void DecodeETC2RGBA1Image(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                          int destinationHeight);
void DecodeETC2RGBA8Image(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                          int destinationHeight);
