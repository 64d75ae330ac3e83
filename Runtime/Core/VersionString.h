#pragma once
// Engine version strings ("4.6.9f1") packed into numbers that compare as versions.

#include <cstdint>

// Bits: 28-31 tens of major, 24-27 units of major, 20-23 minor, 16-19 fix,
// 12-15 release type, 0-11 the three build digits. An empty text gives 0.
uint32_t PackVersionString(const char* text);
