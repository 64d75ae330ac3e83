#pragma once
// Block-level pieces of the software decoder of PVRTC texture data (formats
// 30/31: 8 x 4-pixel blocks, 2 bits per pixel; 32/33: 4 x 4-pixel blocks,
// 4 bits per pixel). A block is 8 bytes: a little-endian modulation word, then
// a little-endian colour word holding colour A (bits 0-15, bit 0 being the
// block's modulation-mode flag) and colour B (bits 16-31).
//
// Blocks lie in twiddled order: the block in block row r and column c starts
// at byte 8 * (PVRTCTwiddleRow(BY, BX, r) + PVRTCTwiddleColumn(BY, BX, c)) of a
// texture BX blocks across and BY down.

#include <cstdint>

// Row bit n goes to bit 2n and column bit n to bit 2n + 1, for as many bits as
// the shorter side needs; the rest of the longer side's coordinate follows above
// them. The two shares never share a bit.
uint32_t PVRTCTwiddleRow(uint32_t blocksY, uint32_t blocksX, uint32_t row);
uint32_t PVRTCTwiddleColumn(uint32_t blocksY, uint32_t blocksX, uint32_t column);

// Colour A then colour B, each red, green, blue (0-31) and alpha (0-15).
// Only the colour word (bytes 4-7) is read.
void PVRTCUnpackBlockColors(const uint8_t* block, int32_t out[8]);

// One colour (A or B) of the 2 x 2 blocks around a pixel blended bilinearly into
// 8-bit channels: p is the upper-left block's colour, dq the upper-right's minus p,
// r the lower-left's, ds the lower-right's minus r. x is the pixel's offset from
// the centre of the left blocks (0-7 for 8 x 4 blocks, 0-3 for 4 x 4 blocks),
// y from the centre of the upper blocks (0-3).
void PVRTCInterpolateColors2bpp(const int32_t p[4], const int32_t dq[4], const int32_t r[4], const int32_t ds[4],
                                int32_t x, int32_t y, int32_t out[4]);
void PVRTCInterpolateColors4bpp(const int32_t p[4], const int32_t dq[4], const int32_t r[4], const int32_t ds[4],
                                int32_t x, int32_t y, int32_t out[4]);
