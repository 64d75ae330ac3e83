#pragma once
// Software decoding of compressed texture levels into 32-bit RGBA pixels (red,
// green, blue, alpha in memory order), for devices that cannot take a format.

#include <cstdint>

// Decodes one level of PVRTC version 1 (formats 30 to 33) or ETC2 (45 to 47).
// PVRTC writes all width x height pixels, ETC2 the pixels inside destination
// width x destination height; rows are destination width x 4 bytes apart. The
// source is read only within the level's image size, so levels the decoder
// would read past are refused: PVRTC sides that are not powers of two, and
// ETC2 sides above 4 that are not multiples of 4. False, with nothing written,
// for those and for every other format.
bool DecompressTextureBlocks(int format, int width, int height, const uint8_t* source, int destinationWidth,
                             int destinationHeight, uint8_t* destination);

// DecompressTextureBlocks, and also ASTC (formats 48 to 59).
bool DecompressImage(int format, int width, int height, const uint8_t* source, int destinationWidth,
                     int destinationHeight, uint8_t* destination);
